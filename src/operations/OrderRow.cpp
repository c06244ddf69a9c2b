/*
 * Reads and writes order rows in zt_Trade and their goods lines in zt_TradeGoods, which point to
 * an order through TradeID = zt_Trade.ID. Order changes given as column and value pairs end in
 * updateOrders, which rounds amounts; WriteOrderChanges leads there by order key with an optional
 * OrderGuard, updateOrderAt by RecID. Statements that compute one column from another, or that
 * touch goods lines, carry their own SQL. No order is cached here, so a caller that checked an
 * order earlier keeps an OrderStanding and has it compared with a fresh reading before acting on
 * it.
 */
#include "operations/OrderRow.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace orderrow_detail {

// The names are plain ASCII, which StoreOrderFlag relies on when it converts them with fromLatin1
// and hands them to WriteOrderChanges as a column.
const char *flagColumn(OrderFlag flag)
{
    switch (flag) {
    case OrderFlag::Arrived:
        return "bReach";
    case OrderFlag::PraiseReceived:
        return "bEvaluate_Get";
    case OrderFlag::PraiseGiven:
        return "bEvaluate_Post";
    case OrderFlag::Returned:
        return "bDrawback";
    case OrderFlag::Dispute:
        return "bTrouble";
    case OrderFlag::NotConfirmed:
        return "bNOConfirm";
    case OrderFlag::Notified:
        return "bNotify";
    case OrderFlag::SortedByHand:
        return "bEditSort";
    }
    // Only a value that none of the cases names gets here.
    return "bReach";
}

// One text of the order's lines in line order, so that two readings compare as one value.
QString linesText(const QString &key)
{
    // The columns asked for are the ones whose change counts as a changed order in
    // OrderStandsAsChecked; adding one here makes that check stricter. Shown order matters too:
    // two lines that swapped places give a different text.
    const Db::Rows lines =
        ReadOrderLines(key,
                       {QStringLiteral("GoodsNO"), QStringLiteral("Spec"), QStringLiteral("Count"),
                        QStringLiteral("Price"), QStringLiteral("Dis"), QStringLiteral("bGift"),
                        QStringLiteral("bFitGoods")},
                       LineOrder::Shown);
    QStringList texts;
    for (const QSqlRecord &line : lines) {
        QStringList values;
        for (int i = 0; i < line.count(); ++i)
            values << line.value(i).toString();
        // The control characters 0x1f between values and 0x1e between lines keep neighbours apart:
        // "1" and "23" do not read like "12" and "3", as they would if simply joined. A null value
        // reads like an empty one.
        texts << values.join(QChar(0x1f));
    }
    return texts.join(QChar(0x1e));
}

// The amount columns of an order row, stored rounded as currency.
bool isAmountColumn(const QString &column)
{
    // A new money column of zt_Trade has to be listed here, or updateOrders and AddOrderRow store
    // its doubles unrounded. The weight column is absent, so StoreOrderWeight keeps the figure it
    // is given.
    static const QStringList amounts{
        QStringLiteral("Total"),       QStringLiteral("PostFee"),      QStringLiteral("TradeValue"),
        QStringLiteral("RcvValue"),    QStringLiteral("drawbackValue"), QStringLiteral("CashMoney"),
        QStringLiteral("Cash_PostFee"), QStringLiteral("PostFee2"),    QStringLiteral("goodsCost"),
        QStringLiteral("otherFee"),    QStringLiteral("packagingCost"), QStringLiteral("Profit"),
        QStringLiteral("favourableMoney")};
    return amounts.contains(column, Qt::CaseInsensitive);
}

// A figure of a goods line that its order stores and sums as currency.
bool isLineAmountColumn(const QString &column)
{
    static const QStringList amounts{QStringLiteral("Count"), QStringLiteral("Price"),
                                     QStringLiteral("Dis"), QStringLiteral("Total")};
    return amounts.contains(column, Qt::CaseInsensitive);
}

