/*
 * Drives the stock windows through their own buttons, menu items and double-clicks, then compares
 * the grids, the dialogs and the tables. The rows are added before a window opens, since it reads
 * them on opening, and the answers to dialogs are queued before the click that asks for them. The
 * stock list comes first, with its marks, counts, refresh and export, then the stock records with
 * their paged tabs, and last the goods out of stock. BaseSettings.nPageSize and the openers are
 * shared by the whole process, so tests set the page size they depend on, and the fixtures that
 * may leave openers installed take them back.
 */
#include "RegisteredStockCommands.h"

#include "core/AppGlobals.h"
#include "goods/GoodsList.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/Main.h"
#include "stock/ListExportStyles.h"
#include "stock/PDHistory.h"
#include "stock/StockCommands.h"
#include "stock/Stock_IN_OUT.h"
#include "stock/Stock_detail.h"
#include "stock/ViewStock0.h"
#include "stock/Viewstock.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlField>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Reads the rows the grid has loaded at this moment, in the order shown; with paging that is the
// current page, not the whole table.
QStringList shownColumn(const RecordGrid *grid, const QString &field)
{
    QStringList values;
    for (int row = 0; row < grid->records()->rowCount(); ++row)
        values << grid->records()->value(row, field).toString();
    return values;
}

// Fixture for the stock list window, with a database of its own for each test.
class StockActionsWindowTest : public ::testing::Test
{
protected:
    // Openers outlive a test, so they are removed here whether or not the test installed them.
    void TearDown() override
    {
        Openers::goodsStockMoves().uninstall();
        Openers::goodsSalesList().uninstall();
        Openers::tradeDetail().uninstall();
    }

    static std::unique_ptr<TForm_viewstock> openStock()
    {
        return testkit::openSized<TForm_viewstock>(1200, 700);
    }

    // Gives -1 when the goods is not among the loaded rows. The callers pass the result on
    // unchecked, so the goods must be on the page shown.
    static int rowOf(const TForm_viewstock &window, const QString &goodsNo)
    {
        for (int row = 0; row < window.ListView1->records()->rowCount(); ++row) {
            if (window.ListView1->hiddenValue(row, "GoodsNO") == goodsNo)
                return row;
        }
        return -1;
    }

    // As a member it is built before the test body and outlives the windows made there, which
    // still use its database.
    TestProgramFolder folder;
};

// The mark is kept in the goods' flag column, 1 for marked and 0 for not, and the two menu items
// are enabled by it in turn.
TEST_F(StockActionsWindowTest, MarkTurnsTheRowTealAndOffersOnlyTheUnmark)
{
    rows::goods("G1").stock(5).add();
    rows::goods("G2").stock(5).add();
    auto window = openStock();
    LayoutList *list = window->ListView1;
    list->selectOnly(0);
    // Stands for opening the menu, which is when the items are enabled or disabled; it has to be
    // repeated after the flag changes.
    window->PopupMenu2Popup();
    EXPECT_TRUE(window->N18->isEnabled());
    EXPECT_FALSE(window->N19->isEnabled());
    window->N18->trigger();
    EXPECT_EQ(rows::goodsValue("G1", "flag").toInt(), 1);
    // Moves the selection away so that row 0 is read in its own colours and not in those of a
    // selected row.
    list->selectOnly(1);
    EXPECT_EQ(list->rowColours(0), (LayoutRowColours{QColor(Qt::white), QColor(0, 128, 128)}));
    list->selectOnly(0);
    window->PopupMenu2Popup();
    EXPECT_FALSE(window->N18->isEnabled());
    EXPECT_TRUE(window->N19->isEnabled());
    window->N19->trigger();
    EXPECT_EQ(rows::goodsValue("G1", "flag").toInt(), 0);
    // The loaded row must follow the table without the list being read again by the test.
    EXPECT_EQ(list->hiddenValue(0, "flag"), "0");
    list->selectOnly(1);
    EXPECT_NE(list->rowColours(0).background, QColor(0, 128, 128));
}

