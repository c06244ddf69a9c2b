#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "stock/BillSh.h"
#include "stock/Bill_IN.h"
#include "stock/StockIN_Bill.h"
#include "support/BillListDriving.h"
#include "support/FillMeanwhile.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace stockbillbrowsertest {

using billlist::chooseMode;
using billlist::column;
using billlist::search;

using Answer = UserDialogs::Answer;

template <typename Window> std::unique_ptr<Window> open(int pageSize = 10)
{
    BaseSettings.nPageSize = pageSize;
    auto window = std::make_unique<Window>();
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    return window;
}

QStringList billNumbers(const StockBillBrowser &window)
{
    return column(window.DBGrid1, "BillID");
}

// Bills numbered `prefix` + 1 … n, each of one line, written oldest first.
void addBills(rows::StockBill::Kind kind, const QString &prefix, int count,
              const QString &provider = QStringLiteral("乙厂"))
{
    for (int i = 1; i <= count; ++i) {
        rows::StockBill bill = rows::stockBill(prefix + QString::number(i), kind).line("G1", 1);
        if (kind == rows::StockBill::In)
            bill.provider(provider);
        bill.add();
    }
}

// An empty bill table: no bills, no lines, and the pager stops: 尾页 at page 0 loads nothing,
// 上一页 then goes back to page 1 without loading.
TEST(StockBillBrowserTest, EmptyTablesShowNothingAndThePagerStops)
{
    TestProgramFolder folder;
    const auto check = [](StockBillBrowser &window, rows::StockBill::Kind kind) {
        EXPECT_EQ(window.PageBar->panelText(0), "总记录：0条");
        EXPECT_EQ(window.PageBar->Label5->text(), "总0页，当前第1页");
        EXPECT_TRUE(window.DBGrid1->isEmpty());
        EXPECT_TRUE(window.DBGrid2->isEmpty());
        rows::stockBill("LATE", kind).line("G1", 1).add();
        window.PageBar->SpeedButton21->click();
        EXPECT_TRUE(window.DBGrid1->isEmpty());
        window.PageBar->SpeedButton16->click();
        EXPECT_EQ(window.list().currentPage(), 1);
        EXPECT_TRUE(window.DBGrid1->isEmpty());
        EXPECT_EQ(window.PageBar->Label5->text(), "总0页，当前第1页");
    };
    {
        SCOPED_TRACE("in-bills");
        auto window = open<TForm_bill_IN>();
        EXPECT_EQ(window->windowTitle(), "入库单");
        check(*window, rows::StockBill::In);
    }
    {
        SCOPED_TRACE("out-bills");
        auto window = open<TForm_billSh>();
        EXPECT_EQ(window->windowTitle(), "出库单");
        check(*window, rows::StockBill::Out);
    }
}

