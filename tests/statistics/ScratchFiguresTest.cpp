// The scratch tables keep each figure a report writes exactly: the table's own column holds the
// double nearest it, as every reader of the table expects, and the window's rows the figure in
// all its digits, the total row's and the averages made from the figures included.

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"
#include "statistics/ShopPerformance.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace scratchfigurestest {

// The window's rows: with figures in their cells where one needs it, else as the table holds
// them.
Db::Rows shownRows(const ScratchLedger &ledger)
{
    const Db::RowSet table = ReadScratchTable(ledger);
    return ScratchFigureRows(ledger, table).value_or(table.records());
}

// A column of the window's rows as they show: each figure's text, other cells as they are.
QStringList shown(const ScratchLedger &ledger, const QString &column)
{
    QStringList texts;
    for (const QSqlRecord &row : shownRows(ledger))
        texts << row.value(column).toString();
    return texts;
}

// Rows as a reader of the kept tables gives them: each of `figures` read in its three sums, then
// given as one cell holding the figure.
Db::RowSet readKept(const char *sql, const QStringList &figures)
{
    return WithKeptFigures(Db::selectRows(MainConnStr, QString::fromUtf8(sql)), figures);
}

} // namespace scratchfigurestest

using namespace scratchfigurestest;

// Two days of the daily report: the turnover read as a kept figure (26101477941195.9336 and
// 16294078359552.5078, which a double cannot add up), the profit read as a plain number, the
// other figures not read at all.
TEST(ScratchFiguresTest, EachFigureKeepsEveryDigitThroughTheTable)
{
    TestProgramFolder folder;
    const Db::RowSet read =
        readKept("SELECT '2012-03-18' AS \"Date\", 1 AS Trade, 26101477 AS Turnover_hi, "
                 "9411959336 AS Turnover_lo, 0 AS Turnover_out, 12.5 AS Profit "
                 "UNION ALL SELECT '2012-03-19', 1, 16294078, 3595525078, 0, -0.0001",
                 {"Turnover"});
    WriteScratchRows(OperationLedger(), read);

    EXPECT_EQ(shown(OperationLedger(), "Date"), QStringList({"2012-03-18", "2012-03-19", "合计"}));
    EXPECT_EQ(shown(OperationLedger(), "Turnover"),
              QStringList({"26101477941195.9336", "16294078359552.5078", "42395556300748.4414"}));
    EXPECT_EQ(shown(OperationLedger(), "Profit"), QStringList({"12.5", "-0.0001", "12.4999"}));
    EXPECT_EQ(shown(OperationLedger(), "RcvValue"), QStringList({"0", "0", "0"}));
    // Counts stay whole numbers.
    const Db::Rows rows = shownRows(OperationLedger());
    EXPECT_EQ(rows.last().value("Trade").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows.last().value("Trade").toLongLong(), 2);
    EXPECT_EQ(rows.first().value("Turnover").metaType(), QMetaType::fromType<MoneyFigure>());

    // The table itself holds the doubles nearest the figures, as any reader reads them.
    const Db::RowSet table = ReadScratchTable(OperationLedger());
    EXPECT_EQ(table.value(0, "Turnover").toDouble(), 26101477941195.9336);
    EXPECT_EQ(table.value(2, "Turnover").toDouble(), 42395556300748.4414);
    EXPECT_EQ(table.value(2, "Profit").toDouble(), 12.4999);
}

// Below 10^11 the table's doubles show every figure: the window shows them as they are.
TEST(ScratchFiguresTest, FiguresTheirDoublesShowNeedNothingBeside)
{
    TestProgramFolder folder;
    const Db::RowSet read =
        readKept("SELECT '2012-03-18' AS \"Date\", 1 AS Trade, 99999 AS Turnover_hi, "
                 "9999999999 AS Turnover_lo, 0 AS Turnover_out, 0.0001 AS Profit",
                 {"Turnover"});
    WriteScratchRows(OperationLedger(), read);
    EXPECT_FALSE(ScratchFigureRows(OperationLedger(), ReadScratchTable(OperationLedger())));
    EXPECT_EQ(shown(OperationLedger(), "Turnover"),
              QStringList({"99999999999.9999", "99999999999.9999"}));
}