TEST_F(StockActionsWindowTest, DetailOpensForAGoodsHeldOnceAndRereadsTheRowAfterIt)
{
    rows::goods("G1").stock(5).place("A-1").add();
    rows::goods("D1").add();
    auto window = openStock();
    window->ListView1->selectOnly(rowOf(*window, "G1"));
    // Changes the stock behind the window's back. The list still holds 5, so a 7 after the dialog
    // proves the row was read again.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock = 7 WHERE GoodsNO = 'G1'");
    bool opened = false;
    // The handler has to be in place before the trigger that opens the dialog.
    testkit::onNextDialog<TForm_stock_detail>([&](TForm_stock_detail &detail) {
        opened = detail.GoodsNumber == "G1";
        detail.Modified = 1;
    });
    window->N3->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->ListView1->hiddenValue(rowOf(*window, "G1"), "Stock"), "7");

    // Held twice, or deleted meanwhile: the message, no window.
    rows::goods("D1").add();
    // The list was loaded with one D1, so the refusal comes from counting the table at the
    // double-click. The row stays listed after the deletion too, which lets the second
    // double-click find no goods.
    window->ListView1->selectOnly(rowOf(*window, "D1"));
    window->ListView1DblClick();
    Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE GoodsNO = 'D1'");
    window->ListView1DblClick();
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"编号为：D1货品 存在编号相同的货品，重复了！",
                           "无效的记录，当前货品可能被删除"}));
}

TEST_F(StockActionsWindowTest, CountThroughTheInputBoxAndItsCancels)
{
    rows::goods("G1").stock(8).averageCost(2.5).add();
    auto window = openStock();
    window->ListView1->selectOnly(0);
    // Cancelling and entering the unchanged 8 both end without a bill.
    folder.dialogs().answerCancel();
    window->N5->trigger();
    folder.dialogs().answerText("8");
    window->N5->trigger();
    EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
    folder.dialogs().answerText("abc");
    window->N5->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), "请输入数字！");
    // The refused text drew no bill number either.
    EXPECT_EQ(rows::countRows("zt_NO"), 0);

    folder.dialogs().answerText("6");
    window->N5->trigger();
    const auto &shown = folder.dialogs().shown();
    // A successful count shows two dialogs, the input box and then the result, so the box is the
    // last but one. The size is asserted first because the index is taken from the end.
    ASSERT_GE(shown.size(), 2);
    const auto &box = shown.at(shown.size() - 2);
    EXPECT_EQ(box.title, "库存盘点");
    EXPECT_EQ(box.text, "实际库存数量：      ");
    EXPECT_EQ(box.initial, "8");
    EXPECT_TRUE(folder.dialogs().lastText().contains("盈亏数量:-2\n盈亏金额:-5"));
    EXPECT_EQ(window->ListView1->hiddenValue(0, "Stock"), "6");
}

// The refresh works on the rows the list has loaded. With two to a page, G3 keeps its 9 on the
// first click and becomes 2 once all are listed. G1 gets 2 + 1 = 3, the shipped 5 being left out.
TEST_F(StockActionsWindowTest, OrderCountRefreshCoversThePageOrEverythingAfterAll)
{
    // Must be set before the window opens and loads its first page.
    BaseSettings.nPageSize = 2;
    for (const char *goodsNo : {"G1", "G2", "G3"}) {
        rows::goods(goodsNo).orderCount(9).add();
        rows::order(QString("A") + goodsNo).stage("确认订单").line(rows::line(goodsNo, 2)).add();
    }
    rows::order("B").stage("收款发货").line(rows::line("G1", 1)).add();
    rows::order("C").stage("收款发货").shipped().line(rows::line("G1", 5)).add();
    auto window = openStock();
    ASSERT_EQ(window->ListView1->records()->rowCount(), 2);
    window->SpeedButton5->click();
    EXPECT_EQ(rows::goodsColumn("OrderCount"), QStringList({"G1=3", "G2=2", "G3=9"}));
    EXPECT_EQ(window->ListView1->hiddenValue(0, "OrderCount"), "3");
    // Lists all goods on one page, so the next refresh reaches G3.
    window->ListBar->SpeedButton22->click();
    window->SpeedButton5->click();
    EXPECT_EQ(rows::goodsColumn("OrderCount"), QStringList({"G1=3", "G2=2", "G3=2"}));
    EXPECT_EQ(window->ListView1->records()->rowCount(), 3);
}