// An amount never reaches the row beyond what currency holds, whoever computed it.
QVariant storedValue(const QString &column, const QVariant &value)
{
    // Only doubles are rounded. Integer zeros, texts and the null QVariant that clears a time pass
    // through unchanged, even for an amount column.
    if (value.typeId() == QMetaType::Double && isAmountColumn(column))
        return Db::CheckedCurrency(value.toDouble());
    return value;
}

// Gives inserted rows the same rounding that updateOrders applies to changed ones, keeping the
// order of the columns.
Db::Named storedColumns(const Db::Named &columns)
{
    Db::Named stored;
    for (const auto &[name, value] : columns.values)
        stored.add(name, storedValue(name, value));
    return stored;
}

// Ignores case because SQLite does so for column names; a default for "Profit" must not be added
// beside a caller's "profit".
bool hasColumn(const Db::Named &columns, const QString &name)
{
    for (const auto &column : columns.values) {
        if (column.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// "UPDATE zt_Trade SET <changed> WHERE <condition>": the changed columns bound by name, after
// the condition's own values.
int updateOrders(const Db::Named &changed, const QString &condition, const Db::Named &values)
{
    // `changed` must hold at least one column, since an empty SET list is not valid SQL;
    // WriteOrderChanges returns before this point when it has none.
    QStringList assignments;
    Db::Named all = values;
    int i = 0;
    for (const auto &[name, value] : changed.values) {
        // The marks are numbered, :orderColumn0, :orderColumn1 and so on, rather than built from
        // column names, so a condition may test the very column being set, as MoveSettlementState
        // does. Conditions must not use marks of this pattern themselves.
        const QString mark = QStringLiteral(":orderColumn") + QString::number(i++);
        assignments << Db::quoteName(name) + QStringLiteral(" = ") + mark;
        all.add(mark, storedValue(name, value));
    }
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE zt_Trade SET ") + assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE ") + condition,
                    all);
}

// Addresses one row by RecID, while WriteOrderChanges changes every row that carries the key.
int updateOrderAt(qint64 recId, const Db::Named &changed)
{
    return updateOrders(changed, QStringLiteral("RecID = :orderRecID"),
                        {{QStringLiteral(":orderRecID"), recId}});
}

// "ID = :orderKey" and what `guard` asks besides, its values added to `values`.
QString guardedKey(const QString &key, const OrderGuard &guard, Db::Named &values)
{
    // The guard becomes part of the WHERE clause, so testing the order and changing it are one
    // statement, and a row that fails the test is simply not matched. An empty stage asks for no
    // particular stage. A null bSnd or bRcv does not equal 0 and so fails its test.
    QString condition = QStringLiteral("ID = :orderKey");
    values.add(QStringLiteral(":orderKey"), key);
    if (!guard.stage.isEmpty()) {
        // The unary plus keeps SQLite on the key's index.
        condition += QStringLiteral(" AND +TradeStatus = :orderStage");
        values.add(QStringLiteral(":orderStage"), guard.stage);
    }
    if (guard.unshipped)
        condition += QStringLiteral(" AND bSnd = 0");
    if (guard.unpaid)
        condition += QStringLiteral(" AND bRcv = 0");
    return condition;
}

// The named columns, quoted, or every column when none are named.
QString columnList(const QStringList &columns)
{
    if (columns.isEmpty())
        return QStringLiteral("*");
    QStringList quoted;
    for (const QString &column : columns)
        quoted << Db::quoteName(column);
    return quoted.join(QStringLiteral(", "));
}

// At most `limit` rows of order `key` that `guard` lets through, by RecID.
Db::Rows orderRows(const QString &key, const QStringList &columns, const OrderGuard &guard,
                   int limit)
{
    Db::Named values;
    const QString condition = guardedKey(key, guard, values);
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT ") + columnList(columns) +
                          QStringLiteral(" FROM zt_Trade WHERE ") + condition +
                          QStringLiteral(" ORDER BY RecID LIMIT ") + QString::number(limit),
                      values);
}

