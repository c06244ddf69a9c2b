/*
 * Recomputes customers' running totals from their orders and words the outcome for the user.
 * RecountCustomerTotals drives the run: it reads the score settings once, lists the customers,
 * then handles each one in its own transaction, re-reading its row, filling a CustomerValues with
 * the chosen figures and writing it with UpdateCustomer. Figures that a currency column cannot
 * keep are collected as fault sentences, and one such sentence is enough to skip the write for
 * that customer. Points come after the amounts because they may be derived from them.
 * CustomerTradeSummary stands apart from the run and only reads.
 */
#include "customer/CustomerRecount.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/SettingsRecord.h"
#include "operations/CustomerRow.h"
#include "operations/CustomerTotals.h"
#include "platform/db/CurrencySum.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

#include <cmath>

namespace CustomerRecount_detail {

// Bound as the TradeStatus parameter of the recount's queries, so it has to match the stored
// status text exactly.
const QString completedStage = QStringLiteral("交易完成");

// Customers named one by one in the message of a run; the rest are counted.
constexpr int NamedInMessage = 20;

// Adds to `faults` why a currency column cannot keep `total`, when it cannot.
void checkTotal(QStringList &faults, const QString &label, const MoneyFigure &total)
{
    // The digit fault has its own wording; whatever other fault MoneyFigure reports falls to the
    // default and is described as out of range.
    switch (total.fault()) {
    case MoneyTextFault::TooManyDigits:
        faults << QStringLiteral("%1%2的位数太多，无法准确记下").arg(label, total.text());
        return;
    case MoneyTextFault::None:
        return;
    default:
        faults << QStringLiteral("%1%2超出了可记的范围").arg(label, total.text());
        return;
    }
}

// Finiteness is tested first, so that an infinite or NaN result is reported without being passed
// to ToCurrency.
void checkPoints(QStringList &faults, double points)
{
    if (std::isfinite(points) && Db::IsCurrencyAmount(Db::ToCurrency(points)))
        return;
    faults << QStringLiteral("消费积分%1超出了可记的范围").arg(Text::generalNumber(points));
}

} // namespace CustomerRecount_detail

CustomerScoreSettings ReadCustomerScoreSettings()
{
    const BaseInfoRecord record = ReadBaseInfo();
    CustomerScoreSettings settings;
    settings.ScoreStyle = record.ScoreStyle;
    settings.bScore_Value = record.bScore_Value;
    settings.bIncludePostage = record.bIncludePostage;
    return settings;
}

double ComputeCustomerScore(const CustomerScoreSettings &settings, double amountIncludeShip,
                            double amount, const QString &nickname)
{
    if (settings.ScoreStyle == 1) {
        // Only completed orders, as the booking of an order counts them.
        return Db::scalar(MainConnStr,
                          QStringLiteral("SELECT sum(a.\"Count\" * b.nScore) FROM zt_TradeGoods a "
                                         "JOIN zt_Goods b ON a.GoodsNO = b.GoodsNO WHERE a.TradeID "
                                         "IN (SELECT ID FROM zt_Trade WHERE CustomerID = ? AND "
                                         "TradeStatus = ?)"),
                          {nickname, CustomerRecount_detail::completedStage})
            .toDouble();
    }
    const double base = settings.bIncludePostage ? amountIncludeShip : amount;
    // The test for a positive divisor keeps an unset or zero setting from producing an infinite
    // result.
    return settings.bScore_Value > 0 ? base / settings.bScore_Value : 0;
}

// With 23 customers left out, the text has 22 lines: the heading, 20 sentences and a last line
// counting the other 3.
QString CustomerRecountOutcome::message() const
{
    using namespace CustomerRecount_detail;
    if (notRecounted.isEmpty())
        return {};
    QStringList lines = {QStringLiteral("已重新统计%1个客户，%2个客户未重新统计：")
                             .arg(recounted)
                             .arg(notRecounted.size())};
    lines << notRecounted.mid(0, NamedInMessage);
    if (notRecounted.size() > NamedInMessage)
        lines
            << QStringLiteral("……另有%1个客户未重新统计").arg(notRecounted.size() - NamedInMessage);
    return lines.join(u'\n');
}