TEST_F(StockActionsWindowTest, ExportWritesGoodsNumbersAndNamesAsTextAndLeavesTheClipboard)
{
    QTemporaryDir dir;
    // The leading zeros of the number would be lost in a numeric cell, and the name looks like a
    // number as well.
    rows::goods("00123").name("12").stock(12.5).add();
    auto window = openStock();
    QApplication::clipboard()->setText("before");
    const QString path = dir.filePath("stock.xlsx");
    folder.dialogs().answerText(path);
    window->SpeedButton2->click();

    using sheetlook::lookOf;
    // Format 49 is the spreadsheet's built-in text format.
    EXPECT_EQ(lookOf(path, "A2").numberFormat, 49);
    EXPECT_EQ(lookOf(path, "B2").numberFormat, 49);
    EXPECT_NE(lookOf(path, "E2").numberFormat, 49);
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    // The cell has no type attribute and a bare value, which is how a sheet stores a number.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="E2" s="\d+"><v>12.5</v></c>)")));
    // The export also puts the list on the clipboard, tab-separated under a line of titles, in
    // place of the text set before.
    const QString clip = QApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith("货品编号\t品名\t")) << clip.toStdString();
    EXPECT_TRUE(clip.contains("\n00123\t12\t")) << clip.toStdString();
}

// Exports one grid under three styles and checks which columns become text. Under the collection
// style just Amount stays numeric, under the postage style just Fee, and the goods style makes
// none of the three text.
TEST_F(StockActionsWindowTest, AccountsRuleWritesTheAmountAloneAsANumber)
{
    QTemporaryDir dir;
    RecordGrid list;
    list.setColumns({{"货运单号", "PostID", 80}, {"金额", "Amount", 60}, {"邮资", "Fee", 60}});
    Db::Rows values;
    QSqlRecord row;
    // All three fields are strings, so the field type cannot decide which cells become text.
    for (const char *field : {"PostID", "Amount", "Fee"})
        row.append(QSqlField(field, QMetaType(QMetaType::QString)));
    row.setValue(0, "0012");
    row.setValue(1, "12.5");
    row.setValue(2, "3");
    values.append(row);
    list.setRows(values);
    const struct
    {
        ListExportStyle style;
        // Column positions counted from 0.
        QList<int> textColumns;
    } cases[] = {
        {CollectionExportStyle(&list), {0, 2}},
        {PostageExportStyle(&list), {0, 1}},
        {GoodsColumnsExportStyle(&list), {}},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath("list.xlsx");
        // The cases share one path; removing the file keeps a failed export from being judged by
        // the file of the case before.
        QFile::remove(path);
        folder.dialogs().answerText(path);
        ExportListViewToExcel(&list, c.style);
        for (int column = 0; column < 3; ++column) {
            // Row 1 holds the titles, so the values are in row 2: column 1 gives "B2".
            const QString cell = QString(QChar('A' + column)) + "2";
            EXPECT_EQ(sheetlook::lookOf(path, cell).numberFormat == 49,
                      c.textColumns.contains(column))
                << cell.toStdString();
        }
    }
}

// Fixture for the stock records window of one goods, whose tabs load when they are first chosen.
class StockRecordsWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Openers::tradeDetail().uninstall();
        Openers::goodsStockMoves().uninstall();
    }

    // The goods number is set before show(), because showing the window loads the first tab.
    static std::unique_ptr<TForm_Stock_IN_OUT> openRecords(const QString &goodsNo)
    {
        auto window = std::make_unique<TForm_Stock_IN_OUT>();
        window->GoodsNumber = goodsNo;
        window->show();
        QApplication::processEvents();
        return window;
    }

    // One digit per button, 1 for enabled, in the order first, previous, next, last, all. "00111"
    // is thus the first of several pages, "11001" the last.
    static QString buttons(const TForm_Stock_IN_OUT::RecordTab &tab)
    {
        QString states;
        for (const QToolButton *button :
             {tab.pager->SpeedButton15, tab.pager->SpeedButton16, tab.pager->SpeedButton20,
              tab.pager->SpeedButton21, tab.pager->SpeedButton22})
            states += button->isEnabled() ? u'1' : u'0';
        return states;
    }

    TestProgramFolder folder;
};

