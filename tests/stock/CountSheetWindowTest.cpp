/*
 * Drives the stock counting window TForm_PD with key presses, clicks and cursor moves, then
 * compares the grid, the status bar, the dialogs and the goods table. Goods meant to be listed are
 * added before the window opens, since opening reads the sheet. Typed text waits in the grid until
 * the cursor leaves the count cell or the row, or until a command such as a scan, an export, a
 * confirmation or closing writes it back; many checks hang on that moment. Answers to dialogs are
 * arranged before the action that brings the dialog up.
 */
#include "core/AppGlobals.h"
#include "operations/StockPostings.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "stock/CountSheetCells.h"
#include "stock/InToData_Excel1.h"
#include "stock/InToData_Txt1.h"
#include "stock/PD.h"
#include "stock/PDInfo.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/StringGridView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Cells = CountSheetCells;

// The helpers are static and take the window as an argument, so they also work on a sheet opened
// inside the main window. Rows and columns passed to them count from 1, as the Cells constants do,
// while the view's own columnWidth and headerData count from 0.
class CountSheetWindowTest : public testkit::WindowTest<TForm_PD>
{
protected:
    // Types `keys` into the cell as the user does, without leaving it.
    static void type(TForm_PD &window, int row, int column, const QString &keys)
    {
        // Selecting comes first because it puts the editor on this cell; it can also write back
        // what was typed elsewhere. selectAll then makes the keys replace the old text instead of
        // adding to it.
        window.StringGrid1->selectCell(row, column);
        window.StringGrid1->InplaceEditor->selectAll();
        QTest::keyClicks(window.StringGrid1->InplaceEditor, keys);
    }
    // Types and leaves for another row, which writes the row back.
    static void typeAndLeave(TForm_PD &window, int row, int column, const QString &keys)
    {
        // The cursor goes to row 2 from row 1 and to row 1 from anywhere else, so the target is
        // another row whichever row was typed into.
        type(window, row, column, keys);
        window.StringGrid1->selectCell(row == 1 ? 2 : 1, Cells::CountColumn);
    }
    static QString cell(TForm_PD &window, int row, int column)
    {
        return window.cells()->cell(row, column);
    }
    // Starts at 1, where the goods begin. An empty listing gives one text and not an empty list,
    // because the sheet keeps a blank row.
    static QStringList column(TForm_PD &window, int column)
    {
        QStringList texts;
        for (int row = 1; row < window.cells()->rowCount(); ++row)
            texts.append(window.cells()->cell(row, column));
        return texts;
    }
    // The labels are found by object name. Index 0 is the total and 1 the current row; an index
    // without a label would dereference null.
    static QString panel(TForm_PD &window, int index)
    {
        return window.StatusBar1->findChild<QLabel *>(QStringLiteral("Panel%1").arg(index))
            ->text();
    }
    // Return ends the barcode and starts the lookup. The focus is moved to the box first, as it
    // would be for a user who had just been typing in the sheet.
    static void scan(TForm_PD &window, const QString &barcode)
    {
        window.suiEdit1->setText(barcode);
        window.suiEdit1->setFocus();
        QTest::keyClick(window.suiEdit1, Qt::Key_Return);
    }
    // The mode is used directly as the index in ComboBox1, so the search constants and the order
    // of the box's entries have to agree.
    static void search(TForm_PD &window, int mode, const QString &text)
    {
        window.ComboBox1->setCurrentIndex(mode);
        window.Edit_Find->setText(text);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    }
    // Setting the text from code does not send the activated signal that a user's choice sends, so
    // the handler is called by hand.
    static void chooseSort(TForm_PD &window, const QString &choice)
    {
        window.ComboBox2->setCurrentText(choice);
        window.ComboBox2Select();
    }
    // Confirms the count with `remark` in the confirmation dialog.
    static void confirm(TForm_PD &window, const QString &remark)
    {
        // Arranged before the click, because the callers expect the whole confirmation to be over
        // when mouseClick returns. The two suiButton1 differ: the one in the window opens the
        // dialog, the one in the dialog confirms.
        testkit::onNextDialog<TForm_PDInfo>([remark](TForm_PDInfo &info) {
            testkit::typeText(info.Edit2, remark);
            info.suiButton1->click();
        });
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
    }
};

