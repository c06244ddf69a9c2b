#include "ScratchTableTexts.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"
#include "statistics/SellSummary.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace sellsummarytest {

const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 19)};

// An order of `shop` shipped on `shipped`, in stage `stage`, with its lines.
rows::Order shippedOrder(const QString &id, const QString &shipped,
                         const QString &stage = QStringLiteral("交易完成"),
                         const QString &shop = QStringLiteral("甲店"))
{
    return rows::order(id).stage(stage).shop(shop).set("sndTime", shipped);
}

rows::Line soldLine(const QString &goodsNo, double count, double total, double profit = 0)
{
    return rows::line(goodsNo, count).price(total / count).total(total).set("Profit", profit);
}

// The scratch table as "key|name|measures…" per row, in the order written.
QStringList tableRows(const ScratchLedger &ledger = SellGoodsLedger())
{
    return scratchtest::tableTexts(ledger);
}

// Which orders count: shipped from the first day up to the last day whole, not cancelled,
// whatever the stage otherwise; the goods rows in order of goods number, a number missing from
// the catalogue with an empty name, then the total row.
TEST(SellSummaryTest, CountsTheLinesOfOrdersShippedInThePeriodNotCancelled)
{
    TestProgramFolder folder;
    rows::goods("B1").name("衬衫").add();
    rows::goods("A1").name("袜子").add();
    shippedOrder("T1", "2012-03-01").line(soldLine("B1", 2, 20, 5)).add();
    shippedOrder("T2", "2012-03-19")
        .line(soldLine("B1", 1, 10, 2))
        .line(soldLine("A1", 4, 8, 1))
        .add();
    shippedOrder("T3", "2012-03-20").line(soldLine("A1", 100, 100)).add();
    shippedOrder("T4", "2012-02-29").line(soldLine("A1", 100, 100)).add();
    shippedOrder("T5", "2012-03-05", "交易取消").line(soldLine("B1", 100, 100)).add();
    shippedOrder("T6", "2012-03-05", "交易取消").line(soldLine("C9", 100, 100)).add();
    shippedOrder("T7", "2012-03-06", "收款发货").line(soldLine("Z9", 1, 3)).add();

    RunSellSummary(March, "所有");
    EXPECT_EQ(tableRows(), QStringList({"A1|袜子|4|8|1|0|0|4|8", "B1|衬衫|3|30|7|0|0|3|30",
                                        "Z9||1|3|0|0|0|1|3", "|合计：|8|41|8|0|0|8|41"}));

    // The same run again gives the same rows in the same order, and nothing of the first.
    RunSellSummary(March, "所有");
    EXPECT_EQ(tableRows().size(), 4);
    EXPECT_EQ(tableRows().first(), "A1|袜子|4|8|1|0|0|4|8");

    // A day's period counts that day.
    RunSellSummary({QDate(2012, 3, 20), QDate(2012, 3, 20)}, "所有");
    EXPECT_EQ(tableRows(),
              QStringList({"A1|袜子|100|100|0|0|0|100|100", "|合计：|100|100|0|0|0|100|100"}));
}

// Returned and net values are priced from price and discount, the amount is the lines' own;
// each stored measure is a currency value and the total row sums them.
TEST(SellSummaryTest, ReturnsAndNetValuesArePricedFromPriceAndDiscount)
{
    TestProgramFolder folder;
    shippedOrder("T1", "2012-03-02")
        .line(rows::line("G1", 3).price(10).discount(0.8).total(25).returned(1))
        .line(rows::line("G2", 1).price(0.1).total(0.1))
        .add();
    shippedOrder("T2", "2012-03-03").line(rows::line("G2", 2).price(0.1).total(0.2)).add();
    RunSellSummary(March, "所有");
    EXPECT_EQ(tableRows(), QStringList({"G1||3|25|0|1|8|2|16", "G2||3|0.3|0|0|0|3|0.3",
                                        "|合计：|6|25.3|0|1|8|5|16.3"}));
    const Db::RowSet rows = ReadScratchTable(SellGoodsLedger());
    EXPECT_EQ(rows.value(1, "Total").toDouble(), 0.3);
    EXPECT_EQ(rows.value(2, "Total").toDouble(), 25.3);
}

// A shop leaves the other shops' orders out of the rows and the sums, its name bound as it is
// (a quote counts like any other letter); a name that is no shop gives the total row alone;
// nothing shipped gives the total row with zeros.
TEST(SellSummaryTest, ShopChoiceLeavesOtherShopsOut)
{
    TestProgramFolder folder;
    shippedOrder("T1", "2012-03-02", "交易完成", "O'Neil店").line(soldLine("G1", 1, 5)).add();
    shippedOrder("T2", "2012-03-02", "交易完成", "乙店")
        .line(soldLine("G1", 2, 6))
        .line(soldLine("G2", 1, 1))
        .add();
    const struct
    {
        const char *shop;
        QStringList rows;
    } cases[] = {
        {"O'Neil店", {"G1||1|5|0|0|0|1|5", "|合计：|1|5|0|0|0|1|5"}},
        {"乙店", {"G1||2|6|0|0|0|2|6", "G2||1|1|0|0|0|1|1", "|合计：|3|7|0|0|0|3|7"}},
        {"丙店' OR '1'='1", {"|合计：|0|0|0|0|0|0|0"}},
        {"所有", {"G1||3|11|0|0|0|3|11", "G2||1|1|0|0|0|1|1", "|合计：|4|12|0|0|0|4|12"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shop);
        RunSellSummary(March, QString::fromUtf8(c.shop));
        EXPECT_EQ(tableRows(), c.rows);
    }
    RunSellSummary({QDate(2012, 1, 1), QDate(2012, 1, 31)}, "所有");
    EXPECT_EQ(tableRows(), QStringList({"|合计：|0|0|0|0|0|0|0"}));
}

// A goods number the catalogue holds twice counts its lines once, under the first row's name.
TEST(SellSummaryTest, GoodsHeldTwiceInTheCatalogueCountOnce)
{
    TestProgramFolder folder;
    rows::goods("G1").name("旧名").add();
    rows::goods("G1").name("新名").add();
    shippedOrder("T1", "2012-03-02").line(soldLine("G1", 2, 4)).add();
    RunSellSummary(March, "所有");
    EXPECT_EQ(tableRows(), QStringList({"G1|旧名|2|4|0|0|0|2|4", "|合计：|2|4|0|0|0|2|4"}));
}

// A run that fails half-way leaves the previous result whole.
TEST(SellSummaryTest, FailedRunLeavesThePreviousResult)
{
    TestProgramFolder folder;
    shippedOrder("T1", "2012-03-02").line(soldLine("A1", 1, 1)).line(soldLine("BAD", 1, 1)).add();
    RunSellSummary({QDate(2012, 3, 2), QDate(2012, 3, 2)}, "乙店");
    const QStringList before = tableRows();
    Db::exec(LocalConnStr, "CREATE TRIGGER refuse BEFORE INSERT ON sta_SellGoods "
                           "WHEN NEW.GoodsNO = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int steps = 0;
    EXPECT_THROW(RunSellSummary(March, "所有", [&] { ++steps; }), Db::SqlError);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(tableRows(), before);
    Db::exec(LocalConnStr, "DROP TRIGGER refuse");
}

} // namespace sellsummarytest