TEST_F(StockRecordsWindowTest, StockOutLinesPageNewestFirstAndAllListsThemAll)
{
    BaseSettings.nPageSize = 10;
    // The quantity equals the bill's place in the order of writing, so the Count column alone
    // shows the sort order and the page.
    for (int i = 1; i <= 25; ++i)
        rows::stockBill(QString("OUT%1").arg(i, 2, 10, QChar('0')), rows::StockBill::Out)
            .line("G1", i)
            .add();
    rows::stockBill("IN1").line("G1", 3, 4.5).add();
    rows::stockBill("OTHER", rows::StockBill::Out).line("G2", 1).add();
    auto window = openRecords("G1");
    EXPECT_EQ(window->PageControl2->currentWidget(), window->TabSheet4);
    EXPECT_EQ(window->PageControl2->tabPosition(), QTabWidget::South);
    const auto &in = window->recordTab(StockRecordKind::In);
    EXPECT_EQ(shownColumn(in.grid, "BillID"), QStringList{"IN1"});
    const auto &out = window->recordTab(StockRecordKind::Out);
    // The tab is not read until it is chosen.
    EXPECT_FALSE(out.loaded);

    window->PageControl2->setCurrentWidget(window->TabSheet5);
    EXPECT_EQ(out.pager->Label5->text(), "总3页，当前第1页");
    EXPECT_EQ(out.pager->panelText(0), "总记录：25条");
    EXPECT_EQ(shownColumn(out.grid, "Count").first(), "25");
    EXPECT_EQ(buttons(out), "00111");

    out.pager->SpeedButton21->click(); // 尾页
    // 25 lines at 10 a page leave 5 for page 3, the oldest ones.
    EXPECT_EQ(shownColumn(out.grid, "Count"), QStringList({"5", "4", "3", "2", "1"}));
    EXPECT_EQ(out.pager->Label5->text(), "总3页，当前第3页");
    EXPECT_EQ(buttons(out), "11001");
    out.pager->SpeedButton20->click(); // 下一页 on the last page changes nothing
    EXPECT_EQ(shownColumn(out.grid, "Count").size(), 5);

    out.pager->SpeedButton22->click(); // 全部
    EXPECT_EQ(out.grid->records()->rowCount(), 25);
    EXPECT_FALSE(out.pager->SpeedButton22->isEnabled());
    out.pager->SpeedButton15->click(); // 首页 loads a page again
    EXPECT_TRUE(out.pager->SpeedButton22->isEnabled());
    EXPECT_EQ(out.grid->records()->rowCount(), 10);

    // The other tabs keep their rows.
    EXPECT_EQ(shownColumn(in.grid, "BillID"), QStringList{"IN1"});
    window->PageControl2->setCurrentWidget(window->TabSheet4);
    EXPECT_EQ(in.pager->Label5->text(), "总1页，当前第1页");
}

// Many lines of one goods: the window shows page 1 at once and the count follows from the
// background; a tab chosen while another tab's count is under way gets its own count, and each
// tab keeps its own.
TEST_F(StockRecordsWindowTest, PageOneComesBeforeTheCount)
{
    BaseSettings.nPageSize = 30;
    // The bill rows are needed because the lines refer to them by ID.
    Db::exec(MainConnStr, "INSERT INTO zt_StockIN (ID, BillID) VALUES ('IN-KEY', 'IN1')");
    Db::exec(MainConnStr, "INSERT INTO zt_StockOut (ID, BillID) VALUES ('OUT-KEY', 'OUT1')");
    // One recursive statement per table writes the lines quickly, with Count running from 1 up, so
    // the newest line has the highest count.
    for (const auto &[table, key, lines] : {std::tuple{"zt_StockIN_Detail", "IN-KEY", 30000},
                                            std::tuple{"zt_StockOut_Detail", "OUT-KEY", 20000}})
        Db::exec(MainConnStr,
                 QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                "WHERE x < ?) INSERT INTO %1 (ID, GoodsNO, \"Count\") "
                                "SELECT ?, 'G1', x FROM n")
                     .arg(table),
                 {lines, key});
    // openRecords is not used here, as it runs events and could let the count arrive before page 1
    // is checked.
    TForm_Stock_IN_OUT window;
    window.GoodsNumber = "G1";
    const auto &in = window.recordTab(StockRecordKind::In);
    const auto &out = window.recordTab(StockRecordKind::Out);
    // The spies are attached before show(), so that no counted signal can be missed.
    QSignalSpy inCounted(in.list, &PagedList::counted);
    QSignalSpy outCounted(out.list, &PagedList::counted);
    window.show(); // no event runs before the checks of page 1
    EXPECT_EQ(shownColumn(in.grid, "Count").size(), 30);
    EXPECT_EQ(shownColumn(in.grid, "Count").first(), "30000");
    EXPECT_FALSE(in.list->isCounted());
    EXPECT_EQ(in.pager->panelText(0), "总记录：…条");
    // Without a total the last page is unknown, and just the button for all lines is enabled.
    EXPECT_EQ(buttons(in), "00001");

    window.PageControl2->setCurrentWidget(window.TabSheet5);
    EXPECT_EQ(shownColumn(out.grid, "Count").first(), "20000");
    EXPECT_FALSE(out.list->isCounted());
    // Changing the tab has run no events, so the first tab's count is still to come when the
    // second one starts.
    EXPECT_TRUE(inCounted.isEmpty());
    // Runs the event loop until both counts have arrived, for at most ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inCounted.isEmpty() && !outCounted.isEmpty(); }, 10000));
    EXPECT_EQ(in.pager->panelText(0), "总记录：30000条");
    EXPECT_EQ(in.pager->Label5->text(), "总1000页，当前第1页");
    EXPECT_EQ(buttons(in), "00111");
    EXPECT_EQ(out.pager->panelText(0), "总记录：20000条");
    // A part page counts as a page: 20000 / 30 is 666.7, so 667.
    EXPECT_EQ(out.pager->Label5->text(), "总667页，当前第1页");
    EXPECT_EQ(buttons(out), "00111");
}

