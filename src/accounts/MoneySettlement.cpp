/*
 * Settles orders paid through couriers, cash collected or monthly postage, by moving them through
 * three states of one status column: waiting, ready and done. The ready orders are the selection;
 * it lives in the database, not in a window, so another program can change it. The list queries
 * show the waiting orders, the move functions take single orders into the selection and back, and
 * SettleSelection turns the whole selection into one bill. Both kinds share this code and differ
 * in the SettlementKind whose column names and texts it uses.
 */
#include "accounts/MoneySettlement.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "operations/TradeLog.h"
#include "order/registration/TradeRecord.h"
#include "platform/db/CurrencySum.h"
#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"

#include <QVariantList>

namespace moneysettlement_detail {

// Collection is limited to cash-on-delivery orders by chargeType, which inState and stateValues
// add to each query on the state.
SettlementKind codKind()
{
    SettlementKind kind;
    kind.statusColumn = QStringLiteral("CashStatus");
    kind.waiting = CashStatus::Waiting;
    kind.ready = CashStatus::Ready;
    kind.done = CashStatus::Collected;
    kind.chargeType = ChargeType::CashOnDelivery;
    kind.amountColumn = QStringLiteral("RcvValue");
    // CashMoney is the paid column of the order here; the bill table has a column of the same name
    // for the total paid.
    kind.paidColumn = QStringLiteral("CashMoney");
    // keyColumn is the column in zt_Trade and billKeyColumn the one in the bill table. They share
    // a name, so SQL that uses both tables has to qualify them.
    kind.keyColumn = QStringLiteral("CodID");
    kind.billTable = QStringLiteral("zt_COD");
    kind.billNoColumn = QStringLiteral("CodNo");
    kind.billKeyColumn = QStringLiteral("CodID");
    kind.billDateColumn = QStringLiteral("CashDate");
    kind.billDueColumn = QStringLiteral("ArMoney");
    kind.numberingType = QStringLiteral("KDDS");
    kind.logText = QStringLiteral("收快递代收款,单号:");
    kind.successBefore = QStringLiteral("收款结算成功！生成单号为:");
    kind.successAfter = QStringLiteral(" 收快递代收款单！");
    kind.caption = QStringLiteral("收快递代收款");
    kind.dateCaption = QStringLiteral("日期");
    kind.amountCaption = QStringLiteral("金额");
    kind.settleCaption = QStringLiteral("收代收款");
    kind.focusSettleOnOpening = true;
    kind.couriersOnOpening = true;
    kind.couriersOnChange = true;
    kind.clearOrder = ClearSelectionOrder::ReleaseThenLastToFirst;
    kind.dialogCaption = QStringLiteral("收代收款");
    kind.dateLabel = QStringLiteral("收款日期：");
    kind.dueLabel = QStringLiteral("合计应收：");
    kind.paidLabel = QStringLiteral("实收：");
    kind.zeroQuestion = QStringLiteral("实收款为“0”，继续吗？");
    kind.mismatchQuestion = QStringLiteral("应收款和实收款不符，继续吗？");
    return kind;
}

// chargeType stays empty, so postage is settled for orders of any charge type. The opening and
// courier switches that codKind sets are left at their defaults.
SettlementKind postageKind()
{
    SettlementKind kind;
    kind.statusColumn = QStringLiteral("PostStatus");
    kind.waiting = PostStatus::Unpaid;
    kind.ready = PostStatus::Ready;
    kind.done = PostStatus::Paid;
    kind.amountColumn = QStringLiteral("PostFee2");
    kind.paidColumn = QStringLiteral("Cash_PostFee");
    kind.keyColumn = QStringLiteral("PostChargeID");
    kind.billTable = QStringLiteral("zt_PostageCharge");
    kind.billNoColumn = QStringLiteral("PostChargeNo");
    kind.billKeyColumn = QStringLiteral("PostChargeID");
    kind.billDateColumn = QStringLiteral("PostChargeDate");
    kind.billDueColumn = QStringLiteral("ApMoney");
    kind.numberingType = QStringLiteral("YZYJ");
    kind.logText = QStringLiteral("付邮资月结款,单号:");
    kind.successBefore = QStringLiteral("结算成功！生成单号为:");
    kind.successAfter = QStringLiteral(" 付邮资月结付款单！");
    kind.caption = QStringLiteral("邮资结算");
    kind.dateCaption = QStringLiteral("发货日期");
    kind.amountCaption = QStringLiteral("邮资");
    kind.settleCaption = QStringLiteral("付邮资");
    kind.clearOrder = ClearSelectionOrder::CheckThenFirstToLast;
    kind.dialogCaption = QStringLiteral("付月结邮资");
    kind.dateLabel = QStringLiteral("付款日期：");
    kind.dueLabel = QStringLiteral("合计应付：");
    kind.paidLabel = QStringLiteral("实付：");
    kind.zeroQuestion = QStringLiteral("实付款为“0”，继续吗？");
    kind.mismatchQuestion = QStringLiteral("应付款和实付款不符，继续吗？");
    return kind;
}

// The orders of the kind in `state`, as a condition on zt_Trade with its one bound value.
QString inState(const SettlementKind &kind)
{
    // The question marks must match stateValues in number and order: "PostStatus=?" takes one
    // value, "CashStatus=? and ChargeType=?" takes two.
    QString condition = kind.statusColumn + QStringLiteral("=?");
    if (!kind.chargeType.isEmpty())
        condition += QStringLiteral(" and ChargeType=?");
    return condition;
}

// The state comes first, then the charge type if the kind has one. Callers put inState at the head
// of their condition and append their own values after these.
QVariantList stateValues(const SettlementKind &kind, const QString &state)
{
    QVariantList values{state};
    if (!kind.chargeType.isEmpty())
        values << kind.chargeType;
    return values;
}

// RecID is needed beyond display: moveOrder reads the row to update from it, and the parted
// queries name it as their key.
QString listFields(const SettlementKind &kind)
{
    return QStringLiteral("RecID,ID,sndTime,PostID,") + kind.amountColumn +
           QStringLiteral(",province,City,Area,Adr,CustomerID,SndTo,sndStyle");
}

// Ends in "where ", so a caller has to add a condition.
QString listSelect(const SettlementKind &kind)
{
    return QStringLiteral("select ") + listFields(kind) + QStringLiteral(" from zt_Trade where ");
}

// Moves the one order that `condition` (with `values`) finds in state `from` to state `to`,
// in one transaction; answers its list row as stored after the move.
std::optional<QSqlRecord> moveOrder(const SettlementKind &kind, const QString &from,
                                    const QString &to, const QString &condition,
                                    const QVariantList &values)
{
    Db::Transaction tx(MainConnStr);
    // Testing the state in the same transaction makes the move happen once: an order already moved
    // elsewhere is not found and nothing is written. When a waybill is shared by RecID 5 and 9,
    // the first call moves 5; the next finds 5 no longer in `from` and moves 9.
    const std::optional<QSqlRecord> found =
        Db::selectFirst(MainConnStr,
                        listSelect(kind) + inState(kind) + QStringLiteral(" and ") + condition +
                            QStringLiteral(" order by RecID limit 1"),
                        stateValues(kind, from) + values);
    if (!found)
        return std::nullopt;
    SetSettlementState(kind.orderColumns(), found->value(QStringLiteral("RecID")).toLongLong(),
                       to);
    tx.commit();
    // This is the row read before the update; the status column is not among the list fields.
    return found;
}

struct SelectedOrder
{
    qint64 recId = 0;
    QString id;
    QString tradeNo;
    MoneyFigure amount;
    double paid = 0;
};

// The orders of the selection, as the sum box counts them: the bill is due exactly what the
// orders it marks owe.
QList<SelectedOrder> selectedOrders(const SettlementKind &kind)
{
    QList<SelectedOrder> orders;
    // The fields are read by position below, so the select list and the indexes 0 to 4 must change
    // together. coalesce turns a missing amount into 0, and the order by RecID fixes the sequence
    // in which the orders are logged and marked.
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("select RecID,ID,TradeNO,coalesce(") + kind.amountColumn +
                        QStringLiteral(",0),coalesce(") + kind.paidColumn +
                        QStringLiteral(",0) from zt_Trade where ") + inState(kind) +
                        QStringLiteral(" order by RecID"),
                    stateValues(kind, kind.ready))) {
        orders.append({row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
                       MoneyFigure::of(row.value(3).toDouble()),
                       Db::ToCurrency(row.value(4).toDouble())});
    }
    return orders;
}

