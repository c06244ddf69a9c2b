/*
 * Keeps a customer's totals, points, grade and pre-deposit in step with orders being settled,
 * reopened or paid. SettleTrade and ReopenTrade read the bOver marks of the order lines to see
 * whether the order is already booked, then go through AddTradeToCustomer or
 * RemoveTradeFromCustomer to shiftCustomerTotals, which does both directions by sign. Pre-deposit
 * changes go through BookPreDepositMovement, which writes balance and ledger row together. New
 * totals are checked as MoneyFigure, and one that cannot be kept throws before the commit.
 * Functions that call one another each open a Db::Transaction, the inner one running within the
 * outer.
 */
#include "operations/CustomerTotals.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "operations/CustomerRow.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>

namespace customertotals_detail {

struct ScoreSettings
{
    bool bScore = false;
    bool bIncludePostage = false;
    double bScore_Value = 0;
    int ScoreStyle = 0;
};

std::optional<ScoreSettings> readScoreSettings()
{
    const BaseInfoRecord record = ReadBaseInfo();
    // No settings row differs from scoring switched off: without the row shiftCustomerTotals
    // changes nothing, while with bScore off it still moves the amounts and the trade count, with
    // zero points.
    if (!record.hasRow())
        return std::nullopt;
    return ScoreSettings{record.bScore, record.bIncludePostage, record.bScore_Value,
                         record.ScoreStyle};
}

// The points an order earns, as a currency amount: by the goods' points per unit, or by the
// order amount per point (fractions kept: 25 at 2 per point is 12.5).
double tradePoints(const ScoreSettings &settings, const QString &tradeKey,
                   double valueIncludePostage, double goodsValue)
{
    if (!settings.bScore)
        return 0;
    if (settings.ScoreStyle == 1) {
        // Lines whose number is no goods row (bundles) earn nothing.
        const QVariant sum = Db::scalar(
            MainConnStr,
            QStringLiteral("SELECT sum(a.\"Count\" * b.nScore) FROM zt_TradeGoods a "
                           "JOIN zt_Goods b ON a.GoodsNO = b.GoodsNO WHERE a.TradeID = ?"),
            {tradeKey});
        return Db::ToCurrency(sum.toDouble());
    }
    // Keeps the division below from a zero or negative rate; such a setting earns no points.
    if (settings.bScore_Value <= 0)
        return 0;
    // For goods of 100 and 110 with postage, at 10 per point, the order earns 11 points with
    // bIncludePostage and 10 without.
    const double base = settings.bIncludePostage ? valueIncludePostage : goodsValue;
    return Db::ToCurrency(base / settings.bScore_Value);
}

std::optional<QSqlRecord> customerRow(const QString &customerId)
{
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID,amount,score,amount_include_ship,profit,memberGrade,times "
                       "FROM zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1"),
        {customerId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// A running total of the customer moved by `change`, worked out exactly; refused when its
// column cannot keep it.
double keptTotal(const QString &customerId, const QString &total, double stored, double change)
{
    const MoneyFigure figure = MoneyFigure::of(stored) + MoneyFigure::of(change);
    // shiftCustomerTotals works out all its totals before its first write, so a refusal here comes
    // before the customer row is touched.
    if (!figure.kept())
        throw CustomerTotalRefused(customerId, total, figure);
    return figure.value();
}

double tradeProfit(const QString &tradeKey)
{
    const std::optional<QSqlRecord> order = ReadOrderColumns(tradeKey, {QStringLiteral("profit")});
    // An order that is not found counts as zero profit, and the other totals still move.
    return order ? order->value(0).toDouble() : 0.0;
}

// Moves the customer's totals by one order, `sign` +1 to book it and -1 to take it out.
// The same points and profit go in and out, so booking and taking out cancel exactly.
void shiftCustomerTotals(int sign, const QString &tradeKey, const QString &customerId,
                         double valueIncludePostage, double goodsValue)
{
    const auto settings = readScoreSettings();
    if (!settings)
        return;
    const auto customer = customerRow(customerId);
    // An unknown customer is passed over without an error, so SettleTrade still goes on to mark
    // the order's lines.
    if (!customer)
        return;
    const QSqlRecord &c = *customer;

    const double points = tradePoints(*settings, tradeKey, valueIncludePostage, goodsValue) * sign;
    // `column` is the field read from the customer row, `total` the name the user sees if the new
    // figure is refused.
    const auto moved = [&](const char *column, const QString &total, double change) {
        return keptTotal(customerId, total, c.value(QString::fromLatin1(column)).toDouble(),
                         change);
    };
    const double score = moved("score", QStringLiteral("消费积分"), points);
    QString grade = c.value(QStringLiteral("memberGrade")).toString();
    // Grades go by whole points of the new total, so 199.9 counts as 199. The lookup also runs
    // when an order is taken out, so the grade can change in either direction. With scoring off
    // the stored grade is written back unchanged.
    if (settings->bScore)
        grade = GetGradeForPoints(grade, int(std::trunc(score)));

    // Only the members set here reach the UPDATE; the rest of the customer row, the pre-deposit
    // included, is left alone.
    CustomerValues totals;
    totals.score = CustomerAmount(score);
    totals.amount =
        CustomerAmount(moved("amount", QStringLiteral("累计交易额"), sign * goodsValue));
    totals.Profit =
        CustomerAmount(moved("profit", QStringLiteral("累计毛利"), sign * tradeProfit(tradeKey)));
    totals.memberGrade = grade;
    totals.amount_include_ship = CustomerAmount(moved(
        "amount_include_ship", QStringLiteral("累计交易额(含邮资)"), sign * valueIncludePostage));
    totals.times = c.value(QStringLiteral("times")).toInt() + sign;
    // Left unset when an order is taken out, so the stored date stays as it is.
    if (sign > 0)
        totals.LastTradeDate = Clock::dateText(Clock::today());
    UpdateCustomer(c.value(QStringLiteral("RecID")).toLongLong(), totals);

    // Only a booking that earned points gets a score row; with scoring off `points` is 0 and none
    // is written.
    if (sign > 0 && points != 0) {
        Db::insertRow(MainConnStr, QStringLiteral("zt_CustomerScore"),
                      {{QStringLiteral("Date"), Clock::dateTimeText(Clock::now())},
                       {QStringLiteral("Score"), points},
                       {QStringLiteral("Remark"), QStringLiteral("根据策略生成积分(系统)")},
                       {QStringLiteral("Customer"), customerId}});
    }
}

int preDepositCovers(const QString &customerId, double amount)
{
    const Db::Rows rows = Db::select(MainConnStr,
                                     QStringLiteral("SELECT preDeposit FROM zt_Customer "
                                                    "WHERE customerID = ? ORDER BY RecID LIMIT 1"),
                                     {customerId});
    if (rows.isEmpty())
        return 0;
    // An exact match covers: a balance of 50 answers 1 for an amount of 50 and 0 for 50.01. An
    // empty preDeposit reads as 0. An unknown customer has already answered 0 above, whatever the
    // amount.
    return MoneyFigure::of(rows.first().value(0).toDouble()) < MoneyFigure::of(amount) ? 0 : 1;
}

} // namespace customertotals_detail

namespace customertotals_detail {

// "客户“buyer”的累计交易额将成为…，超出了可记的范围（-…到…）".
QString refusedTotal(const QString &customerId, const QString &total, const MoneyFigure &figure)
{
    // Any fault other than too many digits is told as out of range. The one arg() call fills both
    // %1 marks with the same limit, and the cast to qint64 shows it without decimals.
    const QString wrong =
        figure.fault() == MoneyTextFault::TooManyDigits
            ? QStringLiteral("位数太多，无法准确记下")
            : QStringLiteral("超出了可记的范围（-%1到%1）").arg(qint64(Db::LargestCurrencyAmount));
    // A figure without a text of its own is left out of the sentence, which then runs straight on
    // to the reason.
    const QString becomes = figure.text().isEmpty()
                                ? QStringLiteral("将")
                                : QStringLiteral("将成为%1，").arg(figure.text());
    // Both texts go into one arg() call, so a nickname that itself contains "%2" is not taken for
    // a marker.
    return QStringLiteral("客户“%1”的%2").arg(customerId, total) + becomes + wrong;
}

} // namespace customertotals_detail

// The base class is initialised before the members, so the what() text is built from the
// parameters. The three values are kept as well so that refusalOf can word the refusal again with
// another ending.
CustomerTotalRefused::CustomerTotalRefused(const QString &customerId, const QString &total,
                                           const MoneyFigure &figure)
    : std::domain_error(
          (customertotals_detail::refusedTotal(customerId, total, figure) + QStringLiteral("！"))
              .toStdString())
    , customerId(customerId)
    , total(total)
    , figure(figure)
{}

// arg() applies to the last literal only, so percent signs in the nickname or the total's name are
// left alone.
QString CustomerTotalRefused::refusalOf(const QString &box) const
{
    return customertotals_detail::refusedTotal(customerId, total, figure) +
           QStringLiteral("，%1不能记入！").arg(box);
}

MoneyFigure LineProfit(double total, double count, const MoneyFigure &unitCost)
{
    // A line total of 100 for 3 units costing 20 each gives 40; a cost above the total gives a
    // negative profit. The result is not checked here, so a caller has to ask kept() before
    // storing it.
    return MoneyFigure::of(total) - MoneyFigure::of(count).times(unitCost);
}

QString GetGradeForPoints(const QString &currentGrade, int points)
{
    // Zero or negative points never look up a grade, so a customer whose points are used up keeps
    // the present one.
    if (points <= 0)
        return currentGrade;
    // Both bounds are exclusive: with score1 100 and score2 200 the grade applies from 101 to 199.
    // When ranges overlap the lowest RecID wins, and when none fits the current grade stays.
    const QString found =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT Grade FROM zt_member_Grade WHERE bScore = 1 "
                                  "AND score1 < ? AND score2 > ? ORDER BY RecID LIMIT 1"),
                   {points, points})
            .toString();
    if (!found.isEmpty() && found != currentGrade)
        return found;
    return currentGrade;
}