// A large bill table shows page 1 at once, before its count; the count follows from the
// background, and a search made while an older count is under way shows its own count only.
TEST(StockBillBrowserTest, PageOneComesBeforeTheCount)
{
    TestProgramFolder folder;
    for (const char *table : {"zt_StockOut", "zt_StockIN"})
        Db::exec(MainConnStr,
                 QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                "WHERE x < 30000) INSERT INTO %1 (ID, BillID, \"Date\", Reason) "
                                "SELECT 'K' || x, 'B' || x, '2012-01-01', "
                                "CASE WHEN x % 3 = 0 THEN '退货' ELSE '调拨' END FROM n")
                     .arg(table));
    BaseSettings.nPageSize = 30;
    const auto check = [](StockBillBrowser &window) {
        QSignalSpy counted(&window.list(), &PagedList::counted);
        window.show(); // no event runs before the checks of page 1
        EXPECT_EQ(billNumbers(window).size(), 30);
        EXPECT_EQ(billNumbers(window).first(), "B30000");
        EXPECT_FALSE(window.list().isCounted());
        EXPECT_EQ(window.PageBar->panelText(0), "总记录：…条");
        EXPECT_FALSE(window.PageBar->SpeedButton21->isEnabled());
        ASSERT_TRUE(counted.wait(10000));
        EXPECT_EQ(window.PageBar->panelText(0), "总记录：30000条");
        EXPECT_EQ(window.PageBar->Label5->text(), "总1000页，当前第1页");
        EXPECT_TRUE(window.PageBar->SpeedButton21->isEnabled());

        // 退货 (10,000 bills), then bill numbers with 7 before 退货 is counted.
        counted.clear();
        search(window, BillSearchReason, "退货");
        EXPECT_EQ(billNumbers(window).first(), "B30000");
        EXPECT_FALSE(window.list().isCounted());
        search(window, BillSearchNumber, "7");
        EXPECT_EQ(billNumbers(window).first(), "B29997");
        EXPECT_EQ(window.PageBar->panelText(0), "总记录：…条");
        ASSERT_TRUE(counted.isEmpty());
        ASSERT_TRUE(counted.wait(10000));
        const int sevens = CountRows(window.list().table(), window.ListCondition());
        EXPECT_EQ(window.PageBar->panelText(0), QStringLiteral("总记录：%1条").arg(sevens));
        QApplication::processEvents();
        EXPECT_EQ(counted.size(), 1);
        EXPECT_EQ(window.list().totalRows(), sevens);
    };
    {
        SCOPED_TRACE("out-bills");
        TForm_billSh window;
        check(window);
    }
    {
        SCOPED_TRACE("in-bills");
        TForm_bill_IN window;
        check(window);
    }
}

// Pages of ten, newest first; "全部" from page 3 of 5 lists every bill as page 1 and numbers
// them from 1; a new search leaves the buttons paging disabled as they were.
TEST(StockBillBrowserTest, PagesNewestFirstAndAllFromAnyPage)
{
    TestProgramFolder folder;
    addBills(rows::StockBill::Out, "CK", 45);
    auto window = open<TForm_billSh>();
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：45条");
    EXPECT_EQ(window->PageBar->Label5->text(), "总5页，当前第1页");
    EXPECT_EQ(billNumbers(*window).first(), "CK45");
    EXPECT_EQ(billNumbers(*window).size(), 10);
    window->PageBar->SpeedButton20->click();
    window->PageBar->SpeedButton20->click();
    EXPECT_EQ(window->PageBar->Label5->text(), "总5页，当前第3页");
    EXPECT_EQ(billNumbers(*window).first(), "CK25");
    window->DBGrid1->moveTo(2);
    EXPECT_EQ(window->PageBar->panelText(1), "当前第：23条");

    window->PageBar->SpeedButton22->click();
    EXPECT_EQ(window->PageBar->Label5->text(), "总5页，当前第1页");
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：45条");
    EXPECT_EQ(billNumbers(*window).size(), 45);
    EXPECT_EQ(billNumbers(*window).first(), "CK45");
    window->DBGrid1->moveTo(44);
    EXPECT_EQ(window->PageBar->panelText(1), "当前第：45条");

    window->PageBar->SpeedButton21->click();
    EXPECT_EQ(billNumbers(*window).first(), "CK5");
    EXPECT_FALSE(window->PageBar->SpeedButton20->isEnabled());
    EXPECT_FALSE(window->PageBar->SpeedButton21->isEnabled());
    search(*window, BillSearchNumber, "CK");
    EXPECT_EQ(window->PageBar->Label5->text(), "总5页，当前第1页");
    EXPECT_FALSE(window->PageBar->SpeedButton20->isEnabled());
    EXPECT_FALSE(window->PageBar->SpeedButton21->isEnabled());
}

