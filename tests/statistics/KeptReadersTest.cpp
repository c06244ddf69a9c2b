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
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace keptreaderstest {

const double First = 26101477941195.9336;
const double Second = 16294078359552.5078;
const QString Sum = QStringLiteral("42395556300748.4414");
const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 31)};

// Two orders of the two amounts, complete and shipped on one day in one shop, each with a line
// of goods G1 at its amount; a line of G2 whose value (a barcode's count at the largest price) is
// beyond the form. Stock bills in and out of G1 of the two amounts.
void addShop()
{
    rows::shop("甲店").add();
    rows::goods("G1").set("Provider", "供甲").add();
    Db::exec(MainConnStr, QStringLiteral("INSERT INTO zt_Provider (Name) VALUES ('供甲')"));
    int n = 0;
    for (const double amount : {First, Second}) {
        auto order =
            rows::order(QStringLiteral("T%1").arg(++n))
                .stage("交易完成")
                .shop("甲店")
                .tradeTime("2012-03-05 10:00:00")
                .shipped()
                .set("sndTime", "2012-03-05")
                .paid()
                .set("RcvTime", "2012-03-05")
                .set("overTime", "2012-03-05")
                .received(amount)
                .profit(amount)
                .actualPostage(amount)
                .line(rows::line("G1", 1).price(amount).total(amount).set("Profit", amount));
        if (n == 1)
            order.line(rows::line("G2", 6901234567890.0)
                           .price(Db::LargestCurrencyAmount)
                           .total(1)
                           .set("Profit", 1));
        order.add();
    }
    for (const char *bill : {"zt_StockIN", "zt_StockOut"}) {
        const bool in = QLatin1String(bill) == QLatin1String("zt_StockIN");
        Db::exec(MainConnStr, QStringLiteral("INSERT INTO %1 (ID, \"Date\", Reason, %2) VALUES "
                                             "('B1', '2012-03-05', '采购', '已审核')")
                                  .arg(QLatin1String(bill), in ? QStringLiteral("curStatus")
                                                               : QStringLiteral("Status")));
        for (const double amount : {First, Second})
            Db::exec(MainConnStr,
                     QStringLiteral("INSERT INTO %1_Detail (ID, GoodsNO, \"Count\", Price, %2) "
                                    "VALUES ('B1', 'G1', 1, ?, ?)")
                         .arg(QLatin1String(bill),
                              in ? QStringLiteral("\"money\"") : QStringLiteral("Total")),
                     {amount, amount});
    }
}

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
    addShop();
    const struct
    {
        const char *report;
        std::function<Db::RowSet()> read;
        QString key;
        QString column;
        QString shown; // the exact text; empty: beyond range
    } cases[] = {
        {"sales summary", [] { return ReadSellSummary(March, QStringLiteral("所有")); }, "G1",
         "Total", Sum},
        {"sales summary, net value", [] { return ReadSellSummary(March, QStringLiteral("所有")); },
         "G1", "Net_Value", Sum},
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
         "Total", Sum},
        {"stock-out summary",
         [] { return ReadStockSummary(StockBillKind::Out, March, QStringLiteral("所有")); }, "G1",
         "Total", Sum},
        {"goods ranking", [] { return ReadGoodsRanking(March); }, "G1", "Total", Sum},
        {"supplier analysis", [] { return ReadProviderAnalysis(March); }, "供甲", "Sale", Sum},
        {"daily report", [] { return ReadDailyReport(March, QStringLiteral("所有")); },
         "2012-03-05", "Turnover", Sum},
        {"daily report, postage", [] { return ReadDailyReport(March, QStringLiteral("所有")); },
         "2012-03-05", "PostFee", Sum},
        {"shop performance", [] { return ReadShopPerformance(March); }, "甲店", "Turnover", Sum},
        {"average order value", [] { return ReadOrderPrice(March); }, "甲店", "Turnover", Sum},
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