// An exception from the database leaves the loop at once; customers committed before it keep their
// new totals, because no transaction spans the whole run.
CustomerRecountOutcome RecountCustomerTotals(const CustomerRecountChoice &choice,
                                             const std::function<void(int count)> &start,
                                             const std::function<void()> &step)
{
    using namespace CustomerRecount_detail;
    const CustomerScoreSettings settings = ReadCustomerScoreSettings();
    const QString columns = QStringLiteral(
        "RecID, customerID, times, amount, amount_include_ship, Profit, score, memberGrade, "
        "LastTradeDate");
    // Each CurrencySumTerms call supplies two result columns, so the three sums start at columns
    // 0, 2 and 4.
    const QString amountSums =
        QStringLiteral("SELECT %1, %2, %3 FROM zt_Trade WHERE TradeStatus = ? AND CustomerID = ?")
            .arg(Db::CurrencySumTerms(QStringLiteral("Total")),
                 Db::CurrencySumTerms(QStringLiteral("RcvValue")),
                 Db::CurrencySumTerms(QStringLiteral("Profit")));
    // This list only fixes which customers are visited and how many are announced to `start`. The
    // figures used later come from the row read again inside each transaction.
    const Db::Rows customers = Db::select(
        MainConnStr, QStringLiteral("SELECT %1 FROM zt_Customer ORDER BY RecID").arg(columns));
    start(int(customers.size()));
    CustomerRecountOutcome outcome;
    for (const QSqlRecord &listed : customers) {
        const QString nickname = listed.value(QStringLiteral("customerID")).toString();
        Db::Transaction tx(MainConnStr);
        const Db::Rows found = Db::select(
            MainConnStr,
            QStringLiteral("SELECT %1 FROM zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1")
                .arg(columns),
            {nickname});
        if (found.isEmpty())
            continue;
        const QSqlRecord &row = found.first();
        CustomerValues values;
        QStringList faults;
        if (choice.times)
            values.times = Db::scalar(MainConnStr,
                                      QStringLiteral("SELECT count(*) FROM zt_Trade WHERE "
                                                     "TradeStatus = ? AND CustomerID = ?"),
                                      {completedStage, nickname})
                               .toInt();
        // The stored amounts serve as the basis of the points when the amounts themselves are not
        // being recounted; otherwise the fresh sums replace them below.
        double amount = row.value(QStringLiteral("amount")).toDouble();
        double amountIncludeShip = row.value(QStringLiteral("amount_include_ship")).toDouble();
        if (choice.amounts) {
            // An aggregate query without GROUP BY returns one row even when no order matches, so
            // first() has a row to take.
            const QSqlRecord sums =
                Db::select(MainConnStr, amountSums, {completedStage, nickname}).first();
            // Joins the pair of columns beginning at `first` into one figure.
            const auto total = [&sums](int first) {
                return MoneyFigure::fromSums(sums.value(first), sums.value(first + 1));
            };
            const MoneyFigure goods = total(0), received = total(2), profit = total(4);
            checkTotal(faults, QStringLiteral("交易额"), goods);
            checkTotal(faults, QStringLiteral("交易额(含邮资)"), received);
            checkTotal(faults, QStringLiteral("毛利"), profit);
            amount = goods.value();
            amountIncludeShip = received.value();
            values.amount = CustomerAmount(amount);
            values.amount_include_ship = CustomerAmount(amountIncludeShip);
            values.Profit = CustomerAmount(profit.value());
        }
        // Skipped once an amount has a fault, since the customer will not be written anyway and
        // the points would rest on a figure that cannot be kept.
        if (choice.score && faults.isEmpty()) {
            // From the amounts as this run leaves them.
            const double points =
                ComputeCustomerScore(settings, amountIncludeShip, amount, nickname);
            checkPoints(faults, points);
            values.score = CustomerAmount(points);
            // The grade is looked up with whole points, cut toward zero: 99.9 points count as 99,
            // not 100. The stored score is set from the uncut value.
            values.memberGrade = GetGradeForPoints(
                row.value(QStringLiteral("memberGrade")).toString(), int(std::trunc(points)));
        }
        if (!faults.isEmpty()) {
            // Left as it was, so that its old totals stay whole rather than half recounted.
            outcome.notRecounted << QStringLiteral("客户“%1”的%2，未重新统计")
                                        .arg(nickname, faults.join(QStringLiteral("，")));
            step();
            continue;
        }
        // Without a completed order the query gives no row and LastTradeDate stays unset in
        // `values`.
        if (choice.lastTradeDate) {
            const Db::Rows last =
                Db::select(MainConnStr,
                           QStringLiteral("SELECT overTime FROM zt_Trade WHERE TradeStatus = ? AND "
                                          "CustomerID = ? ORDER BY overTime DESC LIMIT 1"),
                           {completedStage, nickname});
            if (!last.isEmpty())
                values.LastTradeDate = last.first().value(0).toString();
        }
        UpdateCustomer(row.value(QStringLiteral("RecID")).toLongLong(), values);
        // The customer is counted only after the commit, so `recounted` never includes a write
        // that failed.
        tx.commit();
        ++outcome.recounted;
        step();
    }
    return outcome;
}

// Unlike the recount, this has no condition on TradeStatus, so unfinished orders count too, and
// the turnover is summed from TradeValue rather than Total.
QStringList CustomerTradeSummary(const QString &nickname)
{
    const QSqlRecord sums =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT count(*), %1, %2, %3 FROM zt_Trade WHERE CustomerID = ?")
                       .arg(Db::CurrencySumTerms(QStringLiteral("TradeValue")),
                            Db::CurrencySumTerms(QStringLiteral("RcvValue")),
                            Db::CurrencySumTerms(QStringLiteral("Profit"))),
                   {nickname})
            .first();
    // count(*) occupies column 0, which moves the pairs of sum columns to 1, 3 and 5.
    const auto total = [&sums](int first) {
        return MoneyFigure::fromSums(sums.value(first), sums.value(first + 1)).text();
    };
    return {QStringLiteral("交易%1笔").arg(sums.value(0).toInt()),
            QStringLiteral("营业额：%1元").arg(total(1)),
            QStringLiteral("实际收款：%1元").arg(total(3)),
            QStringLiteral("毛利：%1元").arg(total(5))};
}