// A fuzzy search pages its matches only; the supplier counts for in-bills.
TEST(StockBillBrowserTest, FuzzyInBillSearchPagesItsMatchesOnly)
{
    TestProgramFolder folder;
    for (int i = 1; i <= 35; ++i)
        rows::stockBill("RK" + QString::number(i))
            .provider(i % 7 < 5 ? QStringLiteral("甲厂") : QStringLiteral("乙厂"))
            .add();
    auto window = open<TForm_bill_IN>();
    search(*window, -1, "甲");
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：25条");
    window->PageBar->SpeedButton20->click();
    window->PageBar->SpeedButton20->click();
    EXPECT_EQ(window->PageBar->Label5->text(), "总3页，当前第3页");
    EXPECT_EQ(column(window->DBGrid1, "Provider"), QStringList(5, "甲厂"));
    EXPECT_EQ(window->Edit_Find->currentText(), "甲");
}

// A goods search of out-bills lists a bill once per matching line and counts those rows;
// "显示全部" goes back to one row per bill. A bill deleted from the goods list goes whole.
TEST(StockBillBrowserTest, OutBillGoodsSearchListsOneRowPerLine)
{
    TestProgramFolder folder;
    rows::stockBill("CK1", rows::StockBill::Out).line("G1", 1).add();
    rows::stockBill("CK2", rows::StockBill::Out).line("H7", 1).line("G1", 2).line("H7", 3).add();
    rows::stockBill("CK3", rows::StockBill::Out).line("G1", 1).add();
    auto window = open<TForm_billSh>();
    search(*window, BillSearchGoodsNumber, "H7");
    EXPECT_TRUE(window->UseGoodsView());
    EXPECT_EQ(billNumbers(*window), QStringList({"CK2", "CK2"}));
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：2条");
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"H7", "G1", "H7"}));

    chooseMode(*window, BillSearchAll);
    EXPECT_FALSE(window->UseGoodsView());
    EXPECT_EQ(billNumbers(*window), QStringList({"CK3", "CK2", "CK1"}));
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：3条");

    search(*window, BillSearchGoodsName, "H7名");
    folder.dialogs().answer(Answer::Ok);
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "出库单被删除！");
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_EQ(rows::keysFound("zt_StockOut", "ID", {}), QStringList({"CK1", "CK3"}));
    EXPECT_EQ(rows::keysFound("zt_StockOut_Detail", "ID", {}), QStringList({"CK1", "CK3"}));
}

// Out-bills B1 (oldest) to B`bills`, each of `lines` lines with the goods numbers G1, G2, ... in
// the order written.
void addBillsOfLines(int bills, int lines)
{
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
             "INSERT INTO zt_StockOut (ID, BillID, \"Date\", Reason, Status) "
             "SELECT 'B' || x, 'CK' || x, '2012-01-01', '出售', '已审核' FROM n",
             {bills});
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
             "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, Name, \"Count\") "
             "SELECT 'B' || (x / ? + 1), 'G' || (x + 1), '货品' || (x + 1), 1 FROM n",
             {bills * lines - 1, lines});
}

// The goods numbers of the out-bill lines after the line of bill `billRecId` and line
// `lineRecId` in the goods search's order (the bill's RecID, then the line's, newest first), as
// the table holds them now; from the first line when `billRecId` is 0.
QStringList linesAfter(qint64 billRecId, qint64 lineRecId)
{
    QStringList goods;
    const Db::Rows rows =
        Db::select(MainConnStr,
                   "SELECT d.GoodsNO FROM zt_StockOut h JOIN zt_StockOut_Detail d ON d.ID = h.ID "
                   "WHERE ? = 0 OR (h.RecID, d.RecID) < (?, ?) ORDER BY h.RecID DESC, d.RecID DESC",
                   {billRecId, billRecId, lineRecId});
    for (const QSqlRecord &row : rows)
        goods << row.value(0).toString();
    return goods;
}

