#pragma once

#include "core/Questions.h"
#include "order/registration/OrderCustomerRow.h"
#include "order/registration/OrderDraft.h"

#include <QString>
#include <QStringList>

#include <optional>

// Registering an order entered by hand: the window packs its fields into an OrderDraft and
// RegisterOrder checks it, asks its questions through the window's AskUser and writes the
// order. The manual order window (TForm_Quilldesk) uses it, and so can any window that collects
// an order the same way:
//
//     const OrderRegistrationResult result = RegisterOrder(draft(), AskThroughDialogs());
//     ShowMessages(result.messages);
//     if (!result.registered()) { focus(result.focus); return; }
//
// Checks and questions come first and write nothing; then the number, the customer row, the
// lines with their reservations, the order row, its log entry, its notices and the postage
// suggestion are written in one transaction. A stop or a failure leaves nothing behind, not even
// a used order number. Nothing here shows a message.

// "该订单已经被登记，操作被阻止！" when an order's sTradeNO contains `platformNo`; nullopt
// otherwise. A number shorter than 6 GBK bytes is never looked for.
std::optional<QString> CheckDuplicateOrder(const QString &platformNo);

// Which checks a registering window asks for; the defaults are the manual order window's.
struct OrderDraftCheckOptions
{
    bool checkTime = true; // 时间 must read as a date and time
    // A nickname "未知" (what a page without one gives) is refused like an empty one.
    bool refuseUnknownNickname = false;
    BlackListRule blackList = BlackListRule::Ask;
    DraftLineRules lineRules = DraftLineRules::Registration;
};

// The checks of the amounts, the time, the customer (its questions titled "请确认") and the
// lines, in this order; writes nothing. Passed, the draft comes back with its numbers read and
// what the save is to do with its customer.
struct OrderDraftCheck
{
    std::optional<CheckedOrderDraft> checked; // empty after a stop
    QString message;                          // the stop's message; empty after a declined question
    OrderDraftField focus = OrderDraftField::None;
};
OrderDraftCheck CheckOrderDraft(const OrderDraft &draft, const AskUser &ask,
                                const OrderDraftCheckOptions &options = {});

struct RegisteredOrder
{
    QString tradeNo;
    QString tradeId;
    QStringList notices; // what the queued notices could not fill, for the window to show
};

struct OrderRegistrationResult
{
    std::optional<RegisteredOrder> order; // empty after a stop
    OrderDraftField focus = OrderDraftField::None;
    // To show, in order: the stop's message, or the notices of the registered order. The
    // success message is the caller's.
    QStringList messages;

    bool registered() const { return order.has_value(); }
};

// Writes the checked draft: the number ("JY"), the customer (new, or the existing one brought up
// to date without erasing a stored value by an empty field), the lines and reservations, the
// order in stage "确认订单", the log entry "录入订单", the notices of event 1 and the postage
// suggestion, in one transaction. The duplicate test of the platform number runs again inside
// that transaction, so a number the other program registered since the first test is refused
// with the same message and nothing is written. Throws on a database error, leaving nothing
// written.
OrderRegistrationResult WriteOrderDraft(const CheckedOrderDraft &checked);

// CheckDuplicateOrder, CheckOrderDraft, then WriteOrderDraft.
OrderRegistrationResult RegisterOrder(const OrderDraft &draft, const AskUser &ask);
