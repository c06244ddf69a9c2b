/*
 * Drives the stock-in window the way a user does, with keys, clicks and answered dialogs, and
 * compares the grid, the total labels, the messages and the stored rows. The fixture puts two
 * goods in the catalogue and opens windows on them; lines are either typed through the cell editor
 * or written straight into the grid model. Posting, scanning, picking and importing all end in
 * that same grid. Answers and handlers for a dialog must be in place before the click that raises
 * it, because the click doesn't return while the dialog is open.
 */
#include "EntryGridWidths.h"
#include "catalogue/SelGoods.h"
#include "catalogue/SelProvider.h"
#include "core/AppGlobals.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"
#include "stock/EntryGrid.h"
#include "stock/StockIN.h"
#include "stock/StockInGrid.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/SourcePaths.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/InputExcel.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace stockinwindowtest {

using namespace StockInGrid;
using testkit::onNextDialog;

// Joins the ten cells after the row number: goods number, name, class, spec, unit, quantity,
// price, amount, remark and place. An empty row therefore reads as nine bars.
QString rowText(const EntryGridModel &grid, int row)
{
    QStringList cells;
    for (int column = 1; column < grid.columnCount(); ++column)
        cells << grid.cell(row, column);
    return cells.join(u'|');
}

// Gives a test the goods A1 and A12. One number begins with the other, so typing A12 key by key
// passes through a match on A1. A1 has a barcode and a stock of 5 with an average of 2, which the
// scanning and posting tests build on.
class StockInWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows::goods("A1")
            .name("茶杯")
            .className("杯具")
            .unit("只")
            .spec("大")
            .cost(2.5)
            .place("P1")
            .barcode("690001")
            .stock(5)
            .averageCost(2)
            .add();
        rows::goods("A12")
            .name("茶壶")
            .className("壶具")
            .unit("把")
            .spec("小")
            .cost(10)
            .place("P2")
            .add();
    }

    // The window is made active because a widget in an inactive window has no keyboard focus, and
    // tests ask for hasFocus. Processing the events lets the showing and the first focus take
    // effect before the test goes on.
    std::unique_ptr<TForm_StockIN> open()
    {
        auto window = std::make_unique<TForm_StockIN>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        return window;
    }

    // Types into the cell as the user does, key by key.
    static void typeInto(TForm_StockIN &window, int row, int column, const QString &keys)
    {
        // Selecting the cell puts the editor on it, and selecting its text makes the first key
        // replace the old content instead of adding to it.
        window.StringGrid1->selectCell(row, column);
        window.StringGrid1->InplaceEditor->selectAll();
        QTest::keyClicks(window.StringGrid1->InplaceEditor, keys);
    }

    // A line written straight into the grid, as after typing it.
    static void putLine(TForm_StockIN &window, int row, const QStringList &cells)
    {
        // The first text goes to column 1, the goods number, since column 0 holds the row numbers.
        // A list shorter than the row leaves the remaining cells as they were.
        for (int column = 1; column <= cells.size(); ++column)
            window.lines()->setCell(row, column, cells.at(column - 1));
    }

    // A stock-in sheet of the three rows of fixtures/lines.xls, written as .xlsx.
    QString xlsxSheet()
    {
        const QString path = folder.filePath("lines.xlsx");
        Sheet::WorkbookWriter book(path);
        book.addSheet("入库");
        // The headings stand in another order than the grid's columns, and the last one has no
        // column there, so the import has to go by heading. The blanks around A1 must be trimmed,
        // and N9 has no amount on purpose.
        const QList<QStringList> rows = {
            {"备注", "编号", "名称", "类别", "规格", "单位", "数量", "单价", "金额", "产地"},
            {"首批", "  A1  ", "茶杯", "杯具", "大", "只", "3", "2.5", "7.5", "景德镇"},
            {"", "N9", "新品", "杂货", "", "个", "2", "4", "", ""},
            {"", "A12", "茶壶", "壶具", "小", "把", "1", "10", "10", ""}};
        // Empty texts are skipped so that those cells are absent from the sheet and not written as
        // empty strings.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    book.writeText(r, c, rows[r][c]);
        EXPECT_TRUE(book.save());
        return path;
    }

    // "导入" with the workbook and its first sheet chosen in the dialog.
    void importSheet(TForm_StockIN &window, const QString &path)
    {
        // The handler is set before the click on the import button at the end, which is what opens
        // the chooser. Inside it the path is queued first, since the click on SpeedButton1 asks
        // for the file at once, and the sheet can be picked once the workbook is known.
        onNextDialog<TForm_InputExcel>([this, path](TForm_InputExcel &chooser) {
            EXPECT_EQ(chooser.windowTitle(), "选择Excel");
            folder.dialogs().answerText(path);
            QTest::mouseClick(chooser.SpeedButton1, Qt::LeftButton);
            chooser.suiComboBox1->setCurrentIndex(0);
            QTest::mouseClick(chooser.suiButton1, Qt::LeftButton);
        });
        QTest::mouseClick(window.SpeedButton2, Qt::LeftButton);
    }

    // Being a member, it exists before SetUp adds rows and lasts until the test is over. Its
    // dialogs() records the messages shown and hands out the answers queued for them.
    TestProgramFolder folder;
};

