/*
 * Drives the stock-out window and the assembly window with key presses, mouse clicks and scripted
 * dialogs. Each test opens a window over a small catalogue, fills the grid by typing, picking,
 * scanning or writing cells directly, and compares the row texts, the dialog messages and the
 * database. Answers to dialogs must be set up before the click that opens them, and the dialog log
 * is cleared where a later comparison expects the exact list. The catalogue is built anew for each
 * test.
 */
#include "EntryGridWidths.h"
#include "catalogue/SelGoods.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "stock/EntryGrid.h"
#include "stock/StockAssemblage.h"
#include "stock/StockOUT.h"
#include "stock/StockOutGrid.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace stockoutwindowtest {

using namespace StockOutGrid;
using testkit::onNextDialog;

// Joins the cells with bars so that one string compares a whole row. Column 0 holds the row number
// and is left out. An empty stock-out row with its 7 columns reads "||||||"; an assembly row has 6
// and one bar less.
QString rowText(const EntryGridModel &grid, int row)
{
    QStringList cells;
    for (int column = 1; column < grid.columnCount(); ++column)
        cells << grid.cell(row, column);
    return cells.join(u'|');
}

// Shows and activates the window and lets pending events run before returning, so that visibility,
// focus and the current cell have settled when a test reads them. The caller owns the window,
// which is destroyed before the fixture's folder.
template <typename Window> std::unique_ptr<Window> open()
{
    auto window = std::make_unique<Window>();
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    return window;
}

// Types into the cell as the user does, key by key.
void typeInto(EntryGrid *grid, int row, int column, const QString &keys)
{
    // Selecting the cell first makes it the one the in-place editor works on. The old text is then
    // marked so that the first key replaces it instead of adding to it.
    grid->selectCell(row, column);
    grid->InplaceEditor->selectAll();
    // Single key events matter here: the grid reacts to each partial number, so "A12" passes
    // through "A1" on the way.
    QTest::keyClicks(grid->InplaceEditor, keys);
}

// Writes into the grid's lines directly, past the editor. The list starts at column 1, and columns
// beyond its end keep what they held.
void putLine(EntryGridModel *grid, int row, const QStringList &cells)
{
    for (int column = 1; column <= cells.size(); ++column)
        grid->setCell(row, column, cells.at(column - 1));
}

// The goods picker answering with `goodsNO` (spec "大" unless given).
void pickNext(const QString &goodsNO, const QString &spec = QStringLiteral("大"),
              const QString &kind = QString())
{
    // Captures by value because the handler runs later, when the picker opens and the arguments of
    // this call are gone. The name it returns is the number plus 名, unlike the catalogue's 茶杯, so
    // a row shows whether it was filled from the picker or by lookup.
    onNextDialog<TForm_selgoods>([=](TForm_selgoods &picker) {
        picker.SelGoodsNO = goodsNO;
        picker.SelGoodsName = goodsNO + QStringLiteral("名");
        picker.SelSpec = spec;
        picker.SelUnit = QStringLiteral("只");
        picker.SelKind = kind;
    });
}

// Gives the tests a catalogue with three traits they depend on: A1 is a prefix of A12, only A1 has
// a barcode, and K1 is a bundle with no stock of its own.
class StockOutWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows::goods("A1").name("茶杯").unit("只").spec("大").barcode("690001").stock(4).add();
        rows::goods("A12").name("茶壶").unit("把").spec("小").stock(9).place("P2").add();
        rows::bundle("K1").name("礼盒").part("A1", 1).add();
    }

    // A member, so it is built before SetUp adds goods and is still there when a test's window
    // closes.
    TestProgramFolder folder;
};

// The number shown on opening is only a preview: the last check finds zt_NO empty, so opening and
// closing windows leaves no gaps in the numbering.
TEST_F(StockOutWindowTest, OpensWithPreviewNumberTodayAndTheGridOfItsOwn)
{
    auto window = open<TForm_StockOUT>();
    EXPECT_EQ(window->windowTitle(), "商品出库");
    EXPECT_EQ(window->Edit9->text(), "CKD-120319-001");
    EXPECT_EQ(window->suiEdit2->text(), "2012-03-19");
    EXPECT_EQ(window->CurrentRow(), 1);
    EXPECT_TRUE(window->BitBtn6->isVisible());
    EXPECT_EQ(window->lines()->cell(0, GoodsNOColumn), "商品编号");
    EXPECT_EQ(window->lines()->cell(0, RemarkColumn), "备注");
    // The grid has a fixed 499 numbered entry rows, and this is the last one.
    EXPECT_EQ(window->lines()->cell(499, 0), "499");
    EXPECT_EQ(window->lines()->columnWidths(), DefaultEntryWidths(StockOutGrid::shape()));
    // The current row follows a cell of any column; the picker shows in the number column only.
    window->StringGrid1->selectCell(3, CountColumn);
    EXPECT_EQ(window->CurrentRow(), 3);
    EXPECT_FALSE(window->BitBtn6->isVisible());
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt(), 0);
}