// The goods search of out-bills lists a row per line under its bill's key, and a large page
// fills in parts. Another program deletes the line shown last, at the first part's edge inside a
// bill, adds a line to that bill (before the edge in the list's order: it waits for the next
// read) and one to a bill further down, and deletes a line not yet read: after the fill the page
// holds the lines shown, then those after the edge as the table holds them now, each once.
TEST(StockBillBrowserTest, AGoodsSearchFilledInPartsShowsEachLineOnce)
{
    constexpr int Bills = 1500;
    constexpr int LinesEach = 7; // the first part's 40 rows end inside a bill
    const struct
    {
        int pageSize;
        int page;
    } cases[] = {{2001, 1}, {2001, 2}, {5000, 1}, {1000000, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageSize << " a page, page " << c.page);
        TestProgramFolder folder;
        addBillsOfLines(Bills, LinesEach);
        auto window = open<TForm_billSh>(c.pageSize);
        search(*window, BillSearchGoodsNumber, "G");
        RecordGrid *grid = window->DBGrid1;
        if (c.page == 2) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !grid->isFilling() && window->list().isCounted(); }, 30000));
            window->PageBar->SpeedButton20->click();
        }
        ASSERT_TRUE(grid->isFilling());
        const QStringList before = column(grid, "GoodsNO");
        ASSERT_EQ(before.size(), PartFiller::FirstPart);
        const QStringList all = linesAfter(0, 0);
        const qsizetype start = all.indexOf(before.first());
        ASSERT_EQ(before, all.mid(start, before.size())) << "the lines in the search's order";

        const QString edge = before.last();
        const QSqlRecord edgeLine =
            *Db::selectFirst(MainConnStr,
                             "SELECT h.RecID AS bill, d.RecID AS line, d.ID FROM zt_StockOut h "
                             "JOIN zt_StockOut_Detail d ON d.ID = h.ID WHERE d.GoodsNO = ?",
                             {edge});
        const QString edgeBill = edgeLine.value("ID").toString();
        ASSERT_EQ(before.at(before.size() - 2),
                  Db::scalar(MainConnStr,
                             "SELECT GoodsNO FROM zt_StockOut_Detail WHERE ID = ? AND RecID > ? "
                             "ORDER BY RecID LIMIT 1",
                             {edgeBill, edgeLine.value("line")})
                      .toString())
            << "the edge falls inside a bill";
        const QString laterBill = "B" + QString::number(edgeLine.value("bill").toInt() - 3);
        Db::openConnection(fillmeanwhile::OtherProgram, Db::filePathOf(MainConnStr));
        const QString add = "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, Name, \"Count\") "
                            "VALUES (?, ?, '添加', 1)";
        Db::exec(fillmeanwhile::OtherProgram, "DELETE FROM zt_StockOut_Detail WHERE GoodsNO = ?",
                 {edge});
        Db::exec(fillmeanwhile::OtherProgram, add, {edgeBill, "GA1"});
        Db::exec(fillmeanwhile::OtherProgram, add, {laterBill, "GA2"});
        Db::exec(fillmeanwhile::OtherProgram, "DELETE FROM zt_StockOut_Detail WHERE GoodsNO = ?",
                 {all.at(start + 100)});
        Db::closeConnection(fillmeanwhile::OtherProgram);

        ASSERT_TRUE(QTest::qWaitFor([grid] { return !grid->isFilling(); }, 30000));
        const QStringList shown = column(grid, "GoodsNO");
        const QStringList expected = before + linesAfter(edgeLine.value("bill").toLongLong(),
                                                         edgeLine.value("line").toLongLong())
                                                  .mid(0, c.pageSize - before.size());
        EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());
        EXPECT_TRUE(shown.contains("GA2"));
        EXPECT_FALSE(shown.contains("GA1"));
        EXPECT_EQ(shown, expected);
    }
}

