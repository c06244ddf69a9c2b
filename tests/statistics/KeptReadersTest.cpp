// The reads of the kept sums give each figure as one cell holding it exactly: two accepted
// amounts whose sum a double no longer tells from its neighbours (26101477941195.9336 and
// 16294078359552.5078, kept as 42395556300748.4414) come out as that sum in every report, and a
// figure holding a part beyond the kept form comes out as beyond range, never as a number.

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "statistics/DailyReport.h"
#include "statistics/GoodsRanking.h"
#include "statistics/ProviderAnalysis.h"
#include "statistics/SellSummary.h"
#include "statistics/ShopPerformance.h"
#include "statistics/StockSummary.h"
#include "statistics/SummaryStatement.h"
#include "support/LargeKeptSales.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace keptreaderstest {

using largekeptsales::SumText;
const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 31)};

// The cell of `column` in the row whose first cell is `key` (or the first row).
QVariant cellOf(const Db::RowSet &rows, const QString &key, const QString &column)
{
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (key.isEmpty() || rows.value(row, 0).toString() == key)
            return rows.value(row, column);
    }
    return QVariant();
}

} // namespace keptreaderstest

using namespace keptreaderstest;

TEST(KeptReadersTest, EveryReadGivesTheExactFigure)
{
    TestProgramFolder folder;
    largekeptsales::AddSales();
    const struct
    {
        const char *report;
        std::function<Db::RowSet()> read;
        QString key;
        QString column;
        QString shown; // the exact text; empty: beyond range
    } cases[] = {
        {"sales summary", [] { return ReadSellSummary(March, QStringLiteral("所有")); }, "G1",
         "Total", SumText},
        {"sales summary, net value", [] { return ReadSellSummary(March, QStringLiteral("所有")); },
         "G1", "Net_Value", SumText},
        {"sales summary, a value beyond the form",
         [] { return ReadSellSummary(March, QStringLiteral("所有")); },
         "G2",
         "Net_Value",
         {}},
        {"sales summary, a barcode's count",
         [] { return ReadSellSummary(March, QStringLiteral("所有")); }, "G2", "Count",
         "6901234567890"},
        {"stock-in summary",
         [] { return ReadStockSummary(StockBillKind::In, March, QStringLiteral("所有")); }, "G1",
         "Total", SumText},
        {"stock-out summary",
         [] { return ReadStockSummary(StockBillKind::Out, March, QStringLiteral("所有")); }, "G1",
         "Total", SumText},
        {"goods ranking", [] { return ReadGoodsRanking(March); }, "G1", "Total", SumText},
        {"supplier analysis", [] { return ReadProviderAnalysis(March); }, "供甲", "Sale", SumText},
        {"daily report", [] { return ReadDailyReport(March, QStringLiteral("所有")); },
         "2012-03-05", "Turnover", SumText},
        {"daily report, postage", [] { return ReadDailyReport(March, QStringLiteral("所有")); },
         "2012-03-05", "PostFee", SumText},
        {"shop performance", [] { return ReadShopPerformance(March); }, "甲店", "Turnover",
         SumText},
        {"average order value", [] { return ReadOrderPrice(March); }, "甲店", "Turnover", SumText},
        {"average order value, the average", [] { return ReadOrderPrice(March); }, "甲店", "Profit",
         "21197778150374.2207"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        const QVariant cell = cellOf(c.read(), c.key, c.column);
        ASSERT_EQ(cell.metaType(), QMetaType::fromType<MoneyFigure>());
        const MoneyFigure figure = cell.value<MoneyFigure>();
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(figure.beyondReach());
            continue;
        }
        EXPECT_EQ(figure.text(), c.shown);
        EXPECT_EQ(cell.toString(), c.shown);
        EXPECT_EQ(cell.toDouble(), c.shown.toDouble());
    }
}