// The number in the box is a preview: opening the window writes nothing to zt_NO, so closing it
// again uses up no number.
TEST_F(StockInWindowTest, OpensWithPreviewNumberTodayAndTheFirstCellChosen)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "货品入库");
    EXPECT_EQ(window->Edit1->text(), "RKD-120319-001");
    EXPECT_EQ(window->suiEdit2->text(), "2012-03-19");
    EXPECT_EQ(window->ComboBox1->currentText(), "进货");
    EXPECT_EQ(window->CurrentRow(), 1);
    // The button beside the cell depends on the column: this one picks goods on the goods number,
    // the other picks a class on the class column.
    EXPECT_TRUE(window->BitBtn4->isVisible());
    EXPECT_FALSE(window->suiButton3->isVisible());
    EXPECT_EQ(window->lines()->cell(0, GoodsNOColumn), "编号（必填）");
    // Row 0 holds the headings and column 0 the row numbers, so 500 rows leave room for 499 lines.
    EXPECT_EQ(window->lines()->cell(499, 0), "499");
    EXPECT_EQ(window->lines()->rowCount(), 500);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt(), 0);
}

// The catalogue is looked up after every key. "A" matches nothing and fills nothing; "A1" fills
// the row with quantity 1 and the cost price of 2.5.
TEST_F(StockInWindowTest, TypingANumberFillsTheRowAtEachCatalogueMatch)
{
    auto window = open();
    typeInto(*window, 1, GoodsNOColumn, "A");
    EXPECT_EQ(rowText(*window->lines(), 1), "A|||||||||");
    typeInto(*window, 1, GoodsNOColumn, "A1");
    EXPECT_EQ(rowText(*window->lines(), 1), "A1|茶杯|杯具|大|只|1|2.5|2.5||P1");
    EXPECT_EQ(window->Label4->text(), "金额合计：2.5");

    // Another key makes A12: its name, class, unit, price and place; spec and quantity stay.
    window->lines()->setCell(1, CountColumn, "4");
    QTest::keyClicks(window->StringGrid1->InplaceEditor, "2");
    EXPECT_EQ(rowText(*window->lines(), 1), "A12|茶壶|壶具|大|把|4|10|40||P2");
    EXPECT_EQ(window->Label4->text(), "金额合计：40");
    EXPECT_EQ(window->Label10->text(), "数量合计：4");

    // A number the catalogue lacks leaves the other cells alone.
    QTest::keyClicks(window->StringGrid1->InplaceEditor, "9");
    EXPECT_EQ(rowText(*window->lines(), 1), "A129|茶壶|壶具|大|把|4|10|40||P2");
}

TEST_F(StockInWindowTest, AmountsFollowQuantityAndPriceAndTotalsCountOnlyLines)
{
    // The cases share one row and build on each other. The last quantity is no number, so the
    // amount keeps the -6 of the case before it. 3 × 0.1 must show as 0.3, without the tail of
    // binary arithmetic.
    auto window = open();
    const struct
    {
        const char *count;
        const char *price;
        const char *amount;
    } cases[] = {{"2", "1.5", "3"}, {"3", "0.1", "0.3"}, {"-3", "2", "-6"}, {"abc", "2", "-6"}};
    putLine(*window, 1, {"A1", "茶杯"});
    for (const auto &c : cases) {
        typeInto(*window, 1, CountColumn, c.count);
        typeInto(*window, 1, PriceColumn, c.price);
        EXPECT_EQ(window->lines()->cell(1, AmountColumn), c.amount) << c.count << "×" << c.price;
    }
    // Typing into the amount is undone at once while quantity and price are numbers.
    typeInto(*window, 1, CountColumn, "2");
    // The price is still 2 from the last case, so the typed 7 turns back into 2 × 2 = 4.
    typeInto(*window, 1, AmountColumn, "7");
    EXPECT_EQ(window->lines()->cell(1, AmountColumn), "4");

    // A row without a goods number counts in no total; the other fees do.
    putLine(*window, 2, {"", "", "", "", "", "5", "", "10"});
    putLine(*window, 3, {"A12", "茶壶", "", "", "", "1", "20", "20"});
    window->suiEdit3->setText("5");
    EXPECT_EQ(window->Label4->text(), "金额合计：29");
    EXPECT_EQ(window->Label10->text(), "数量合计：3");
    EXPECT_DOUBLE_EQ(window->SumAmount().value(), 29);
    // A lone minus sign, as while typing a negative fee, and an empty box both count as 0.
    for (const char *fees : {"-", ""}) {
        window->suiEdit3->setText(fees);
        EXPECT_EQ(window->Label4->text(), "金额合计：24");
    }
}