// Deleting the current bill: the question, the stock put back, the message, the page read
// again and counted anew; a line goes from the lines list alone.
TEST(StockBillBrowserTest, DeletesFromTheWindowReloadThePageAndCountAgain)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(10).add();
    rows::goods("G2").stock(10).add();
    rows::stockBill("RK1").set("curStatus", "已审核").line("G1", 1).add();
    rows::stockBill("RK2").set("curStatus", "已审核").line("G1", 2).line("G2", 3).add();
    auto window = open<TForm_bill_IN>();
    EXPECT_EQ(billNumbers(*window), QStringList({"RK2", "RK1"}));

    window->DBGrid2->moveTo(1);
    folder.dialogs().answer(Answer::Ok);
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().lastText(), "入库明细被删除！");
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G1"}));
    EXPECT_EQ(rows::goodsValue("G2", "Stock").toDouble(), 7);

    folder.dialogs().answer(Answer::Cancel);
    window->SpeedButton1->click();
    EXPECT_EQ(billNumbers(*window), QStringList({"RK2", "RK1"}));

    folder.dialogs().clear();
    folder.dialogs().answer(Answer::Ok);
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"库存将引起变动，确定删除吗？", "入库单被删除！"}));
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(billNumbers(*window), QStringList({"RK1"}));
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：1条") << "the deleted bill left the count";
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G1"}));
    EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 8);
}

// The delete lock follows the current bill: both delete buttons and the pop-up item off with
// their hints on a bill made by an order, on again with empty hints on the next one.
TEST(StockBillBrowserTest, TheDeleteLockFollowsTheCurrentBill)
{
    TestProgramFolder folder;
    rows::stockBill("RK1").reason("退货入库").add();
    rows::stockBill("RK2").reason("退货入库").set("OperationID", "JY1abc").add();
    rows::stockBill("CK1", rows::StockBill::Out).reason("出售").add();
    rows::stockBill("CK2", rows::StockBill::Out).reason("出售").tradeId("JY1abc").add();
    const auto check = [](StockBillBrowser &window, const QString &billHint,
                          const QString &lineHint) {
        EXPECT_FALSE(window.SpeedButton1->isEnabled());
        EXPECT_FALSE(window.SpeedButton5->isEnabled());
        EXPECT_FALSE(window.N2->isEnabled());
        EXPECT_EQ(window.SpeedButton1->toolTip(), billHint);
        EXPECT_EQ(window.SpeedButton5->toolTip(), lineHint);
        window.DBGrid1->moveTo(1);
        EXPECT_TRUE(window.SpeedButton1->isEnabled());
        EXPECT_TRUE(window.SpeedButton5->isEnabled());
        EXPECT_TRUE(window.N2->isEnabled());
        EXPECT_EQ(window.SpeedButton1->toolTip(), QString());
        EXPECT_EQ(window.SpeedButton5->toolTip(), QString());
    };
    {
        SCOPED_TRACE("in-bills");
        auto window = open<TForm_bill_IN>();
        check(*window, "不允许删除交易生成的退货入库单！\r\n 可以做一张相反数量的退货入库单冲抵",
              "不允许删除交易生成的退货入库单明细！\r\n 可以做一张相反数量的退货入库单冲抵");
    }
    {
        SCOPED_TRACE("out-bills");
        auto window = open<TForm_billSh>();
        check(*window, "不允许删除交易生成的出库单！\r\n 可以做一张相反数量的入库单冲抵",
              "不允许删除交易生成的出库单明细！\r\n 可以做一张相反数量的入库单冲抵");
    }
}

// "修改备注" writes the typed text at once, quote and percent sign included; Cancel writes
// nothing.
TEST(StockBillBrowserTest, RemarkEditWritesWhatWasTyped)
{
    TestProgramFolder folder;
    rows::stockBill("RK1").remark("旧").add();
    auto window = open<TForm_bill_IN>();
    folder.dialogs().answerText("O'Neil 5%");
    window->N1->trigger();
    const ScriptedDialogs::Shown &asked = folder.dialogs().shown().last();
    EXPECT_EQ(asked.title, "备注");
    EXPECT_EQ(asked.text, "备注:        ");
    EXPECT_EQ(asked.initial, "旧");
    EXPECT_EQ(rows::valueOf("zt_StockIN", "ID", "RK1", "Remark").toString(), "O'Neil 5%");
    EXPECT_EQ(column(window->DBGrid1, "Remark"), QStringList({"O'Neil 5%"}));

    folder.dialogs().answerCancel();
    window->N1->trigger();
    EXPECT_EQ(rows::valueOf("zt_StockIN", "ID", "RK1", "Remark").toString(), "O'Neil 5%");
    EXPECT_EQ(TForm_billSh().N1, nullptr);
}