// Writes the calculation out in the order it is read. With 100 received, goods 60, postage 10,
// other 5, packaging 1 and a refund of 4, the text runs
// 20(毛利)=100(实际收款)-60(货品成本)-10(实际邮资)-5(其它开销)-1(包装成本)-4(退款), each figure in the form
// MoneyFigure::text() gives it.
QString profitFormula(const MoneyFigure &profit, const OrderProfitFigures &f)
{
    QString formula =
        profit.text() + QStringLiteral("(毛利)=") + f.received.text() +
        QStringLiteral("(实际收款)-") + f.goodsCost.text() + QStringLiteral("(货品成本)-") +
        f.postage.text() + QStringLiteral("(实际邮资)-") + f.other.text() +
        QStringLiteral("(其它开销)-") + f.packaging.text() + QStringLiteral("(包装成本)");
    // The refund term depends on whether a refund was given, not on its size: a refund of zero is
    // still written out.
    if (f.refunded)
        formula += u'-' + f.refunded->text() + QStringLiteral("(退款)");
    return formula;
}

} // namespace orderrow_detail

// Goods 100, postage 12 and a discount of 5 give 107 due.
MoneyFigure OrderAmountDue(const MoneyFigure &goods, const MoneyFigure &postage,
                           const MoneyFigure &discount)
{
    return goods + postage - discount;
}

// Several rows may share an ID; the one with the lowest RecID counts as the order, here as in
// ReadOrderColumns.
std::optional<QSqlRecord> ReadOrder(const QString &key)
{
    return Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT * FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1"),
        {key});
}

// Answers nothing both when the order is missing and when its row fails the guard; a caller that
// must tell the two apart needs OrderExists as well.
std::optional<QSqlRecord> ReadOrderColumns(const QString &key, const QStringList &columns,
                                           const OrderGuard &guard)
{
    const Db::Rows rows = orderrow_detail::orderRows(key, columns, guard, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<QSqlRecord> ReadSoleOrder(const QString &key, const QStringList &columns,
                                        const OrderGuard &guard)
{
    // Two rows are enough to tell a sole match from several, so the query stops there. The guard
    // applies first: of two rows with the same key, one that alone passes it counts as sole.
    const Db::Rows rows = orderrow_detail::orderRows(key, columns, guard, 2);
    if (rows.size() != 1)
        return std::nullopt;
    return rows.first();
}

bool OrderExists(const QString &key)
{
    return Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_Trade WHERE ID = ?"), {key});
}

// In the Shown order RecID settles ties between lines with the same RecNO, so repeated readings
// come out in the same sequence. Without column names the whole row is read.
Db::Rows ReadOrderLines(const QString &key, const QStringList &columns, LineOrder order)
{
    return Db::select(
        MainConnStr,
        QStringLiteral("SELECT ") + orderrow_detail::columnList(columns) +
            QStringLiteral(" FROM zt_TradeGoods WHERE TradeID = ? ORDER BY ") +
            (order == LineOrder::Shown ? QStringLiteral("RecNO, RecID") : QStringLiteral("RecID")),
        {key});
}

// Answers the number of rows changed. Zero can mean that there was nothing to write, that no order
// has the key, or that the guard held the change back.
int WriteOrderChanges(const QString &key, const Db::Named &changed, const OrderGuard &guard)
{
    if (changed.isEmpty())
        return 0;
    Db::Named values;
    const QString condition = orderrow_detail::guardedKey(key, guard, values);
    return orderrow_detail::updateOrders(changed, condition, values);
}

void AddOrderRow(const Db::Named &columns)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_Trade"), orderrow_detail::storedColumns(columns));
}

// Rounds Count, Price, Dis and Total when they come as doubles and leaves other values as given.
qint64 AddOrderLine(const QString &tradeId, const QVariant &recNo, const Db::Named &columns)
{
    Db::Named all{{QStringLiteral("TradeID"), tradeId}, {QStringLiteral("RecNO"), recNo}};
    for (const auto &[name, value] : columns.values)
        all.add(name,
                value.typeId() == QMetaType::Double && orderrow_detail::isLineAmountColumn(name)
                    ? QVariant(Db::CheckedCurrency(value.toDouble()))
                    : value);
    // Starting values for columns the caller did not name. A caller that passes bFitGoods = 1 for
    // a bundle keeps its 1, because hasColumn finds the column and the zero is left out.
    const QPair<QString, QVariant> fresh[] = {{QStringLiteral("bFitGoods"), 0},
                                              {QStringLiteral("bOver"), 0},
                                              {QStringLiteral("Profit"), 0},
                                              {QStringLiteral("Count_sellback"), 0}};
    for (const auto &[name, value] : fresh) {
        if (!orderrow_detail::hasColumn(columns, name))
            all.add(name, value);
    }
    return Db::insertRow(MainConnStr, QStringLiteral("zt_TradeGoods"), all);
}

void DeleteOrderLines(const QString &key)
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_TradeGoods WHERE TradeID = ?"), {key});
}