// What the settlement pays for one order under the entry's rule, out of `due` for the whole
// selection of `orders`.
MoneyFigure paidFor(const SelectedOrder &order, const SettlementEntry &entry,
                    const MoneyFigure &due, int orders)
{
    // With 90 paid for two orders of 60 and 40, due 100: mode 0 books 60 and 40 as owed, mode 1
    // books 45 each, mode 3 books 54 and 36. Any other mode keeps the paid amount already stored
    // on the order.
    const MoneyFigure paid = MoneyFigure::of(entry.CashMoney);
    switch (entry.nMode) {
    case 0:
        return order.amount;
    case 1:
        // The test keeps the ratio from dividing by zero; SettleSelection has turned an empty
        // selection away before it gets here.
        return orders > 0 ? paid.timesRatio(MoneyFigure::ofWhole(1), MoneyFigure::ofWhole(orders))
                          : MoneyFigure();
    // A due of 0 cannot be divided by, so each order is then booked with nothing paid, whatever
    // amount was entered.
    case 3:
        // amount × paid / due at once: a ratio rounded first would lose digits of a large
        // amount.
        return due == MoneyFigure() ? MoneyFigure() : order.amount.timesRatio(paid, due);
    default:
        return MoneyFigure::of(order.paid);
    }
}

// The text a list shows for the amount in `column` (a name the program chose), in SQL: every
// digit to the ten-thousandth without trailing zeros ("12.5", "922337203685476.75"). SQLite's
// own printf gives sixteen digits at most, so the whole part and the ten-thousandths are
// written apart, each exactly.
QString shownAmountSql(const QString &column)
{
    // The cast cuts toward zero and abs drops the sign, which is written separately; otherwise
    // -0.05, whose whole part is 0, would lose it.
    const QString whole = QStringLiteral("abs(CAST(%1 AS INTEGER))").arg(column);
    // The fraction in ten-thousandths. It can round up to 10000, as for 2.99999; the division by
    // 10000 in the text below then carries 1 into the whole part and the result is "3".
    const QString units =
        QStringLiteral("CAST(round(abs(%1 - CAST(%1 AS INTEGER)) * 10000) AS INTEGER)").arg(column);
    // 12.5 gives 12 and 5000, so "12.5000", then "12.5". The zeros are trimmed first and the point
    // in a second step: 100 goes from "100.0000" over "100." to "100", while trimming both
    // characters together would leave "1". The space after the modulo sign matters, since "%10000"
    // without it would be read by QString::arg as a place marker.
    return QStringLiteral("rtrim(rtrim(CASE WHEN %1 < 0 THEN '-' ELSE '' END || (%2 + %3 / 10000) "
                          "|| '.' || substr('0000' || (%3 % 10000), -4), '0'), '.')")
        .arg(column, whole, units);
}