// Most kept rows hold each figure in X_lo alone, and a read sums that column alone where no row
// of its period holds more. Goods G1 sold, finished and taken in and out on 2012-02-10 and
// 2012-02-11 at 600000.5 and 700000.25: each day's row holds its amount in X_lo, February's
// month row their sum, which passes X_lo's million. Over the two days every ledger reads X_lo
// alone; over the first quarter it reads February's row whole. Both give the exact sum.
TEST(KeptReadersTest, AReadSumsXLoAloneWhereNoRowOfItsPeriodHoldsMore)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(1).set("Provider", "供甲").add();
    Db::exec(MainConnStr, QStringLiteral("INSERT INTO zt_Provider (Name) VALUES ('供甲')"));
    const struct
    {
        const char *day;
        double amount;
    } sales[] = {{"2012-02-10", 600000.5}, {"2012-02-11", 700000.25}};
    int n = 0;
    for (const auto &sale : sales) {
        const QString day = QString::fromLatin1(sale.day);
        rows::order(QStringLiteral("T%1").arg(++n))
            .stage("交易完成")
            .shipped()
            .set("sndTime", day)
            .set("overTime", day)
            .line(rows::line("G1", 1).price(sale.amount).total(sale.amount))
            .add();
        for (const char *bill : {"zt_StockIN", "zt_StockOut"}) {
            const bool in = QLatin1String(bill) == QLatin1String("zt_StockIN");
            const QString id = QStringLiteral("B%1").arg(n);
            Db::exec(MainConnStr,
                     QStringLiteral("INSERT INTO %1 (ID, \"Date\", Reason, %2) VALUES "
                                    "(?, ?, '采购', '已审核')")
                         .arg(QLatin1String(bill),
                              in ? QStringLiteral("curStatus") : QStringLiteral("Status")),
                     {id, day});
            Db::exec(MainConnStr,
                     QStringLiteral("INSERT INTO %1_Detail (ID, GoodsNO, \"Count\", Price, %2) "
                                    "VALUES (?, 'G1', 1, ?, ?)")
                         .arg(QLatin1String(bill),
                              in ? QStringLiteral("\"money\"") : QStringLiteral("Total")),
                     {id, sale.amount, sale.amount});
        }
    }
    const QString all = QStringLiteral("所有");
    const struct
    {
        const char *report;
        QString table;
        std::function<Db::RowSet(const LedgerPeriod &)> read;
        QString key;
        QString column;
    } readers[] = {
        {"sales summary", "zt_TradeGoods_snd_days",
         [&](const LedgerPeriod &p) { return ReadSellSummary(p, all); }, "G1", "Total"},
        {"stock-in summary", "zt_StockIN_Detail_days",
         [&](const LedgerPeriod &p) { return ReadStockSummary(StockBillKind::In, p, all); }, "G1",
         "Total"},
        {"stock-out summary", "zt_StockOut_Detail_days",
         [&](const LedgerPeriod &p) { return ReadStockSummary(StockBillKind::Out, p, all); }, "G1",
         "Total"},
        {"goods ranking", "zt_TradeGoods_over_days",
         [](const LedgerPeriod &p) { return ReadGoodsRanking(p); }, "G1", "Total"},
        {"slow sellers", "zt_TradeGoods_over_days",
         [](const LedgerPeriod &p) { return ReadUnsalableGoods(p, 5, 0); }, "G1", "Total"},
        {"supplier analysis", "zt_TradeGoods_over_days",
         [](const LedgerPeriod &p) { return ReadProviderAnalysis(p); }, "供甲", "Sale"},
    };
    const struct
    {
        const char *span;
        LedgerPeriod period;
        KeptRead read;
    } spans[] = {
        {"the two days", {QDate(2012, 2, 10), QDate(2012, 2, 11)}, KeptRead::Narrow},
        {"the first quarter", {QDate(2012, 1, 1), QDate(2012, 3, 31)}, KeptRead::Whole},
    };
    for (const auto &r : readers) {
        for (const auto &s : spans) {
            SCOPED_TRACE(std::string(r.report) + ", " + s.span);
            // The stock-in lines are kept per day alone: its days hold no more than X_lo.
            const bool daysAlone = r.table == QLatin1String("zt_StockIN_Detail_days");
            EXPECT_EQ(KeptDaysRead(r.table, s.period), daysAlone ? KeptRead::Narrow : s.read);
            const QVariant cell = cellOf(r.read(s.period), r.key, r.column);
            EXPECT_EQ(cell.toString(), "1300000.75");
        }
    }
}

// The stock value of a supplier is the exact product of each goods' stock and purchase price,
// rounded half to even as a currency column keeps a product, summed exactly: 1.5 pieces at
// 123456789012.3457 are 185185183518.5186 (a double makes 185185183518.519), and beside them
// two pieces at the largest amount leave every range.
TEST(KeptReadersTest, ASuppliersStockValueIsTheExactSumOfItsProducts)
{
    TestProgramFolder folder;
    for (const char *supplier : {"供甲", "供乙"})
        Db::exec(MainConnStr, QStringLiteral("INSERT INTO zt_Provider (Name) VALUES (?)"),
                 {QString::fromUtf8(supplier)});
    rows::goods("G1").set("Provider", "供甲").stock(1.5).cost(123456789012.3457).add();
    rows::goods("G2").set("Provider", "供甲").stock(3).cost(249822260190.8144).add();
    rows::goods("G3").set("Provider", "供乙").stock(2).cost(Db::LargestCurrencyAmount).add();
    const Db::RowSet rows = ReadProviderAnalysis({QDate(2012, 3, 1), QDate(2012, 3, 31)});
    // 185185183518.5186 + 749466780572.4432
    EXPECT_EQ(cellOf(rows, "供甲", "Total").toString(), "934651964090.9618");
    const QVariant beyond = cellOf(rows, "供乙", "Total");
    ASSERT_EQ(beyond.metaType(), QMetaType::fromType<MoneyFigure>());
    EXPECT_TRUE(beyond.value<MoneyFigure>().beyondReach());
}