// After a posting the lines are gone, but the header boxes stay for the next bill and the labels
// still show the totals just posted, 6 + 4 + 5 = 15. Row 2 is left empty between the lines to show
// that a gap doesn't end the bill.
TEST_F(StockInWindowTest, PostingEmptiesTheGridAndKeepsTheBillsOtherBoxes)
{
    auto window = open();
    putLine(*window, 1, {"A1", "茶杯", "杯具", "大", "只", "2", "3", "6"});
    putLine(*window, 3, {"N1", "新品", "杂货", "", "个", "1", "4", "4", "", "B2"});
    window->RecalcRow(3);
    window->ComboBox1->setEditText("采购入库");
    window->ComboBox2->setEditText("甲厂");
    window->suiEdit3->setText("5");
    window->suiEdit2->setText("2012-03-18");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    EXPECT_EQ(folder.dialogs().texts(), QStringList{"入库成功！"});
    EXPECT_TRUE(window->lines()->lineRowNumbers().isEmpty());
    EXPECT_EQ(window->Label4->text(), "金额合计：15");
    EXPECT_EQ(window->Label10->text(), "数量合计：3");
    EXPECT_EQ(window->Edit1->text(), "RKD-120319-002");
    EXPECT_EQ(window->suiEdit2->text(), "2012-03-18");
    EXPECT_EQ(window->ComboBox1->currentText(), "采购入库");
    EXPECT_EQ(window->ComboBox2->currentText(), "甲厂");
    EXPECT_EQ(window->suiEdit3->text(), "5");

    const QSqlRecord bill = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockIN");
    // The number goes by the current day, the 19th, although the bill itself is dated the 18th.
    EXPECT_EQ(bill.value("BillID").toString(), "RKD-120319-001");
    EXPECT_EQ(bill.value("Date").toString(), "2012-03-18");
    EXPECT_DOUBLE_EQ(bill.value("Value").toDouble(), 15);
    EXPECT_DOUBLE_EQ(rows::goodsValue("A1", "Stock").toDouble(), 7);
    EXPECT_EQ(rows::goodsValue("N1", "Class").toString(), "杂货");
    // The place typed in the grid's last column is stored in Reserved2 of the detail.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Reserved2 FROM zt_StockIN_Detail WHERE GoodsNO = "
                                      "'N1'")
                  .toString(),
              "B2");
}

// This first window keeps a valid bill for the database failure at the end. The refused cases each
// open a window of their own, so a spoiled box can't affect the next case.
TEST_F(StockInWindowTest, AFailedCheckOrPostingKeepsTheGrid)
{
    auto window = open();
    putLine(*window, 2, {"A1", "茶杯", "", "", "", "1", "2", "2"});
    const struct
    {
        std::function<void(TForm_StockIN &)> change;
        QString message;
        // Takes the window because the widget belongs to the one opened for the case. It is left
        // empty where no focus is expected, and the loop then skips that test.
        std::function<QWidget *(TForm_StockIN &)> focus;
    } cases[] = {
        {[](TForm_StockIN &w) { w.ComboBox1->setEditText(""); }, "入库原因不能为空",
         [](TForm_StockIN &w) -> QWidget * { return w.ComboBox1; }},
        {[](TForm_StockIN &w) { w.suiEdit2->setText("18/3/2012"); },
         "日期应该为yyyy-mm-dd格式的日期！",
         [](TForm_StockIN &w) -> QWidget * { return w.suiEdit2; }},
        {[](TForm_StockIN &w) { w.lines()->setCell(2, AmountColumn, "x"); },
         "第2行:金额应该为数字！",
         {}},
        {[](TForm_StockIN &w) { w.lines()->clearRow(2); }, "没有可入库的货品！", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.message));
        auto fresh = open();
        putLine(*fresh, 2, {"A1", "茶杯", "", "", "", "1", "2", "2"});
        c.change(*fresh);
        folder.dialogs().clear();
        QTest::mouseClick(fresh->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        if (c.focus)
            EXPECT_TRUE(c.focus(*fresh)->hasFocus());
        // A refused bill must not use up a number.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt(), 0);
    }

    // A database failure: its message, the grid and the preview as they were.
    Db::exec(MainConnStr, "CREATE TRIGGER no_bills BEFORE INSERT ON zt_StockIN "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Drops the messages of the cases above, so that exactly one message can be expected from the
    // failing posting.
    folder.dialogs().clear();
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("disk full"));
    EXPECT_EQ(rowText(*window->lines(), 2), "A1|茶杯||||1|2|2||");
    EXPECT_EQ(window->Edit1->text(), "RKD-120319-001");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt(), 0);
}