TEST_F(CountSheetWindowTest, OpensWithEveryGoodsByNumber)
{
    // G2 is added before G1, so the order by number cannot come from insertion.
    rows::goods("G2").name("衬衫").spec("L").stock(12).averageCost(35.5).place("A-1")
        .barcode("690").set("StockCheck", "11").add();
    rows::goods("G1").name("帽子").add();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "库存盘点");
    const QStringList titles = {" 编号", " 名称", " 规格", " 账面库存", " 实际库存", " 仓位",
                                " 成本价"};
    for (int c = 0; c < titles.size(); ++c) {
        EXPECT_EQ(window->StringGrid1->model()->headerData(c, Qt::Horizontal).toString(),
                  titles[c]);
    }
    // The grid holds RecID and barcode for the write-back and the scan, but at width 0 the user
    // does not see them.
    EXPECT_EQ(window->StringGrid1->columnWidth(Cells::RecIDColumn - 1), 0);
    EXPECT_EQ(window->StringGrid1->columnWidth(Cells::BarcodeColumn - 1), 0);
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G1", " G2"}));
    EXPECT_EQ(cell(*window, 2, Cells::StockColumn), "12");
    EXPECT_EQ(cell(*window, 2, Cells::CountColumn), "11");
    EXPECT_EQ(cell(*window, 2, Cells::CostColumn), "35.5");
    EXPECT_EQ(cell(*window, 2, Cells::BarcodeColumn), "690");
    EXPECT_EQ(panel(*window, 0), "总记录：2条");
    EXPECT_EQ(panel(*window, 1), "当前第：1条");
    // The cursor starts in the count cell of the first goods, so counting can begin without a
    // click.
    EXPECT_EQ(window->CurrentRow(), 1);
    EXPECT_EQ(window->cells()->currentColumn(), Cells::CountColumn);
    // The box shows 模糊查询 although no entry is chosen, so code that reads the index meets -1 until
    // the user picks a mode.
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox1->currentText(), "模糊查询");
    EXPECT_FALSE(window->SpeedButton2->toolTip().isEmpty());

    // Only 实际库存, 仓位 and 成本价 take typing; the current row is highlighted.
    window->StringGrid1->selectCell(2, Cells::NameColumn);
    EXPECT_FALSE(window->cells()->editingInPlace());
    window->StringGrid1->selectCell(2, Cells::PlaceColumn);
    EXPECT_TRUE(window->cells()->editingInPlace());
    EXPECT_EQ(panel(*window, 1), "当前第：2条");
    // Row 2 is current, so the same column differs in colour between rows 2 and 1. The next check
    // stays within row 1 and shows that a column closed to typing is coloured differently from an
    // open one.
    EXPECT_NE(window->cells()->cellBackground(2, Cells::CostColumn),
              window->cells()->cellBackground(1, Cells::CostColumn));
    EXPECT_NE(window->cells()->cellBackground(1, Cells::GoodsNOColumn),
              window->cells()->cellBackground(1, Cells::CostColumn));
}

