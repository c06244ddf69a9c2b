/*
 * Drives a stock entry grid through its model: cells are filled, keys pressed, text typed and
 * barcodes scanned, then the stored cells, the current row and the hook calls are compared. The
 * fixture gives each test a new grid in the stock-in shape and a new program folder, whose dialogs
 * take prepared answers and record what was shown. An answer has to be queued before the call that
 * asks for it. Row 0 holds the captions and column 0 the row numbers, so goods lines live in rows
 * 1 to 499.
 */
#include "platform/db/Database.h"
#include "stock/EntryGridModel.h"
#include "stock/StockInGrid.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace entrygridtest {

using Grid = EntryGridModel;
using Outcome = EntryGridModel::ScanOutcome;

// The cells of a row from column 1 on, joined by "|".
QString rowText(const EntryGridModel &grid, int row)
{
    // Column 0 is left out because it holds the row number even on an empty line. The stock-in
    // shape has ten further columns, so an empty row reads as nine bars.
    QStringList cells;
    for (int column = 1; column < grid.columnCount(); ++column)
        cells << grid.cell(row, column);
    return cells.join(u'|');
}

// A new scanned line as the stock-in window writes it (number, name, spec, quantity 1).
EntryCells scannedLine(const QSqlRecord &goods)
{
    // Passed to scanBarcode as the builder of a new line. A field missing from the record would
    // come out as an empty cell, not as an error.
    return {{StockInGrid::GoodsNOColumn, goods.value("GoodsNO").toString()},
            {StockInGrid::NameColumn, goods.value("Name").toString()},
            {StockInGrid::SpecColumn, goods.value("Spec").toString()},
            {StockInGrid::CountColumn, "1"}};
}

class EntryGridModelTest : public ::testing::Test
{
protected:
    // Declared ahead of the grid, so it is built first and destroyed last.
    TestProgramFolder folder;
    EntryGridModel grid{StockInGrid::shape()};
};

TEST_F(EntryGridModelTest, EnterGoesToTheGoodsNumberOfTheNextRowAndStaysOnTheLast)
{
    // From row 498 Enter still advances to 499; from 499 the row stays, but the column goes back
    // to 1 all the same.
    const struct
    {
        int row, column, toRow;
    } cases[] = {{1, 5, 2}, {1, 1, 2}, {498, 9, 499}, {499, 7, 499}, {499, 1, 499}};
    for (const auto &c : cases) {
        grid.selectCell(c.row, c.column);
        // An ordinary letter must leave the row alone, which shows that the move below comes from
        // the carriage return.
        grid.keyPress(QLatin1Char('a'));
        EXPECT_EQ(grid.currentRow(), c.row);
        grid.keyPress(QLatin1Char('\r'));
        EXPECT_EQ(grid.currentRow(), c.toRow) << c.row << "," << c.column;
        EXPECT_EQ(grid.currentColumn(), 1);
    }
}

TEST_F(EntryGridModelTest, SelectionMovesTheCurrentRowAndTheButtonsOfItsColumn)
{
    // The stock-in grid follows every column; a grid that follows only the goods-number
    // column (assembly) keeps its row while other columns are selected.
    EntryGridShape goodsColumnOnly = StockInGrid::shape();
    goodsColumnOnly.anyColumnSetsRow = false;
    EntryGridModel assembly(goodsColumnOnly);

    // The steps build on each other: after (3, 1) the selection (7, 6) takes the stock-in grid to
    // row 7 while the assembly grid stays on 3, and (2, 1) brings both to row 2.
    const struct
    {
        int row, column;
        int currentRow, assemblyRow;
        bool goodsButton, classButton;
    } steps[] = {
        {3, 1, 3, 3, true, false},   {7, 6, 7, 3, false, false}, {8, 3, 8, 3, false, true},
        {9, 10, 9, 3, false, false}, {2, 1, 2, 2, true, false},
    };
    QList<QPair<int, int>> selected;
    // The second hook receives the selections. It holds the list by reference, so the list has to
    // live as long as cells are being selected.
    grid.setHooks({{}, [&](int row, int column) { selected.append({row, column}); }, {}, {}});
    for (const auto &s : steps) {
        grid.selectCell(s.row, s.column);
        assembly.selectCell(s.row, s.column);
        EXPECT_EQ(grid.CurrentRow(), s.currentRow) << s.row << "," << s.column;
        EXPECT_EQ(assembly.CurrentRow(), s.assemblyRow) << s.row << "," << s.column;
        EXPECT_EQ(grid.buttonShown(StockInGrid::GoodsNOColumn), s.goodsButton);
        EXPECT_EQ(grid.buttonShown(StockInGrid::ClassColumn), s.classButton);
    }
    EXPECT_EQ(selected.size(), int(std::size(steps)));

    // Cells outside the lines select nothing.
    grid.selectCell(0, 1);
    // One past the last line; together with row 0 and column 0 this covers the edges that must
    // neither move the current row nor call the hook.
    grid.selectCell(500, 1);
    grid.selectCell(4, 0);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(selected.size(), int(std::size(steps)));
}