TEST_F(StockInWindowTest, ScansCountUpOneLineAndLeaveUnknownBarcodesInTheBox)
{
    // A1 has a barcode and a cost; this one has a barcode and a NULL cost, which has to come in as
    // price 0 and not as an empty cell that would stop the posting.
    rows::goods("C1").name("无价").barcode("690009").set("Price_cost", QVariant()).add();
    auto window = open();
    // Return ends a scan. A barcode already in the grid raises the quantity of its line, so three
    // scans give 3 × 2.5 = 7.5 in one row, and the box is emptied for the next one.
    for (int scan = 0; scan < 3; ++scan) {
        window->suiEdit1->setText("690001");
        QTest::keyClick(window->suiEdit1, Qt::Key_Return);
        EXPECT_TRUE(window->suiEdit1->text().isEmpty());
    }
    EXPECT_EQ(rowText(*window->lines(), 1), "A1|茶杯|杯具|大|只|3|2.5|7.5||P1");
    EXPECT_EQ(window->Label4->text(), "金额合计：7.5");
    EXPECT_EQ(window->CurrentRow(), 1);
    EXPECT_EQ(window->lines()->currentColumn(), 1);

    window->suiEdit1->setText("690009");
    QTest::keyClick(window->suiEdit1, Qt::Key_Return);
    // Other goods go to the next row, with quantity 1.
    EXPECT_EQ(rowText(*window->lines(), 2), "C1|无价|||件|1|0|0||");

    window->suiEdit1->setText("12345");
    QTest::keyClick(window->suiEdit1, Qt::Key_Return);
    EXPECT_EQ(folder.dialogs().lastText(), "该条码的商品不存在，请在商品目录增加！");
    // The unknown barcode stays in the box for the user to see, and no line is added for it.
    EXPECT_EQ(window->suiEdit1->text(), "12345");
    EXPECT_EQ(window->lines()->lineRowNumbers(), (QList<int>{1, 2}));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockIN").toInt(), 0);
}

TEST_F(StockInWindowTest, PickersFillTheCurrentRow)
{
    auto window = open();
    window->StringGrid1->selectCell(4, GoodsNOColumn);
    ASSERT_TRUE(window->BitBtn4->isVisible());
    // The handler plays the user's choice by filling the picker's result fields. The price is a
    // blank, which comes out as 0 and not as the catalogue's cost of 10, while the place P2, which
    // the picker wasn't given, is filled in all the same.
    onNextDialog<TForm_selgoods>([](TForm_selgoods &picker) {
        picker.SelGoodsNO = "A12";
        picker.SelGoodsName = "茶壶";
        picker.SelSpec = "小";
        picker.SelUnit = "把";
        picker.SelPriceCost = " ";
        picker.SelClassPath = "壶具";
    });
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(rowText(*window->lines(), 4), "A12|茶壶|壶具|小|把|1|0|0||P2");

    // A bundle is refused; a cancel changes nothing.
    onNextDialog<TForm_selgoods>([](TForm_selgoods &picker) {
        picker.SelGoodsNO = "K1";
        // The kind marks the choice as a bundle; the row must keep the goods picked before.
        picker.SelKind = "组合装";
    });
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "不能选择组合装采购！");
    onNextDialog<TForm_selgoods>([](TForm_selgoods &) {});
    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(rowText(*window->lines(), 4), "A12|茶壶|壶具|小|把|1|0|0||P2");

    // Moving to the class column swaps the two picker buttons, so the cell has to be selected
    // before the class picker can be clicked.
    window->StringGrid1->selectCell(4, ClassColumn);
    ASSERT_TRUE(window->suiButton3->isVisible());
    EXPECT_FALSE(window->BitBtn4->isVisible());
    onNextDialog<TForm_selGoodsClass>(
        [](TForm_selGoodsClass &picker) { picker.SelClassPath = "茶具>>壶"; });
    QTest::mouseClick(window->suiButton3, Qt::LeftButton);
    EXPECT_EQ(window->lines()->cell(4, ClassColumn), "茶具>>壶");

    onNextDialog<TForm_selProvider>(
        [](TForm_selProvider &picker) { picker.SelProviderName = "乙厂"; });
    QTest::mouseClick(window->suiButton2, Qt::LeftButton);
    EXPECT_EQ(window->ComboBox2->currentText(), "乙厂");
    EXPECT_EQ(window->suiButton2->toolTip(), "单击选择供货商");
}

