// The customer row an order or a cash sale is registered for: the checks before and the
// writing of the window's customer values.
#pragma once

#include "core/Questions.h"
#include "operations/CustomerRow.h"

#include <QString>

// How a black-listed customer is met.
enum class BlackListRule {
    Ask,             // the user is asked whether to trade with it
    RefuseBySetting, // refused without a question while bRefuseBlackList is on, else asked
};

// For a stored nickname: when the stored name differs, asks whether both are the same customer
// (declined: stop with "网名不能重复，请重新输入！"); for a black-listed customer, asks whether to
// trade with it (declined: stop without a message) or refuses it as `blackList` says. Questions
// titled "请确认", through `ask`. Writes nothing.
struct OrderCustomerCheck
{
    bool goOn = true;
    QString message;     // shown when a stop has one
    bool stored = false; // the nickname names a stored customer
    bool refused = false; // stopped by the setting, not by the user's answer
};
OrderCustomerCheck ConfirmOrderCustomer(const QString &nickname, const QString &name,
                                        const AskUser &ask,
                                        BlackListRule blackList = BlackListRule::Ask);

// A new nickname gets a row of `values` with the member grade, registered today by the current
// operator; a stored one takes the values that are filled (an empty one never erases a stored
// value), and its key the case typed.
void WriteOrderCustomer(const QString &nickname, CustomerValues values, const QString &memberGrade);