// A lookup that finds goods fills the row but leaves a cell alone that already has text, here the
// spec from the first hit. A bundle number finds nothing to fill.
TEST_F(StockOutWindowTest, TypingANumberFillsTheRowAndABundleNumberStaysUnfilled)
{
    auto window = open<TForm_StockOUT>();
    typeInto(window->StringGrid1, 2, GoodsNOColumn, "A12");
    // "A1" filled the row at the second key; "A12" took name and unit, spec stayed.
    EXPECT_EQ(rowText(*window->lines(), 2), "A12|茶壶|大|把|1|0|");
    typeInto(window->StringGrid1, 3, GoodsNOColumn, "K1");
    EXPECT_EQ(rowText(*window->lines(), 3), "K1||||||");

    // Once named (and counted), the bundle fails as goods the catalogue lacks.
    window->lines()->setCell(2, GoodsNOColumn, "");
    putLine(window->lines(), 3, {"K1", "礼盒", "", "", "1", "0"});
    // The reason is checked first, so it has to be set for the bundle message to be reached.
    window->ComboBox1->setEditText("报损");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(),
              "K1:该商品在货品目录中不存在，出库失败，操作被取消。\r"
              "您如果不需要库存限制，可以在系统初始化中设置“关闭库存管理。”");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut").toInt(), 0);
}