// Lines and order go in one transaction, so that a failure between the two statements does not
// leave an order without its lines.
void DeleteOrderWithLines(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    DeleteOrderLines(key);
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Trade WHERE ID = ?"), {key});
    transaction.commit();
}

// Moves the goods lines to the other order and removes the emptied one. The moved lines keep their
// RecNO, so numbers may occur twice in the target until RenumberOrderLines is run on it.
void FoldOrderInto(const QString &fromKey, const QString &toKey)
{
    Db::Transaction transaction(MainConnStr);
    // The lines have to move first: DeleteOrderWithLines deletes whatever still carries fromKey.
    // It also opens a transaction of its own inside this one, so Db::Transaction must allow
    // nesting.
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_TradeGoods SET TradeID = ? WHERE TradeID = ?"),
             {toKey, fromKey});
    DeleteOrderWithLines(fromKey);
    transaction.commit();
}

// Numbers the lines from 1 without gaps, so three lines at 2, 5 and 7 become 1, 2 and 3. The
// sequence is the one that the default LineOrder of ReadOrderLines gives.
void RenumberOrderLines(const QString &key)
{
    const Db::Rows lines = ReadOrderLines(key, {QStringLiteral("RecID")});
    int number = 0;
    for (const QSqlRecord &line : lines)
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_TradeGoods SET RecNO = ? WHERE RecID = ?"),
                 {++number, line.value(0)});
}

void SwapOrderLinePlaces(const QString &key, qint64 lineId, int from, int to)
{
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_TradeGoods SET RecNO = ? WHERE RecNO = ? AND RecID <> ? AND "
                            "TradeID = ?"),
             {from, to, lineId, key});
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_TradeGoods SET RecNO = ? WHERE RecID = ?"),
             {to, lineId});
    transaction.commit();
}

// Works across all orders. The bFitGoods test leaves alone a line that has the same number but is
// not marked as a bundle.
void RenameBundleInOrderLines(const QString &oldNo, const QString &newNo)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_TradeGoods SET GoodsNO = ? WHERE GoodsNO = ? "
                            "AND bFitGoods = 1"),
             {newNo, oldNo});
}

void StoreLineProfit(qint64 lineId, double profit)
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_TradeGoods SET Profit = ? WHERE RecID = ?"),
             {Db::CheckedCurrency(profit), lineId});
}

// Writes profit and bOver together, so a line is not seen as settled with its former profit.
// ReopenOrderLines takes back the mark but leaves the profit in place.
void MarkLineSettled(qint64 lineId, double profit)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_TradeGoods SET Profit = ?, bOver = 1 WHERE RecID = ?"),
             {Db::CheckedCurrency(profit), lineId});
}

void ReopenOrderLines(const QString &key)
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_TradeGoods SET bOver = 0 WHERE TradeID = ?"),
             {key});
}

// `returned` replaces the stored Count_sellback and is not added to it, so the caller passes the
// total returned so far.
void StoreLineReturn(qint64 lineId, double returned, double profit)
{
    Db::exec(
        MainConnStr,
        QStringLiteral("UPDATE zt_TradeGoods SET Count_sellback = ?, Profit = ? WHERE RecID = ?"),
        {Db::CheckedCurrency(returned), Db::CheckedCurrency(profit), lineId});
}

// The base class is built before the members, so FigureRefusal works from the constructor's
// parameters, which have the same names. The figure and its name are kept to let refusalOf word
// the refusal again for another source.
OrderProfitRefused::OrderProfitRefused(const QString &from, const QString &figureName,
                                       const MoneyFigure &figure)
    : std::domain_error(FigureRefusal(from, figureName, figure).toStdString())
    , figureName(figureName)
    , figure(figure)
{}

