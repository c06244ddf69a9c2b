#pragma once

#include "accounts/MoneySettlement.h"
#include "core/DataHelpers.h"
#include "core/Questions.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

// The bills a settlement wrote (collection bills of zt_COD, postage payment bills of
// zt_PostageCharge) as their search windows list, search and delete them. The two kinds
// differ only in the data of their MoneyBillKind; the table and columns are the settlement's.

struct MoneyBillKind
{
    const SettlementKind *settlement = nullptr;

    QString caption;       // window caption
    QString dueCaption;    // bill grid: the due amount
    QString paidCaption;   // bill grid: the amount paid
    QString amountCaption; // order grid: the order's amount
    QStringList modes;     // the search modes, in the mode box's order
    QString billKind;      // what the advanced search is told ("快递代收", "邮资月结")
    QString dateCaption;   // the advanced search's date box, empty: as it is built

    QString deleteQuestion;
    QString deleteLog;     // the trade-log text, followed by the number and " 。"
    QString deletedBefore; // the message after a delete: before the number
};

// 快递代收款单查询: collection bills, whose orders go back to "待收款".
const MoneyBillKind &CodBills();
// 邮资月结付款单查询: postage payment bills, whose orders go back to "邮资待付".
const MoneyBillKind &PostageBills();

// The search modes (index in the mode box; no mode chosen counts as fuzzy).
enum MoneyBillSearchMode {
    MoneyBillAll = 0,
    MoneyBillNumber = 1,
    MoneyBillCourier = 2,
    MoneyBillRemark = 3,
    MoneyBillAccount = 4,
    MoneyBillWaybill = 5, // bills that settled an order whose waybill holds the text
    MoneyBillFuzzy = 6,   // number, courier, remark or account
};

// The condition on the bill table of `mode` for `text`, which is matched as a part of the
// column, "%" and "_" as themselves. Empty (every bill) for MoneyBillAll.
BoundSql MoneyBillSearchCondition(const MoneyBillKind &kind, int mode, const QString &text);

// The orders the bill with the key `billKey` settled, in stored order, as the bill's order grid
// shows them (read at every move of the bill grid); none for an empty key.
Db::RowSet MoneyBillOrders(const MoneyBillKind &kind, const QString &billKey);

// What a delete did: whether the bill went, and the message to show (empty for none).
struct MoneyBillDeleteOutcome
{
    bool deleted = false;
    QString message;
};

// Deletes the bill row `recId` whose key is `billKey` and number `billNo`, after the question:
// every order it settled goes back to the waiting state with nothing paid, gets one trade-log
// line and loses the key, and the bill row goes. One transaction: a failure leaves bill,
// orders and logs as they were. An empty key does nothing and asks nothing. `logged` is told
// of each order logged (from 1) and their number.
MoneyBillDeleteOutcome DeleteMoneyBill(const MoneyBillKind &kind, qint64 recId,
                                       const QString &billKey, const QString &billNo,
                                       const AskUser &ask,
                                       const std::function<void(int, int)> &logged = {});