TEST_F(StockInWindowTest, DeleteLineClearAndOtherFeesKeys)
{
    auto window = open();
    for (int row = 1; row <= 7; ++row)
        putLine(*window, row, {QString("A%1").arg(row), "名", "", "", "", "1", "1", "1"});
    window->StringGrid1->selectCell(5, CountColumn);
    // Queued first, because the double click asks before it deletes the line.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseDClick(window->StringGrid1->InplaceEditor, Qt::LeftButton);
    // The row is emptied in place and the lines below don't move up, so A6 stays in row 6. One of
    // seven quantities of 1 is gone, which leaves 6.
    EXPECT_EQ(rowText(*window->lines(), 5), "|||||||||");
    EXPECT_EQ(window->lines()->cell(6, GoodsNOColumn), "A6");
    EXPECT_EQ(window->Label10->text(), "数量合计：6");

    window->suiEdit3->setText("1x");
    window->suiEdit3->setFocus();
    // The message only warns: the key is still taken, and the text ends up as "1x2".
    QTest::keyClick(window->suiEdit3, '2');
    EXPECT_EQ(folder.dialogs().lastText(), "请输入数字");
    EXPECT_EQ(window->suiEdit3->text(), "1x2");

    QTest::mouseClick(window->BitBtn3, Qt::LeftButton); // 清空
    EXPECT_TRUE(window->lines()->lineRowNumbers().isEmpty());
    // Clearing empties the lines but leaves the total labels and the other fees as they were.
    EXPECT_EQ(window->Label10->text(), "数量合计：6");
    EXPECT_EQ(window->suiEdit3->text(), "1x2");
}

TEST_F(StockInWindowTest, ReasonAndSupplierListsLoadOnceAndEnterWalksOn)
{
    Db::exec(MainConnStr, "INSERT INTO zt_StockIN_Reason (Cause) VALUES ('进货'), ('退货入库')");
    for (const char *name : {"乙厂", "Beta", "甲厂", "alpha"})
        Db::exec(MainConnStr, "INSERT INTO zt_Provider (Name) VALUES (?)", {QString(name)});
    auto window = open();
    EXPECT_TRUE(window->ComboBox2->hasFocus());
    // The order ignores case and puts 甲 before 乙. Sorting by code point would give Beta, alpha,
    // 乙厂, 甲厂, so the names were inserted in an order that shows the difference.
    EXPECT_EQ(window->ComboBox2->items(), (QStringList{"alpha", "Beta", "甲厂", "乙厂"}));
    EXPECT_EQ(window->ComboBox2->currentText(), "");

    // Return moves from the supplier into the grid's editor, and from the reason to the supplier.
    QTest::keyClick(window->ComboBox2, Qt::Key_Return);
    EXPECT_TRUE(window->StringGrid1->InplaceEditor->hasFocus());
    window->ComboBox1->setFocus();
    EXPECT_EQ(window->ComboBox1->items(), (QStringList{"进货", "退货入库"}));
    // Filling the list must not replace the default reason the window opened with.
    EXPECT_EQ(window->ComboBox1->currentText(), "进货");
    QTest::keyClick(window->ComboBox1, Qt::Key_Return);
    EXPECT_TRUE(window->ComboBox2->hasFocus());

    // Loaded once: later rows do not come in while the window is open.
    Db::exec(MainConnStr, "INSERT INTO zt_StockIN_Reason (Cause) VALUES ('其它')");
    // Entering the box a second time doesn't read the table again, so the count stays at 2.
    window->ComboBox1->setFocus();
    EXPECT_EQ(window->ComboBox1->count(), 2);
}