// Two lines at two a page must make one page, not a second empty one, and no lines make 0 pages
// while the current page still reads 1.
TEST_F(StockRecordsWindowTest, TabsWithoutLinesAndExactlyOnePage)
{
    BaseSettings.nPageSize = 2;
    rows::stockBill("OUT1", rows::StockBill::Out).line("G1", 1).add();
    rows::stockBill("OUT2", rows::StockBill::Out).line("G1", 2).add();
    Db::insertRow(MainConnStr, "zt_StockChgLog",
                  {{"GoodsNO", "G1"}, {"_Date", "2012-03-01"}, {"ChgType", "出库"},
                   {"ChgCount", -2}, {"Summary", "删除入库单"}});
    auto window = openRecords("G1");
    const auto &in = window->recordTab(StockRecordKind::In);
    EXPECT_EQ(in.pager->Label5->text(), "总0页，当前第1页");
    EXPECT_EQ(in.pager->panelText(0), "总记录：0条");
    EXPECT_EQ(buttons(in), "00001");
    // The last-page button is disabled here, and a click must leave the grid empty.
    in.pager->SpeedButton21->click();
    EXPECT_TRUE(in.grid->isEmpty());

    window->PageControl2->setCurrentWidget(window->TabSheet5);
    const auto &out = window->recordTab(StockRecordKind::Out);
    EXPECT_EQ(out.pager->Label5->text(), "总1页，当前第1页");
    EXPECT_EQ(buttons(out), "00001");

    window->PageControl2->setCurrentWidget(window->TabSheet6);
    EXPECT_TRUE(window->recordTab(StockRecordKind::Check).grid->isEmpty());
    window->PageControl2->setCurrentWidget(window->TabSheet1);
    // The change log is read straight from its grid, not through recordTab.
    EXPECT_EQ(shownColumn(window->DBGrid4, "Summary"), QStringList{"删除入库单"});
}

TEST_F(StockRecordsWindowTest, DoubleClicksOpenTheOrderOfASaleOnly)
{
    rows::order("T1-KEY").number("T1").add();
    rows::stockBill("SALE", rows::StockBill::Out).number("T1").tradeId("T1-KEY").line("G1", 1).add();
    rows::stockBill("MANUAL", rows::StockBill::Out).number("CKD-1").line("G1", 2).add();
    QList<Openers::TradeDetailRequest> opened;
    // The opener keeps a reference to the local list, so it must not stay installed after the
    // test; TearDown removes it.
    Openers::tradeDetail().install(
        [&](QWidget *, const Openers::TradeDetailRequest &request) { opened.append(request); });
    auto window = openRecords("G1");
    window->PageControl2->setCurrentWidget(window->TabSheet5);
    // Newest first: row 0 is the manual bill and row 1 the sale.
    ASSERT_EQ(shownColumn(window->DBGrid2, "BillID"), QStringList({"CKD-1", "T1"}));
    window->DBGrid2->moveTo(0);
    window->DBGrid2DblClick();
    EXPECT_TRUE(opened.isEmpty());
    window->DBGrid2->moveTo(1);
    window->DBGrid2DblClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().tradeId, "T1-KEY");
    EXPECT_TRUE(opened.first().viewOnly);
}

