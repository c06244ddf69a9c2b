// The writers of amounts on the order, settlement and companion side, as rows of the one
// table of ExactAmountWritersTest.cpp.

#include "ExactAmountWriters.h"

#include "accounts/MoneySettlement.h"
#include "accounts/ReceivableWriteOff.h"
#include "companion/ParsedPage.h"
#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "operations/ShipTrade.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/Quilldesk.h"
#include "order/review/AfterSale.h"
#include "order/review/Settlement.h"
#include "order/review/SplitModel.h"
#include "platform/db/Database.h"
#include "support/ExactDecimals.h"
#include "support/RowBuilders.h"

#include <QLineEdit>

#include <cmath>
#include <stdexcept>

namespace exactwriters {
namespace {

using Grid = OrderGoodsGridModel;

// ---- what a currency column keeps, worked out apart from the program's money type

// The exact decimal value of a double.
QString decimalOfDouble(double value)
{
    // frexp and ldexp split the double into a whole number of at most 53 bits and a power of two,
    // so nothing is rounded before the decimal arithmetic starts. For 12.5 the fraction is 0.78125
    // and the exponent 4, so the integer is 0.78125 × 2^53 and the exponent left over is 4 − 53 =
    // −49.
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    constexpr int MantissaBits = 53;
    QString decimal = QString::number(qint64(std::ldexp(fraction, MantissaBits)));
    // Multiplies the remaining power of two back in; this runs only for magnitudes of 2^53 and
    // more, where the integer alone is too small.
    for (exponent -= MantissaBits; exponent > 0; --exponent)
        decimal = exact::product(decimal, QStringLiteral("2"));
    // Each step halves exactly, so the text grows as long as the value needs. For 12.5 there are
    // 49 halvings; nought takes 53 of them and stays nought.
    for (; exponent < 0; ++exponent)
        decimal = exact::product(decimal, QStringLiteral("0.5"));
    return decimal;
}

// A stored double as the money rule reads it: its exact value to four places, a value exactly
// halfway (a double of some 2^47 ends in …03125) away from nought, as its text to four places
// has it.
QString readBack(double value)
{
    // The test for a half needs the full expansion: a text already shortened to fewer digits could
    // show a 5 in the fifth place that the double does not really end in.
    const QString decimal = decimalOfDouble(value);
    const qsizetype point = decimal.indexOf(u'.');
    // point + 5 skips the point and four decimals, so the rest is "5" only when the value lies
    // exactly halfway. 0.03125 becomes 0.03126 and then 0.0313, and −0.03125 becomes −0.0313: the
    // nudge breaks the tie, so the rounding of exact::rounded no longer decides it.
    if (point >= 0 && decimal.mid(point + 5) == QStringLiteral("5"))
        return exact::rounded(exact::sum(decimal, decimal.startsWith(u'-')
                                                      ? QStringLiteral("-0.00001")
                                                      : QStringLiteral("0.00001")));
    return exact::rounded(decimal);
}

// Whether a currency column keeps `figure` (of four places at most) as it is: the double
// nearest it, read back, is the figure again.
bool kept(const QString &figure)
{
    // The range is checked first, then the trip through a double. Near 922337203685476
    // neighbouring doubles are 0.125 apart, so …476.75 is kept while …476.7 comes back as …476.75
    // and is not. The expected results use this to decide between a written figure and a refusal.
    return exact::withinRange(figure) && exact::compare(readBack(figure.toDouble()), figure) == 0;
}

// `a` × `b` / `c` (all above 0) to four places, a half to even.
QString roundedRatio(const QString &a, const QString &b, const QString &c)
{
    // The product is held undivided, so the only rounding in the whole ratio is the one at the
    // end.
    const QString dividend = exact::product(a, b);
    QString quotient = QStringLiteral("0");
    // Digit by digit from far above any amount down to the fourth place.
    for (int place = 20; place >= -4; --place) {
        // The unit is written as text: place 2 gives 100, place −1 gives 0.1 and place −4 gives
        // 0.0001.
        const QString unit = place >= 0 ? QStringLiteral("1") + QString(place, u'0')
                                        : QStringLiteral("0.") + QString(-place - 1, u'0') + u'1';
        // Tries from 9 down, so the first digit that fits is the largest one; when not even 1
        // fits, the quotient stays as it is and the place holds 0.
        for (int digit = 9; digit >= 1; --digit) {
            const QString tried =
                exact::sum(quotient, exact::product(QString::number(digit), unit));
            if (exact::compare(exact::product(tried, c), dividend) <= 0) {
                quotient = tried;
                break;
            }
        }
    }
    // Compares twice the remainder with one unit of the fourth place times c, which tells whether
    // the part cut off is below, at or above half a unit without dividing again. With 0.0003 × 1 /
    // 2 the quotient is 0.0001, the remainder 0.0001, and both sides come to 0.0002: exactly a
    // half.
    const QString twice = exact::product(QStringLiteral("2"),
                                         exact::difference(dividend, exact::product(quotient, c)));
    const int half = exact::compare(twice, exact::product(c, QStringLiteral("0.0001")));
    const QString shown = exact::rounded(quotient);
    const bool odd = shown.isEmpty() ? false : (shown.back().digitValue() % 2) != 0;
    if (half > 0 || (half == 0 && odd))
        quotient = exact::sum(quotient, QStringLiteral("0.0001"));
    return exact::rounded(quotient);
}

// A stored amount as the money rule reads it back.
QString stored(const QVariant &value)
{
    // Reads through the program's own money type, unlike the expected figures, which are built
    // from the exact functions and readBack. A NULL column converts to 0 and so reads like a
    // stored nought.
    return MoneyFigure::of(value.toDouble()).text();
}

// One money column of the order with this id, in the same text form the expected results use. The
// column name goes through Latin-1, so it has to be plain ASCII.
QString orderFigure(const QString &id, const char *column)
{
    return stored(rows::orderValue(id, QString::fromLatin1(column)));
}

// A refusal the expected result names.
Written refusedNaming(const QString &named)
{
    // The text is usually just a telling piece of the message, such as 合计, while the writers hand
    // over the whole message they got.
    Written refused;
    refused.refusal = named;
    return refused;
}

// The profit formula of an order, each figure as it is.
QString profitFormula(const QString &profit, const QString &received, const QString &goodsCost,
                      const QString &refunded = QString())
{
    // Postage, other costs and packaging stand as fixed zeros, so a writer whose formula is
    // compared with this one must set those three costs of its order to 0.
    QString formula = profit + QStringLiteral("(毛利)=") + received +
                      QStringLiteral("(实际收款)-") + goodsCost +
                      QStringLiteral("(货品成本)-0(实际邮资)-0(其它开销)-0(包装成本)");
    // An empty refund leaves the term out altogether, while "0" still appends "-0(退款)". Shipping
    // passes nothing; the recount passes "0".
    if (!refunded.isEmpty())
        formula += u'-' + refunded + QStringLiteral("(退款)");
    return formula;
}

// ---- the order grids: 金额 and 货款合计

Written gridWrite(const QStringList &amounts, int)
{
    // The grid is worked through the real window, because the goods total is read from the
    // window's edit and not from the grid model. No order row is added here, so the round number
    // is not needed for an id.
    TForm_Quilldesk window;
    OrderGoodsGridModel *lines = window.StringGrid1->lines();
    const struct
    {
        const char *count;
        const char *dis;
    } factors[] = {{"3", "1"}, {"1", "0.3"}};
    for (int row = 1; row <= 2; ++row) {
        lines->setCell(row, Grid::CountColumn, QString::fromLatin1(factors[row - 1].count));
        lines->setCell(row, Grid::PriceColumn, amounts.at(row - 1));
        lines->setCell(row, Grid::DisColumn, QString::fromLatin1(factors[row - 1].dis));
        lines->RecalcLine(row);
    }
    Written written;
    written.texts = {lines->cell(1, Grid::TotalColumn), lines->cell(2, Grid::TotalColumn),
                     window.suiEdit7->text()};
    return written;
}

// Each line amount is rounded to four places before the sum, so the total adds up the figures
// shown. The total itself is not tested with kept; only the two lines decide whether it appears.
Written gridExpected(const QStringList &amounts)
{
    const QString first = exact::amountProduct(amounts.at(0), QStringLiteral("3"));
    const QString second = exact::amountProduct(amounts.at(1), QStringLiteral("0.3"));
    // A line amount no currency column keeps leaves no goods total: the save refuses the line.
    const QString total = kept(first) && kept(second) ? exact::sum(first, second) : QString();
    Written written;
    written.texts = {first, second, total};
    return written;
}

// ---- 拆分订单: one of three units of the first line moves to a new order

Written splitWrite(const QStringList &amounts, int round)
{
    // The round is part of the id, so the orders of several rounds can stand side by side in one
    // database.
    const QString id = QStringLiteral("S%1").arg(round);
    rows::order(id)
        .stage(QStringLiteral("确认订单"))
        .line(rows::line(QStringLiteral("G1"), 3).recNo(1).price(amounts.at(0).toDouble()))
        .line(rows::line(QStringLiteral("G2"), 1)
                  .recNo(2)
                  .price(amounts.at(1).toDouble())
                  .discount(0.3))
        .add();
    // The order of calls matters: the quantity to move is set on the loaded lines, the new order
    // is built from it, and the postage then goes on that new order. The totals are read only
    // after that.
    SplitModel model;
    model.load(id);
    model.setMoved(0, QStringLiteral("1"));
    model.buildNewOrder();
    model.setNewPostage(QStringLiteral("0"));
    Written written;
    written.texts = {model.mainTotal, model.newLines().value(0).amount, model.newTotal};
    // Counted before anything is written, so the refusal branch can show that no order was added
    // and that the source lines still stand at G1:1 and G2:2.
    const qint64 orders = rows::countRows(QStringLiteral("zt_Trade"));
    written.refusal = model.confirmError();
    if (!written.refusal.isEmpty()) {
        written.wroteNothing = rows::countRows(QStringLiteral("zt_Trade")) == orders &&
                               rows::lineNumbers(id) == QStringLiteral("G1:1 G2:2");
        return written;
    }
    // Reached only when confirmError is empty. The writer returns the new order's number, not its
    // id, so the id is looked up for the reads below.
    const QString newNo = WriteSplit(model.toSplitOrder()).newTradeNo;
    const QString newId = rows::valueOf(QStringLiteral("zt_Trade"), QStringLiteral("TradeNO"),
                                        newNo, QStringLiteral("ID"))
                              .toString();
    // New order first, then the source, each as Total, TradeValue and its line amounts by RecNO.
    // splitExpected lists its seven figures in just this sequence, so the two must change
    // together.
    for (const QString &order : {newId, id}) {
        written.stored << orderFigure(order, "Total") << orderFigure(order, "TradeValue");
        for (const QSqlRecord &line :
             Db::select(MainConnStr,
                        QStringLiteral("SELECT Total FROM zt_TradeGoods WHERE TradeID = ? "
                                       "ORDER BY RecNO"),
                        {order}))
            written.stored << stored(line.value(0));
    }
    return written;
}

Written splitExpected(const QStringList &amounts)
{
    const QString moved = exact::rounded(amounts.at(0));
    const QString stays = exact::amountProduct(amounts.at(0), QStringLiteral("2"));
    const QString other = exact::amountProduct(amounts.at(1), QStringLiteral("0.3"));
    const QString sourceTotal = exact::sum(stays, other);
    if (!kept(stays))
        return refusedNaming(QStringLiteral("第1行货品“G1品名”的剩余数量"));
    if (!kept(other))
        return refusedNaming(QStringLiteral("第2行货品“G2品名”的剩余数量"));
    if (!kept(sourceTotal))
        return refusedNaming(QStringLiteral("主订单的货款合计"));
    Written written;
    written.texts = {sourceTotal, moved, moved};
    written.stored = {moved, moved, moved, sourceTotal, sourceTotal, stays, other};
    return written;
}

// ---- 补偿退款: 收款 a0 and refunds a1 before; a2 refunded now

Written refundWrite(const QStringList &amounts, int round, bool completed)
{
    // The order has no goods lines, which is why its goods cost is expected to be 0 and the profit
    // is simply receipts less refunds.
    const QString id = QStringLiteral("R%1").arg(round);
    rows::order(id)
        .stage(completed ? QStringLiteral("交易完成") : QStringLiteral("收款发货"))
        .shipped()
        .paid(completed)
        .received(amounts.at(0).toDouble())
        .refunded(amounts.at(1).toDouble())
        .actualPostage(0)
        .otherCosts(0)
        .packagingCost(0)
        .add();
    const RefundBooking booking = BookOrderRefund(id, amounts.at(2).toDouble());
    Written written;
    written.refusal = booking.refusal;
    // drawbackValue has to stay first: the wroteNothing check below takes stored.first() as the
    // refund total and compares it with the refund the order began with.
    written.stored = {orderFigure(id, "drawbackValue"), orderFigure(id, "Profit"),
                      orderFigure(id, "goodsCost")};
    written.texts = rows::tradeLog(id);
    written.texts << rows::orderValue(id, QStringLiteral("profitCalc")).toString();
    written.wroteNothing =
        rows::tradeLog(id).isEmpty() && written.stored.first() == exact::rounded(amounts.at(1));
    return written;
}

// The new refund is added to the earlier one. For 100, 5 and 20 the total is 25 and, on a
// completed order, the profit 75. On an order not yet completed profit and formula stay at 0 and
// empty, so a profit that cannot be kept is no reason to refuse there. 713611919283.2336 +
// 675083850500.4435 = 1388695769783.6771 reads back as ….6770, so that refund is refused.
Written refundExpected(const QStringList &amounts, bool completed)
{
    const QString refunded = exact::sum(amounts.at(1), amounts.at(2));
    if (!kept(refunded))
        return refusedNaming(QStringLiteral("由退款额算出的订单的退款"));
    const QString profit = exact::difference(amounts.at(0), refunded);
    if (completed && !kept(profit))
        return refusedNaming(QStringLiteral("由退款额算出的毛利"));
    Written written;
    written.stored = {refunded, completed ? profit : QStringLiteral("0"), QStringLiteral("0")};
    written.texts = {QStringLiteral("退款：") + exact::rounded(amounts.at(2)),
                     completed ? profitFormula(profit, exact::rounded(amounts.at(0)),
                                               QStringLiteral("0"), refunded)
                               : QString()};
    return written;
}

// ---- 发货出库: 收款 a0, goods costing a1, a2, a3 once and a4 three times

const char *const ShippedCounts[] = {"1", "1", "1", "3"};

// The goods are stocked with 1000 each, so the quantities of 1, 1, 1 and 3 cannot fail for lack of
// stock, and each item is added before the order whose line names it.
Written shipWrite(const QStringList &amounts, int round)
{
    const QString id = QStringLiteral("H%1").arg(round);
    rows::Order order = rows::order(id);
    order.stage(QStringLiteral("收款发货"))
        .paid()
        .received(amounts.at(0).toDouble())
        .actualPostage(0)
        .otherCosts(0)
        .packagingCost(0);
    for (int i = 0; i < 4; ++i) {
        const QString goodsNo = QStringLiteral("H%1-%2").arg(round).arg(i);
        rows::goods(goodsNo).stock(1000).averageCost(amounts.at(i + 1).toDouble()).add();
        order.line(rows::line(goodsNo, QString::fromLatin1(ShippedCounts[i]).toDouble()));
    }
    order.add();
    Written written;
    // Shipping reports a refusal by throwing. The figures are read after the catch in either case,
    // so a refused round still shows what the order holds.
    try {
        ShipTradeFromStock(id);
    } catch (const std::exception &refused) {
        written.refusal = QString::fromStdString(refused.what());
    }
    written.stored = {orderFigure(id, "goodsCost"), orderFigure(id, "Profit")};
    written.texts = {rows::orderValue(id, QStringLiteral("profitCalc")).toString()};
    // A stock-out record for this order is the sign that shipping wrote something.
    written.wroteNothing = !Db::exists(
        MainConnStr, QStringLiteral("SELECT 1 FROM zt_StockOut WHERE TradeID = ?"), {id});
    return written;
}

// Each cost is rounded before it is summed. For 100, 10, 20, 3 and 4.5 the goods cost is 10 + 20 +
// 3 + 13.5 = 46.5 and the profit 53.5. The goods cost is tested before the profit that rests on
// it, so its refusal is the one named when both would fail.
Written shipExpected(const QStringList &amounts)
{
    QStringList costs;
    for (int i = 0; i < 4; ++i)
        costs << exact::amountProduct(amounts.at(i + 1), QString::fromLatin1(ShippedCounts[i]));
    const QString goodsCost = exact::sum(costs);
    if (!kept(goodsCost))
        return refusedNaming(QStringLiteral("由订单各行货品的数量和成本算出的货品成本"));
    const QString profit = exact::difference(amounts.at(0), goodsCost);
    if (!kept(profit))
        return refusedNaming(QStringLiteral("由订单的实际收款和各项成本算出的毛利"));
    Written written;
    written.stored = {goodsCost, profit};
    written.texts = {profitFormula(profit, exact::rounded(amounts.at(0)), goodsCost)};
    return written;
}

// ---- 刷新毛利: 收款 a0, a line of 3 at a1 of which 1 came back, the goods costing a2

Written recountWrite(const QStringList &amounts, int round)
{
    // Order and goods can share the same text as id, since they are rows of different tables.
    const QString id = QStringLiteral("P%1").arg(round);
    const QString goodsNo = QStringLiteral("P%1").arg(round);
    rows::goods(goodsNo).averageCost(amounts.at(2).toDouble()).add();
    rows::order(id)
        .stage(QStringLiteral("交易完成"))
        .shipped()
        .paid()
        .received(amounts.at(0).toDouble())
        .actualPostage(0)
        .otherCosts(0)
        .packagingCost(0)
        .line(rows::line(goodsNo, 3).price(amounts.at(1).toDouble()).returned(1))
        .add();
    Written written;
    try {
        written.texts = {CalcActualProfit(id)};
    } catch (const std::exception &refused) {
        written.refusal = QString::fromStdString(refused.what());
    }
    // The order has a single line, so looking the line up by TradeID alone finds the right row.
    written.stored = {
        stored(rows::valueOf(QStringLiteral("zt_TradeGoods"), QStringLiteral("TradeID"), id,
                             QStringLiteral("Profit"))),
        orderFigure(id, "goodsCost"), orderFigure(id, "Profit")};
    // The row builders set neither line profit, goods cost nor order profit here, so three zeros
    // mean the recount stored nothing.
    written.wroteNothing = written.stored == QStringList{"0", "0", "0"};
    return written;
}

// Two of the three units count, since one came back. For 100, 10 and 6 the cost is 12, the line's
// profit 2 × 10 − 12 = 8 and the order's profit 100 − 12 = 88: the order's profit starts from the
// money received, not from the line prices. The line is checked first, then the cost, then the
// order.
Written recountExpected(const QStringList &amounts)
{
    const QString two = QStringLiteral("2");
    const QString cost = exact::amountProduct(amounts.at(2), two);
    const QString lineProfit =
        exact::difference(exact::amountProduct(exact::rounded(amounts.at(1)), two), cost);
    if (!kept(lineProfit))
        return refusedNaming(QStringLiteral("的数量、单价和成本算出的毛利"));
    if (!kept(cost))
        return refusedNaming(QStringLiteral("由订单各行货品的数量和成本算出的货品成本"));
    const QString profit = exact::difference(amounts.at(0), cost);
    if (!kept(profit))
        return refusedNaming(QStringLiteral("由订单的实际收款和各项成本算出的毛利"));
    Written written;
    written.stored = {lineProfit, cost, profit};
    written.texts = {
        profitFormula(profit, exact::rounded(amounts.at(0)), cost, QStringLiteral("0"))};
    return written;
}

// ---- a bundle's cost: three of a1 and 0.3 of a2

Written kitWrite(const QStringList &amounts, int round)
{
    const QString first = QStringLiteral("KX%1").arg(round);
    const QString second = QStringLiteral("KY%1").arg(round);
    rows::goods(first).averageCost(amounts.at(0).toDouble()).add();
    rows::goods(second).averageCost(amounts.at(1).toDouble()).add();
    const QString bundle = QStringLiteral("K%1").arg(round);
    rows::bundle(bundle).part(first, 3).part(second, 0.3).add();
    Written written;
    // The cost is taken as the text of the returned money figure and never passes through a stored
    // double, which is why kitExpected has no kept check and no refusal.
    written.texts = {GetKitCost(bundle).text()};
    return written;
}

// Each part is rounded before the sum: costs of 3 and 4 give 9 + 1.2 = 10.2.
Written kitExpected(const QStringList &amounts)
{
    Written written;
    written.texts = {exact::sum(exact::amountProduct(amounts.at(0), QStringLiteral("3")),
                                exact::amountProduct(amounts.at(1), QStringLiteral("0.3")))};
    return written;
}

// ---- 收款结算 in a batch: the shop's commission of 3.25% on the goods

const QString CommissionRate = QStringLiteral("0.0325");

Written commissionWrite(const QStringList &amounts, int round)
{
    // The shop is shared by the rounds and added only in round 0, so the rounds have to start at 0
    // and run against the same database.
    if (round == 0)
        rows::shop(QStringLiteral("小店")).costRate(CommissionRate.toDouble()).add();
    const QString id = QStringLiteral("C%1").arg(round);
    const double goods = amounts.at(0).toDouble();
    rows::order(id)
        .stage(QStringLiteral("确认订单"))
        .shop(QStringLiteral("小店"))
        .total(goods)
        .postage(0)
        .tradeValue(goods)
        .add();
    Written written;
    written.refusal = SettleOrderBatch(id, QStringLiteral("确认订单")).refusal;
    written.stored = {orderFigure(id, "otherFee"), orderFigure(id, "RcvValue")};
    // Nothing was written when the order is still at the stage it was settled from and its log is
    // empty.
    written.wroteNothing =
        rows::orderValue(id, QStringLiteral("TradeStatus")).toString() == "确认订单" &&
        rows::tradeLog(id).isEmpty();
    return written;
}

// Goods of 200 give a commission of 200 × 0.0325 = 6.5. It is booked as another cost and not taken
// off the receipts, so RcvValue stays at the full 200.
Written commissionExpected(const QStringList &amounts)
{
    const QString commission = exact::amountProduct(CommissionRate, amounts.at(0));
    if (!kept(commission))
        return refusedNaming(QStringLiteral("由货款合计算出的其它开销（店铺佣金）"));
    Written written;
    written.stored = {commission, exact::rounded(amounts.at(0))};
    return written;
}

// ---- 收快递代收款: two orders owing a0 and a1, a2 received for both

Written codWrite(const QStringList &amounts, int round)
{
    const SettlementKind &kind = CodCollection();
    // What an earlier refused settlement left selected goes back.
    ReleaseSelection(kind);
    // SelectedSum and SettleSelection are given the kind and no order ids, so they work on
    // whatever is selected. The release above has to come before this round's two orders are added
    // as 准备收, or orders of an earlier round would enter the sum.
    const qint64 bills = rows::countRows(QStringLiteral("zt_COD"));
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        ids << QStringLiteral("D%1-%2").arg(round).arg(i + 1);
        rows::order(ids.last())
            .number(QStringLiteral("D%1").arg(i + 1))
            .stage(QStringLiteral("交易完成"))
            .chargeType(QStringLiteral("快递代收"))
            .set(QStringLiteral("CashStatus"), QStringLiteral("准备收"))
            .received(amounts.at(i).toDouble())
            .add();
    }
    Written written;
    // The sum read here is handed back to SettleSelection as the amount due, so the settlement is
    // called with the very figure that was shown.
    const QString due = SelectedSum(kind).text();
    written.texts = {due};
    SettlementEntry entry;
    entry.nMode = 3;
    entry.CashMoney = amounts.at(2).toDouble();
    entry.FreightCorp = QStringLiteral("顺丰");
    entry.Date = QStringLiteral("2012-03-19");
    const BillSettlementOutcome outcome = SettleSelection(kind, due, entry);
    if (outcome.result != SettlementResult::Settled)
        written.refusal = SettlementMessage(kind, outcome);
    written.wroteNothing =
        rows::countRows(QStringLiteral("zt_COD")) == bills &&
        rows::orderValue(ids.first(), QStringLiteral("CashStatus")).toString() == "准备收";
    // Only a settled outcome has a bill to look up by number. The two bill figures come first and
    // then the orders' shares, the sequence codExpected follows.
    if (written.refusal.isEmpty()) {
        const QSqlRecord bill =
            rows::record(QStringLiteral("zt_COD"), QStringLiteral("CodNo"), outcome.number);
        written.stored = {stored(bill.value(QStringLiteral("ArMoney"))),
                          stored(bill.value(QStringLiteral("CashMoney"))),
                          orderFigure(ids.at(0), "CashMoney"), orderFigure(ids.at(1), "CashMoney")};
    }
    return written;
}

// The money received is spread by what each order owes. With 30 and 70 owed and 80 received, due
// is 100 and the shares are 24 and 56. Due divides in roundedRatio, so the two amounts must not
// both be nought. The first share that is not kept names its order, D1 or D2.
Written codExpected(const QStringList &amounts)
{
    const QString due = exact::sum(amounts.at(0), amounts.at(1));
    if (!kept(due))
        return refusedNaming(QStringLiteral("合计"));
    Written written;
    written.texts = {due};
    written.stored = {due, exact::rounded(amounts.at(2))};
    for (int i = 0; i < 2; ++i) {
        const QString share = roundedRatio(amounts.at(i), amounts.at(2), due);
        if (!kept(share))
            return refusedNaming(QStringLiteral("订单D%1的实收金额").arg(i + 1));
        written.stored << share;
    }
    return written;
}

// ---- 核销应收款: a1 collected of the largest receivable, a2 coming in now

const QString LargestReceivable = QStringLiteral("922337203685477");

Written chargeWrite(const QStringList &amounts, int round)
{
    const QString id = QStringLiteral("W%1").arg(round);
    rows::order(id)
        .stage(QStringLiteral("交易完成"))
        .chargeType(QStringLiteral("欠款计应收"))
        .set(QStringLiteral("CashStatus"), QStringLiteral("部分收款"))
        .received(LargestReceivable.toDouble())
        .set(QStringLiteral("CashMoney"), amounts.at(0).toDouble())
        .add();
    const ChargeOutcome outcome = BookChargeReceipt(id, amounts.at(1), QStringLiteral("备注"));
    Written written;
    // The outcome TooLarge is turned into the message text here, while Refused brings its own;
    // both end up in the same field for the comparison.
    if (outcome.result == ChargeResult::TooLarge)
        written.refusal = QStringLiteral("本次收款金额不能大于“待收款”的金额！");
    else if (outcome.result == ChargeResult::Refused)
        written.refusal = outcome.refusal;
    written.stored = {orderFigure(id, "CashMoney")};
    written.texts = rows::tradeLog(id);
    written.texts << outcome.state.Cashleft().text();
    written.wroteNothing =
        rows::tradeLog(id).isEmpty() && written.stored.first() == exact::rounded(amounts.at(0));
    return written;
}

// Exceeding the receivable is tested before whether the column keeps the sum, so a total that
// fails both is expected as too large. With 30 and 20 the collected sum is 50 and 922337203685427
// is left.
Written chargeExpected(const QStringList &amounts)
{
    const QString collected = exact::sum(amounts.at(0), amounts.at(1));
    if (exact::compare(collected, LargestReceivable) > 0)
        return refusedNaming(QStringLiteral("本次收款金额不能大于"));
    if (!kept(collected))
        return refusedNaming(QStringLiteral("由本次收款算出的累计收款"));
    Written written;
    written.stored = {collected};
    written.texts = {QStringLiteral("本次收款:") + exact::rounded(amounts.at(1)) +
                         QStringLiteral(",收款备注:备注 。"),
                     exact::difference(LargestReceivable, collected)};
    return written;
}

// ---- the companion's page: 应收邮资 and 单价 as the boxes take them

Written pageWrite(const QStringList &amounts, int)
{
    // The amounts go in as text and come out as text. 922337203685476.7 shows whether they stay
    // so: the nearest double would read back as …476.75.
    Written written;
    for (const QString &amount : amounts)
        written.texts << PageAmountText(amount);
    return written;
}

Written pageExpected(const QStringList &amounts)
{
    Written written;
    for (const QString &amount : amounts)
        written.texts << exact::rounded(amount);
    return written;
}

// Each row gives a title, the number of amounts a round takes, the writer, the expected result and
// fixed rounds of amounts; each list of amounts must have exactly that number of entries, since
// the functions index them directly. The object is built during static initialisation. The two
// refund rows use lambdas to fix the completed flag, which the common signature has no place for.
const AddAmountWriters orderSideWriters({
    {QStringLiteral("订单商品表格: 金额 and 货款合计"),
     2,
     gridWrite,
     gridExpected,
     {{"249822260190.8144", "3606131897838.2749"}, {"12.5", "19.9"}},
     true},
    {QStringLiteral("拆分订单: 金额, 货款合计 and both orders written"),
     2,
     splitWrite,
     splitExpected,
     {{"249822260190.8144", "3606131897838.2749"}, {"10", "4"}}},
    {QStringLiteral("补偿退款: 订单的退款 and its log"),
     3,
     [](const QStringList &a, int round) { return refundWrite(a, round, false); },
     [](const QStringList &a) { return refundExpected(a, false); },
     {{"922337203685476.75", "713611919283.2336", "675083850500.4435"}, {"100", "5", "20"}}},
    {QStringLiteral("补偿退款 on a completed order: 订单的退款, 毛利 and 毛利计算"),
     3,
     [](const QStringList &a, int round) { return refundWrite(a, round, true); },
     [](const QStringList &a) { return refundExpected(a, true); },
     {{"922337203685476.75", "713611919283.2336", "675083850500.4435"},
      {"922337203685476.75", "0", "0.25"},
      {"100", "5", "20"}},
     true},
    {QStringLiteral("发货出库: 货品成本, 毛利 and 毛利计算"),
     5,
     shipWrite,
     shipExpected,
     {{"0", "98618577451.1223", "310228573556.6566", "62613875904.1757", "249822260190.8144"},
      {"100", "10", "20", "3", "4.5"}}},
    {QStringLiteral("刷新毛利: 货品的毛利, 货品成本 and 毛利"),
     3,
     recountWrite,
     recountExpected,
     {{"922337203685476.75", "249822260190.8144", "3606131897838.2749"}, {"100", "10", "6"}}},
    {QStringLiteral("套装成本"),
     2,
     kitWrite,
     kitExpected,
     {{"249822260190.8144", "3606131897838.2749"}, {"3", "4"}}},
    {QStringLiteral("收款结算: 其它开销 (店铺佣金)"),
     1,
     commissionWrite,
     commissionExpected,
     {{"471461026911.9546"}, {"200"}}},
    {QStringLiteral("收快递代收款: 合计, 应收 and each order's 实收 by ratio"),
     3,
     codWrite,
     codExpected,
     {{"30", "70", "80"}, {"471461026911.9546", "3606131897838.2749", "249822260190.8144"}}},
    {QStringLiteral("核销应收款: 累计收款, its log and 待收款"),
     2,
     chargeWrite,
     chargeExpected,
     {{"713611919283.2336", "675083850500.4435"}, {"30", "20"}}},
    {QStringLiteral("订单登记 (Quilldesk): a page's 应收邮资 and 单价"),
     2,
     pageWrite,
     pageExpected,
     {{"249822260190.8144", "922337203685476.7"}},
     true},
});

} // namespace
} // namespace exactwriters