BillSettlementOutcome refusedWith(const QString &refusal)
{
    BillSettlementOutcome refused{SettlementResult::Refused};
    refused.refusal = refusal;
    return refused;
}

// The due amount as the sum box shows it: none, with the outcome to answer, when it is no
// number (NotANumber) or one no currency column keeps (Refused, naming the box).
std::optional<MoneyFigure> dueOf(const SettlementKind &kind, const QString &dueText,
                                 BillSettlementOutcome *refused)
{
    // `refused` must not be null; it is written only when no figure is returned, so callers read
    // it just in that case.
    const TypedMoney typed = ReadTypedMoney(dueText);
    if (typed.ok())
        return MoneyFigure::of(typed.value);
    *refused = typed.unheld() ? refusedWith(MoneyBoxRefusal(QStringLiteral("合计"), typed.fault))
                              : BillSettlementOutcome{SettlementResult::NotANumber};
    return std::nullopt;
}

} // namespace moneysettlement_detail

// Lives for the whole run once built, which the pointer kept in a MoneyBillKind relies on.
const SettlementKind &CodCollection()
{
    static const SettlementKind kind = moneysettlement_detail::codKind();
    return kind;
}

const SettlementKind &PostagePayment()
{
    static const SettlementKind kind = moneysettlement_detail::postageKind();
    return kind;
}