// The goods list and the count history reach the records window through the same installed opener,
// and both must hand over the goods number.
TEST_F(StockRecordsWindowTest, GoodsListAndCountHistoryOpenTheRecords)
{
    rows::goods("G1").add();
    Db::insertRow(MainConnStr, "zt_StockCheck", {{"BillID", "PD-1"}, {"ID", "PD-1"}, {"Date", "2012-03-01"}});
    Db::insertRow(MainConnStr, "zt_StockCheck_Detail",
                  {{"BillID", "PD-1"}, {"GoodsNO", "G1"}, {"Stock", 1}, {"StockCheck", 3}, {"Count", 2}});
    testkit::MainWindowScope shell;
    // Declared after the main window so that it is destroyed first, while that window still
    // exists.
    const RegisteredStockCommands stockCommands(shell.window);
    ASSERT_TRUE(Openers::goodsStockMoves().installed());

    QStringList shown;
    // Notes the goods number and the stock-in bills listed. G1 has none, so each way adds "G1:".
    auto check = [&](TForm_Stock_IN_OUT &records) {
        shown << records.GoodsNumber + ":" +
                     shownColumn(records.recordTab(StockRecordKind::In).grid, "BillID").join(",");
    };
    {
        auto goods = testkit::openSized<TForm_GoodsList>(1200, 700);
        goods->ListView2->selectOnly(0);
        // Brings the menu items up to date for the selected goods before N29 is checked.
        goods->PopupMenu2Popup();
        ASSERT_TRUE(goods->N29->isEnabled());
        testkit::onNextDialog<TForm_Stock_IN_OUT>(check);
        goods->N29->trigger();
    }
    {
        auto history = testkit::openSized<TForm_PDHistory>(1000, 600);
        // The double-click works on the current row, so the history has to list one.
        ASSERT_FALSE(history->DBGrid2->isEmpty());
        testkit::onNextDialog<TForm_Stock_IN_OUT>(check);
        history->DBGrid2DblClick();
    }
    EXPECT_EQ(shown, QStringList({"G1:", "G1:"}));
}

// Needs no TearDown: RegisteredStockCommands takes back what it installs.
class OutOfStockWindowTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(OutOfStockWindowTest, ListsTheDayChosenAndExportsOnlyWithRows)
{
    rows::goods("Y1").stock(0).set("Chg0", "2012-03-18").add();
    rows::goods("T1").stock(0).set("Chg0", "2012-03-19").add();
    rows::goods("T2").stock(4).set("Chg0", "2012-03-19").add();
    testkit::MainWindowScope shell;
    const RegisteredStockCommands stockCommands(shell.window);
    ASSERT_TRUE(shell.window.commandReady("N65"));

    TForm_ViewStock0 window;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "今日断货");
    // The window starts on the program's day. T2 has the same date but 4 in stock, so T1 is listed
    // alone.
    EXPECT_EQ(window.DateTimePicker1->date(), QDate(2012, 3, 19));
    EXPECT_EQ(shownColumn(window.DBGrid1, "GoodsNO"), QStringList{"T1"});
    EXPECT_EQ(window.panelText(0), "总记录：1条");
    EXPECT_EQ(window.DBGrid1->records()->columnCount(), 8);
    EXPECT_EQ(window.DBGrid1->model()->headerData(4, Qt::Horizontal).toString(), "库存");
    // The stock column is set off by its own background colour.
    EXPECT_EQ(window.DBGrid1->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(),
              QColor(248, 248, 188));

    window.DateTimePicker1->setDate(QDate(2012, 3, 18));
    // The list is read again for the chosen date by this button.
    window.SpeedButton1->click();
    EXPECT_EQ(shownColumn(window.DBGrid1, "GoodsNO"), QStringList{"Y1"});

    window.DateTimePicker1->setDate(QDate(2012, 3, 1));
    window.SpeedButton1->click();
    EXPECT_EQ(window.panelText(0), "总记录：0条");
    // With no rows the export stops before it asks for a file name, so no dialog has been shown.
    window.SpeedButton2->click();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

} // namespace
