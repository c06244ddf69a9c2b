/*
 * Exercises the history of stock count bills on two levels: the query and delete functions
 * directly against the database, then the TForm_PDHistory window built on the same tables. The
 * tests insert bills through addBill, run a search, deletion, sort or export, and read the result
 * back through helpers that keep row order, so comparisons check sorting too. A bill is tied to
 * its lines by its ID key, not by its visible number, which may be empty. A bill added after
 * open() appears only once the window lists again, and dialog answers are queued before the step
 * that asks for them.
 */
#include "core/AppGlobals.h"
#include "platform/sheet/SheetReader.h"
#include "platform/db/Database.h"
#include "stock/CountBills.h"
#include "stock/PDHistory.h"
#include "support/RowBuilders.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A count bill with its lines; the lines are "goods number, book quantity, counted quantity".
void addBill(const QString &billId, const QString &date, const QString &remark,
             const QList<std::tuple<QString, double, double>> &lines = {},
             const QString &operatorName = {})
{
    // A bill without a number still needs a key for its lines, so one is built from date and
    // remark, e.g. "K2012-03-02无编号". Two such bills with the same date and remark would share a
    // key, and with it their lines.
    const QString key = billId.isEmpty() ? QStringLiteral("K") + date + remark : billId;
    Db::insertRow(MainConnStr, "zt_StockCheck",
                  {{"BillID", billId}, {"ID", key}, {"Date", date}, {"Remark", remark},
                   {"Operator", operatorName}});
    // Count is the difference counted minus book: 10 in the books and 7 counted give -3, which the
    // export test reads back as the gain or loss.
    for (const auto &[goodsNo, stock, counted] : lines) {
        Db::insertRow(MainConnStr, "zt_StockCheck_Detail",
                      {{"BillID", key}, {"GoodsNO", goodsNo}, {"Name", goodsNo + "名"},
                       {"Stock", stock}, {"StockCheck", counted}, {"Count", counted - stock}});
    }
}

// Keeps the order of the rows, and an unnumbered bill stays in the list as an empty string.
QStringList billNumbers(const Db::Rows &bills)
{
    QStringList numbers;
    for (const QSqlRecord &bill : bills)
        numbers.append(bill.value("BillID").toString());
    return numbers;
}

// Reads the grid's records in their present order, so a sort by title click shows up in the
// result.
QStringList shownColumn(RecordGrid *grid, const QString &field)
{
    QStringList values;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        values.append(grid->records()->text(row, field));
    return values;
}

// The panel number is zero-based and must name an existing label, because findChild returns null
// for an unknown name and the result is used at once.
QString panelText(QStatusBar *bar, int panel)
{
    return bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(panel))->text();
}

} // namespace