// Stored widths need two things: a row in zt_GridSet that lists the grid, and rows in
// zt_GridDetail for its columns. Without the first, the second are ignored.
TEST_F(StockInWindowTest, RememberedWidthsApplyWhileTheGridIsListed)
{
    // The shipped widths, the goods number and the figures widened to their samples.
    const QList<int> defaults = DefaultEntryWidths(StockInGrid::shape());
    EXPECT_EQ(defaults.mid(2, 3), (QList<int>{210, 100, 100}));
    for (int column : {GoodsNOColumn, CountColumn, PriceColumn, AmountColumn})
        EXPECT_GT(defaults.at(column), 32);
    Db::exec(MainConnStr, "INSERT INTO zt_GridDetail (Grid, Field_Name, nLength) VALUES "
                          "('入库单', '名称', 300), ('入库单', '货位', 10), ('出库单', '备注', 5)");
    // The shipped data lists the grid; without that row the defaults show.
    Db::exec(MainConnStr, "DELETE FROM zt_GridSet WHERE GridName = '入库单'");
    {
        // Scoped so that this window is closed before the grid is listed and the next one opens.
        auto window = open();
        EXPECT_EQ(window->lines()->columnWidths(), defaults);
    }
    Db::exec(MainConnStr, "INSERT INTO zt_GridSet (GridName) VALUES ('入库单')");
    auto window = open();
    QList<int> stored = defaults;
    stored[NameColumn] = 300;
    EXPECT_EQ(window->lines()->columnWidths(), stored);
    // The view has no section for column 0, so a section's index is one less than its grid column.
    EXPECT_EQ(window->StringGrid1->horizontalHeader()->sectionSize(NameColumn - 1), 300);
    // The place isn't among the remembered columns: it keeps 50 although a width of 10 is stored
    // for it.
    EXPECT_EQ(window->StringGrid1->horizontalHeader()->sectionSize(PlaceColumn - 1), 50);

    // Saving stores the nine keyed columns once, whatever their heading shows.
    Db::exec(MainConnStr, "DELETE FROM zt_GridDetail WHERE Grid = '入库单'");
    window->StringGrid1->horizontalHeader()->resizeSection(GoodsNOColumn - 1, 95);
    // The price column is saved at width 0 and then again at 44. The second save has to replace
    // the first, or the list below would hold more than nine entries.
    window->StringGrid1->horizontalHeader()->resizeSection(PriceColumn - 1, 0);
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    window->StringGrid1->horizontalHeader()->resizeSection(PriceColumn - 1, 44);
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    QStringList saved;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT Field_Name, nLength FROM zt_GridDetail WHERE Grid = "
                                 "'入库单' ORDER BY rowid"))
        saved << row.value(0).toString() + "=" + row.value(1).toString();
    const auto width = [&](int column) { return QString::number(defaults.at(column)); };
    // Row order is the order of saving. The number shows its new 95, the name the 300 it was
    // opened with, and columns nobody resized are stored with their defaults.
    EXPECT_EQ(saved, (QStringList{"编号=95", "名称=300", "类别=100", "规格=100",
                                  "单位=" + width(UnitColumn), "数量=" + width(CountColumn),
                                  "单价=44", "金额=" + width(AmountColumn), "备注=60"}));
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(StockInWindowTest, ImportedRowsReplaceTheFirstLinesInBothWorkbookFormats)
{
    const QString xls = QDir(ZorbinTestSourceDir).filePath("stock/fixtures/lines.xls");
    for (const QString &path : {xls, xlsxSheet()}) {
        SCOPED_TRACE(qPrintable(QFileInfo(path).fileName()));
        auto window = open();
        // Five old lines, told apart by their place, against three imported ones: rows 1 to 3 must
        // be replaced as a whole, old place included, and rows 4 and 5 left alone.
        for (int row = 1; row <= 5; ++row)
            putLine(*window, row,
                    {QString("A1"), "旧", "", "", "", "1", "1", "1", "", QString("旧%1").arg(row)});
        // The import starts at row 1 wherever the current row is, and moves it to the row after
        // the last imported line, here 4.
        window->StringGrid1->selectCell(2, 1);
        folder.dialogs().clear();
        folder.dialogs().answer(UserDialogs::Answer::Yes);
        importSheet(*window, path);
        EXPECT_EQ(folder.dialogs().texts().first(),
                  "表格中已有货品，导入的货品将从第1行起覆盖，继续吗？");

        EXPECT_EQ(rowText(*window->lines(), 1), "A1|茶杯|杯具|大|只|3|2.5|7.5|首批|");
        EXPECT_EQ(rowText(*window->lines(), 2), "N9|新品|杂货||个|2|4|||");
        EXPECT_EQ(rowText(*window->lines(), 3), "A12|茶壶|壶具|小|把|1|10|10||");
        EXPECT_EQ(rowText(*window->lines(), 4), "A1|旧||||1|1|1||旧4");
        EXPECT_EQ(rowText(*window->lines(), 5), "A1|旧||||1|1|1||旧5");
        EXPECT_EQ(window->CurrentRow(), 4);
        // N9 has no amount yet, so 7.5 + 10 + 1 + 1 = 19.5, while its quantity already counts: 3 +
        // 2 + 1 + 1 + 1 = 8.
        EXPECT_EQ(window->Label4->text(), "金额合计：19.5");
        EXPECT_EQ(window->Label10->text(), "数量合计：8");

        // The empty amount stops posting at its row until its quantity is chosen.
        folder.dialogs().clear();
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"第2行:金额应该为数字！"});
        // Selecting the quantity cell is enough to work the amount out, 2 × 4 = 8, and the same
        // bill can then be posted.
        window->StringGrid1->selectCell(2, CountColumn);
        EXPECT_EQ(window->lines()->cell(2, AmountColumn), "8");
        folder.dialogs().clear();
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"入库成功！"});
        EXPECT_EQ(rows::goodsValue("N9", "Class").toString(), "杂货");
        // The database is shared by both passes. With N9 left in, the second pass would find the
        // goods made by the first and prove nothing about its own import.
        Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE GoodsNO = 'N9'");
    }
}