void AddTradeToCustomer(const QString &tradeKey, const QString &customerId,
                        double valueIncludePostage, double goodsValue, const QString &text)
{
    Q_UNUSED(text);
    Db::Transaction tx(MainConnStr);
    customertotals_detail::shiftCustomerTotals(+1, tradeKey, customerId, valueIncludePostage,
                                               goodsValue);
    tx.commit();
}

void SettleTrade(const QString &tradeKey, const QString &customerName, const QString &customerId,
                 double valueIncludePostage, double goodsValue, const QString &text)
{
    Q_UNUSED(customerName);
    Db::Transaction tx(MainConnStr);
    const Db::Rows lines = ReadOrderLines(
        tradeKey, {QStringLiteral("bFitGoods"), QStringLiteral("Total"), QStringLiteral("Count"),
                   QStringLiteral("bOver"), QStringLiteral("GoodsNO"), QStringLiteral("RecID")});
    // Lines all marked completed mean the order was settled before; booking it again would
    // count it twice.
    bool allOver = !lines.isEmpty();
    // An order without lines starts out as not settled and is booked; otherwise a single open line
    // is enough to make allOver false.
    for (const QSqlRecord &line : lines)
        allOver = allOver && line.value(QStringLiteral("bOver")).toInt() != 0;
    if (allOver) {
        tx.commit(); // nothing written; an uncommitted guard would spoil a caller's transaction
        return;
    }

    // The customer's totals move first, so tradeProfit reads the order's profit as stored before
    // this call marks any line.
    AddTradeToCustomer(tradeKey, customerId, valueIncludePostage, goodsValue, text);
    for (const QSqlRecord &line : lines) {
        const QString goodsNo = line.value(QStringLiteral("GoodsNO")).toString();
        // A line flagged bFitGoods takes its cost from GetKitCost, any other from GetUnitCost,
        // whose result has to be turned into a MoneyFigure first.
        const MoneyFigure unitCost = line.value(QStringLiteral("bFitGoods")).toInt()
                                         ? GetKitCost(goodsNo)
                                         : MoneyFigure::of(GetUnitCost(goodsNo));
        const MoneyFigure profit =
            LineProfit(line.value(QStringLiteral("Total")).toDouble(),
                       line.value(QStringLiteral("Count")).toDouble(), unitCost);
        // Thrown before the commit, so neither the customer's new totals nor the lines marked
        // earlier in this loop are committed here.
        if (!profit.kept())
            throw OrderProfitRefused(QStringLiteral("货品“%1”的数量、金额和成本").arg(goodsNo),
                                     QStringLiteral("毛利"), profit);
        MarkLineSettled(line.value(QStringLiteral("RecID")).toLongLong(), profit.value());
    }
    tx.commit();
}