// Runs one table of mode, text and expected numbers over four bills. The expected order is that of
// insertion, latest first, and not that of the dates: PD-120228-001 was added after PD-120301-001
// and so comes before it.
TEST(CountBillsTest, SearchModesMatchTheirFields)
{
    TestProgramFolder folder;
    // The February bill carries "2012-03" in its remark only. The date search must miss it and the
    // fuzzy search must find it, which tells the two modes apart.
    addBill("PD-120301-001", "2012-03-01", "月初");
    addBill("PD-120228-001", "2012-02-28", "年度 2012-03 预盘", {}, "王");
    addBill("", "2012-03-05", "无编号");
    addBill("PD-120310-001", "2012-03-10 08:30:00", "100%盘");

    // The unnumbered bill of 2012-03-05 is found by neither its month nor its remark, yet showing
    // all returns it and ignores the text "x". A "%" is taken literally and finds only the bill
    // whose remark holds one, and quotes in the text stay part of the value searched for. Mode -1,
    // which a combo box has with nothing selected, still searches and finds a remark.
    const struct
    {
        int mode;
        QString text;
        QStringList found;
    } cases[] = {
        {BillByDate, "2012-03", {"PD-120310-001", "PD-120301-001"}},
        {BillFuzzy, "2012-03", {"PD-120310-001", "PD-120228-001", "PD-120301-001"}},
        {BillByNumber, "0301", {"PD-120301-001"}},
        {BillByRemark, "预盘", {"PD-120228-001"}},
        {BillByRemark, "无编号", {}},
        {BillByRemark, "100%", {"PD-120310-001"}},
        {BillByRemark, "%", {"PD-120310-001"}},
        {BillFuzzy, "王", {"PD-120228-001"}},
        {BillByNumber, "' or ''='", {}},
        {-1, "月初", {"PD-120301-001"}},
        {BillShowAll, "x", {"PD-120310-001", "", "PD-120228-001", "PD-120301-001"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(billNumbers(ReadCountBills(CountBillCondition(c.mode, c.text))), c.found)
            << c.mode << " " << c.text.toStdString();
    }
}

TEST(CountBillsTest, SuggestionsAreTheFiftyNewestNonEmptyValues)
{
    TestProgramFolder folder;
    // Numbers are padded to three digits, PD-001 to PD-055, and only odd ones get a remark.
    for (int i = 1; i <= 55; ++i)
        addBill(QStringLiteral("PD-%1").arg(i, 3, 10, QLatin1Char('0')), "2012-03-01",
                i % 2 ? QStringLiteral("备注%1").arg(i) : QString());
    const QStringList numbers = RecentCountBillValues(BillByNumber);
    // Of the 55 bills the latest fifty are offered, PD-055 down to PD-006.
    ASSERT_EQ(numbers.size(), 50);
    EXPECT_EQ(numbers.first(), "PD-055");
    EXPECT_EQ(numbers.last(), "PD-006");
    const QStringList remarks = RecentCountBillValues(BillByRemark);
    // There are 28 remarks in all but only 25 are expected, those of the odd bills 7 to 55. The
    // limit of fifty therefore counts bills, and empty values are dropped afterwards.
    EXPECT_EQ(remarks.size(), 25);
    EXPECT_EQ(remarks.first(), "备注55");
    // Repeated values are kept: fifty bills of one day give the same date fifty times.
    EXPECT_EQ(RecentCountBillValues(BillByDate),
              QStringList(50, QStringLiteral("2012-03-01")));
    // The fuzzy mode has no single field to draw suggestions from, so its list is empty.
    EXPECT_TRUE(RecentCountBillValues(BillFuzzy).isEmpty());
}

// G1 appears in both bills, so lines have to be removed by the bill's key and not by goods number.
// The goods record must keep its stock of 7 and its count of 8, since deleting a bill does not
// undo the count.
TEST(CountBillsTest, DeleteRemovesTheBillWithItsLinesOnly)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(7).set("StockCheck", "8").add();
    addBill("PD-1", "2012-03-01", "", {{"G1", 10, 7}, {"G2", 1, 2}});
    addBill("PD-2", "2012-03-02", "", {{"G1", 7, 7}});
    // addBill does not return the row's RecID, so it is looked up by key. The deletion takes both:
    // the RecID and the key.
    const qint64 first = Db::scalar(MainConnStr, "SELECT RecID FROM zt_StockCheck WHERE ID = 'PD-1'")
                             .toLongLong();
    DeleteCountBill(first, "PD-1");
    EXPECT_EQ(billNumbers(ReadCountBills({})), QStringList({"PD-2"}));
    EXPECT_TRUE(ReadCountBillLines("PD-1").isEmpty());
    EXPECT_EQ(ReadCountBillLines("PD-2").size(), 1);
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), 7);
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "8");
}

class CountHistoryWindowTest : public testkit::WindowTest<TForm_PDHistory>
{
protected:
    void TearDown() override
    {
        // The sorting test installs an opener that captures one of its locals by reference, so it
        // must not stay installed for a later test. TearDown also runs when an ASSERT ends the
        // body early.
        Openers::goodsStockMoves().uninstall();
        testkit::WindowTest<TForm_PDHistory>::TearDown();
    }

    static void chooseMode(TForm_PDHistory &window, int mode)
    {
        // The change handler is called by hand after the index is set. SearchesAndModes sets the
        // index alone where the mode must change but the list must stay as it was.
        window.ComboBox1->setCurrentIndex(mode);
        window.ComboBox1Change();
    }

    static void search(TForm_PDHistory &window, const QString &text)
    {
        window.Edit_Find->setEditText(text);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    }
};