QString OrderProfitRefused::refusalOf(const QString &box) const
{
    return FigureRefusal(box, figureName, figure);
}

// Works out the profit, refuses figures that cannot be kept, then stores goods cost, profit and
// written-out formula in one UPDATE so that the three agree. A refusal is thrown before anything
// is written. The formula is answered even when no order has the key.
QString StoreOrderProfit(const QString &key, const OrderProfitFigures &figures)
{
    // A missing refund counts as zero here, while profitFormula leaves its term out.
    const MoneyFigure profit =
        figures.received - (figures.goodsCost + figures.other + figures.postage +
                            figures.packaging + figures.refunded.value_or(MoneyFigure()));
    // Goods cost is tested before the profit because the profit is derived from it; the message
    // then names the figure at the root of the trouble.
    if (!figures.goodsCost.kept())
        throw OrderProfitRefused(QStringLiteral("订单各行货品的数量和成本"),
                                 QStringLiteral("货品成本"), figures.goodsCost);
    if (!profit.kept())
        throw OrderProfitRefused(QStringLiteral("订单的实际收款和各项成本"), QStringLiteral("毛利"),
                                 profit);
    const QString formula = orderrow_detail::profitFormula(profit, figures);
    WriteOrderChanges(key, {{QStringLiteral("goodsCost"), figures.goodsCost.value()},
                            {QStringLiteral("Profit"), profit.value()},
                            {QStringLiteral("profitCalc"), formula}});
    return formula;
}

// The caller's shipment columns and bSnd go out in one UPDATE. No guard is set, so an order
// already shipped is written again with the new details.
void MarkOrderShipped(const QString &key, const Db::Named &shipment)
{
    Db::Named changed = shipment;
    changed.add(QStringLiteral("bSnd"), 1);
    WriteOrderChanges(key, changed);
}

// Clears only the mark and the time, the latter to NULL through the empty QVariant; other columns
// that MarkOrderShipped was given stay as they were.
void MarkOrderUnshipped(const QString &key)
{
    WriteOrderChanges(key, {{QStringLiteral("bSnd"), 0}, {QStringLiteral("sndTime"), QVariant()}});
}

void MarkOrderUnpaid(const QString &key)
{
    WriteOrderChanges(key, {{QStringLiteral("bRcv"), 0},
                            {QStringLiteral("RcvTime"), QVariant()},
                            {QStringLiteral("RcvValue"), 0}});
}

void StoreOrderWeight(const QString &key, double weight)
{
    WriteOrderChanges(key, {{QStringLiteral("weight"), weight}});
}

void StoreOrderCollection(const QString &key, const QString &status, double collected)
{
    WriteOrderChanges(key,
                      {{QStringLiteral("CashStatus"), status}, {QStringLiteral("CashMoney"), collected}});
}

// Overwrites profitCalc as well, while goodsCost and Profit keep their figures.
void ClearOrderSettlement(const QString &key)
{
    WriteOrderChanges(key, {{QStringLiteral("CashStatus"), QStringLiteral("")},
                            {QStringLiteral("CashMoney"), 0},
                            {QStringLiteral("PostStatus"), QStringLiteral("")},
                            {QStringLiteral("Cash_PostFee"), 0},
                            {QStringLiteral("profitCalc"), QStringLiteral("")}});
}

// Has its own SQL because CashMoney is copied from RcvValue inside the row, and updateOrders can
// only bind given values. Answers false when the order is missing, is not of this charge type or
// is not waiting for its money, so a second call changes nothing.
bool MarkEscrowCollected(const QString &key)
{
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE zt_Trade SET CashStatus = '收款完毕', CashMoney = RcvValue "
                                   "WHERE CashStatus = '待收款' AND ChargeType = '担保交易' AND ID = ?"),
                    {key}) > 0;
}

bool UnmarkEscrowCollected(const QString &key)
{
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE zt_Trade SET CashStatus = '待收款', CashMoney = 0 "
                                   "WHERE CashStatus = '收款完毕' AND ChargeType = '担保交易' AND ID = ?"),
                    {key}) > 0;
}