// A sheet longer than its first part: the first goods at once, the others while the window is
// idle. What is typed meanwhile stays, a scan finds goods still to come, and the filled sheet
// is the whole listing, by number and by place (many goods without one).
TEST_F(CountSheetWindowTest, ASheetListedInPartsEndsAsTheWholeListingWithWhatWasTyped)
{
    // 130 goods against a first part of 40. The three-digit padding makes G003 row 3 and G120 row
    // 120. The places P0 to P6 repeat many times, so the order among equal places has to come out
    // the same in parts as in one read.
    for (int i = 1; i <= 130; ++i) {
        rows::goods(QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')))
            .stock(i)
            .place(i % 4 == 0 ? QString() : QStringLiteral("P%1").arg(i % 7))
            .barcode(QStringLiteral("69%1").arg(i))
            .add();
    }
    // Every fourth goods, 32 of the 130, gets a NULL place; these sort first and are listed as
    // empty text.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock_Place = NULL WHERE Stock_Place = ''");
    // One text for each goods, so a single comparison covers the order of the listing and the
    // values in it, counts included.
    const auto texts = [](const QList<CountSheetRow> &rows) {
        QStringList all;
        for (const CountSheetRow &row : rows)
            all << QStringList{row.GoodsNO, row.Stock, row.StockCheck, row.Stock_Place, row.RecID}
                       .join(u'|');
        return all;
    };
    // The rest of the sheet arrives while the window is idle, so events have to be processed for
    // it to come in. The scan and the confirmation further down leave this out on purpose, to
    // start from a half-filled sheet.
    const auto waitFilled = [](TForm_PD &window) {
        while (window.isFilling())
            QCoreApplication::processEvents();
    };

    auto window = open();
    // An ASSERT, because with a sheet that is already complete the checks below would prove
    // nothing about loading in parts.
    ASSERT_TRUE(window->isFilling());
    EXPECT_EQ(window->cells()->listedCount(), 40);
    // Typed into the first part and not left, so the editor is open while the other 90 goods are
    // added. Neither the text nor the editor may be lost to that.
    type(*window, 3, Cells::CountColumn, "7");
    waitFilled(*window);
    EXPECT_EQ(panel(*window, 0), "总记录：130条");
    EXPECT_EQ(cell(*window, 3, Cells::CountColumn), "7");
    EXPECT_TRUE(window->StringGrid1->InplaceEditor->isVisible());
    // Leaving the row stores the 7. The comparison with a fresh read includes the counts, so it
    // can only hold after this step.
    window->StringGrid1->selectCell(1, Cells::CountColumn);
    EXPECT_EQ(rows::goodsValue("G003", "StockCheck").toString(), "7");
    EXPECT_EQ(texts(window->cells()->rows()), texts(ReadCountSheet({})));

    chooseSort(*window, "按仓位");
    ASSERT_TRUE(window->isFilling());
    waitFilled(*window);
    const QList<CountSheetRow> byPlace = ReadCountSheet({{}, CountSheetOrder::StockPlace});
    EXPECT_EQ(byPlace.first().Stock_Place, "");
    EXPECT_EQ(texts(window->cells()->rows()), texts(byPlace));

    // A scan takes the goods still to come first.
    window->LoadCountSheet({});
    ASSERT_TRUE(window->isFilling());
    // 69120 is the barcode of G120, well beyond the first 40 rows. The scan has to complete the
    // sheet before it can tell whether a goods is missing. The reload went back to the order by
    // number, so G120 is row 120.
    scan(*window, "69120");
    EXPECT_FALSE(window->isFilling());
    EXPECT_EQ(rows::goodsValue("G120", "StockCheck").toString(), "1");
    EXPECT_EQ(cell(*window, 120, Cells::CountColumn), "1");
    EXPECT_EQ(window->cells()->listedCount(), 130);

    // A confirmation takes them too: the count of goods still to come becomes their stock.
    window->LoadCountSheet({});
    ASSERT_TRUE(window->isFilling());
    // Only G003 and G120 have a count by now, 7 and 1. Their stock goes from 3 to 7 and from 120
    // to 1, and the two make up the two detail rows.
    confirm(*window, "");
    EXPECT_EQ(rows::goodsValue("G120", "Stock").toDouble(), 1);
    EXPECT_EQ(rows::goodsValue("G003", "Stock").toDouble(), 7);
    EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 2);
}