TEST_F(CountHistoryWindowTest, ListsEveryBillNewestFirstWithTheLinesOfTheCurrentOne)
{
    addBill("PD-1", "2012-03-01", "旧", {{"G1", 10, 7}});
    addBill("", "2012-03-02", "无编号", {{"G9", 1, 1}});
    addBill("PD-3", "2012-03-03", "新", {{"G2", 5, 6}, {"G3", 2, 2}});
    auto window = open();
    // The unnumbered bill is listed like the others, and the first row becomes current, so the
    // lower grid opens with the lines of PD-3.
    EXPECT_EQ(shownColumn(window->DBGrid1, "BillID"), QStringList({"PD-3", "", "PD-1"}));
    EXPECT_EQ(panelText(window->StatusBar1, 0), "总记录：3条");
    EXPECT_EQ(panelText(window->StatusBar1, 1), "当前第：1条");
    EXPECT_EQ(shownColumn(window->DBGrid2, "GoodsNO"), QStringList({"G2", "G3"}));
    // Column 4 holds the counted quantity, 6 for G2 against 5 in the books.
    EXPECT_EQ(window->DBGrid2->records()->text(0, 4), "6");
    // The search box is an editable combo box, so focus may be reported by the box or by the line
    // edit inside it.
    EXPECT_TRUE(window->Edit_Find->hasFocus() || window->Edit_Find->lineEdit()->hasFocus());
    EXPECT_FALSE(window->SpeedButton13->isVisible());
    EXPECT_FALSE(window->SpeedButton3->isVisible());
    EXPECT_TRUE(window->SpeedButton2->isVisible());

    // Rows count from 0 while the status panel counts from 1, so row 2 is shown as the third bill.
    window->DBGrid1->moveTo(2);
    EXPECT_EQ(shownColumn(window->DBGrid2, "GoodsNO"), QStringList({"G1"}));
    EXPECT_EQ(panelText(window->StatusBar1, 1), "当前第：3条");

    // The wheel moves the current bill instead of scrolling.
    QWheelEvent away(QPointF(5, 5), window->DBGrid1->mapToGlobal(QPointF(5, 5)), QPoint(),
                     QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the viewport, where a scroll area receives its wheel input. One notch of
    // 120 away from the user steps from row 2 to row 1, and the lines follow to G9, found by key
    // although that bill has no number.
    QApplication::sendEvent(window->DBGrid1->viewport(), &away);
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    EXPECT_EQ(shownColumn(window->DBGrid2, "GoodsNO"), QStringList({"G9"}));
}

TEST_F(CountHistoryWindowTest, SearchesAndModes)
{
    addBill("PD-120301-001", "2012-03-01", "月初");
    addBill("PD-120402-001", "2012-04-02", "四月");
    addBill("", "2012-03-09", "无编号");
    auto window = open();

    // 按单据编号查询 offers the numbers and empties the text.
    window->Edit_Find->setEditText("旧的");
    chooseMode(*window, BillByNumber);
    EXPECT_EQ(window->Edit_Find->currentText(), "");
    // Three bills exist but only two numbers are offered, because the unnumbered one adds nothing.
    EXPECT_EQ(window->Edit_Find->count(), 2);
    EXPECT_EQ(window->Edit_Find->itemText(0), "PD-120402-001");

    // The blanks around the text are trimmed before the search, otherwise " 0301 " would match no
    // number.
    search(*window, " 0301 ");
    EXPECT_EQ(shownColumn(window->DBGrid1, "BillID"), QStringList({"PD-120301-001"}));
    EXPECT_EQ(panelText(window->StatusBar1, 0), "总记录：1条");

    chooseMode(*window, BillByDate);
    search(*window, "2012-03");
    // The bill of 2012-03-09 falls in the month too, but it has no number and the date search
    // leaves it out.
    EXPECT_EQ(shownColumn(window->DBGrid1, "BillID"), QStringList({"PD-120301-001"}));

    // An empty text is said; 显示全部 with a text does nothing.
    search(*window, "  ");
    EXPECT_EQ(folder.dialogs().lastText(), "请输入查询内容后再查询！");
    window->ComboBox1->setCurrentIndex(BillShowAll);
    search(*window, "PD");
    EXPECT_EQ(shownColumn(window->DBGrid1, "BillID"), QStringList({"PD-120301-001"}));

    // Choosing 显示全部 or 模糊查询 lists every bill again.
    chooseMode(*window, BillFuzzy);
    // All three bills are back, the unnumbered one included, although the last search had left one
    // row.
    EXPECT_EQ(window->DBGrid1->records()->rowCount(), 3);
    search(*window, "月");
    EXPECT_EQ(shownColumn(window->DBGrid1, "BillID"),
              QStringList({"PD-120402-001", "PD-120301-001"}));
}

TEST_F(CountHistoryWindowTest, HiddenDeleteKeepsTheSearchAndTheGoods)
{
    rows::goods("G1").stock(7).add();
    addBill("PD-120301-001", "2012-03-01", "", {{"G1", 10, 7}});
    addBill("PD-120301-002", "2012-03-01", "", {{"G1", 7, 8}});
    addBill("PD-120402-001", "2012-04-02", "");
    auto window = open();
    chooseMode(*window, BillByDate);
    search(*window, "2012-03-01");
    // Both bills of the day must be listed, with PD-120301-002 first and current, for the deletion
    // below to hit the expected one.
    ASSERT_EQ(window->DBGrid1->records()->rowCount(), 2);

    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    // The button is hidden in this window and cannot be clicked, so its handler is called
    // directly.
    window->SpeedButton13Click();
    EXPECT_EQ(rows::countRows("zt_StockCheck"), 3);

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window->SpeedButton13Click();
    // mid(1) skips the question of the cancelled attempt. What remains is the second question and
    // the notice that follows the deletion.
    EXPECT_EQ(folder.dialogs().texts().mid(1),
              QStringList({"确定删除吗？", "盘点单被删除！"}));
    // The list is read again under the same search: one bill of that day is left, and the April
    // bill does not come back into view.
    EXPECT_EQ(shownColumn(window->DBGrid1, "BillID"), QStringList({"PD-120301-001"}));
    EXPECT_EQ(ReadCountBillLines("PD-120301-002").size(), 0);
    EXPECT_EQ(ReadCountBillLines("PD-120301-001").size(), 1);
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), 7);

    // A bill without a key is not deleted.
    addBill("", "2012-05-01", "");
    // addBill has given the bill the key "K2012-05-01", so the key is blanked afterwards. As the
    // latest bill it becomes the current row once all are shown.
    Db::exec(MainConnStr, "UPDATE zt_StockCheck SET ID = '' WHERE BillID = ''");
    chooseMode(*window, BillShowAll);
    folder.dialogs().clear();
    window->SpeedButton13Click();
    // Without a key the handler stops before it even asks for confirmation.
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(CountHistoryWindowTest, LinesSortByTheirTitlesAndOpenTheGoodsRecords)
{
    addBill("PD-1", "2012-03-01", "", {{"G1", 10, 7}, {"G2", 2, 9}, {"G3", 5, 8}});
    // The replacement opener only records the goods numbers it is given, so no other window opens.
    // The list must outlive every call to it.
    QStringList opened;
    Openers::goodsStockMoves().install(
        [&opened](QWidget *, const QString &goodsNo) { opened.append(goodsNo); });
    auto window = open();
    QHeaderView *titles = window->DBGrid2->horizontalHeader();
    const int stock = 3;
    const int counted = 4;
    // The click lands five pixels inside the column's title, wherever the section lies in the
    // viewport.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(stock) + 5, 5));
    // Stock sorts as a number: 2, 5, 10 gives G2, G3, G1, while text order would put "10" first.
    EXPECT_EQ(shownColumn(window->DBGrid2, "GoodsNO"), QStringList({"G2", "G3", "G1"}));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(stock) + 5, 5));
    EXPECT_EQ(shownColumn(window->DBGrid2, "GoodsNO"), QStringList({"G1", "G3", "G2"}));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(counted) + 5, 5));
    // A newly clicked title starts ascending again: counts 7, 8, 9 give G1, G3, G2, and descending
    // would give the reverse.
    EXPECT_EQ(shownColumn(window->DBGrid2, "GoodsNO"), QStringList({"G1", "G3", "G2"}));

    // Row 1 is taken in the sorted order, so it is G3 and not the second line inserted.
    window->DBGrid2->moveTo(1);
    window->DBGrid2DblClick();
    EXPECT_EQ(opened, QStringList({"G3"}));

    // No lines: nothing to open.
    addBill("PD-2", "2012-03-02", "");
    // Showing the form again reloads the list, and the new PD-2 becomes the current bill with no
    // lines.
    window->FormShow();
    ASSERT_TRUE(window->DBGrid2->isEmpty());
    window->DBGrid2DblClick();
    EXPECT_EQ(opened.size(), 1);
}

// 导出 writes the lines of the current bill, in the line grid's columns.
TEST_F(CountHistoryWindowTest, ExportWritesTheLinesOfTheCurrentBill)
{
    addBill("PD-1", "2012-03-01", "", {{"G1", 10, 7}});
    addBill("PD-2", "2012-03-02", "", {{"007", 5, 6}, {"G3", 2, 2}});
    auto window = open();
    // Row 1 is the older PD-1. Leaving the first row shows that the export follows the current
    // bill, since PD-2 would have given two rows.
    window->DBGrid1->moveTo(1);
    const QString path = folder.filePath("盘点单.xlsx");
    // Both answers are queued before the click, the confirmation and the path to save to.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(path);
    OpenedFiles opened;
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(opened.paths, QStringList({path}));
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table));
    EXPECT_EQ(table.columns, QStringList({"编号", "名称", "规格", "库存", "盘点量", "进货价",
                                          "盈亏数量", "盈亏金额"}));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.rows[0].mid(0, 2), QStringList({"G1", "G1名"}));
    // Columns 3 and 6 are the book stock and the difference: 7 counted minus 10 gives -3.
    EXPECT_EQ(table.rows[0].at(3), "10");
    EXPECT_EQ(table.rows[0].at(6), "-3");
}