// The average order value is the exact turnover over the orders, to the ten-thousandth with a
// half to the even neighbour, 0 without orders; the total row's the summed turnover over the
// summed orders.
TEST(ScratchFiguresTest, AveragesAreWorkedOutFromTheExactFigures)
{
    TestProgramFolder folder;
    const Db::RowSet read =
        readKept("SELECT '甲店' AS Name, 2 AS \"Order\", 42395556 AS Turnover_hi, "
                 "3007484414 AS Turnover_lo, 0 AS Turnover_out "
                 "UNION ALL SELECT '乙店', 0, 0, 0, 0 "
                 "UNION ALL SELECT '丙店', 4, 0, 10, 0 " // 0.0010 / 4: 0.00025, to 0.0002
                 "UNION ALL SELECT '丁店', 4, 0, 30, 0", // 0.0030 / 4: 0.00075, to 0.0008
                 {"Turnover"});
    WriteScratchRows(OrderPriceLedger(), read);
    EXPECT_EQ(shown(OrderPriceLedger(), "Turnover"),
              QStringList({"42395556300748.4414", "0", "0.001", "0.003", "42395556300748.4454"}));
    EXPECT_EQ(shown(OrderPriceLedger(), "Profit"),
              QStringList({"21197778150374.2207", "0", "0.0002", "0.0008", "4239555630074.8445"}));
}

// A figure beyond range has no double for the table's column: it comes back from the table beyond
// range, never as 0 or another number, and so do the total and the averages made from it.
TEST(ScratchFiguresTest, AFigureBeyondRangeComesBackBeyondRange)
{
    TestProgramFolder folder;
    const Db::RowSet read =
        readKept("SELECT '甲店' AS Name, 2 AS \"Order\", 0 AS Turnover_hi, 10 AS Turnover_lo, "
                 "1 AS Turnover_out UNION ALL SELECT '乙店', 1, 0, 20, 0",
                 {"Turnover"});
    WriteScratchRows(OrderPriceLedger(), read);
    const Db::Rows rows = shownRows(OrderPriceLedger());
    ASSERT_EQ(rows.size(), 3);
    for (const char *column : {"Turnover", "Profit"}) {
        const QList<bool> beyond{rows.at(0).value(column).value<MoneyFigure>().beyondReach(),
                                 rows.at(1).value(column).value<MoneyFigure>().beyondReach(),
                                 rows.at(2).value(column).value<MoneyFigure>().beyondReach()};
        EXPECT_EQ(beyond, QList<bool>({true, false, true})) << column;
    }
    EXPECT_EQ(shown(OrderPriceLedger(), "Turnover").at(1), "0.002");
}

// The program's own copy of a table loses the columns that keep the figures beside it when its
// connection closes, and two reports that share a table keep different figures there: each run
// finds what the copy it writes holds. The stock summary writes sta_SellGoods first, then the
// sales summary (whose net value the stock summary has no column for), then the connection is
// opened again and both write once more.
TEST(ScratchFiguresTest, EachFigureKeepsEveryDigitWhateverTheTableHeldBefore)
{
    TestProgramFolder folder;
    const Db::RowSet stock =
        readKept("SELECT 'A1' AS GoodsNO, '甲' AS Name, 0 AS Count_hi, 20000 AS Count_lo, "
                 "0 AS Count_out, 26101477 AS Total_hi, 9411959336 AS Total_lo, 0 AS Total_out",
                 {"Count", "Total"});
    const Db::RowSet sold =
        readKept("SELECT 'A1' AS GoodsNO, '甲' AS Name, 0 AS Count_hi, 10000 AS Count_lo, "
                 "0 AS Count_out, 16294078 AS Net_Value_hi, 3595525078 AS Net_Value_lo, "
                 "0 AS Net_Value_out",
                 {"Count", "Net_Value"});
    const auto writeBoth = [&] {
        WriteScratchRows(StockSummaryLedger(), stock);
        EXPECT_EQ(shown(StockSummaryLedger(), "Total"),
                  QStringList({"26101477941195.9336", "26101477941195.9336"}));
        WriteScratchRows(SellGoodsLedger(), sold);
        EXPECT_EQ(shown(SellGoodsLedger(), "Net_Value"),
                  QStringList({"16294078359552.5078", "16294078359552.5078"}));
    };
    writeBoth();
    Db::closeConnection(LocalConnStr);
    Db::openConnection(LocalConnStr, folder.filePath("Local.db"));
    writeBoth();
}