TEST_F(CountSheetWindowTest, EmptyListingShowsOneEmptyRowThatWritesNothing)
{
    auto window = open();
    EXPECT_EQ(window->cells()->rowCount(), 2);
    EXPECT_EQ(panel(*window, 0), "总记录：0条");
    // Added after the sheet was read, so the goods exists in the table but not in the listing. A
    // scan looks through the listing alone and reports it as missing.
    rows::goods("G1").barcode("690").add();
    typeAndLeave(*window, 1, Cells::CountColumn, "5");
    scan(*window, "690");
    EXPECT_EQ(folder.dialogs().lastText(), "货品不存在！");
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "");
}

TEST_F(CountSheetWindowTest, WriteBackOfTypedCells)
{
    rows::goods("G1").stock(3).averageCost(8).place("A-1").add();
    rows::goods("G2").stock(4).averageCost(6).place("B-1").add();
    auto window = open();

    // A count typed writes the count alone: a cost raised by a stock-in meanwhile survives.
    PostStockIn("G1", "", "", 10, 20, 0);
    // The grid still holds the cost 8 it read at opening, while the table has the raised one.
    // Writing the whole row back would restore the 8. The ASSERT makes sure the cost really moved,
    // without which the later comparison would be empty.
    const double raised = rows::goodsValue("G1", "Price_aver").toDouble();
    ASSERT_GT(raised, 8);
    typeAndLeave(*window, 1, Cells::CountColumn, "12");
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "12");
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Price_aver").toDouble(), raised);
    // 0 means that no row has typing waiting to be written; goods rows start at 1.
    EXPECT_EQ(window->cells()->EditedRow, 0);

    // A cost "-" keeps the cost; the place typed is stored.
    type(*window, 2, Cells::CostColumn, "-");
    type(*window, 2, Cells::PlaceColumn, "C-9");
    window->StringGrid1->selectCell(1, Cells::CountColumn);
    EXPECT_DOUBLE_EQ(rows::goodsValue("G2", "Price_aver").toDouble(), 6);
    EXPECT_EQ(rows::goodsValue("G2", "Stock_Place").toString(), "C-9");
    // A hyphen in the cost is an accepted entry, so no message may have appeared.
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(CountSheetWindowTest, WriteBackRefusals)
{
    rows::goods("G1").averageCost(8).set("StockCheck", "3").add();
    rows::goods("G2").add();
    auto window = open();

    // A cost that is no number: said, nothing written, the row stays marked as typed. (Moving
    // from the count to the cost wrote the count already.)
    type(*window, 1, Cells::CountColumn, "7");
    type(*window, 1, Cells::CostColumn, "abc");
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "7");
    // A valid place, but it goes into the same write as the bad cost and has to wait with it.
    type(*window, 1, Cells::PlaceColumn, "Z-1");
    window->StringGrid1->selectCell(2, Cells::CountColumn);
    EXPECT_EQ(folder.dialogs().lastText(), "价格必须为数字！");
    // The mark stays on row 1, so "abc" and "Z-1" are kept in the grid and tried again at the next
    // write-back.
    EXPECT_EQ(window->cells()->EditedRow, 1);
    EXPECT_EQ(cell(*window, 1, Cells::CostColumn), "abc");
    EXPECT_EQ(rows::goodsValue("G1", "Stock_Place").toString(), "");
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Price_aver").toDouble(), 8);

    // Put right, the next write-back stores the cost and the place.
    type(*window, 1, Cells::CostColumn, "9");
    // Only the cost was typed again. Z-1 is stored as well, because the refused row had kept it.
    window->StringGrid1->selectCell(2, Cells::CountColumn);
    EXPECT_EQ(rows::goodsValue("G1", "Stock_Place").toString(), "Z-1");
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Price_aver").toDouble(), 9);

    // A count "-" is refused like letters and emptied; the next write-back stores it empty.
    folder.dialogs().clear();
    typeAndLeave(*window, 1, Cells::CountColumn, "-");
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"库存量必须为数字！"}));
    // Unlike a bad cost, a bad count does not stay in the cell. The grid is empty here while the
    // table still holds the 7.
    EXPECT_EQ(cell(*window, 1, Cells::CountColumn), "");
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "7");
    // Any move that triggers a write-back takes the marked row along. The emptied count passes as
    // typed, so "" replaces the 7.
    window->StringGrid1->selectCell(1, Cells::PlaceColumn);
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "");
    EXPECT_EQ(window->cells()->EditedRow, 0);
}