void StoreOrderRefunds(qint64 recId, double refunded)
{
    orderrow_detail::updateOrderAt(recId, {{QStringLiteral("drawbackValue"), refunded}});
}

// Leaves profitCalc untouched, unlike StoreOrderProfit, which writes the formula along with the
// figures.
void StoreOrderReturnFigures(qint64 recId, double refunded, double goodsCost, double profit)
{
    orderrow_detail::updateOrderAt(recId, {{QStringLiteral("drawbackValue"), refunded},
                                           {QStringLiteral("goodsCost"), goodsCost},
                                           {QStringLiteral("Profit"), profit}});
}

void MoveOrdersToCustomer(const QString &oldId, const QString &newId)
{
    orderrow_detail::updateOrders({{QStringLiteral("CustomerID"), newId}},
                                  QStringLiteral("CustomerID = :oldCustomer"),
                                  {{QStringLiteral(":oldCustomer"), oldId}});
}

void SetSettlementState(const OrderSettlementColumns &columns, qint64 recId, const QString &state)
{
    orderrow_detail::updateOrderAt(recId, {{columns.status, state}});
}

// Moves every order in state `from`, not just those of one bill, and answers how many there were.
int MoveSettlementState(const OrderSettlementColumns &columns, const QString &from,
                        const QString &to)
{
    return orderrow_detail::updateOrders({{columns.status, to}},
                                         Db::quoteName(columns.status) +
                                             QStringLiteral(" = :settlementFrom"),
                                         {{QStringLiteral(":settlementFrom"), from}});
}

void SettleOnBill(const OrderSettlementColumns &columns, qint64 recId, const QString &state,
                  double paid, const QString &billKey)
{
    orderrow_detail::updateOrderAt(
        recId, {{columns.status, state}, {columns.paid, paid}, {columns.bill, billKey}});
}

// Puts the orders of a bill back to `state` with nothing paid, but leaves the bill key on them.
// Run it before DetachBillOrders when both are needed: once detached, the orders are no longer
// found by the bill.
void ReopenBillOrders(const OrderSettlementColumns &columns, const QString &billKey,
                      const QString &state)
{
    orderrow_detail::updateOrders({{columns.status, state}, {columns.paid, 0}},
                                  Db::quoteName(columns.bill) + QStringLiteral(" = :bill"),
                                  {{QStringLiteral(":bill"), billKey}});
}

void DetachBillOrders(const OrderSettlementColumns &columns, const QString &billKey)
{
    orderrow_detail::updateOrders({{columns.bill, QStringLiteral("")}},
                                  Db::quoteName(columns.bill) + QStringLiteral(" = :bill"),
                                  {{QStringLiteral(":bill"), billKey}});
}

std::optional<OrderStanding> ReadOrderStanding(const QString &key)
{
    // The values are read below by position, so the order of the selected columns must match the
    // indexes 0 to 4.
    const std::optional<QSqlRecord> order = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT TradeNO, TradeStatus, bRcv, bSnd, EXISTS (SELECT 1 FROM zt_StockOut "
                       "WHERE zt_StockOut.TradeID = zt_Trade.ID AND Reason = '出售') "
                       "FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1"),
        {key});
    if (!order)
        return std::nullopt;
    OrderStanding standing;
    standing.key = key;
    standing.tradeNo = order->value(0).toString();
    standing.stage = order->value(1).toString();
    standing.paid = order->value(2).toInt() != 0;
    // An order counts as shipped by its own mark or by a stock-out row with the reason 出售, so one
    // whose goods have left the stock is treated as shipped even while bSnd is still 0.
    standing.shipped = order->value(3).toInt() != 0 || order->value(4).toInt() != 0;
    standing.lines = orderrow_detail::linesText(key);
    return standing;
}

// An order deleted since the check does not stand. The lines are compared only on request through
// `sameLines`; a changed trade number is not looked at.
bool OrderStandsAsChecked(const OrderStanding &checked, bool sameLines)
{
    const std::optional<OrderStanding> now = ReadOrderStanding(checked.key);
    return now && now->stage == checked.stage && now->paid == checked.paid &&
           now->shipped == checked.shipped && (!sameLines || now->lines == checked.lines);
}