// Duplicates are judged by goods number and spec together, and the row being filled is not
// compared with itself.
TEST_F(StockOutWindowTest, PickerRefusesAPairThatStandsInAnotherRow)
{
    auto window = open<TForm_StockOUT>();
    window->StringGrid1->selectCell(2, GoodsNOColumn);
    pickNext("A1");
    QTest::mouseClick(window->BitBtn6, Qt::LeftButton);
    // The picker brings number, name, spec and unit; quantity 1 and price 0 are added by the
    // window.
    EXPECT_EQ(rowText(*window->lines(), 2), "A1|A1名|大|只|1|0|");

    // The cases share one window, so their order counts: row 2 already holds A1 with 大, and row 4
    // must still be blank after the first case for the second to fill it.
    const struct
    {
        const char *what;
        int row;
        QString goodsNO;
        QString spec;
        QString kind;
        QString message;
        QString rowAfter;
    } cases[] = {
        {"the pair in another row", 4, "A1", "大", "", "该货品已经存在，请直接修改数量！", ""},
        {"another spec", 4, "A1", "小", "", "", "A1|A1名|小|只|1|0|"},
        {"onto its own row", 2, "A1", "大", "", "", "A1|A1名|大|只|1|0|"},
        {"a bundle", 5, "K1", "", "组合装", "不能选择组合装采购！", ""},
        {"a cancel", 6, "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the messages of the previous case, since the comparison below expects the exact
        // list.
        folder.dialogs().clear();
        window->StringGrid1->selectCell(c.row, GoodsNOColumn);
        // Also called for the cancel case, where an empty goods number is what the window sees
        // after the picker closes.
        pickNext(c.goodsNO, c.spec, c.kind);
        QTest::mouseClick(window->BitBtn6, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // An empty rowAfter stands for a row that stayed blank, that is, seven empty cells.
        EXPECT_EQ(rowText(*window->lines(), c.row), c.rowAfter.isEmpty() ? "||||||" : c.rowAfter);
    }
}

// A scan of goods already listed raises the count of that line. A scan that cannot be counted
// leaves both the grid and the box as they were, so the user still sees the barcode.
TEST_F(StockOutWindowTest, ScansCountUpOneLineAndRefuseWhatTheyCannotCount)
{
    auto window = open<TForm_StockOUT>();
    for (int scan = 0; scan < 3; ++scan) {
        // The blanks around the barcode must be trimmed before the lookup, otherwise no goods
        // would match.
        window->suiEdit1->setText(" 690001 ");
        QTest::keyClick(window->suiEdit1, Qt::Key_Return);
        // The box has to be empty after a successful scan so that the next barcode does not run
        // into the old one.
        EXPECT_TRUE(window->suiEdit1->text().isEmpty());
    }
    EXPECT_EQ(rowText(*window->lines(), 1), "A1|茶杯|大|只|3|0|");

    // A quantity that is no whole number is not counted on, and the box keeps the barcode.
    window->lines()->setCell(1, CountColumn, "1.5");
    window->suiEdit1->setText("690001");
    QTest::keyClick(window->suiEdit1, Qt::Key_Return);
    EXPECT_EQ(folder.dialogs().lastText(), "第1行的数量不是整数，不能累加，请直接修改数量！");
    EXPECT_EQ(window->lines()->cell(1, CountColumn), "1.5");
    EXPECT_EQ(window->suiEdit1->text(), "690001");
    // The refused scan must not open a second line for A1 as a way round the fraction.
    EXPECT_EQ(window->lines()->lineRowNumbers(), QList<int>{1});

    window->suiEdit1->setText("12345");
    QTest::keyClick(window->suiEdit1, Qt::Key_Return);
    EXPECT_EQ(folder.dialogs().lastText(), "该条码的商品不存在，请在商品目录增加！");
    EXPECT_EQ(window->suiEdit1->text(), "12345");
}

TEST_F(StockOutWindowTest, DeletingARowLeavesTheOthersInPlace)
{
    auto window = open<TForm_StockOUT>();
    // Fills every row, the last included, so that a deletion which moved rows up would show at row
    // 6 and at row 499.
    for (int row = 1; row <= 499; ++row)
        window->lines()->setCell(row, GoodsNOColumn, QString("G%1").arg(row));
    window->StringGrid1->selectCell(5, CountColumn);
    // The answer is stored before the double click because the question is asked while that click
    // is being handled.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    // The double click goes to the in-place editor, which lies over the selected cell and receives
    // the mouse there.
    QTest::mouseDClick(window->StringGrid1->InplaceEditor, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "确定删除该行吗？");
    QList<int> rows;
    for (int row = 1; row <= 499; ++row)
        if (row != 5)
            rows << row;
    EXPECT_EQ(window->lines()->lineRowNumbers(), rows);
    EXPECT_EQ(window->lines()->cell(6, GoodsNOColumn), "G6");
    EXPECT_EQ(window->lines()->cell(499, GoodsNOColumn), "G499");
}

// After a posting the lines go and the number moves on, while reason, remark and date stay for the
// next bill of the same kind.
TEST_F(StockOutWindowTest, PostingClearsTheGridAndKeepsReasonRemarkAndDate)
{
    auto window = open<TForm_StockOUT>();
    putLine(window->lines(), 1, {"A1", "茶杯", "大", "只", "3", "2", "破损"});
    // Leaves rows 2 and 3 empty: gaps between lines are allowed and are skipped in the posting.
    putLine(window->lines(), 4, {"A12", "茶壶", "小", "把", "1", "0", ""});
    window->ComboBox1->setEditText("报损");
    window->suiEdit3->setText("月底盘点");
    // Differs from the current day on purpose. The box keeps this date, but the bill is dated
    // 2012-03-19.
    window->suiEdit2->setText("2012-03-01");
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);

    EXPECT_EQ(folder.dialogs().texts(), QStringList{"出库成功！"});
    EXPECT_TRUE(window->lines()->lineRowNumbers().isEmpty());
    EXPECT_EQ(window->Edit9->text(), "CKD-120319-002");
    EXPECT_EQ(window->ComboBox1->currentText(), "报损");
    EXPECT_EQ(window->suiEdit3->text(), "月底盘点");
    EXPECT_EQ(window->suiEdit2->text(), "2012-03-01");
    const QSqlRecord bill = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockOut");
    EXPECT_EQ(bill.value("BillID").toString(), "CKD-120319-001");
    EXPECT_EQ(bill.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(bill.value("Remark").toString(), "月底盘点");
    // 4 in stock less 3 issued leaves 1.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A1", "Stock").toDouble(), 1);
    // The entry grid has no place column, so P2 can only come from the goods.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Place FROM zt_StockOut_Detail WHERE GoodsNO = 'A12'")
                  .toString(),
              "P2");
}

// Starts each case from a bill that would pass and spoils one thing, so the message can be traced
// to that change. The final counts show that neither a bill nor a number was written.
TEST_F(StockOutWindowTest, AFailedCheckWritesNothing)
{
    const struct
    {
        std::function<void(TForm_StockOUT &)> change;
        QString message;
    } cases[] = {
        {[](TForm_StockOUT &w) { w.ComboBox1->setEditText(""); }, "出库原因不能为空"},
        {[](TForm_StockOUT &w) { w.lines()->setCell(2, PriceColumn, "abc"); },
         "A12:无效的单价值。”"},
        // Two rows of A1 ask 3 + 2 of a stock of 4.
        {[](TForm_StockOUT &w) {
             // Changes only number and quantity. The row keeps the name 茶壶, which shows that the
             // stock sum goes by goods number and not by name.
             w.lines()->setCell(2, GoodsNOColumn, "A1");
             w.lines()->setCell(2, CountColumn, "2");
         },
         "A1:该商品库存不足，出库失败，操作被取消。\r"
         "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”"},
        {[](TForm_StockOUT &w) { w.lines()->clearLines(); }, "要入库的商品不能为空！"},
        // A row without a goods number takes no part.
        {[](TForm_StockOUT &w) {
             w.lines()->clearLines();
             putLine(w.lines(), 3, {"", "茶杯", "", "", "1", "0"});
         },
         "要入库的商品不能为空！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.message));
        // A new window for each case gives a clean grid. The database can be shared because no
        // case writes to it.
        auto window = open<TForm_StockOUT>();
        window->ComboBox1->setEditText("报损");
        putLine(window->lines(), 1, {"A1", "茶杯", "大", "只", "3", "0"});
        putLine(window->lines(), 2, {"A12", "茶壶", "小", "把", "1", "0"});
        c.change(*window);
        // Cleared right before the click, so messages from opening or filling the window cannot
        // end up in the comparison.
        folder.dialogs().clear();
        QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut").toInt(), 0);
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt(), 0);
        EXPECT_DOUBLE_EQ(rows::goodsValue("A1", "Stock").toDouble(), 4);
    }
}

TEST_F(StockOutWindowTest, ReasonListLoadsOnceAndWidthsAreRememberedWithoutTheSwitch)
{
    // Removes the reasons the folder comes with, so that the list below can be compared exactly.
    Db::exec(MainConnStr, "DELETE FROM zt_StockOut_Reason");
    Db::exec(MainConnStr, "INSERT INTO zt_StockOut_Reason (Cause) VALUES ('报损'), ('赠送')");
    // With the grid switch table empty, the widths must still be loaded and saved for this window.
    Db::exec(MainConnStr, "DELETE FROM zt_GridSet");
    // One stored width belongs to this grid and one to the 入库单 grid. Only the 300 for 名称 may be
    // taken over; the 5 must not reach any column here.
    Db::exec(MainConnStr, "INSERT INTO zt_GridDetail (Grid, Field_Name, nLength) VALUES "
                          "('出库单', '名称', 300), ('入库单', '规格', 5)");
    auto window = open<TForm_StockOUT>();
    QList<int> stored = DefaultEntryWidths(StockOutGrid::shape());
    stored[NameColumn] = 300;
    EXPECT_EQ(window->lines()->columnWidths(), stored);

    // The reasons are read when the list first drops down, not when the window opens.
    window->ComboBox1->showPopup();
    window->ComboBox1->hidePopup();
    EXPECT_EQ(window->ComboBox1->items(), (QStringList{"报损", "赠送"}));
    // Added after the first loading, so a second drop-down that read the table again would show 3
    // entries instead of 2.
    Db::exec(MainConnStr, "INSERT INTO zt_StockOut_Reason (Cause) VALUES ('其它')");
    window->ComboBox1->showPopup();
    window->ComboBox1->hidePopup();
    EXPECT_EQ(window->ComboBox1->count(), 2);

    // Header sections count from 0 while the grid's columns count from 1, hence the - 1.
    window->StringGrid1->horizontalHeader()->resizeSection(RemarkColumn - 1, 70);
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    // Saving leaves one row for each of the 7 columns. The width stored beforehand for 名称 is
    // replaced; had it been kept beside the new one, there would be 8.
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT count(*) FROM zt_GridDetail WHERE Grid = '出库单'").toInt(),
        7);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT nLength FROM zt_GridDetail "
                                      "WHERE Grid = '出库单' AND Field_Name = '备注'")
                  .toInt(),
              70);
}