TEST_F(CountSheetWindowTest, ScanCountsTheListedGoods)
{
    rows::goods("G1").barcode("690").set("StockCheck", "3").add();
    rows::goods("G2").barcode("691").add();
    rows::goods("G3").barcode("691").add();
    rows::goods("G4").barcode("692").set("StockCheck", "2.5").add();
    rows::goods("H1").name("别的").barcode("699").add();
    auto window = open();

    // The blanks around the barcode are dropped. The count goes from 3 to 4 and reaches the table
    // at once, without the row being left, and the box is emptied for the next barcode.
    scan(*window, " 690 ");
    EXPECT_EQ(cell(*window, 1, Cells::CountColumn), "4");
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "4");
    EXPECT_EQ(window->suiEdit1->text(), "");
    EXPECT_EQ(window->CurrentRow(), 1);

    // Of two goods with one barcode the higher row counts.
    scan(*window, "691");
    scan(*window, "691");
    // Two scans take G2 from empty to 1 and then to 2. G3 shares the barcode but is never reached,
    // since the first match wins.
    EXPECT_EQ(rows::goodsColumn("StockCheck"),
              QStringList({"G1=4", "G2=2", "G3=", "G4=2.5", "H1="}));
    EXPECT_EQ(window->CurrentRow(), 2);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // A count that is no whole number stays and is said; the box keeps its text.
    scan(*window, "692");
    EXPECT_TRUE(folder.dialogs().lastText().contains("2.5"));
    EXPECT_EQ(rows::goodsValue("G4", "StockCheck").toString(), "2.5");
    EXPECT_EQ(window->suiEdit1->text(), "692");

    // Only the goods listed are found.
    search(*window, CountByGoodsNO, "G");
    // The search for "G" took H1 off the sheet, so its barcode is not found even though the table
    // has it.
    scan(*window, "699");
    EXPECT_EQ(folder.dialogs().lastText(), "货品不存在！");
    EXPECT_EQ(window->suiEdit1->text(), "699");
    EXPECT_EQ(rows::goodsValue("H1", "StockCheck").toString(), "");
}

// What is typed into the sheet is written back before a scan elsewhere marks its own row.
TEST_F(CountSheetWindowTest, ScanKeepsWhatWasTypedBefore)
{
    rows::goods("G1").add();
    rows::goods("G2").barcode("691").add();
    auto window = open();
    // The 8 is still unwritten when the scan turns to row 2. EditedRow holds a single row, so
    // marking row 2 first would leave the 8 without a write-back.
    type(*window, 1, Cells::CountColumn, "8");
    scan(*window, "691");
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=8", "G2=1"}));
}