QString OrderChangedMessage(const OrderStanding &checked, const QString &tail)
{
    return QStringLiteral("订单") + (checked.tradeNo.isEmpty() ? checked.key : checked.tradeNo) +
           tail;
}

// The stage, and with `unsettledOnly` also the unshipped and unpaid marks, are tested by the
// UPDATE itself. If another user has moved the order on meanwhile, no row matches and the answer
// is false, with none of `columns` written. An empty `from` accepts any stage.
bool ChangeOrderStage(const QString &key, const QString &from, const QString &to,
                      const Db::Named &columns, bool unsettledOnly)
{
    Db::Named changed{{QStringLiteral("TradeStatus"), to}};
    for (const auto &[name, value] : columns.values)
        changed.add(name, value);
    OrderGuard guard;
    guard.stage = from;
    guard.unshipped = unsettledOnly;
    guard.unpaid = unsettledOnly;
    return WriteOrderChanges(key, changed, guard) > 0;
}

QString OrderRemarkEntry(const QString &typed, const QDateTime &now)
{
    return typed + QStringLiteral("(  ") + Clock::dateTimeText(now) + u')';
}

// Reading the old remark and writing the new one share a transaction, as the new text is built
// from the old. Answers the whole remark as stored, not just the new entry.
QString AppendOrderRemark(const QString &key, const QString &typed)
{
    Db::Transaction transaction(MainConnStr);
    const QString stored =
        Db::scalar(
            MainConnStr,
            QStringLiteral("SELECT Remark FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1"),
            {key})
            .toString();
    const QString entry = OrderRemarkEntry(typed, Clock::now());
    // The newest entry goes on top, and the line break is added only when there is older text
    // below it.
    const QString remark = stored.isEmpty() ? entry : entry + QStringLiteral("\r\n") + stored;
    StoreOrderRemark(key, remark);
    transaction.commit();
    return remark;
}

void StoreOrderRemark(const QString &key, const QString &remark)
{
    WriteOrderChanges(key, {{QStringLiteral("Remark"), remark}});
}

// The log entry is written in the same transaction as the change, and also when no order has the
// key.
void StoreOrderShippingStyle(const QString &key, const QString &style)
{
    Db::Transaction transaction(MainConnStr);
    WriteOrderChanges(key, {{QStringLiteral("sndStyle"), style}});
    AddTradeLog(key, QStringLiteral("修改订单"));
    transaction.commit();
}

void StoreOrderFlag(const QString &key, OrderFlag flag, bool on)
{
    WriteOrderChanges(key,
                      {{QString::fromLatin1(orderrow_detail::flagColumn(flag)), on ? 1 : 0}});
}

// One commit covers all keys. The mark goes to the text column `flag`, which is separate from the
// OrderFlag columns.
void StoreTradeMark(const QStringList &keys, const QString &mark)
{
    Db::Transaction transaction(MainConnStr);
    for (const QString &key : keys)
        WriteOrderChanges(key, {{QStringLiteral("flag"), mark}});
    transaction.commit();
}

// The count goes up inside the UPDATE, without a reading beforehand, and coalesce lets a null
// count start at 1. Printing a delivery note also sets bPackage; any other kind counts as an
// express print.
void CountOrderPrint(const QString &key, OrderPrint what)
{
    Db::exec(MainConnStr,
             what == OrderPrint::DeliveryNote
                 ? QStringLiteral("UPDATE zt_Trade SET PrintSndBillCHK = "
                                  "coalesce(PrintSndBillCHK, 0) + 1, bPackage = 1 WHERE ID = ?")
                 : QStringLiteral("UPDATE zt_Trade SET PrintExpressCHK = "
                                  "coalesce(PrintExpressCHK, 0) + 1 WHERE ID = ?"),
             {key});
}

void StoreOrderPrintPlace(const QString &key, int place)
{
    WriteOrderChanges(key, {{QStringLiteral("PrintOrder"), QString::number(place)}});
}