void RemoveTradeFromCustomer(const QString &tradeKey, const QString &text,
                             const QString &customerId, double valueIncludePostage,
                             double goodsValue)
{
    Q_UNUSED(text);
    Db::Transaction tx(MainConnStr);
    customertotals_detail::shiftCustomerTotals(-1, tradeKey, customerId, valueIncludePostage,
                                               goodsValue);
    tx.commit();
}

void ReopenTrade(const QString &tradeKey, const QString &text, const QString &customerId,
                 double valueIncludePostage, double goodsValue)
{
    Db::Transaction tx(MainConnStr);
    // An order whose lines are all open was never finished (or was reopened already); taking
    // it off the customer again would count it off twice.
    const Db::Rows lines = ReadOrderLines(tradeKey, {QStringLiteral("bOver")});
    // One completed line is enough to go on. An order without lines goes on too, matching
    // SettleTrade, which books such an order.
    const bool noneFinished =
        !lines.isEmpty() && std::all_of(lines.begin(), lines.end(), [](const QSqlRecord &line) {
            return line.value(0).toInt() == 0;
        });
    if (noneFinished) {
        tx.commit();
        return;
    }
    // Taken off before the lines are reopened, so tradeProfit reads the order's profit before
    // ReopenOrderLines runs.
    RemoveTradeFromCustomer(tradeKey, text, customerId, valueIncludePostage, goodsValue);
    ReopenOrderLines(tradeKey);
    tx.commit();
}