// Exporting the bills writes every row and leaves the current bill, its lines and its lock
// as they were.
TEST(StockBillBrowserTest, ExportingKeepsTheCurrentBill)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    rows::stockBill("RK1").line("A", 1).add();
    rows::stockBill("RK2").reason("退货入库").set("OperationNO", "JY-1").line("B", 1).add();
    rows::stockBill("RK3").line("C", 1).add();
    auto window = open<TForm_bill_IN>();
    window->DBGrid1->moveTo(1);
    folder.dialogs().answer(Answer::Ok);
    folder.dialogs().answerText(dir.filePath("bills.xlsx"));
    window->SpeedButton3->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("bills.xlsx")));
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"B"}));
    EXPECT_FALSE(window->SpeedButton1->isEnabled());
}

// Title clicks sort the loaded bills ascending, descending, ascending; the wheel moves one bill
// per notch and brings its lines.
TEST(StockBillBrowserTest, TitleClicksSortAndTheWheelMovesOneBill)
{
    TestProgramFolder folder;
    rows::stockBill("RK1").reason("b").line("A", 1).add();
    rows::stockBill("RK2").reason("c").line("B", 1).add();
    rows::stockBill("RK3").reason("a").line("C", 1).add();
    auto window = open<TForm_bill_IN>();
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    const QStringList orders[] = {{"a", "b", "c"}, {"c", "b", "a"}, {"a", "b", "c"}};
    for (const QStringList &order : orders) {
        emit titles->sectionClicked(2);
        EXPECT_EQ(column(window->DBGrid1, "Reason"), order);
    }
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"C"}));
    testkit::turnWheel(window->DBGrid1, -120);
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"A"}));
    testkit::turnWheel(window->DBGrid1, 120);
    EXPECT_EQ(window->DBGrid1->currentRow(), 0);
}

// An empty search text gives its message in every mode and changes nothing; "显示全部" from
// the mode box lists every bill without any text.
TEST(StockBillBrowserTest, EmptySearchTextIsRefusedInEveryMode)
{
    TestProgramFolder folder;
    addBills(rows::StockBill::In, "RK", 3);
    auto window = open<TForm_bill_IN>();
    search(*window, BillSearchNumber, "RK2");
    EXPECT_EQ(billNumbers(*window), QStringList({"RK2"}));
    for (int mode = -1; mode <= BillSearchFuzzy; ++mode) {
        SCOPED_TRACE(mode);
        folder.dialogs().clear();
        search(*window, mode, "  ");
        EXPECT_EQ(folder.dialogs().texts(), QStringList({"请输入查询内容后再查询！"}));
        EXPECT_EQ(billNumbers(*window), QStringList({"RK2"}));
        EXPECT_EQ(window->Edit_Find->currentText(), QString());
    }
    chooseMode(*window, BillSearchAll);
    EXPECT_EQ(billNumbers(*window), QStringList({"RK3", "RK2", "RK1"}));
}

// In mode "按入库原因查询" the search box offers the stock-in reasons that are not empty; in
// another mode its list stays as the mode change left it.
TEST(StockBillBrowserTest, ReasonModeOffersTheStockInReasons)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DELETE FROM zt_StockIN_Reason");
    for (const char *cause : {"采购入库", "", "获赠"})
        Db::exec(MainConnStr, "INSERT INTO zt_StockIN_Reason (Cause) VALUES (?)", {cause});
    auto window = open<TForm_bill_IN>();
    const auto offered = [&window] {
        QStringList items;
        for (int i = 0; i < window->Edit_Find->count(); ++i)
            items << window->Edit_Find->itemText(i);
        return items;
    };
    chooseMode(*window, BillSearchNumber);
    window->Edit_FindDropDown();
    EXPECT_TRUE(offered().isEmpty());
    chooseMode(*window, BillSearchReason);
    window->Edit_FindDropDown();
    EXPECT_EQ(offered(), QStringList({"采购入库", "获赠"}));
    chooseMode(*window, BillSearchFuzzy);
    EXPECT_TRUE(offered().isEmpty());
}