TEST_F(CountSheetWindowTest, SearchInitialiseSortAndZero)
{
    // The places are arranged so that the two goods named 衬衫 change order when sorted by place: G2
    // at A comes before G1 at C.
    rows::goods("G1").name("border衬衫").place("C").set("StockCheck", "1").add();
    rows::goods("G2").name("衬衫").place("A").set("StockCheck", "2").add();
    rows::goods("G3").name("帽子").place("B").set("StockCheck", "3").add();
    rows::goods("G4").name("order where").place("D").set("StockCheck", "4").add();
    auto window = open();

    // An empty search text is said.
    search(*window, CountByName, "  ");
    EXPECT_EQ(folder.dialogs().lastText(), "请输入查询内容后再查询！");
    // Blanks alone count as no text, and the refused search leaves the previous listing in place.
    EXPECT_EQ(window->cells()->listedCount(), 4);

    search(*window, CountByName, "衬衫");
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G1", " G2"}));
    EXPECT_EQ(panel(*window, 0), "总记录：2条");

    // 按仓位 orders the same goods by place; choosing it again changes nothing.
    chooseSort(*window, "按仓位");
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G2", " G1"}));
    // Changed in the table only. A reload would now put G2, at Z, after G1, at C; the unchanged
    // order shows that none took place.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock_Place = 'Z' WHERE GoodsNO = 'G2'");
    chooseSort(*window, "按仓位");
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G2", " G1"}));
    chooseSort(*window, "按编号");
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G1", " G2"}));

    // Initialising asks, then empties the counts of exactly the listed goods.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    // The question comes up during the click, so its answer had to be set before it.
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().shown().last().title, "是否初始化");
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "1");
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    // G3 and G4 keep their counts: the search for 衬衫 is still in force after the changes of order,
    // and the reset follows it.
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=", "G2=", "G3=3", "G4=4"}));
    EXPECT_EQ(column(*window, Cells::CountColumn), QStringList({"", ""}));

    // A search for a text holding an SQL word lists its goods, and initialising clears just
    // them.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '1' WHERE GoodsNO = 'G1'");
    // G1 was given a count again so that there is something to clear. G4 contains "order" but not
    // "border" and has to keep its 4.
    search(*window, CountFuzzy, "border");
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G1"}));
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window->BitBtn2Click();
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=", "G2=", "G3=3", "G4=4"}));

    // Zeroing asks, then sets every goods, listed or not, to "0".
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().shown().last().title, "是否清零");
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=0", "G2=0", "G3=0", "G4=0"}));
    // One row, because the sheet still shows the search for "border"; the goods outside it are
    // covered by the check on the table.
    EXPECT_EQ(column(*window, Cells::CountColumn), QStringList({"0"}));

    // 显示全部 lists every goods again at once, without writing back first.
    type(*window, 1, Cells::CountColumn, "9");
    window->ComboBox1->setCurrentIndex(CountShowAll);
    window->ComboBox1Change();
    EXPECT_EQ(window->cells()->listedCount(), 4);
    EXPECT_EQ(window->Edit_Find->text(), "");
    // Still the "0" from the zeroing: the reload has dropped the typed 9.
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "0");
}

TEST_F(CountSheetWindowTest, TodaysListingWritesBackFirst)
{
    rows::goods("G1").add();
    rows::goods("G2").add();
    auto window = open();
    // Posted after the sheet was opened, so the listing of today's goods has to be read from the
    // table again to find G2.
    PostStockOut("G2", "", 1);
    type(*window, 1, Cells::CountColumn, "5");
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(column(*window, Cells::GoodsNOColumn), QStringList({" G2"}));
    // G1 is not in the new listing, so its typed 5 would be lost with the old sheet if it had not
    // been written first.
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "5");
}