int HasEnoughPreDeposit(const QString &customerId, double amount)
{
    return customertotals_detail::preDepositCovers(customerId, amount);
}

// Gives the same answer as HasEnoughPreDeposit; a change in preDepositCovers reaches both.
int CheckPreDepositBalance(const QString &customerId, double amount)
{
    return customertotals_detail::preDepositCovers(customerId, amount);
}

void PayFromPreDeposit(double amount, const QString &chargeType, const QString &customerId,
                       const QString &remark, const QString &tradeKey, const QString &text1,
                       const QString &text2, const QString &text3, const QString &date)
{
    Q_UNUSED(text1);
    Q_UNUSED(text2);
    Q_UNUSED(text3);
    // Rounded before the test, so an amount that comes to zero as currency books nothing. Charges
    // of any other type leave the pre-deposit alone.
    const double value = Db::ToCurrency(amount);
    if (value == 0 || chargeType != QStringLiteral("客户预存款"))
        return;
    // The balance falls while the ledger shows a positive value: paying 30 passes a change of -30
    // and a value of 30.
    BookPreDepositMovement(customerId, QStringLiteral("消"), -value, value,
                           date.isEmpty() ? Clock::dateText(Clock::today()) : date, remark,
                           tradeKey);
}

std::optional<double> BookPreDepositMovement(const QString &customerId, const QString &type,
                                             double change, double value, const QString &date,
                                             const QString &remark, const QString &tradeId)
{
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> customer = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT RecID, preDeposit FROM zt_Customer WHERE customerID = ? "
                       "ORDER BY RecID LIMIT 1"),
        {customerId});
    // Nothing has been written yet; the commit only closes the guard, as in SettleTrade, and
    // nullopt tells the caller that no movement was booked.
    if (!customer) {
        tx.commit();
        return std::nullopt;
    }
    // A balance of 100 with a change of -30 leaves 70, and this one figure goes into both the
    // customer row and the ledger's Remaining.
    const double remaining = customertotals_detail::keptTotal(
        customerId, QStringLiteral("预存余额"), customer->value(1).toDouble(), change);
    CustomerValues balance;
    balance.preDeposit = CustomerAmount(remaining);
    UpdateCustomer(customer->value(0).toLongLong(), balance);
    Db::insertRow(MainConnStr, QStringLiteral("zt_preDeposit"),
                  {{QStringLiteral("Date"), date},
                   {QStringLiteral("Type"), type},
                   {QStringLiteral("Value"), Db::CheckedCurrency(value)},
                   {QStringLiteral("Remaining"), remaining},
                   {QStringLiteral("remark"), remark},
                   {QStringLiteral("TradeID"), tradeId},
                   {QStringLiteral("Customer"), customerId}});
    tx.commit();
    return remaining;
}

int CountCustomerTrades(const QString &customerId)
{
    // Counts stored orders whether settled or not, so the result can differ from the customer's
    // times column, which moves when an order is booked or taken out.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT count(*) FROM zt_Trade WHERE CustomerID = ?"),
                      {customerId})
        .toInt();
}