QStringList CourierStyles()
{
    QStringList styles;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("select Style from zt_SndStyle order by RecID"))) {
        const QString style = row.value(0).toString();
        // Couriers stored without a name are left out, so the list offers no blank entry.
        if (!style.isEmpty())
            styles << style;
    }
    return styles;
}

PartedQuery WaitingOrdersQuery(const SettlementKind &kind, const QDate &from,
                               const QDate &toExclusive, const QString &courier)
{
    using namespace moneysettlement_detail;
    QString sql =
        // The dates stay out of the index choice: the state's index gives the orders newest
        // first and tests their dates itself, so the first rows come without a sort.
        listSelect(kind) + inState(kind) + QStringLiteral(" and +sndTime>=? and +sndTime<?");
    QVariantList values = stateValues(kind, kind.waiting);
    // The range is half open: to list a single day, `toExclusive` is the day after, and times late
    // on that day still count. The values follow the question marks: state, charge type if any,
    // the two dates, then the courier.
    values << Clock::dateText(from) << Clock::dateText(toExclusive);
    // The AllCouriers value means no courier test at all; any other value has to equal the stored
    // style as a whole.
    if (courier != AllCouriers) {
        sql += QStringLiteral(" and sndStyle=?");
        values << courier;
    }
    // The query carries no order by of its own; RecID is handed along as the key, and
    // OrderedPartedQuery makes the complete statement for callers that want all rows at once.
    return {{sql, values}, {QStringLiteral("RecID")}, true};
}

PartedQuery WaitingOrdersHoldingQuery(const SettlementKind &kind, const QString &text)
{
    using namespace moneysettlement_detail;
    const QString pattern = u'%' + Db::escapeLike(text) + u'%';
    QString tests;
    QVariantList values = stateValues(kind, kind.waiting);
    // The amount is matched on the text the list shows for it.
    const QString amountText = shownAmountSql(kind.amountColumn);
    // Each field adds one test and one bound pattern, which keeps marks and values in step. As the
    // amount is compared as shown, "12.5" finds an order of 112.5, but "12.50" does not, because
    // the trailing zero is never shown.
    for (const QString &field :
         {QStringLiteral("City"), QStringLiteral("province"), QStringLiteral("Area"),
          QStringLiteral("Adr"), QStringLiteral("PostID"), amountText, QStringLiteral("CustomerID"),
          QStringLiteral("SndTo")}) {
        if (!tests.isEmpty())
            tests += QStringLiteral(" or ");
        tests += field + QStringLiteral(" like ? escape '\\'");
        values << pattern;
    }
    // The parentheses are needed because "and" binds tighter than "or": without them an order in
    // any state would be listed as soon as, say, its province matched.
    return {{listSelect(kind) + inState(kind) + QStringLiteral(" and (") + tests + u')', values},
            {QStringLiteral("RecID")},
            true};
}