TEST_F(CountSheetWindowTest, ImportMenuOpensTheWizardsAndReloadsAfterAnImport)
{
    rows::goods("G1").add();
    auto window = open();
    // Covers the link between menu and wizard, not the import itself: the item decides the wizard
    // class, its caption and the ImportMode it is given. The new counts are put straight into the
    // table by the test.
    const struct
    {
        QAction *item;
        QString caption;
        QString mode;
        bool excel;
    } cases[] = {
        {window->N2, "从盘点机覆盖导入库存数量", "Cover", false},
        {window->N3, "从盘点机追加导入库存数量", "Add", false},
        {window->N4, "从excel覆盖导入库存数量", "Cover", true},
        {window->N5, "从excel追加导入库存数量", "Add", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QString caption;
        QString mode;
        // Closed without importing: the sheet stays as it was.
        Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '7'");
        // Takes the wizards' shared base class, so one handler serves both kinds. It fills caption
        // and mode while trigger() runs, and they are compared afterwards.
        const auto look = [&](CountImportWizard &wizard) {
            caption = wizard.windowTitle();
            mode = wizard.ImportMode;
        };
        if (c.excel)
            testkit::onNextDialog<TForm_InToData_Excel1>(look);
        else
            testkit::onNextDialog<TForm_InToData_Txt1>(look);
        c.item->trigger();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(mode, c.mode);
        // The table already holds 7, but Imported was left false, so the sheet was not read again
        // and shows the old empty count.
        EXPECT_EQ(cell(*window, 1, Cells::CountColumn), "");

        // Finished with an import: the sheet shows it.
        const auto imported = [](CountImportWizard &wizard) { wizard.Imported = true; };
        // Nothing in the table changes at this point; the 7 has been there since the start of the
        // pass. Setting Imported is enough to make the window read the sheet again.
        if (c.excel)
            testkit::onNextDialog<TForm_InToData_Excel1>(imported);
        else
            testkit::onNextDialog<TForm_InToData_Txt1>(imported);
        c.item->trigger();
        EXPECT_EQ(cell(*window, 1, Cells::CountColumn), "7");
        // Empties the count in the table and on the sheet, so the next pass can again tell an old
        // listing from a new one. SheetSql repeats the listing in force.
        Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = ''");
        window->LoadCountSheet(window->SheetSql);
    }
}

TEST_F(CountSheetWindowTest, ExportWritesTheSheetAfterTheWriteBack)
{
    rows::goods("007").name("衬衫").stock(12).averageCost(35.5).place("A-1").add();
    auto window = open();
    // Typed but not left, so the 11 can reach the table and the workbook only if the export writes
    // back before it reads the sheet.
    type(*window, 1, Cells::CountColumn, "11");
    const QString path = folder.filePath("盘点表.xlsx");
    folder.dialogs().answerText(path);
    // Has to exist before the click in order to record the file the export opens.
    OpenedFiles opened;
    QTest::mouseClick(window->suiButton2, Qt::LeftButton);
    EXPECT_EQ(rows::goodsValue("007", "StockCheck").toString(), "11");
    EXPECT_EQ(opened.paths, QStringList({path}));
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table));
    EXPECT_EQ(table.columns.first(), " 编号");
    ASSERT_EQ(table.rowCount(), 1);
    // Seven values, one for each visible title; the hidden RecID and barcode are not exported.
    EXPECT_EQ(table.rows[0], QStringList({" 007", "衬衫", "", "12", "11", "A-1", "35.5"}));
}

TEST_F(CountSheetWindowTest, ConfirmationPostsTheCountAndShowsItAsStock)
{
    rows::goods("G1").stock(12).averageCost(4).add();
    rows::goods("G2").stock(3).averageCost(2).set("StockCheck", "3").add();
    auto window = open();
    // Half a piece more than the stock of 12, at a cost of 4: a difference of 0.5 and an amount of
    // 0.5 * 4 = 2, the figures in the closing message. G2 is counted at its stock of 3 and adds
    // nothing.
    type(*window, 1, Cells::CountColumn, "12.5");

    // Cancel leaves stock, counts and numbering, though the typing was written back.
    const qint64 numbers = rows::countRows("zt_NO");
    testkit::onNextDialog<TForm_PDInfo>([](TForm_PDInfo &info) {
        EXPECT_EQ(info.windowTitle(), "确认盘点");
        // The date is shown but cannot be changed here; it is the program's current day.
        EXPECT_FALSE(info.DateTimePicker1->isEnabled());
        EXPECT_EQ(info.DateTimePicker1->date(), QDate(2012, 3, 19));
        info.suiButton2->click();
    });
    QTest::mouseClick(window->suiButton1, Qt::LeftButton);
    EXPECT_EQ(rows::countRows("zt_NO"), numbers);
    EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=12", "G2=3"}));
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=12.5", "G2=3"}));

    confirm(*window, " 月底 ");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Remark FROM zt_StockCheck").toString(), "月底");
    // The net difference of the whole count, 12.5 - 12, and not the number of goods or of pieces
    // counted.
    EXPECT_DOUBLE_EQ(Db::scalar(MainConnStr, "SELECT \"Count\" FROM zt_StockCheck").toDouble(),
                     0.5);
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=12.5", "G2=3"}));
    // Posting uses the counts up: they are empty again, and the sheet shows the new stock without
    // being reopened.
    EXPECT_EQ(column(*window, Cells::CountColumn), QStringList({"", ""}));
    EXPECT_EQ(column(*window, Cells::StockColumn), QStringList({"12.5", "3"}));
    EXPECT_EQ(folder.dialogs().lastText(), "库存盘点完毕！\n----------------------\n"
                                           "盈亏数量:0.5\n盈亏金额:2\n----------------------");
}

