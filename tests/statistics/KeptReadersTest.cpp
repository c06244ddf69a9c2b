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
#include "support/LargeKeptSales.h"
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
