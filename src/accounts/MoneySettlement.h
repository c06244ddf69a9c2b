#pragma once

#include "core/MoneyText.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "ui/PartFill.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

// The settlement of money that couriers owe or are owed, order by order: the cash a courier
// collected on delivery (收快递代收款) and the postage of a monthly courier account (付月结邮资).
// Both gather orders into an open selection that lives in the database (an order belongs to it
// exactly while it is in the kind's ready state) and settle the whole selection into one bill.
// The two differ only in the data of their SettlementKind.

// How the 清空选择 of a settlement window hands the selection back.
enum class ClearSelectionOrder {
    // The selection is released first, then an empty selection list is reported; its rows go
    // back from the last to the first.
    ReleaseThenLastToFirst,
    // An empty selection list is reported first (nothing released then); otherwise the
    // selection is released and its rows go back from the first to the last.
    CheckThenFirstToLast,
};

struct SettlementKind
{
    // The order's columns (zt_Trade).
    QString statusColumn; // the state that moves waiting -> ready -> done
    QString waiting;
    QString ready;
    QString done;
    QString chargeType;   // orders of this charge type only; empty: every order
    QString amountColumn; // what is owed, summed and shown
    QString paidColumn;   // what the settlement paid for the order
    QString keyColumn;    // the key of the bill that settled the order

    OrderSettlementColumns orderColumns() const { return {statusColumn, paidColumn, keyColumn}; }

    // The bill.
    QString billTable;
    QString billNoColumn;
    QString billKeyColumn;
    QString billDateColumn;
    QString billDueColumn;
    QString numberingType;
    QString logText;       // the trade-log text, followed by the number and " 。"
    QString successBefore; // the message after a settlement: before and after the number
    QString successAfter;

    // The window.
    QString caption;
    QString dateCaption;
    QString amountCaption;
    QString settleCaption;
    bool focusSettleOnOpening = false;
    bool couriersOnOpening = false; // the courier box filled when the window opens
    bool couriersOnChange = false;  // and when its text changes while the list is empty
    ClearSelectionOrder clearOrder = ClearSelectionOrder::ReleaseThenLastToFirst;

    // The amount dialog.
    QString dialogCaption;
    QString dateLabel;
    QString dueLabel;
    QString paidLabel;
    QString zeroQuestion;
    QString mismatchQuestion;
};

// 收快递代收款: cash-on-delivery orders from "待收款" through "准备收" to "收款完毕", bills of
// zt_COD numbered "KDDS".
const SettlementKind &CodCollection();
// 邮资结算: orders of any charge type from "邮资待付" through "准备付" to "邮资已付", bills of
// zt_PostageCharge numbered "YZYJ".
const SettlementKind &PostagePayment();

// The couriers to choose from: every shipping style that is not empty, in stored order.
QStringList CourierStyles();

// The courier choice that lists every courier.
inline const QString AllCouriers = QStringLiteral("全部");

// Every field a settlement list shows or keeps: RecID, ID, sndTime, PostID, the amount,
// province, City, Area, Adr, CustomerID, SndTo and sndStyle. Newest first.

// The waiting orders shipped from `from` up to before `toExclusive` (the day after the last
// day), of the courier `courier` unless it is AllCouriers; as a list read in parts, newest
// first by RecID.
PartedQuery WaitingOrdersQuery(const SettlementKind &kind, const QDate &from,
                               const QDate &toExclusive, const QString &courier);
// The waiting orders of any courier and date whose city, province, district, address,
// waybill, amount (as the list shows it: 12.5, 100), buyer or receiver holds `text` as typed.
PartedQuery WaitingOrdersHoldingQuery(const SettlementKind &kind, const QString &text);
// The same, every row read.
Db::RowSet WaitingOrders(const SettlementKind &kind, const QDate &from, const QDate &toExclusive,
                         const QString &courier);
Db::RowSet WaitingOrdersHolding(const SettlementKind &kind, const QString &text);

// Releases every order of the selection back to waiting; answers how many.
int ReleaseSelection(const SettlementKind &kind);

// Whether an order with this RecID exists, in any state.
bool OrderRowExists(qint64 recId);
// Whether an order with this key exists.
bool OrderKeyExists(const QString &tradeId);

// The failure of every move: the order is gone or no longer in the state it was listed in.
inline const QString MoveFailedText =
    QStringLiteral("记录不存在，或者被删除,或者记录状态已经改变！");

// Moves the waiting order `recId` into the selection; answers its list row, or nothing (and
// nothing changes) when it is gone or no longer waiting.
std::optional<QSqlRecord> MoveToSelection(const SettlementKind &kind, qint64 recId);
// The same for the waiting order whose waybill is exactly `waybill`, whatever its courier and
// date; of several such orders one moves (the oldest).
std::optional<QSqlRecord> MoveWaybillToSelection(const SettlementKind &kind,
                                                 const QString &waybill);
// Moves the selected order `recId` back to waiting; answers its list row, or nothing.
std::optional<QSqlRecord> MoveBackFromSelection(const SettlementKind &kind, qint64 recId);

// The exact sum of the amounts of the selection (of every order in the ready state); 0 for
// none.
MoneyFigure SelectedSum(const SettlementKind &kind);

// What the amount dialog gave for a settlement.
struct SettlementEntry
{
    // 0: paid equals due, each order paid its own amount; 1: due 0, each order an equal share
    // of the paid amount; 2: paid 0, the amounts left as they are; 3: each order its amount
    // times paid / due, worked out exactly and rounded once.
    int nMode = 0;
    double CashMoney = 0; // paid or received
    double Ratio = 0;     // paid / due, as the dialog shows it; rule 3 works from the amounts
    QString FreightCorp;
    QString Remark;
    QString Date; // "yyyy-MM-dd"
};

enum class SettlementResult {
    NotANumber,      // the due amount (the sum box) is no number: "金额必须为数字！"
    NothingSelected, // no order is in the ready state: "没有内容可选!"
    Ready,           // CheckSettlementStart: the dialog may run
    Settled,
    // The selection no longer sums to the due amount shown (orders moved in or out, or their
    // amounts changed, meanwhile): nothing is written.
    SelectionChanged,
    // An amount the settlement would write is one no currency column keeps (the due sum, an
    // order's share): nothing is written, `refusal` names it.
    Refused,
};

struct BillSettlementOutcome
{
    SettlementResult result = SettlementResult::NotANumber;
    QString number;         // the bill's number
    QString key;            // the bill's key: the number followed by a unique id
    int orders = 0;         // the orders settled (SelectionChanged: the orders selected now)
    MoneyFigure selectedSum; // SelectionChanged: what the selection sums to now
    QString refusal;         // Refused: why
};

// The message an outcome shows: the refusal, or the success with the bill's number.
QString SettlementMessage(const SettlementKind &kind, const BillSettlementOutcome &outcome);

// What a settlement would meet before the dialog asks for the amounts: the due amount as the
// sum box shows it must be a number a currency column keeps, and the selection must hold an
// order.
BillSettlementOutcome CheckSettlementStart(const SettlementKind &kind, const QString &dueText);

// Settles the selection, in one transaction: the bill's number (registered as issued), the
// bill row (due = `dueText`), one trade-log line per order, and every order of the selection
// done with the bill's key and its amount by the entry's rule, each amount as currency. The
// checks of CheckSettlementStart come first, the selection's again inside the transaction,
// where the orders read must also sum to `dueText` (else SelectionChanged); a refusal or a
// failure leaves no number, bill or log, and the orders still selected.
BillSettlementOutcome SettleSelection(const SettlementKind &kind, const QString &dueText,
                                      const SettlementEntry &entry);