// "高级" waits for the advanced search; once there, its condition lists the bills from page 1
// of the bill table, and a cancelled search changes nothing.
TEST(StockBillBrowserTest, AdvancedSearchIsOfferedOnceInstalled)
{
    TestProgramFolder folder;
    addBills(rows::StockBill::Out, "CK", 3);
    EXPECT_FALSE(open<TForm_billSh>()->SpeedButton8->isEnabled());

    BoundSql answer{"Reason = ?", {"x"}};
    InstallAdvancedBillSearch(StockBillKind::Out, [&answer](QWidget *) { return answer; });
    Db::exec(MainConnStr, "UPDATE zt_StockOut SET Reason = 'x' WHERE BillID <> 'CK2'");
    auto window = open<TForm_billSh>();
    EXPECT_TRUE(window->SpeedButton8->isEnabled());
    EXPECT_FALSE(open<TForm_bill_IN>()->SpeedButton8->isEnabled());
    search(*window, BillSearchGoodsNumber, "G1");
    window->SpeedButton8->click();
    EXPECT_FALSE(window->UseGoodsView());
    EXPECT_EQ(billNumbers(*window), QStringList({"CK3", "CK1"}));
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：2条");
    answer = {};
    window->SpeedButton8->click();
    EXPECT_EQ(billNumbers(*window), QStringList({"CK3", "CK1"}));
    InstallAdvancedBillSearch(StockBillKind::Out, {});
}

// The in-bill view: the header and the lines of one bill; an empty supplier stays empty, an
// unknown key leaves every box empty; by number it opens only for a bill that exists.
TEST(StockBillBrowserTest, TheInBillViewShowsOneBill)
{
    TestProgramFolder folder;
    rows::stockBill("K1")
        .number("RKD-120319-001")
        .date("2012-03-19")
        .reason("采购入库")
        .provider("甲厂")
        .set("Value", 37.5)
        .line(rows::billLine("A", 1).price(2))
        .line("B", 2, 3)
        .line("C", 3, 4)
        .add();
    rows::stockBill("K2").number("RKD-2").reason("其它").add();
    const struct
    {
        const char *key;
        QStringList header; // number, date, reason, supplier, amount
        QStringList lines;
    } cases[] = {
        {"K1", {"RKD-120319-001", "2012-03-19", "采购入库", "甲厂", "37.5"}, {"A", "B", "C"}},
        {"K2", {"RKD-2", "", "其它", "", "0"}, {}},
        {"nothing", {"", "", "", "", ""}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        TForm_StockIN_Bill view;
        view.StockInID = c.key;
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(view.windowTitle(), "入库单");
        EXPECT_EQ(QStringList({view.suiEdit1->text(), view.suiEdit2->text(), view.suiEdit4->text(),
                               view.suiEdit6->text(), view.suiEdit5->text()}),
                  c.header);
        EXPECT_EQ(column(view.DBGrid2, "GoodsNO"), c.lines);
        EXPECT_TRUE(view.suiEdit1->isReadOnly());
    }

    EXPECT_FALSE(ShowStockInBillByNumber(nullptr, "RKD-9"));
    QString shown;
    testkit::whenShown<TForm_StockIN_Bill>(
        [&shown](TForm_StockIN_Bill *view) { shown = view->suiEdit1->text(); });
    EXPECT_TRUE(ShowStockInBillByNumber(nullptr, "RKD-120319-001"));
    EXPECT_EQ(shown, "RKD-120319-001");
}

} // namespace stockbillbrowsertest
