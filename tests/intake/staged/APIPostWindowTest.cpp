/*
 * Checks the window that lists staged orders: how it opens, pages, searches and sorts, and how it
 * refreshes, cancels and submits orders. Each test stages rows and sets any settings first,
 * because the window reads them on opening, then works its buttons or calls their handlers and
 * compares the list, the panels and the database. Commands over several orders take the ticked
 * rows and fall back to the selected one when none is ticked. Questions are answered from a queue
 * that must be filled before the click. The long walks let events through, and a zero timer
 * started beforehand looks at the window in the middle of them.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "intake/capture/Orderedit.h"
#include "intake/staging/StagedListQueries.h"
#include "intake/StagedWindowTest.h"
#include "intake/staged/APIPost.h"
#include "intake/staging/StagedOrderSubmission.h"
#include "intake/staged/StagedOrderCommands.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace apipostwindow_test {

using stagedlist::choose;
using stagedlist::getStatusOf;

// Tells the shared fixture which of the window's grids is the order list. It is passed as a
// template argument, so it has to be a plain function and not a capturing lambda.
RecordGrid *orderList(const TForm_APIPost &window)
{
    return window.cxListView5;
}

class APIPostWindowTest : public stagedlist::StagedWindowTest<TForm_APIPost, &orderList>
{
protected:
    // Types the text and presses the real button, so a search also fails when the button is
    // disabled or not connected.
    static void search(TForm_APIPost &window, const QString &text)
    {
        window.Edit_Find->setEditText(text);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    }

    // Looks through all levels for the exact caption and gives a null pointer when there is none;
    // callers pass captions that must exist.
    static QTreeWidgetItem *treeNode(const TForm_APIPost &window, const QString &caption)
    {
        const QList<QTreeWidgetItem *> found =
            window.cxTreeView3->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The links 首页, 上一页, 下一页, 尾页 and 全部 as enabled (1) or not (0).
    static QString links(const TForm_APIPost &window)
    {
        // Read from left to right in the order of the list below: "11011" means that only 下一页 is
        // off, "00111" that 首页 and 上一页 are.
        QString states;
        for (const QToolButton *link : {window.SpeedButton29, window.SpeedButton30,
                                        window.SpeedButton31, window.SpeedButton32,
                                        window.SpeedButton33})
            states += link->isEnabled() ? u'1' : u'0';
        return states;
    }
};

TEST_F(APIPostWindowTest, TheMenuItemOpensOneWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady("API1"));
    RegisterStagedOrderCommands(main);
    EXPECT_TRUE(main.commandReady("API1"));
    main.runMenuCommand("API1");
    // The second call must find the window already open instead of making another.
    main.runMenuCommand("API1");
    const QList<TForm_APIPost *> windows = main.findChildren<TForm_APIPost *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first()->windowTitle(), "API订单");
}

TEST_F(APIPostWindowTest, OpeningShowsReadyOrdersOldestFirstWithTheirLines)
{
    rows::shop("淘宝店").type("淘宝网").add();
    rows::shop("普通店").type("其它").add();
    rows::shop("拍拍店").type("拍拍网").add();
    // The remembered choice is a place in the filtered shop list, not in the table of shops. That
    // list is 淘宝店, 拍拍店, so 1 means 拍拍店; counted over all three shops it would be 普通店.
    SaveStyleValue("DownShop_Index", 1, "订单下载导入-默认店铺");
    // Stored first but traded a day after T2, so the expected order T2, T1 can come only from the
    // trade time.
    rows::stagedOrder("T1").tradeTime("2012-03-02 10:00:00").add();
    rows::stagedOrder("T2")
        .tradeTime("2012-03-01 10:00:00")
        .buyer("buyer2")
        .remark("请发顺丰")
        .address("文一路1号")
        .goodsList("裙子*2")
        .line(rows::stagedLine("G2", 1).recNo(2))
        .line(rows::stagedLine("G1", 2).recNo(1).spec("红"))
        .add();
    // Held and already posted orders are not ready, so neither T3 nor T4 may appear in the opening
    // list.
    rows::stagedOrder("T3").flag(FlagCode::Held).add();
    rows::stagedOrder("T4").postStatus(PostStatusCode::Posted).add();
    auto window = open();

    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T1"}));
    EXPECT_EQ(window->panelText(0), "总记录：2条");
    EXPECT_EQ(window->panelText(1), "当前第：1条");
    EXPECT_EQ(window->panelText(2), "总1页，当前第1页");
    EXPECT_EQ(window->Edit1->text(), "T2");
    EXPECT_EQ(window->Edit2->text(), "buyer2");
    EXPECT_EQ(window->Edit3->text(), "请发顺丰");
    EXPECT_EQ(window->Edit4->text(), "文一路1号");
    EXPECT_EQ(window->cxListView5->toolTip(), "裙子*2");
    // The lines were stored with record number 2 first; G1 on top shows that the numbers order
    // them.
    const RecordTableModel *goods = window->cxListView6->records();
    ASSERT_EQ(goods->rowCount(), 2);
    EXPECT_EQ(goods->text(0, 1), "G1");
    EXPECT_EQ(goods->text(0, 3), "红");
    EXPECT_EQ(goods->text(0, 9), "") << "备注 stays empty";

    // The submission reads the platform status and the staging key by name.
    EXPECT_EQ(window->cxListView5->records()->text(0, "TradeStatus"), "买家已付款");
    EXPECT_EQ(window->cxListView5->records()->text(0, "OrderID"), "T2-K");
    EXPECT_TRUE(window->cxTreeView3->isHidden());
    EXPECT_TRUE(window->cxProgressBar4->isHidden());
    EXPECT_TRUE(window->Label2->isHidden());

    // Every command of the window works.
    for (QWidget *ready :
         {static_cast<QWidget *>(window->SpeedButton1), static_cast<QWidget *>(window->SpeedButton3),
          static_cast<QWidget *>(window->BitBtn2), static_cast<QWidget *>(window->ComboBox2)})
        EXPECT_TRUE(ready->isEnabled()) << ready->objectName().toStdString();
    EXPECT_TRUE(window->MenuItem4->isEnabled());
    EXPECT_TRUE(window->N4->isEnabled());
    EXPECT_TRUE(window->N5->isEnabled());

    // The shops of the two platforms with the remembered one chosen.
    EXPECT_EQ(window->ComboBox2->items(), (QStringList{"淘宝店", "拍拍店"}));
    EXPECT_EQ(window->ComboBox2->currentText(), "拍拍店");

    selectOnly(*window, "T1");
    EXPECT_EQ(window->Edit1->text(), "T1");
    EXPECT_EQ(window->panelText(1), "当前第：2条");
    // T1 has no lines, so the grid must be emptied and not go on showing those of T2.
    EXPECT_EQ(window->cxListView6->records()->rowCount(), 0);
}

TEST_F(APIPostWindowTest, PagesRunByTimeThenRecIDAndTheLinksFollowTheRules)
{
    // Has to be set before the window opens, since the first page is read then. 31 orders at 10 a
    // page make 4 pages.
    BaseSettings.nPageSize = 10;
    // 31 orders: the 5th to the 16th share one time, across the edge of pages 1 and 2.
    for (int i = 1; i <= 31; ++i) {
        QString time = QStringLiteral("2012-03-02 00:00:00");
        if (i < 5)
            time = QStringLiteral("2012-03-01 %1:00:00").arg(i, 2, 10, QChar(u'0'));
        else if (i > 16)
            time = QStringLiteral("2012-03-03 %1:00:00").arg(i - 17, 2, 10, QChar(u'0'));
        rows::stagedOrder(QStringLiteral("T%1").arg(i, 2, 10, QChar(u'0')))
            .tradeTime(time)
            .line(rows::stagedLine(QStringLiteral("G%1").arg(i), 1))
            .add();
    }
    // Stored out of time order, so RecID alone would not give the order.
    Db::exec(MainConnStr, QStringLiteral("UPDATE qv_TradeLog SET RecID = RecID + 1000 "
                                         "WHERE TradeNO IN ('T05', 'T09')"));
    auto window = open();
    // With T05 and T09 moved behind the other orders of the same time, page 1 ends with T12 and
    // page 2 runs T13 to T16, T05, T09, T17 to T20. Paging by time alone could show an order of
    // the shared time twice or skip it.
    EXPECT_EQ(window->PageCount(), 4);
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(window->panelText(0), "总记录：31条");
    // On opening all five links are on, even those that lead nowhere from page 1; the clicks below
    // switch them.
    EXPECT_EQ(links(*window), "11111");

    QStringList seen = numbers(*window);
    EXPECT_EQ(seen.first(), "T01");
    for (int page = 2; page <= 4; ++page) {
        QTest::mouseClick(window->SpeedButton31, Qt::LeftButton);
        EXPECT_EQ(window->CurrentPage(), page);
        EXPECT_EQ(window->panelText(2), QStringLiteral("总4页，当前第%1页").arg(page));
        // The first row of each page is selected, with its lines and place.
        EXPECT_EQ(window->Edit1->text(), numbers(*window).first());
        // The line's number matches its order's: a page that starts with T13 must show G13.
        EXPECT_EQ(window->cxListView6->records()->text(0, 1),
                  QStringLiteral("G%1").arg(numbers(*window).first().mid(1).toInt()));
        // The place counts through all pages, so the first row of page 3 is number 21.
        EXPECT_EQ(window->panelText(1), QStringLiteral("当前第：%1条").arg((page - 1) * 10 + 1));
        seen += numbers(*window);
    }
    EXPECT_EQ(seen.size(), 31);
    // The list holds 31 entries and the set 31 different ones; a repeated order would hide a
    // missing one in the first count only.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 31) << "none twice, none left out";
    // Reaching the last page by 下一页 turns off that link alone, while 尾页 further down turns off
    // both itself and 下一页.
    EXPECT_EQ(links(*window), "11011");

    // 下一页 on the last page disables itself and loads nothing.
    QTest::mouseClick(window->SpeedButton31, Qt::LeftButton);
    EXPECT_EQ(window->CurrentPage(), 4);
    EXPECT_EQ(numbers(*window), QStringList{"T31"});
    EXPECT_EQ(links(*window), "11011");

    QTest::mouseClick(window->SpeedButton29, Qt::LeftButton);
    EXPECT_EQ(links(*window), "00111");
    EXPECT_EQ(numbers(*window).first(), "T01");
    // 上一页 on page 1 reloads nothing.
    window->Pager->SpeedButton16Click();
    // The handler was called directly because the link is off and a disabled button takes no mouse
    // click.
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(links(*window), "00111");

    QTest::mouseClick(window->SpeedButton32, Qt::LeftButton);
    EXPECT_EQ(window->CurrentPage(), 4);
    EXPECT_EQ(links(*window), "11001");

    // 全部: every row newest first, all links on, the first row selected.
    QTest::mouseClick(window->SpeedButton33, Qt::LeftButton);
    const QStringList all = numbers(*window);
    ASSERT_EQ(all.size(), 31);
    EXPECT_EQ(all.first(), "T31");
    EXPECT_EQ(all.indexOf("T09"), all.indexOf("T05") - 1) << "same time: higher RecID first";
    // 全部 puts all the rows into one list, which counts as page 1.
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(links(*window), "11111");
    EXPECT_EQ(window->Edit1->text(), "T31");
}

TEST_F(APIPostWindowTest, AnEmptyListHasNoPages)
{
    BaseSettings.nPageSize = 10;
    rows::stagedOrder("T1").line("G1", 1).add();
    auto window = open();
    EXPECT_EQ(window->cxListView6->records()->rowCount(), 1);
    // The rows vanish behind the window's back, so it still shows T1 until the click on Label7
    // reads the list again.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog"));
    QTest::mouseClick(window->Label7, Qt::LeftButton);
    EXPECT_EQ(window->PageCount(), 0);
    EXPECT_EQ(window->panelText(0), "总记录：0条");
    EXPECT_EQ(window->cxListView5->records()->rowCount(), 0);
    EXPECT_EQ(window->cxListView6->records()->rowCount(), 0);

    QTest::mouseClick(window->SpeedButton31, Qt::LeftButton);
    // Without pages the current page stays 0; moving on must not count up to a page that does not
    // exist.
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_FALSE(window->SpeedButton31->isEnabled());
    QTest::mouseClick(window->SpeedButton32, Qt::LeftButton);
    EXPECT_EQ(window->CurrentPage(), 0);

    // 取消 with nothing ticked or selected does nothing; 刷新编号规格 asks for a choice.
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请选择要刷新的订单！"});
}

TEST_F(APIPostWindowTest, SearchModesBindWhatIsTyped)
{
    rows::shop("淘宝店").type("淘宝网").add();
    rows::shop("普通店").type("其它").add();
    // The two orders differ just where a badly bound text would go wrong: a quote in the buyer's
    // name and a percent sign in the remark.
    rows::stagedOrder("T1").buyer("O'Neil").remark("5%的折扣").add();
    rows::stagedOrder("T2").buyer("ONeil").remark("50折").add();
    rows::stagedOrder("T3").flag(FlagCode::History).set("Zip", "310099").add();
    // An order with no class at all; a plain comparison with a missing value is not true in SQL,
    // so it is easily lost from a list meant to show every class.
    rows::stagedOrder("T4").without("sFlag").add();
    rows::stagedOrder("T5").getStatus(GetStatusCode::Closed).set("Zip", "310099").add();
    auto window = open();
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2"}));

    // Mode 0 at once: every complete, unsubmitted order whatever its class.
    choose(window->suiComboBox1, ShowAllStaged);
    // Sorted here because only the set of orders matters for this mode. T5 is closed and stays
    // out.
    QStringList all = numbers(*window);
    all.sort();
    EXPECT_EQ(all, (QStringList{"T1", "T2", "T3", "T4"}));
    // Mode 0 with a text does nothing on 查询.
    const BoundSql before = window->ListCondition;
    search(*window, "T1");
    // Choosing the mode has already filled the list, so the button must leave the condition as it
    // is.
    EXPECT_EQ(window->ListCondition.sql, before.sql);
    EXPECT_EQ(numbers(*window).size(), 4);

    choose(window->suiComboBox1, StatusSearch);
    // Choosing a mode refills the box with its own choices: the statuses here, then the shops, of
    // which only the one on a listed platform is offered.
    EXPECT_EQ(window->Edit_Find->count(), 5);
    choose(window->suiComboBox1, ShopSearch);
    EXPECT_EQ(window->Edit_Find->count(), 1);
    EXPECT_EQ(window->Edit_Find->itemText(0), "淘宝店");

    // As a wildcard, "5%" would also find the "50折" of T2, and "5_" would find both remarks; taken
    // literally, the first finds T1 and the second nothing.
    const struct
    {
        int mode;
        QString text;
        QStringList found;
    } cases[] = {
        {5, "O'Neil", {"T1"}}, // 按客户网名查询: the quote is a quote
        {14, "5%", {"T1"}},    // 按备注查询: % matches itself
        {14, "5_", {}},        // and _ too
        {2, "T", {"T1", "T2", "T3", "T4"}},
    };
    for (const auto &c : cases) {
        // The mode comes first, because choosing it refills the box into which the text is then
        // typed.
        choose(window->suiComboBox1, c.mode);
        search(*window, c.text);
        EXPECT_EQ(numbers(*window), c.found) << c.mode << " " << c.text.toStdString();
    }

    // No mode chosen searches as 模糊查询, which looks in Zip too.
    window->suiComboBox1->setCurrentIndex(-1);
    search(*window, "310099");
    // T5 has the same zip but is closed; T3 is found although it is a history order.
    EXPECT_EQ(numbers(*window), QStringList{"T3"});

    // An empty text asks for one and leaves the list.
    search(*window, "");
    EXPECT_EQ(folder.dialogs().lastText(), "请输入查询内容后再查询！");
    // The refused search must leave the result of the previous one standing.
    EXPECT_EQ(numbers(*window), QStringList{"T3"});
}

TEST_F(APIPostWindowTest, TheHiddenTreeSetsTheCondition)
{
    rows::stagedOrder("R1").add();
    rows::stagedOrder("H1").flag(FlagCode::Held).add();
    rows::stagedOrder("S1").flag(FlagCode::History).add();
    rows::stagedOrder("D1").source(GetStyleCode::Distribution).add();
    rows::stagedOrder("D2").source(GetStyleCode::Distribution).flag(FlagCode::Held).add();
    // An unclassed order; none of the nodes lists it, not even 全部.
    rows::stagedOrder("U1").flag(FlagCode::Unclassed).add();
    auto window = open();
    EXPECT_TRUE(window->cxTreeView3->topLevelItem(0)->isExpanded());

    // The nodes combine class and source. D1 is ready and from distribution, so it shows under
    // 建议递交 and 分销订单, while the held D2 shows under 延迟等待 and not under 分销订单.
    const struct
    {
        QString node;
        QStringList found;
    } cases[] = {
        {"全部", {"R1", "H1", "S1", "D1", "D2"}},
        {"建议递交", {"R1", "D1"}},
        {"历史订单", {"S1"}},
        {"延迟等待", {"H1", "D2"}},
        {"分销订单", {"D1"}},
    };
    for (const auto &c : cases) {
        // The tree is hidden and cannot be clicked by a user, so its handler is called with the
        // node.
        window->cxTreeView3Click(treeNode(*window, c.node));
        EXPECT_EQ(numbers(*window), c.found) << c.node.toStdString();
    }
}

TEST_F(APIPostWindowTest, WaitingOrdersCountEveryStagedRow)
{
    rows::stagedOrder("T1").add();
    {
        // The inner block destroys this window before the unpaid orders are added; the second
        // window then reads the new count on opening.
        auto window = open();
        EXPECT_EQ(window->panelText(3), "等待付款订单：0条");
        EXPECT_FALSE(window->Panel5->isHidden());
        EXPECT_TRUE(window->Panel6->isHidden());
    }
    // One unpaid order is held and the other closed, so neither is listed, yet both are counted as
    // waiting for payment. Any count above zero swaps Panel5 for Panel6.
    rows::stagedOrder("U1").status("等待买家付款").flag(FlagCode::Held).add();
    rows::stagedOrder("U2").status("等待买家付款").getStatus(GetStatusCode::Closed).add();
    auto window = open();
    EXPECT_EQ(numbers(*window), QStringList{"T1"});
    EXPECT_EQ(window->panelText(3), "等待付款订单：2条");
    EXPECT_TRUE(window->Panel5->isHidden());
    EXPECT_FALSE(window->Panel6->isHidden());
}

TEST_F(APIPostWindowTest, TitlesSortAsTextTheTimeNewestFirst)
{
    rows::stagedOrder("T1").tradeTime("2012-03-02 08:00:00").goodsFee(100).add();
    rows::stagedOrder("T2").tradeTime("2012-03-01 08:00:00").goodsFee(20).add();
    rows::stagedOrder("T3").tradeTime("2012-03-03 08:00:00").goodsFee(9.5).add();
    auto window = open();
    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T1", "T3"}));
    const int fee = stagedlist::columnTitled(window->cxListView5, "货款");
    ASSERT_EQ(fee, 10);

    // The list already runs oldest first, so the first click on the time gives newest first and
    // the second turns it round.
    window->cxListView5ColumnClick(0);
    EXPECT_EQ(numbers(*window), (QStringList{"T3", "T1", "T2"}));
    window->cxListView5ColumnClick(0);
    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T1", "T3"}));

    // As text: "100" before "20" before "9.5".
    emit window->cxListView5->horizontalHeader()->sectionClicked(fee);
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2", "T3"}));
    EXPECT_EQ(window->SortColumn, fee);
    // A first click on a new column leaves SortReversed at 1 and a second at 0, so the flag tells
    // what the next click on that column will do.
    EXPECT_EQ(window->SortReversed, 1);
    window->cxListView5ColumnClick(fee);
    EXPECT_EQ(numbers(*window), (QStringList{"T3", "T2", "T1"}));
    EXPECT_EQ(window->SortReversed, 0);
}

TEST_F(APIPostWindowTest, HeldRowsAreLimeUntilTickedOrSelected)
{
    rows::stagedOrder("T1").add();
    rows::stagedOrder("T2").flag(FlagCode::Held).add();
    rows::stagedOrder("T3").flag(FlagCode::Held).add();
    auto window = open();
    // The opening list shows ready orders only, so the held ones have to be brought in through the
    // tree.
    window->cxTreeView3Click(treeNode(*window, "全部"));
    const QColor lime(0x00, 0xff, 0x00);
    const QColor yellow(Qt::yellow);
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T1")), yellow) << "selected";
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T2")), lime);
    tick(*window, "T2");
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T2")), yellow);
    selectOnly(*window, "T3");
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T3")), yellow);
    // T1 lost the selection to T3 and is not held; an invalid colour means that the row keeps its
    // normal background.
    EXPECT_FALSE(window->rowBackground(rowOf(*window, "T1")).isValid());
}

TEST_F(APIPostWindowTest, DoubleClickOpensTheEditorWithoutARefresh)
{
    rows::stagedOrder("T1").add();
    rows::stagedOrder("T2").buyer("旧网名").add();
    auto window = open();
    selectOnly(*window, "T2");
    QString shown;
    // Has to be set up before the double click, which shows the editor. The name is changed in the
    // database while the editor is open, so the old name in the list afterwards proves that the
    // list was not read again.
    testkit::whenShown<TForm_OrderEdit>([&](TForm_OrderEdit *editor) {
        shown = editor->DBEdit15->text();
        Db::exec(MainConnStr, "UPDATE qv_TradeLog SET CustomerID = '新网名' WHERE TradeNO = 'T2'");
    });
    emit window->cxListView5->gridDoubleClicked();
    EXPECT_EQ(shown, "T2");
    EXPECT_EQ(window->cxListView5->records()->text(rowOf(*window, "T2"), "CustomerID"), "旧网名");
}

TEST_F(APIPostWindowTest, RefreshMatchesGoodsAgain)
{
    rows::goods("G1").name("新名字").add();
    rows::goods("G2").name("长裙").set("Trade_name2", "夏季长裙").add();
    // G3 and G4 carry this title in different trade name fields, and the bundle K1 carries it too.
    // With more than one goods to choose from, no number may be set.
    rows::goods("G3").name("短裙").set("Trade_name", "双名裙").add();
    rows::goods("G4").name("短裙二").set("Trade_name3", "双名裙").add();
    rows::bundle("K1").name("双名裙").add();
    rows::goods("A123").name("连衣裙").add();

    // Each case is one order with one line and the settings under which it is refreshed. In T1 the
    // labels are cut from "颜色分类:红色;尺码:XL", leaving "红色XL". In T5 the head "首" stands for the start
    // of the title, so the part before "#" is the number A123, and the name is then read from that
    // goods.
    const struct
    {
        const char *order;
        rows::StagedLineRow line;
        bool nameFromTitle;
        bool searchTag;
        QString goodsNo;
        QString name;
        QString spec;
    } cases[] = {
        // A set number is kept; its name is read again and its spec cut.
        {"T1", rows::stagedLine("G1", 1).name("旧名字").spec("颜色分类:红色;尺码:XL"), false,
         false, "G1", "新名字", "红色XL"},
        // A title equal without blanks to one goods' second trade name.
        {"T2", rows::stagedLine("", 1).name("夏季 长裙").title("夏季 长裙"), false, false, "G2",
         "长裙", ""},
        // Two goods of that title: none, though a bundle has the name too.
        {"T3", rows::stagedLine("", 1).name("双名裙").title("双名裙"), false, false, "", "双名裙",
         ""},
        // Names stay as downloaded when the setting asks.
        {"T4", rows::stagedLine("G1", 1).name("平台标题").spec(" 蓝色 "), true, false, "G1",
         "平台标题", "蓝色"},
        // The number tagged in the title, between the start and "#".
        {"T5", rows::stagedLine("", 1).name("A123# 连衣裙").title("A123# 连衣裙"), false, true,
         "A123", "连衣裙", ""},
    };
    for (const auto &c : cases)
        rows::stagedOrder(c.order).line(c.line).add();
    auto window = open();

    for (const auto &c : cases) {
        // Changed while the window is open, so the refresh has to read the settings at each click
        // and not keep those from opening.
        BaseSettings.bTradeNameAsGoodsName = c.nameFromTitle;
        BaseSettings.bSearchGoodsNO = c.searchTag;
        BaseSettings.GoodsNOTagHead = c.searchTag ? QStringLiteral("首") : QString();
        BaseSettings.GoodsNOTagTail = c.searchTag ? QStringLiteral("#") : QString();
        selectOnly(*window, c.order);
        QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
        const QString orderId = QString::fromLatin1(c.order) + "-K";
        ASSERT_EQ(StagedLinesOf(orderId).size(), 1) << c.order;
        const StagedLine line = StagedLinesOf(orderId).first();
        EXPECT_EQ(line.GoodsNO, c.goodsNo) << c.order;
        EXPECT_EQ(line.GoodsName, c.name) << c.order;
        EXPECT_EQ(line.Spec, c.spec) << c.order;
        // Again: nothing changes, and the tags stay as set.
        QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
        // The whole line is compared, so a second refresh may not cut the spec further or match
        // the title to something else.
        EXPECT_EQ(StagedLinesOf(orderId).first(), line) << c.order;
        EXPECT_EQ(BaseSettings.GoodsNOTagHead, c.searchTag ? "首" : "");
    }
    // No case may raise a dialog, not even the title for which no goods could be chosen.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(APIPostWindowTest, RefreshWalksTheTickedRowsWithTheListHeld)
{
    rows::goods("G1").name("新名字").add();
    for (const char *order : {"T1", "T2", "T3"})
        rows::stagedOrder(order).line(rows::stagedLine("G1", 1).name("旧名字")).add();
    auto window = open();
    tick(*window, "T1");
    tick(*window, "T3");
    // Selected but not ticked: as soon as any row is ticked, the selection no longer counts.
    selectOnly(*window, "T2");

    bool heldDuringWalk = false;
    // The timer can fire only if the walk lets events through, so a true result also shows that
    // the window stays responsive. The attempt to close stands last, so it is made only once the
    // other checks hold, and it must be refused.
    QTimer::singleShot(0, [&] {
        heldDuringWalk = window->isBusy() && !window->SpeedButton4->isEnabled() &&
                         !window->BitBtn1->isEnabled() && !window->Label7->isEnabled() &&
                         !window->SpeedButton31->isEnabled() && !window->cxListView5->isEnabled() &&
                         !window->N5->isEnabled() && !window->cxProgressBar4->isHidden() &&
                         !window->close();
    });
    // Returns when the walk is over, so the flag and the database can be checked straight after
    // it.
    window->SpeedButton5Click();
    EXPECT_TRUE(heldDuringWalk);
    EXPECT_EQ(StagedLinesOf("T1-K").first().GoodsName, "新名字");
    EXPECT_EQ(StagedLinesOf("T2-K").first().GoodsName, "旧名字") << "selected, not ticked";
    EXPECT_EQ(StagedLinesOf("T3-K").first().GoodsName, "新名字");
    EXPECT_TRUE(window->cxProgressBar4->isHidden());
    EXPECT_EQ(window->cxProgressBar4->value(), 0);
    EXPECT_EQ(window->Label2->text(), "");
    EXPECT_TRUE(window->SpeedButton4->isEnabled());
    EXPECT_TRUE(window->cxListView5->isEnabled());
    EXPECT_TRUE(window->SpeedButton3->isEnabled()) << "enabled again";
    // The lists are not read again.
    EXPECT_EQ(window->cxListView6->records()->text(0, 2), "旧名字");
}

// 数据备份 from the menu during a walk over the ticked rows closes the other windows first: the
// API order window refuses, so the walk goes on over a live window and the backup waits.
TEST_F(APIPostWindowTest, AWalkSurvivesABackupFromTheMenu)
{
    rows::goods("G1").name("新名字").add();
    for (const char *order : {"T1", "T2", "T3"})
        rows::stagedOrder(order).line(rows::stagedLine("G1", 1).name("旧名字")).add();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStagedOrderCommands(main);
    main.show();
    main.runMenuCommand("API1");
    const QList<TForm_APIPost *> windows = main.findChildren<TForm_APIPost *>();
    ASSERT_EQ(windows.size(), 1);
    // Becomes null if the window is destroyed during the walk, so the checks below fail cleanly
    // instead of using a dead pointer.
    const QPointer<TForm_APIPost> window = windows.first();
    tick(*window, "T1");
    tick(*window, "T3");

    bool refusedDuringWalk = false;
    // Starts the backup in the middle of the walk. The window is tested for null first, since
    // closing it is just what the backup tries to do.
    QTimer::singleShot(0, [&] {
        main.runMenuCommand("N135");
        refusedDuringWalk = window && window->isBusy();
    });
    window->SpeedButton5Click();
    EXPECT_TRUE(refusedDuringWalk);
    ASSERT_TRUE(window);
    // Looks for this text among all the dialogs, as the backup may show others.
    EXPECT_TRUE(folder.dialogs().texts().contains(
        "“API订单”正在处理中，不能关闭。请等它处理完毕后再试！"));
    EXPECT_EQ(StagedLinesOf("T1-K").first().GoodsName, "新名字");
    EXPECT_EQ(StagedLinesOf("T3-K").first().GoodsName, "新名字");
}

TEST_F(APIPostWindowTest, CancelTakesTheTickedRowsElseTheSelectedOne)
{
    rows::stagedOrder("T1").status("交易成功").add();
    rows::stagedOrder("T2").status("等待买家付款").add();
    rows::stagedOrder("T3").status("交易关闭").add();
    rows::stagedOrder("T4").status("交易成功").add();
    rows::stagedOrder("T5").status("交易成功").add();
    auto window = open();

    tick(*window, "T2");
    tick(*window, "T3");
    tick(*window, "T4");
    // The selected T1 must stay untouched while other rows are ticked; the question counts the
    // three ticked ones.
    selectOnly(*window, "T1");
    // Answers are used in the order they were queued. No to this question must leave all five
    // orders in place.
    folder.dialogs().answer(UserDialogs::Answer::No);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要取消当前3条订单吗？"});
    EXPECT_EQ(numbers(*window).size(), 5);

    // The unpaid T2 is kept on Cancel; T3 and T4 go.
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定要取消当前3条订单吗？", "订单:T2不建议取消!"}));
    EXPECT_EQ(folder.dialogs().shown().at(1).title, "请确认");
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2", "T5"}));
    // Cancel in the warning spares this one order and does not end the walk: T3 and T4 are still
    // closed.
    EXPECT_EQ(getStatusOf("T2"), GetStatusCode::Complete);
    EXPECT_EQ(getStatusOf("T3"), GetStatusCode::Closed);
    EXPECT_EQ(getStatusOf("T4"), GetStatusCode::Closed);
    EXPECT_EQ(window->panelText(0), "总记录：3条") << "the cancelled orders left the count";

    // A vanished order says so and the walk goes on.
    QTest::mouseClick(window->Label8, Qt::LeftButton);
    // T2 kept its tick and Label8 turns the ticks round, so T1 and T5 are now the ticked ones.
    EXPECT_EQ(window->cxListView5->records()->tickedRows().size(), 2);
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = 'T5'"));
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"确定要取消当前2条订单吗？", "订单不存在!"}));
    EXPECT_EQ(getStatusOf("T1"), GetStatusCode::Closed);
    // T5 is gone from the database but stays in the list, because only orders that were really
    // cancelled are taken out and the list is not read again.
    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T5"}));

    // Without ticks, the pop-up item cancels the selected row after its own question.
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    // Label6 ticks all the rows and Label8 turns that round, which leaves none ticked.
    QTest::mouseClick(window->Label8, Qt::LeftButton);
    selectOnly(*window, "T2");
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    // Ok in the same warning goes through with it, so this time the unpaid T2 is closed.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window->N5->trigger();
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"确定要取消当前订单吗？", "订单:T2不建议取消!"}));
    EXPECT_EQ(getStatusOf("T2"), GetStatusCode::Closed);
    EXPECT_EQ(numbers(*window), QStringList{"T5"});
}

// Table Log as Shop|Event.
QStringList submitLog()
{
    // Ordered by rowid, so the entries come in the order they were written.
    return rows::cellTexts(Db::select(MainConnStr, "SELECT Shop, Event FROM Log ORDER BY rowid"));
}

TEST_F(APIPostWindowTest, SubmitWalksTheTickedRowsFromTheLast)
{
    // T1 and T2 are one buyer's; the walk reaches T2 first and merges both.
    rows::goods("G1").add();
    // The quantities 1, 2, 4 and 8 differ for each order, so the lines of one cannot pass for
    // those of another.
    rows::stagedOrder("T1").tradeTime("2012-03-01 10:00:00").buyer("b").line("G1", 1).add();
    rows::stagedOrder("T2").tradeTime("2012-03-02 10:00:00").buyer("b").line("G1", 2).add();
    rows::stagedOrder("T3").tradeTime("2012-03-03 10:00:00").buyer("c").line("G1", 4).add();
    rows::stagedOrder("T4").tradeTime("2012-03-04 10:00:00").buyer("d").status("交易成功")
        .line("G1", 8).add();
    auto window = open();
    ASSERT_EQ(numbers(*window), (QStringList{"T1", "T2", "T3", "T4"}));
    tick(*window, "T1");
    tick(*window, "T2");
    tick(*window, "T4");
    selectOnly(*window, "T3");

    bool heldDuringWalk = false;
    // Fires inside the walk, while the commands, the search and the list must all be off and
    // closing must be refused.
    QTimer::singleShot(0, [&] {
        heldDuringWalk = window->isBusy() && !window->SpeedButton1->isEnabled() &&
                         !window->MenuItem4->isEnabled() && !window->BitBtn1->isEnabled() &&
                         !window->Edit_Find->isEnabled() && !window->Label6->isEnabled() &&
                         !window->SpeedButton31->isEnabled() && !window->cxListView5->isEnabled() &&
                         !window->cxProgressBar4->isHidden() && !window->close();
    });
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(heldDuringWalk);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // T4 alone and complete, then T1 and T2 in one order; T1, reached after, was merged.
    EXPECT_EQ(rows::orderValue("JY-120319-001T4-K", "TradeStatus").toString(), "交易完成");
    EXPECT_EQ(rows::orderValue("JY-120319-002T2-K", "sTradeNO").toString(), "T1,T2");
    EXPECT_EQ(rows::countRows("zt_Trade"), 2);
    // When the walk reaches T1, its row has already gone into the order of T2. This is logged,
    // with no shop in front of the bar, and raises no dialog.
    EXPECT_EQ(submitLog(), QStringList{"|递交订单时，定位订单失败：T1-K"});
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T3"})) << "T1 stays until the list is read again";
    EXPECT_TRUE(window->cxProgressBar4->isHidden());
    EXPECT_TRUE(window->Label2->isHidden());
    EXPECT_EQ(window->Label2->text(), "");
    EXPECT_EQ(window->cxProgressBar4->value(), 0);
    EXPECT_TRUE(window->SpeedButton1->isEnabled());
    EXPECT_TRUE(window->cxListView5->isEnabled());

    // Without ticks the selected row goes; without a selection nothing happens.
    window->cxListView5->records()->setTicked(0, false);
    selectOnly(*window, "T3");
    window->MenuItem4->trigger();
    EXPECT_EQ(numbers(*window), QStringList{"T1"});
    EXPECT_EQ(rows::orderValue("JY-120319-003T3-K", "sTradeNO").toString(), "T3");
    window->cxListView5->clearSelection();
    window->SpeedButton1Click();
    // Still the three orders from before: with neither tick nor selection the handler does nothing
    // and asks nothing.
    EXPECT_EQ(rows::countRows("zt_Trade"), 3);
    EXPECT_EQ(numbers(*window), QStringList{"T1"});
}

TEST_F(APIPostWindowTest, AFailingOrderStopsTheWalkAndLeavesTheOthersWhole)
{
    rows::goods("G1").add();
    rows::stagedOrder("T1").tradeTime("2012-03-01 10:00:00").buyer("b").line("G1", 1).add();
    rows::stagedOrder("T2").tradeTime("2012-03-02 10:00:00").buyer("fails").line("G1", 2).add();
    rows::stagedOrder("T3").tradeTime("2012-03-03 10:00:00").buyer("c").line("G1", 4).add();
    // Makes the database refuse the order header of this one buyer, so the failure comes in the
    // middle of a submission and not before it.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_header BEFORE INSERT ON zt_Trade "
                          "WHEN NEW.CustomerID = 'fails' BEGIN SELECT RAISE(ABORT, '写入失败'); END");
    auto window = open();
    for (const char *tradeNo : {"T1", "T2", "T3"})
        tick(*window, tradeNo);

    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    // One dialog for three ticked orders: the walk ends at the failure and does not try T1.
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("写入失败"));
    // T3 went in whole; T2 is as it was, and the walk never reached T1.
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
    EXPECT_EQ(rows::lineNumbers("JY-120319-001T3-K"), "G1:1");
    EXPECT_EQ(rows::tradeLog("JY-120319-001T3-K"), QStringList{"录入订单"});
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 1);
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 1);
    // Only the 4 pieces of T3 are counted; the 2 of the failed T2 must not stay on the goods.
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 4);
    // Each entry reads trade number, document number, post status. T1 and T2 have no document
    // number and status 0, just as they were staged.
    EXPECT_EQ(rows::stagedRows({"TradeNO", "TradeURL"}, {"PostStatus"}),
              QStringList({"T1//0", "T2//0", "T3/JY-120319-001/1"}));
    // The failed order must not leave its customer behind either.
    EXPECT_TRUE(rows::valueOf("zt_Customer", "customerID", "fails", "RecID").isNull());
    // T3 used 001, and the failed T2 used up no number, so 002 is still the next one.
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-002");
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2"}));
    EXPECT_TRUE(window->cxProgressBar4->isHidden());
    EXPECT_TRUE(window->SpeedButton1->isEnabled());
}

TEST_F(APIPostWindowTest, ATickedRowOutsideTheMergeStaysListed)
{
    rows::stagedOrder("T1").tradeTime("2012-03-01 10:00:00").buyer("b").flag(FlagCode::History)
        .line("G1", 1).add();
    rows::stagedOrder("T2").tradeTime("2012-03-02 10:00:00").buyer("b").line("G1", 2).add();
    auto window = open();
    // The opening list leaves out history orders, so the condition is widened and the list filled
    // again to get T1 and T2 side by side.
    window->ListCondition = ListableStagedRows({});
    window->FillOrderList();
    ASSERT_EQ(numbers(*window), (QStringList{"T1", "T2"}));
    tick(*window, "T1");

    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    // T1 only starts the submission and lends its key. The merge gathers the buyer's ready orders,
    // and the history order is not among them, so the new order holds T2 alone.
    EXPECT_EQ(rows::orderValue("JY-120319-001T1-K", "sTradeNO").toString(), "T2");
    EXPECT_EQ(rows::stagedRows({"TradeNO"}, {"PostStatus"}), QStringList({"T1/0", "T2/1"}));
    // T1 was not posted and so stays, though it was the ticked row. T2 was posted but not ticked,
    // and stays until the list is read again.
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2"}));
}

} // namespace apipostwindow_test