TEST_F(EntryGridModelTest, TypingStoresTheTextAndCallsTheHookAtEveryKeystroke)
{
    QStringList seen;
    // The hook reads the cell back instead of taking the text, so the test also proves that the
    // text is stored before the hook runs.
    grid.setHooks({[&](int row, int column) { seen << grid.cell(row, column); }, {}, {}, {}});
    for (const QString &text : {"A", "A1", "A12"})
        grid.editText(4, StockInGrid::GoodsNOColumn, text);
    EXPECT_EQ(seen, (QStringList{"A", "A1", "A12"}));
    EXPECT_EQ(grid.cell(4, 1), "A12");
    EXPECT_EQ(grid.lineRowNumbers(), QList<int>{4});
}

TEST_F(EntryGridModelTest, DeleteAsksAndEmptiesTheCurrentRowWhileLaterRowsKeepTheirPlaces)
{
    for (int row = 1; row <= 7; ++row)
        grid.fillRow(row, {{1, QString("G%1").arg(row)}, {6, "2"}, {10, "A"}});
    int cleared = 0;
    grid.setHooks({{}, {}, {}, [&](int row) { cleared = row; }});
    // The double click below carries no position; it acts on row 5 because this selection made it
    // current.
    grid.selectCell(5, 6);

    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    grid.doubleClick();
    EXPECT_EQ(folder.dialogs().lastText(), "确定删除该行吗？");
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(rowText(grid, 5), "G5|||||2||||A");
    // The fourth hook runs only once a row has really been emptied, so a cancelled question leaves
    // this at 0.
    EXPECT_EQ(cleared, 0);

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    grid.doubleClick();
    EXPECT_EQ(rowText(grid, 5), "|||||||||");
    EXPECT_EQ(cleared, 5);
    EXPECT_EQ(grid.lineRowNumbers(), (QList<int>{1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(rowText(grid, 6), "G6|||||2||||A");
    // Rows 6 and 7 do not move up, so the first free row is the gap at 5 and not row 8.
    EXPECT_EQ(grid.firstFreeRow(), 5);

    grid.clearLines();
    EXPECT_TRUE(grid.lineRowNumbers().isEmpty());
    // Clearing the lines spares the caption row and the row numbers.
    EXPECT_EQ(grid.cell(0, 1), "编号（必填）");
    EXPECT_EQ(grid.cell(7, 0), "7");
}

TEST_F(EntryGridModelTest, ScansAddALineOnceAndThenCountItUp)
{
    rows::goods("A1").name("茶杯").spec("大").barcode("690001").add();
    // Row 1 is taken and row 3 has the same number with spec 小, so the scan of spec 大 must match
    // neither and land in row 2.
    grid.fillRow(1, {{1, "X"}});
    grid.fillRow(3, {{1, "A1"}, {4, "小"}, {6, "5"}}); // same number, another spec

    const struct
    {
        Outcome outcome;
        int row;
        QString count;
    } scans[] = {{Outcome::Added, 2, "1"}, {Outcome::Raised, 2, "2"}, {Outcome::Raised, 2, "3"}};
    for (const auto &s : scans) {
        // The spaces around the code must not hinder the lookup. The first scan adds row 2 with
        // count 1, and the next two raise it to 2 and 3.
        const Grid::ScanResult result = grid.scanBarcode(" 690001 ", scannedLine);
        EXPECT_EQ(result.outcome, s.outcome);
        EXPECT_EQ(result.row, s.row);
        EXPECT_TRUE(result.clearsBox());
        EXPECT_EQ(grid.cell(2, StockInGrid::CountColumn), s.count);
    }
    EXPECT_EQ(rowText(grid, 2), "A1|茶杯||大||3||||");
    EXPECT_EQ(grid.cell(3, StockInGrid::CountColumn), "5");

    // A quantity that is no whole number is left as it is, and no line is added.
    grid.setCell(2, StockInGrid::CountColumn, "2.5");
    // Row 2 still matches the scan, but 2.5 cannot be counted up, so the outcome is NotWhole
    // without a message.
    const Grid::ScanResult result = grid.scanBarcode("690001", scannedLine);
    EXPECT_EQ(result.outcome, Outcome::NotWhole);
    EXPECT_EQ(grid.cell(2, StockInGrid::CountColumn), "2.5");
    EXPECT_EQ(grid.lineRowNumbers(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(EntryGridModelTest, ScansThatFindNoSingleGoodsOrNoRoomChangeNothing)
{
    rows::goods("A1").barcode("690001").add();
    rows::goods("B1").barcode("690002").add();
    // Shares its barcode with B1, so 690002 points to two goods and is answered like an unknown
    // code.
    rows::goods("B2").barcode("690002").add();
    const struct
    {
        const char *box;
        bool fullGrid;
        Outcome outcome;
        const char *message;
    } cases[] = {
        {"   ", false, Outcome::None, nullptr},
        {"999", false, Outcome::Unknown, "该条码的商品不存在，请在商品目录增加！"},
        {"690002", false, Outcome::Unknown, "该条码的商品不存在，请在商品目录增加！"},
        {"690001", true, Outcome::GridFull, "货品表格已满（最多499行），不能再添加货品！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        EntryGridModel lines(StockInGrid::shape());
        // Only the number cell of each row is set; that is enough for a row to count as used, and
        // 499 of them leave no room.
        if (c.fullGrid)
            for (int row = 1; row <= Grid::LastRow; ++row)
                lines.setCell(row, 1, QString("G%1").arg(row));
        folder.dialogs().clear();
        const Grid::ScanResult result = lines.scanBarcode(c.box, scannedLine);
        EXPECT_EQ(result.outcome, c.outcome);
        // In none of these outcomes may the scan box be emptied, unlike after a line was added or
        // raised.
        EXPECT_FALSE(result.clearsBox());
        EXPECT_EQ(folder.dialogs().texts(), c.message ? QStringList{c.message} : QStringList());
        EXPECT_EQ(lines.cell(1, 1), c.fullGrid ? "G1" : "");
        EXPECT_EQ(lines.cell(1, StockInGrid::CountColumn), "");
    }
}

TEST_F(EntryGridModelTest, PickerAnswersThatMayFillARow)
{
    // The last field decides on the bundle: 组合装 there is refused with a message, while an empty
    // pick is refused silently.
    const struct
    {
        EntryPick pick;
        bool accepted;
        const char *message;
    } cases[] = {
        {{"A1", "茶杯", "", "只", "2", "杯具", ""}, true, nullptr},
        {{"K1", "礼盒", "", "盒", "", "", "组合装"}, false, "不能选择组合装采购！"},
        {{}, false, nullptr},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        EXPECT_EQ(Grid::acceptPick(c.pick), c.accepted) << qPrintable(c.pick.goodsNO);
        EXPECT_EQ(folder.dialogs().texts(), c.message ? QStringList{c.message} : QStringList());
    }
}

} // namespace entrygridtest