// A quantity, price or amount comes in as its cell holds it, a number cell by its number and not
// by the fifteen digits a spreadsheet shows of it, so that the posting stores it as written or
// refuses it by row and column.
TEST_F(StockInWindowTest, ImportedFiguresArePostedAsTheSheetHoldsThem)
{
    const QStringList headings = {"编号", "名称", "类别", "规格", "单位",
                                  "数量", "单价", "金额", "备注"};
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::sheetAmounts()) {
        SCOPED_TRACE(c.describe().toStdString());
        const QString path = folder.filePath(QStringLiteral("h%1.xlsx").arg(++n));
        // Price and amount come from the same cell with a quantity of 1, so both are put to the
        // test at once. When the figure is refused, the price is named because it is checked
        // before the amount.
        ASSERT_TRUE(hostile::writeBook(path, "入库", headings,
                                       {"A1", "茶杯", {}, {}, {}, 1.0, c.cell, c.cell}));
        auto window = open();
        importSheet(*window, path);
        folder.dialogs().clear();
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        // An empty expected value marks a figure that must be refused, with no bill stored.
        if (c.kept.isEmpty()) {
            EXPECT_EQ(folder.dialogs().texts(),
                      QStringList{"第1行:单价" + c.faultWords("应该为数字") + "！"});
            EXPECT_EQ(rows::countRows("zt_StockIN"), 0);
            continue;
        }
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"入库成功！"});
        const QSqlRecord line = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockIN_Detail");
        // Compared exactly, without a tolerance, since a loss in the last digits is what this test
        // looks for.
        EXPECT_EQ(line.value("Price").toDouble(), c.kept.toDouble());
        EXPECT_EQ(line.value("money").toDouble(), c.kept.toDouble());
        // The next case must find empty tables: it reads the first detail row, or expects no bill
        // at all.
        Db::exec(MainConnStr, "DELETE FROM zt_StockIN_Detail");
        Db::exec(MainConnStr, "DELETE FROM zt_StockIN");
        Db::exec(MainConnStr, "DELETE FROM zt_Goods");
    }
}