Db::RowSet WaitingOrders(const SettlementKind &kind, const QDate &from, const QDate &toExclusive,
                         const QString &courier)
{
    const BoundSql whole = OrderedPartedQuery(WaitingOrdersQuery(kind, from, toExclusive, courier));
    return Db::selectRows(MainConnStr, whole.sql, whole.values);
}

Db::RowSet WaitingOrdersHolding(const SettlementKind &kind, const QString &text)
{
    const BoundSql whole = OrderedPartedQuery(WaitingOrdersHoldingQuery(kind, text));
    return Db::selectRows(MainConnStr, whole.sql, whole.values);
}

// Releases each ready order of the kind, whoever selected it, since the selection is stored with
// the orders and not per window.
int ReleaseSelection(const SettlementKind &kind)
{
    return MoveSettlementState(kind.orderColumns(), kind.ready, kind.waiting);
}

bool OrderRowExists(qint64 recId)
{
    return Db::exists(MainConnStr, QStringLiteral("select 1 from zt_Trade where RecID=?"), {recId});
}

bool OrderKeyExists(const QString &tradeId)
{
    return Db::exists(MainConnStr, QStringLiteral("select 1 from zt_Trade where ID=?"), {tradeId});
}

// Empty when the order is gone or no longer waiting; the caller then has no row to add to its
// selection list.
std::optional<QSqlRecord> MoveToSelection(const SettlementKind &kind, qint64 recId)
{
    return moneysettlement_detail::moveOrder(kind, kind.waiting, kind.ready,
                                             QStringLiteral("RecID=?"), {recId});
}

// The waybill has to match as a whole, unlike in the search, and one call moves one order at most.
std::optional<QSqlRecord> MoveWaybillToSelection(const SettlementKind &kind, const QString &waybill)
{
    return moneysettlement_detail::moveOrder(kind, kind.waiting, kind.ready,
                                             QStringLiteral("PostID=?"), {waybill});
}

std::optional<QSqlRecord> MoveBackFromSelection(const SettlementKind &kind, qint64 recId)
{
    return moneysettlement_detail::moveOrder(kind, kind.ready, kind.waiting,
                                             QStringLiteral("RecID=?"), {recId});
}

// Uses the same condition and values as selectedOrders, so the sum shown and the sum
// SettleSelection checks count the same orders. The database returns the sum in two parts, which
// fromSums joins into one exact figure.
MoneyFigure SelectedSum(const SettlementKind &kind)
{
    using namespace moneysettlement_detail;
    const std::optional<QSqlRecord> sums =
        Db::selectFirst(MainConnStr,
                        QStringLiteral("select ") + Db::CurrencySumTerms(kind.amountColumn) +
                            QStringLiteral(" from zt_Trade where ") + inState(kind),
                        stateValues(kind, kind.ready));
    return sums ? MoneyFigure::fromSums(sums->value(0), sums->value(1)) : MoneyFigure();
}

QString SettlementMessage(const SettlementKind &kind, const BillSettlementOutcome &outcome)
{
    switch (outcome.result) {
    case SettlementResult::NotANumber:
        return QStringLiteral("金额必须为数字！");
    case SettlementResult::NothingSelected:
        return QStringLiteral("没有内容可选!");
    case SettlementResult::Settled:
        return kind.successBefore + outcome.number + kind.successAfter;
    case SettlementResult::SelectionChanged:
        return QStringLiteral("选择的记录已经改变（现有%1笔，合计%2），请核对合计后重新结算！")
            .arg(outcome.orders)
            .arg(outcome.selectedSum.text());
    case SettlementResult::Refused:
        return outcome.refusal;
    // Ready is no outcome to report, so the text stays empty.
    case SettlementResult::Ready:
        break;
    }
    return QString();
}