// ---- assembly

TEST_F(StockOutWindowTest, AssemblyGridsKeepTheirOwnPickerAndCurrentRow)
{
    // Each of the two grids has its own current row and its own picker button, so working in one
    // must not disturb the other.
    auto window = open<TForm_StockAssemblage>();
    EXPECT_EQ(window->windowTitle(), "组装拆卸");
    EXPECT_EQ(window->CurrentRow1(), 1);
    EXPECT_EQ(window->CurrentRow2(), 1);
    EXPECT_EQ(window->materials()->columnWidths(),
              DefaultEntryWidths(AssemblyGrid::shape(QStringLiteral("BitBtn2"))));
    EXPECT_FALSE(window->materials()->widthsDraggable());
    EXPECT_EQ(window->products()->cell(0, AssemblyGrid::GoodsNOColumn), "编号（必填）");

    // Only the goods-number column moves a grid's current row.
    window->StringGrid1->selectCell(3, AssemblyGrid::GoodsNOColumn);
    // Row 6 is entered in the quantity column, so the current row stays at 3 and the picker button
    // of this grid hides. In the stock-out window the same move would change the current row.
    window->StringGrid1->selectCell(6, AssemblyGrid::CountColumn);
    window->StringGrid2->selectCell(2, AssemblyGrid::GoodsNOColumn);
    EXPECT_EQ(window->CurrentRow1(), 3);
    EXPECT_EQ(window->CurrentRow2(), 2);
    EXPECT_FALSE(window->BitBtn4->isVisible());
    EXPECT_TRUE(window->BitBtn5->isVisible());

    // The picker fills without a duplicate test and leaves the quantity to the user.
    window->StringGrid1->selectCell(3, AssemblyGrid::GoodsNOColumn);
    for (EntryGrid *grid : {window->StringGrid1, window->StringGrid1, window->StringGrid2}) {
        // Chooses a free row: the first pass fills row 3 of the materials, the second finds it
        // taken and uses row 4, and the third uses row 3 of the products.
        grid->selectCell(grid == window->StringGrid1 && grid->lines()->isLine(3) ? 4 : 3,
                         AssemblyGrid::GoodsNOColumn);
        pickNext("A1");
        QTest::mouseClick(grid == window->StringGrid1 ? window->BitBtn4 : window->BitBtn5,
                          Qt::LeftButton);
        // After a pick the cursor stands in the quantity column, where the user has to type next.
        EXPECT_EQ(grid->lines()->currentColumn(), AssemblyGrid::CountColumn);
    }
    EXPECT_EQ(rowText(*window->materials(), 3), "A1|A1名|大|只||");
    EXPECT_EQ(rowText(*window->materials(), 4), "A1|A1名|大|只||");
    EXPECT_EQ(rowText(*window->products(), 3), "A1|A1名|大|只||");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // Typing a number fills name, unit, spec and quantity; a double click deletes nothing.
    typeInto(window->StringGrid2, 5, AssemblyGrid::GoodsNOColumn, "A12");
    // The spec 大 was filled when the text read "A1" and is kept when "A12" brings its own name and
    // unit. Typing sets quantity 1, unlike the picker.
    EXPECT_EQ(rowText(*window->products(), 5), "A12|茶壶|大|把|1|");
    QTest::mouseDClick(window->StringGrid2->InplaceEditor, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_TRUE(window->products()->isLine(5));
}

// Runs the button through its three outcomes in one window: nothing entered, refused for lack of
// stock, and posted.
TEST_F(StockOutWindowTest, AssemblyPostsBothBillsAndEmptiesBothGrids)
{
    auto window = open<TForm_StockAssemblage>();
    // Nothing entered: nothing written, no number drawn.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有可组装拆卸的货品！"});
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt(), 0);

    // Asks 5 of A1 with 4 in stock, so the first real attempt is refused. S1 is not in the
    // catalogue and will be created as new goods.
    putLine(window->materials(), 2, {"A1", "茶杯", "大", "只", "5", ""});
    putLine(window->products(), 1, {"S1", "茶具套装", "", "套", "1", "新组"});
    folder.dialogs().clear();
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"A1:该商品库存不足，出库失败，操作被取消。\r"
                          "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”"});

    // Only the quantity needs correcting, because a refusal leaves both grids filled. 4 of 4
    // passes and brings the stock to 0.
    window->materials()->setCell(2, AssemblyGrid::CountColumn, "4");
    folder.dialogs().clear();
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"组装拆卸操作成功！"});
    EXPECT_TRUE(window->materials()->lineRowNumbers().isEmpty());
    EXPECT_TRUE(window->products()->lineRowNumbers().isEmpty());
    EXPECT_DOUBLE_EQ(rows::goodsValue("A1", "Stock").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows::goodsValue("S1", "Stock").toDouble(), 1);
    // No filter is needed: the two refused attempts wrote nothing, so the table holds just the
    // line for S1.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Remark FROM zt_StockIN_Detail").toString(), "新组");
}

} // namespace stockoutwindowtest