// Typed lines are overwritten only when the seller says so; without lines nothing is asked.
TEST_F(StockInWindowTest, ImportOverTypedLinesAsksFirst)
{
    auto window = open();
    putLine(*window, 1, {"A1", "茶杯", "", "", "", "1", "1", "1"});
    folder.dialogs().answer(UserDialogs::Answer::No);
    bool chooserShown = false;
    // Rejects the chooser if it does appear, so that a wrong turn fails the test instead of
    // leaving it stuck in a modal dialog.
    testkit::whenUp<TForm_InputExcel>([&chooserShown](TForm_InputExcel *chooser) {
        chooserShown = true;
        chooser->reject();
    });
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"表格中已有货品，导入的货品将从第1行起覆盖，继续吗？"});
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_FALSE(chooserShown);
    EXPECT_EQ(rowText(*window->lines(), 1), "A1|茶杯||||1|1|1||");

    // With no lines in the grid there is nothing to overwrite, so the same import goes ahead
    // without the question.
    window->lines()->clearLines();
    folder.dialogs().clear();
    importSheet(*window, xlsxSheet());
    EXPECT_FALSE(folder.dialogs().texts().contains(
        "表格中已有货品，导入的货品将从第1行起覆盖，继续吗？"));
    EXPECT_EQ(window->lines()->lineRowNumbers(), (QList<int>{1, 2, 3}));
}

TEST_F(StockInWindowTest, RefusedSheetsAndACancelChangeNothing)
{
    // Writes the headings and then the numbers G1, G2 and so on into the first column, leaving the
    // other cells of a row empty. That is enough for counting rows.
    const auto sheetWith = [this](const QString &name, const QStringList &headings, int rows) {
        const QString path = folder.filePath(name);
        Sheet::WorkbookWriter book(path);
        book.addSheet("Sheet1");
        for (int c = 0; c < headings.size(); ++c)
            book.writeText(0, c, headings[c]);
        for (int r = 1; r <= rows; ++r)
            book.writeText(r, 0, QString("G%1").arg(r));
        EXPECT_TRUE(book.save());
        return path;
    };
    const QStringList all = {"编号", "名称", "类别", "单位", "规格",
                             "数量", "单价", "金额", "备注"};
    QStringList noPrice = all;
    noPrice.removeAll("单价");
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {sheetWith("noprice.xlsx", noPrice, 2), "表格中没有“单价”列，请按格式样本准备表格！"},
        {sheetWith("long.xlsx", all, 500), "表格有500行，入库单最多499行，没有导入。"},
    };
    auto window = open();
    putLine(*window, 1, {"A1", "茶杯", "", "", "", "1", "1", "1"});
    // Away from the first line, so that a current row moved by a refused import would show.
    window->StringGrid1->selectCell(3, 1);
    for (const auto &c : cases) {
        folder.dialogs().clear();
        // The question about overwriting comes before the sheet is read, so it is answered with
        // yes to get as far as the refusal.
        folder.dialogs().answer(UserDialogs::Answer::Yes);
        importSheet(*window, c.path);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_EQ(folder.dialogs().shown().last().title, "错误");
        EXPECT_EQ(rowText(*window->lines(), 1), "A1|茶杯||||1|1|1||");
        EXPECT_EQ(window->lines()->lineRowNumbers(), QList<int>{1});
        EXPECT_EQ(window->CurrentRow(), 3);
    }

    // A full sheet of 499 rows fits; the current row stays on the last line.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    importSheet(*window, sheetWith("full.xlsx", all, 499));
    EXPECT_EQ(window->lines()->lineRowNumbers().size(), 499);
    // The import would move on to the row after the last line, but row 499 is the last one there
    // is.
    EXPECT_EQ(window->CurrentRow(), 499);

    // Cancels the chooser. The lines are cleared before the click, so the question doesn't come up
    // first.
    onNextDialog<TForm_InputExcel>(
        [](TForm_InputExcel &chooser) { QTest::mouseClick(chooser.suiButton2, Qt::LeftButton); });
    window->lines()->clearLines();
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(window->lines()->lineRowNumbers().isEmpty());
}

TEST_F(StockInWindowTest, TheSampleLinkOpensTheWorkbookTheBuildMade)
{
    auto window = open();
    // Has to exist before the click, as it records the files the window asks to open.
    OpenedFiles opened;
    QTest::mouseClick(window->Label11, Qt::LeftButton);
    EXPECT_EQ(opened.paths, QStringList{QDir(AppDir).filePath("sample_StockIN.xlsx")});

    Sheet::Table sample;
    // The link is checked by its path in the program folder of the test, the content by the
    // workbook in ZorbinProgramDir. The sample carries the nine headings and no data rows.
    ASSERT_TRUE(Sheet::readTable(QDir(ZorbinProgramDir).filePath("sample_StockIN.xlsx"), QString(),
                                 &sample));
    EXPECT_EQ(sample.columns, (QStringList{"编号", "名称", "类别", "单位", "规格", "数量", "单价",
                                           "金额", "备注"}));
    EXPECT_EQ(sample.rowCount(), 0);
}

} // namespace stockinwindowtest