// Writes nothing and does not compare the due amount with the selection. SettleSelection repeats
// both checks, because the selection may change while the payment is being entered.
BillSettlementOutcome CheckSettlementStart(const SettlementKind &kind, const QString &dueText)
{
    BillSettlementOutcome refused;
    if (!moneysettlement_detail::dueOf(kind, dueText, &refused))
        return refused;
    if (moneysettlement_detail::selectedOrders(kind).isEmpty())
        return {SettlementResult::NothingSelected};
    return {SettlementResult::Ready};
}

BillSettlementOutcome SettleSelection(const SettlementKind &kind, const QString &dueText,
                                      const SettlementEntry &entry)
{
    using namespace moneysettlement_detail;
    BillSettlementOutcome refused;
    const std::optional<MoneyFigure> due = dueOf(kind, dueText, &refused);
    if (!due)
        return refused;

    // Opened before the selection is read, so the orders checked and the orders marked belong to
    // one transaction. The early returns below leave it without a commit.
    Db::Transaction tx(MainConnStr);
    const QList<SelectedOrder> orders = selectedOrders(kind);
    if (orders.isEmpty())
        return {SettlementResult::NothingSelected};
    // The other program may have moved orders into or out of the shared selection, or changed
    // their amounts, since the sum was shown: the amounts entered no longer fit what would be
    // marked.
    MoneyFigure selected;
    for (const SelectedOrder &order : orders)
        selected = selected + order.amount;
    // Compared as exact figures. If the box said 100 and the selection now holds 60 and 50, the
    // answer carries 110 and 2 orders, and nothing is written.
    if (selected != *due) {
        BillSettlementOutcome changed{SettlementResult::SelectionChanged};
        changed.selectedSum = selected;
        changed.orders = int(orders.size());
        return changed;
    }
    // Every order's share is worked out before anything is written.
    const QString paid = kind.paidLabel.chopped(1); // "实收"
    QList<MoneyFigure> shares;
    for (const SelectedOrder &order : orders) {
        shares << paidFor(order, entry, *due, int(orders.size()));
        // A share can be larger than the payment itself: amounts of 100 and -99 make 1 due, and 5
        // paid in mode 3 gives shares of 500 and -495. One share that a currency column cannot
        // keep refuses the whole settlement, naming the order.
        if (!shares.last().kept())
            return refusedWith(FigureRefusal(
                paid, QStringLiteral("订单%1的%2金额").arg(order.tradeNo, paid), shares.last()));
    }

    BillSettlementOutcome outcome{SettlementResult::Settled};
    // Drawn only after all checks have passed, so a refusal above uses up no number.
    outcome.number = GetNextDocumentNo(kind.numberingType, true);
    // The key, not the number, ties orders to their bill; the unique part keeps keys apart even if
    // a number came up twice.
    outcome.key = outcome.number + NewUniqueId();
    outcome.orders = int(orders.size());
    // The bill stores the total as entered, while each order gets its own share further down.
    Db::insertRow(MainConnStr, kind.billTable,
                  {{kind.billNoColumn, outcome.number},
                   {kind.billDateColumn, entry.Date},
                   {kind.billKeyColumn, outcome.key},
                   {kind.billDueColumn, due->value()},
                   {QStringLiteral("FreightCorp"), entry.FreightCorp},
                   {QStringLiteral("CashMoney"), Db::CheckedCurrency(entry.CashMoney)},
                   {QStringLiteral("Remark"), entry.Remark}});
    const QString event = kind.logText + outcome.number + QStringLiteral(" 。");
    for (const SelectedOrder &order : orders)
        AddTradeLog(order.id, event);
    // `shares` was filled in the sequence of `orders`, so one index serves both; sorting or
    // filtering either list in between would book amounts on the wrong orders. The key written
    // here is what the bill's order list and its deletion later search by.
    for (int i = 0; i < orders.size(); ++i)
        SettleOnBill(kind.orderColumns(), orders.at(i).recId, kind.done, shares.at(i).value(),
                     outcome.key);
    tx.commit();
    return outcome;
}