TEST_F(CountSheetWindowTest, ConfirmationRefusesACountFromOlderData)
{
    // Put into the table directly, because the write-back would refuse letters; the confirmation
    // therefore needs a check of its own.
    rows::goods("G1").stock(1).set("StockCheck", "abc").add();
    rows::goods("G2").stock(2).set("StockCheck", "4").add();
    auto window = open();
    const qint64 numbers = rows::countRows("zt_NO");
    confirm(*window, "");
    EXPECT_EQ(folder.dialogs().lastText(), "G1:库存不为数字！");
    EXPECT_EQ(rows::countRows("zt_NO"), numbers);
    EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
    // G2 has a valid count of 4 and keeps its stock of 2 as well: one bad count stops the whole
    // posting.
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=1", "G2=2"}));
    EXPECT_EQ(column(*window, Cells::CountColumn), QStringList({"abc", "4"}));
}

TEST_F(CountSheetWindowTest, InfoDialogEnterMovesOnAndCloseBoxCancels)
{
    TForm_PDInfo info;
    info.show();
    info.Edit2->setFocus();
    // Return in the remark only moves the focus to the confirming button. It does not press it, so
    // finishing the remark posts nothing yet.
    QTest::keyClick(info.Edit2, Qt::Key_Return);
    EXPECT_EQ(info.focusWidget(), info.suiButton1);
    EXPECT_TRUE(info.isVisible());
    EXPECT_FALSE(info.Confirmed);
    // Closing by the frame leaves Confirmed false, the same as not confirming.
    info.close();
    EXPECT_FALSE(info.Confirmed);
}

TEST_F(CountSheetWindowTest, ClosingWritesBack)
{
    rows::goods("G1").add();
    auto window = open();
    type(*window, 1, Cells::CountColumn, "6");
    // The cursor never leaves the cell, so closing itself has to store the 6.
    window->close();
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "6");
}

// Commands that first close the other windows (Excel导入, backup, the analysis items) close
// the sheet as the user would: the count typed last is kept.
TEST_F(CountSheetWindowTest, ABulkCloseWritesBackToo)
{
    rows::goods("G1").add();
    testkit::MainWindowScope main;
    // Shown without letting its own first show run: the sheet shows (and lists) with it.
    main.window.show();
    // The main window gets a function that creates the sheet and shows the result as a tab. The
    // cast gives null if the tab holds another type, which the ASSERT catches before sheet is
    // used.
    auto *sheet = qobject_cast<TForm_PD *>(
        main.window.openChildTab("库存盘点", [] { return new TForm_PD; }));
    ASSERT_TRUE(sheet);
    type(*sheet, 1, Cells::CountColumn, "6");
    // Turns null once the sheet is deleted, which tells a real close from mere hiding. The plain
    // pointer must not be used after the command has run.
    const QPointer<TForm_PD> listed(sheet);
    // Excel导入, with a stand-in for its dialog.
    bool imported = false;
    main.window.bindWindow("Excel1", [&imported] {
        imported = true;
        auto *dialog = new QDialog;
        // Rejects the dialog as soon as its event loop runs, so the command ends without a user.
        // With the dialog as its context, the call is dropped if the dialog is deleted earlier.
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return dialog;
    });
    main.window.runMenuCommand("Excel1");
    // Shows that the command went on to its own window after closing the sheet.
    EXPECT_TRUE(imported);
    EXPECT_FALSE(listed);
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "6");
}

} // namespace
