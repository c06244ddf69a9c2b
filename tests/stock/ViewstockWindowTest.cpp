/*
 * Drives the stock window as a user would, over goods inserted by each test: opening it by its
 * menu command, walking the class tree, searching, paging, sorting and reading the goods panel.
 * The small helpers of the fixture set the search controls and read back the goods numbers, link
 * states and grid cells, so the tests compare plain texts. Rows have to be inserted before the
 * window opens or before the action that loads them, because the list shows what its last load
 * read. Some tests carry state from one step to the next, such as totals that outlive a later
 * listing, so the order of their steps matters.
 */
#include "RegisteredStockCommands.h"

#include "../goods/ClassTreeHelpers.h"
#include "../goods/PictureFileHelpers.h"

#include "catalogue/PicturePane.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "stock/StockCommands.h"
#include "stock/Viewstock.h"
#include "stock/ViewstockData.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "platform/text/TextUtil.h"
#include "ui/LayoutList.h"
#include "ui/ListFigures.h"
#include "ui/PagedListBar.h"
#include "ui/Openers.h"
#include "ui/ShowMemo.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using classtreehelpers::childTexts;
using classtreehelpers::clickNode;
using classtreehelpers::findNode;

class ViewstockWindowTest : public ::testing::Test
{
protected:
    // Tests compare the totals right after this call, so it has to return with the figures already
    // in. The large catalogue test builds its window itself in order to look before that.
    static std::unique_ptr<TForm_viewstock> openWindow()
    {
        return testkit::openSized<TForm_viewstock>(1200, 700);
    }

    // Reads the hidden GoodsNO value, so the result does not depend on which columns are shown. It
    // covers the rows now loaded, which with paging is one page and not the whole condition.
    static QStringList numbers(const TForm_viewstock &window)
    {
        QStringList result;
        for (int row = 0; row < window.ListView1->records()->rowCount(); ++row)
            result << window.ListView1->hiddenValue(row, "GoodsNO");
        return result;
    }

    // Setting the mode from code does not run that mode's own listing, so only the click on the
    // button can change the list. The checks that 显示全部 ignores a search text depend on this.
    static void search(TForm_viewstock &window, int mode, const QString &text)
    {
        window.ComboBox1->setCurrentIndex(mode);
        window.Edit_Find->setEditText(text);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    }

    // Calls the change handler by hand, because setting the index alone does not list anything or
    // fill the suggestions.
    static void chooseMode(TForm_viewstock &window, int mode)
    {
        window.ComboBox1->setCurrentIndex(mode);
        window.ComboBox1Change();
    }

    // 首页 上一页 下一页 尾页 as "1100".
    static QString links(const TForm_viewstock &window)
    {
        QString states;
        for (const QToolButton *link : {window.ListBar->SpeedButton15, window.ListBar->SpeedButton16,
                                        window.ListBar->SpeedButton20, window.ListBar->SpeedButton21})
            states += link->isEnabled() ? u'1' : u'0';
        return states;
    }

    // A cell that was never filled has no item and reads as an empty text.
    static QString gridText(const TForm_viewstock &window, int row, int column)
    {
        const QTableWidgetItem *item = window.StringGrid1->item(row, column);
        return item ? item->text() : QString();
    }

    // Looks the column up by its field, as its position depends on the column layout. Returns -1
    // when no column shows the field, so callers check the result before clicking.
    int columnOf(const TForm_viewstock &window, const QString &field) const
    {
        for (int i = 0; i < window.ListView1->ColumnCount(); ++i) {
            if (window.ListView1->GridColumns().at(i).fieldName == field)
                return i;
        }
        return -1;
    }

    // Windows are locals of the test bodies and are destroyed before this member, so the program
    // folder is there for as long as they are.
    TestProgramFolder folder;
};

TEST_F(ViewstockWindowTest, F9OpensOneWindowOnTheFuzzyMode)
{
    rows::goods("G1").add();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady("N86"));
    // The command becomes ready only once this object exists, so it is created between the two
    // checks and has to come before the menu command is run.
    const RegisteredStockCommands stockCommands(main);
    EXPECT_TRUE(main.commandReady("N86"));
    main.resize(1200, 800);
    main.show();
    // Run twice on purpose: the second call must bring back the open window instead of adding
    // another.
    main.runMenuCommand("N86");
    main.runMenuCommand("N86");
    const QList<TForm_viewstock *> windows = main.findChildren<TForm_viewstock *>();
    ASSERT_EQ(windows.size(), 1);
    TForm_viewstock *window = windows.first();
    EXPECT_EQ(window->windowTitle(), "当前库存");
    EXPECT_EQ(window->ComboBox1->currentText(), "模糊查询");
    EXPECT_EQ(window->ComboBox1->count(), 14);
    // An editable combo box holds a line edit that can have the focus in its place, so either
    // widget is accepted.
    QWidget *focus = window->focusWidget();
    EXPECT_TRUE(focus == window->Edit_Find || focus == window->Edit_Find->lineEdit());
    EXPECT_EQ(numbers(*window), QStringList{"G1"});
    // The actions on the goods are in place, 销售明细 and 出入明细 with their windows.
    EXPECT_TRUE(window->SpeedButton5->isEnabled());
    EXPECT_TRUE(window->SpeedButton2->isEnabled());
    // The handler sets which actions are enabled, so it runs before they are read.
    window->PopupMenu2Popup();
    QStringList captions;
    for (const QAction *action : window->PopupMenu2->actions()) {
        captions << (action->isSeparator() ? "-" : action->text());
        // An unmarked goods offers no 撤销标记.
        EXPECT_EQ(action->isEnabled(), action != window->N19) << action->text().toStdString();
    }
    EXPECT_EQ(captions, (QStringList{"货品明细", "-", "销售明细", "出入明细", "-", "盘点此货品", "-",
                                     "做标记", "撤销标记", "-", "刷新", "-", "配置显示列",
                                     "保存表格布局"}));
    // The two openers are reached through Openers and not through an object of this test, so they
    // are uninstalled here to keep them from carrying over into later tests.
    Openers::goodsSalesList().uninstall();
    Openers::goodsStockMoves().uninstall();
}

TEST_F(ViewstockWindowTest, ClassTreeListsAPathWithItsSubPathsAndReadsSubClassesOnce)
{
    // Inserted out of order, so the tree can show 服装 first only by following the order positions.
    rows::goodsClass("02", "服装配件").orderPos(2).add();
    rows::goodsClass("01", "服装").orderPos(1).set("bChild", 1).add();
    rows::goodsClass("0101", "T恤").under("01", 1).add();
    rows::goodsClass("03", "未分类").orderPos(3).add();
    rows::goods("G1").className("服装").stock(2).averageCost(10).add();
    rows::goods("G2").className("服装>>T恤").stock(3).averageCost(1.5).add();
    // This class name begins with 服装 without being a sub-path of it. A plain match on the
    // beginning of the text would wrongly list G3 under 服装; the separator >> must be part of the
    // match.
    rows::goods("G3").className("服装配件").stock(100).averageCost(1).add();
    rows::goods("G4").className("").stock(1).averageCost(1).add();
    rows::goods("G5").set("Class", QVariant()).stock(1).averageCost(2).add();
    rows::goods("G6").className("未分类").stock(7).add();
    auto window = openWindow();

    QTreeWidgetItem *all = window->TreeView1->topLevelItem(0);
    EXPECT_EQ(childTexts(all), (QStringList{"服装", "服装配件", "未分类"}));
    EXPECT_EQ(classtreehelpers::topTexts(window->TreeView1), (QStringList{"全部", "未分类"}));
    // 2 × 10 + 3 × 1.5 + 100 × 1 + 1 × 1 + 1 × 2 = 127.5; G6 has no average cost and adds nothing
    // to the value, though its 7 pieces count in the quantity of 114.
    EXPECT_EQ(window->panelText(3), "库存总价值：127.5");
    EXPECT_EQ(window->panelText(4), "库存总量：114");

    QTreeWidgetItem *clothes = all->child(0);
    // Sub-classes are not read with the tree; the first click on the node loads them.
    EXPECT_EQ(clothes->childCount(), 0);
    clickNode(window->TreeView1, clothes);
    EXPECT_EQ(childTexts(clothes), QStringList{"T恤"});
    EXPECT_EQ(numbers(*window), (QStringList{"G1", "G2"}));
    EXPECT_EQ(window->panelText(0), "总记录：2条");
    // The totals follow the chosen class: 20 + 4.5 = 24.5 for G1 and G2.
    EXPECT_EQ(window->panelText(3), "库存总价值：24.5");
    EXPECT_EQ(window->panelText(4), "库存总量：5");

    // A sub-class added later appears only when the window is opened again.
    rows::goodsClass("0102", "衬衫").under("01", 1).add();
    clickNode(window->TreeView1, all);
    clickNode(window->TreeView1, clothes);
    EXPECT_EQ(childTexts(clothes), QStringList{"T恤"});

    clickNode(window->TreeView1, findNode(window->TreeView1, "T恤"));
    EXPECT_EQ(numbers(*window), QStringList{"G2"});

    // The top-level 未分类 gathers goods whose class is empty or NULL, G4 and G5, worth 1 + 2 = 3.
    // The node below 全部 with the same caption is a real class and must find only G6.
    const struct
    {
        QTreeWidgetItem *node;
        QStringList goods;
        QString value;
    } cases[] = {
        {window->TreeView1->topLevelItem(1), {"G4", "G5"}, "库存总价值：3"},
        {all->child(2), {"G6"}, "库存总价值：0"}, // a class named 未分类 lists its own goods
        {all, {"G1", "G2", "G3", "G4", "G5", "G6"}, "库存总价值：127.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node->text(0).toStdString());
        clickNode(window->TreeView1, c.node);
        EXPECT_EQ(numbers(*window), c.goods);
        EXPECT_EQ(window->panelText(3), c.value);
    }
}

TEST_F(ViewstockWindowTest, QueriesListMessageAndKeepTotals)
{
    rows::goods("A1").name("50% wool").orderCount(2).stock(3).averageCost(1).add();
    rows::goods("A2").name("50 wool").orderCount(12).stock(1).averageCost(1).add();
    rows::goods("A3").name("wool red scarf").stock(4).averageCost(2).add();
    Db::exec(MainConnStr, "insert into zt_Provider (Name) values ('甲'), ('乙')");
    auto window = openWindow();
    // 3 × 1 + 1 × 1 + 4 × 2 = 12 over the three goods.
    EXPECT_EQ(window->panelText(3), "库存总价值：12");

    search(*window, StockFuzzy, "wool scarf");
    EXPECT_EQ(numbers(*window), QStringList{"A3"});
    EXPECT_EQ(window->panelText(3), "库存总价值：8");
    EXPECT_EQ(window->panelText(4), "库存总量：4");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    search(*window, StockByName, "50%");
    EXPECT_EQ(numbers(*window), QStringList{"A1"});
    EXPECT_EQ(window->panelText(3), "库存总价值：3");

    // No rows: the message, an empty list, the totals as they were.
    search(*window, StockByName, "silk");
    EXPECT_TRUE(numbers(*window).isEmpty());
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"无此记录，请重新输入！"});
    EXPECT_EQ(window->panelText(3), "库存总价值：3");
    EXPECT_EQ(window->panelText(0), "总记录：0条");
    EXPECT_EQ(window->ListBar->Label5->text(), "总0页，当前第1页");

    search(*window, StockByOrderCount, "2");
    EXPECT_EQ(numbers(*window), QStringList{"A1"});
    // A refused query leaves both the list and the typed text alone, so A1 from the search before
    // is still shown.
    search(*window, StockByWarning, "abc");
    EXPECT_EQ(folder.dialogs().texts().last(), "请输入数字！");
    EXPECT_EQ(numbers(*window), QStringList{"A1"});
    EXPECT_EQ(window->Edit_Find->currentText(), "abc");

    // Blank text is refused as well, but here the box is emptied.
    search(*window, StockByName, "   ");
    EXPECT_EQ(folder.dialogs().texts().last(), "请输入查询内容后再查询！");
    EXPECT_EQ(window->Edit_Find->currentText(), "");

    // 显示全部 and 低于警戒库存商品 take no search text.
    const int shown = int(folder.dialogs().shown().size());
    for (const int mode : {StockShowAll, StockBelowWarning}) {
        // Narrows the list to A1 first. If the next search listed anything, more goods or none
        // would show.
        search(*window, StockByName, "50%");
        search(*window, mode, "wool");
        EXPECT_EQ(numbers(*window), QStringList{"A1"});
    }
    EXPECT_EQ(folder.dialogs().shown().size(), shown + 0);

    // Choosing a mode: 0, 11, 12 list everything, 13 the goods below their warning level,
    // 5 offers the suppliers; the totals stay.
    rows::goods("A4").stock(1).set("Stocks_warning", 2).add();
    const struct
    {
        int mode;
        QStringList goods;
        int suggestions;
    } modes[] = {
        {StockShowAll, {"A1", "A2", "A3", "A4"}, 0},
        {StockByRemark, {"A1", "A2", "A3", "A4"}, 0},
        {StockBelowWarning, {"A4"}, 0},
        {StockFuzzy, {"A1", "A2", "A3", "A4"}, 0},
        {StockByProvider, {"A1", "A2", "A3", "A4"}, 2},
        {StockByStatus, {"A1", "A2", "A3", "A4"}, 9},
    };
    for (const auto &c : modes) {
        SCOPED_TRACE(c.mode);
        // Each case starts again from A1 alone with a total value of 3. A mode that lists at once
        // replaces the rows, one that offers suggestions keeps A1, and the total stays at 3 in
        // both cases, even when four goods are listed.
        search(*window, StockByName, "50%");
        chooseMode(*window, c.mode);
        if (c.suggestions == 0)
            EXPECT_EQ(numbers(*window), c.goods);
        else
            EXPECT_EQ(numbers(*window), QStringList{"A1"});
        EXPECT_EQ(window->Edit_Find->count(), c.suggestions);
        EXPECT_EQ(window->panelText(3), "库存总价值：3");
    }

    // Enter in the search box runs the query.
    chooseMode(*window, StockFuzzy);
    window->Edit_Find->setEditText("red");
    // The key goes to the inner line edit, which is where typing in an editable combo box arrives.
    QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(numbers(*window), QStringList{"A3"});
}

// On a large catalogue page 1 shows first; the count, the stock value and the quantity follow
// from the background, and a filter opened while an older one's figures are under way shows
// only its own.
TEST_F(ViewstockWindowTest, PageOneComesBeforeTheFigures)
{
    // Every third goods is wool, so 10000 are wool and 20000 cotton. The zero-padded numbers make
    // text order equal to numeric order, which lets the first row of a page be foretold.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
             "INSERT INTO zt_Goods (GoodsNO, Name, Stock, Price_aver) "
             "SELECT printf('G%05d', x), CASE WHEN x % 3 = 0 THEN '羊毛' || x ELSE '棉' || x END, "
             "x % 7, 1.5 FROM n");
    const auto totalsText = [](const StockFigures &figures) {
        return QStringList{"库存总价值：" + figures.totals.value.text(),
                           "库存总量：" + Text::generalNumber(figures.totals.quantity)};
    };
    const auto shownTotals = [](const TForm_viewstock &window) {
        return QStringList{window.panelText(3), window.panelText(4)};
    };
    // Read directly, without a window, to have the expected figures at hand. The counts asserted
    // below make sure the data is as large as the rest of the test assumes.
    const StockFigures all = ReadStockFigures({});
    const BoundSql cotton = BuildStockQuery(StockByName, "棉").condition;
    const StockFigures cottonFigures = ReadStockFigures(cotton);
    ASSERT_EQ(all.count, 30000);
    ASSERT_EQ(cottonFigures.count, 20000);

    // Shown without waiting for anything: the figures cannot have come in yet.
    TForm_viewstock window;
    window.resize(1200, 700);
    window.show();
    EXPECT_EQ(numbers(window).size(), 30);
    EXPECT_EQ(numbers(window).first(), "G00001");
    // Until the figures are in, the panels show … in place of numbers, so no stale or partial
    // total can be mistaken for a result.
    EXPECT_FALSE(window.stockFigures()->isIn());
    EXPECT_EQ(shownTotals(window), (QStringList{"库存总价值：…", "库存总量：…"}));
    EXPECT_EQ(window.panelText(0), "总记录：…条");
    // The spy's wait only succeeds on a signal that arrives while it waits, so it matters that the
    // figures are still outstanding at this point.
    QSignalSpy figuresIn(window.stockFigures(), &ListFigures::in);
    ASSERT_TRUE(figuresIn.wait(10000));
    EXPECT_EQ(shownTotals(window), totalsText(all));
    // Polled separately from the totals: the signal is not taken as proof that the record count is
    // already in its panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.panelText(0) == "总记录：30000条"; }, 10000))
        << window.panelText(0).toStdString();

    // Wool, then cotton before wool's figures are in (the handlers run one after the other,
    // no event in between): cotton's figures alone arrive.
    figuresIn.clear();
    const auto query = [&window](int mode, const QString &text) {
        window.ComboBox1->setCurrentIndex(mode);
        window.Edit_Find->setEditText(text);
        window.SpeedButton1Click();
    };
    query(StockFuzzy, "羊毛");
    // 3 is the first multiple of three, so G00003 leads the wool goods; G00001 leads the cotton
    // ones.
    EXPECT_EQ(numbers(window).first(), "G00003");
    EXPECT_FALSE(window.stockFigures()->isIn());
    query(StockByName, "棉");
    EXPECT_EQ(numbers(window).first(), "G00001");
    EXPECT_EQ(shownTotals(window), (QStringList{"库存总价值：…", "库存总量：…"}));
    // Nothing has been reported since the spy was cleared, so the next signal is the first after
    // both searches.
    ASSERT_TRUE(figuresIn.isEmpty());
    ASSERT_TRUE(figuresIn.wait(10000));
    EXPECT_EQ(shownTotals(window), totalsText(cottonFigures));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.panelText(0) == "总记录：20000条"; }, 10000))
        << window.panelText(0).toStdString();
    // Gives a late result for wool the chance to be delivered. A second signal or changed totals
    // would then show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(figuresIn.size(), 1);
    EXPECT_EQ(shownTotals(window), totalsText(cottonFigures));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(ViewstockWindowTest, PagesOfTheConditionAndTheirLinks)
{
    for (int i = 1; i <= 25; ++i)
        rows::goods(QString("G%1").arg(i, 2, 10, QChar('0'))).add();
    rows::goods("X1").add();
    // Set before the window opens, which takes its page size from here. 26 goods make three pages,
    // of 10, 10 and 6.
    BaseSettings.nPageSize = 10;
    auto window = openWindow();
    EXPECT_EQ(window->ListView1->pageSize(), 10);
    EXPECT_EQ(window->panelText(0), "总记录：26条");

    search(*window, StockByNumber, "G");
    EXPECT_EQ(window->panelText(0), "总记录：25条");
    EXPECT_EQ(numbers(*window).size(), 10);
    EXPECT_EQ(numbers(*window).first(), "G01");
    // On the first page only the two forward links work; in the middle all four do, and on the
    // last page only the two backward ones.
    EXPECT_EQ(links(*window), "0011");

    QTest::mouseClick(window->ListBar->SpeedButton20, Qt::LeftButton);
    EXPECT_EQ(numbers(*window).first(), "G11");
    EXPECT_EQ(numbers(*window).size(), 10);
    EXPECT_EQ(links(*window), "1111");

    QTest::mouseClick(window->ListBar->SpeedButton21, Qt::LeftButton);
    EXPECT_EQ(numbers(*window), (QStringList{"G21", "G22", "G23", "G24", "G25"}));
    EXPECT_EQ(links(*window), "1100");
    EXPECT_EQ(window->ListBar->Label5->text(), "总3页，当前第3页");
    // The current row is counted over the whole condition, not the page: two full pages of 10 and
    // then the first row give 21.
    EXPECT_EQ(window->panelText(1), "当前第：21条");

    // 下一页 on the last page stays there and loads nothing.
    EXPECT_FALSE(window->ListView1->nextPage());
    EXPECT_EQ(window->ListView1->CurrentPage(), 3);

    // A new search over 25 rows: 下一页 and 尾页 work again.
    search(*window, StockFuzzy, "G");
    EXPECT_EQ(links(*window), "0011");
    QTest::mouseClick(window->ListBar->SpeedButton20, Qt::LeftButton);
    EXPECT_EQ(window->ListView1->CurrentPage(), 2);

    // 上一页 on page 1 stays there and loads nothing.
    QTest::mouseClick(window->ListBar->SpeedButton16, Qt::LeftButton);
    EXPECT_EQ(links(*window), "0011");
    EXPECT_FALSE(window->ListView1->previousPage());
    EXPECT_EQ(window->ListView1->CurrentPage(), 1);

    // One page: no link leads anywhere; the tree and the modes set them the same way.
    search(*window, StockByNumber, "X");
    EXPECT_EQ(links(*window), "0000");
    // Back to all 26 goods from a single page: the forward links must be enabled again, not left
    // as the short search set them.
    chooseMode(*window, StockShowAll);
    EXPECT_EQ(links(*window), "0011");
    QTest::mouseClick(window->ListBar->SpeedButton21, Qt::LeftButton);
    EXPECT_EQ(links(*window), "1100");
    clickNode(window->TreeView1, window->TreeView1->topLevelItem(1)); // 未分类: every goods here
    EXPECT_EQ(links(*window), "0011");
    EXPECT_EQ(window->ListView1->CurrentPage(), 1);

    // 全部: every row of the condition at once.
    clickNode(window->TreeView1, window->TreeView1->topLevelItem(0));
    QTest::mouseClick(window->ListBar->SpeedButton22, Qt::LeftButton);
    // All 26 rows are loaded although the page size is 10, while the label goes on counting pages
    // of 10.
    EXPECT_EQ(numbers(*window).size(), 26);
    EXPECT_TRUE(window->ListBar->SpeedButton22->isEnabled());
    EXPECT_EQ(window->ListBar->Label5->text(), "总3页，当前第1页");
}

TEST_F(ViewstockWindowTest, RowColoursOverTheHiddenValuesAndTicks)
{
    // Each row has a different reason for its colour. C3 is both marked and 缺货, and C4 has stock 1
    // < 3 and would be blue on its own, so the expected colours also show which rule wins.
    rows::goods("C1").stock(5).orderCount(1).add();
    rows::goods("C2").stock(1).orderCount(3).set("Stocks_warning", 2).add();
    rows::goods("C3").stock(9).status("缺货").marked().add();
    rows::goods("C4").stock(1).orderCount(3).add();
    rows::goods("C5").stock(5).status("缺货").add();
    auto window = openWindow();
    LayoutList *list = window->ListView1;
    ASSERT_EQ(numbers(*window), (QStringList{"C1", "C2", "C3", "C4", "C5"}));
    list->selectOnly(0);
    // Ticking is separate from selecting: row 3 is not selected, yet it gets the same colours as
    // the selected row 0.
    list->records()->setTicked(3, true);

    const QColor navy(0, 0, 128), white(Qt::white);
    const LayoutRowColours expected[] = {
        {white, navy},                         // selected
        {QColor(), QColor(253, 253, 219)},     // 14417405: below both counts
        {white, QColor(0, 128, 128)},          // marked, whatever its stock and state
        {white, navy},                         // ticked
        {QColor(), QColor(192, 192, 192)},     // out of stock
    };
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list->rowColours(row), expected[row]);
    }
    EXPECT_EQ(list->hiddenValue(2, "flag"), "1");
    EXPECT_EQ(list->hiddenValue(1, "Stocks_warning"), "2");
    // The hidden values are columns of their own, titled by their fields.
    EXPECT_EQ(list->records()->columnCount(), list->ColumnCount() + 11);
}

TEST_F(ViewstockWindowTest, TitleClicksSortTextsDownAndNumbersUp)
{
    // The costs sort differently as texts, where 100 would come before 12, and the capital C would
    // leave its place between b and d if case counted.
    rows::goods("S1").name("b").averageCost(12).add();
    rows::goods("S2").name("C").averageCost(1.8).add();
    rows::goods("S3").name("a").averageCost(100).add();
    rows::goods("S4").name("d").averageCost(1.2).add();
    rows::goods("S5").name("e").set("Price_aver", QVariant()).add();
    auto window = openWindow();
    const int name = columnOf(*window, "Name");
    const int cost = columnOf(*window, "Price_aver");
    ASSERT_GE(name, 0);
    ASSERT_GE(cost, 0);

    // The clicks build on each other, so their order matters. The first click on the cost sorts
    // upwards with the missing value first: S5, 1.2, 1.8, 12, 100. The first click on the name
    // sorts downwards: e, d, C, b, a. A second click on the same column reverses it.
    const struct
    {
        int column;
        QStringList order;
    } clicks[] = {
        {cost, {"S5", "S4", "S2", "S1", "S3"}},
        {cost, {"S3", "S1", "S2", "S4", "S5"}},
        {name, {"S5", "S4", "S2", "S1", "S3"}},
        {name, {"S3", "S1", "S2", "S4", "S5"}},
        {cost, {"S5", "S4", "S2", "S1", "S3"}},
    };
    for (const auto &c : clicks) {
        window->ListView1->ColumnClick(c.column);
        EXPECT_EQ(numbers(*window), c.order);
    }
}

TEST_F(ViewstockWindowTest, GoodsPanelShowsDataMemosAndPictures)
{
    // The captions are changed before the window opens, as it reads them for the first column of
    // the goods grid.
    Db::exec(MainConnStr, "update zt_MyField set DefineFieldName = 'VIP价' "
                          "where \"Type\" = 'Goods' and DefineField = '自定价1'");
    // In LIKE the _ stands for exactly one character, so this empties the other price fields with
    // a one-character ending. Their captions then shrink to the leading space.
    Db::exec(MainConnStr, "update zt_MyField set DefineFieldName = '' "
                          "where \"Type\" = 'Goods' and DefineField like '自定价_' "
                          "and DefineField <> '自定价1'");
    rows::goods("P1").name("围巾").stock(3).averageCost(2).remark("备注一")
        .description("描述一").add();
    rows::goods("P2").name("帽子").stock(2).add();
    rows::goods("P3").name("手套").add();
    // 3172 bytes, shown as 3K in the picture label.
    picturefilehelpers::writeFolderPicture("p2a.png", 3 * 1024 + 100);
    picturefilehelpers::writeFolderPicture("p2b.png");
    // The file really exists, so an empty pane for P3 comes from where the path leads and not from
    // a missing file.
    picturefilehelpers::writeText(QDir(AppDir).filePath("x.sh"), "echo hi\n");
    // Stored in capitals while the file on disk is in small letters; the picture must be found all
    // the same, and is opened under the name on disk.
    rows::picture("P2", "P2A.PNG");
    rows::picture("P2", "p2b.png");
    rows::picture("P3", "../x.sh");
    auto window = openWindow();

    EXPECT_EQ(gridText(*window, 9, 0), " VIP价");
    EXPECT_EQ(gridText(*window, 10, 0), " ");
    EXPECT_EQ(gridText(*window, 11, 0), " ");
    EXPECT_EQ(gridText(*window, 22, 0), " 库存");
    EXPECT_EQ(gridText(*window, 2, 1), "围巾");
    EXPECT_EQ(window->Memo1->toPlainText(), "备注一");
    EXPECT_EQ(window->Memo2->toPlainText(), "描述一");
    // The value of the selected goods alone: 3 × 2 = 6.
    EXPECT_EQ(window->panelText(2), "当前货品价值：6");
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);

    // A double click on a memo shows its text in the viewer.
    QString viewed;
    // Has to be set up before the double click that opens the viewer, because the text is read
    // while the viewer is open.
    testkit::onNextDialog<TForm_ShowMemo>(
        [&](TForm_ShowMemo &viewer) { viewed = viewer.Memo1->toPlainText(); });
    // A text edit receives its mouse events on the viewport, so the double click is sent there.
    QTest::mouseDClick(window->Memo2->viewport(), Qt::LeftButton);
    EXPECT_EQ(viewed, "描述一");

    window->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(LoadStockPanelTab(), 1);
    EXPECT_EQ(window->Pictures->address(), "about:blank") << "the first goods has none";

    window->ListView1->selectOnly(1);
    EXPECT_EQ(gridText(*window, 2, 1), "帽子");
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(window->Label15->text(), "1/2张；大小：3K");
    EXPECT_TRUE(window->Pictures->address().startsWith("file:"));
    {
        // Collects the paths opened during this block; the later block uses a fresh one, so its
        // list starts empty.
        OpenedFiles opened;
        QTest::mouseClick(window->SpeedButton8, Qt::LeftButton);
        ASSERT_EQ(opened.paths.size(), 1);
        EXPECT_TRUE(opened.paths.first().endsWith("/PIC/p2a.png"));
    }

    // A picture row that leads out of the picture folder shows and opens nothing.
    window->ListView1->selectOnly(2);
    EXPECT_EQ(window->Pictures->address(), "about:blank");
    EXPECT_TRUE(window->Label15->text().isEmpty());
    {
        OpenedFiles opened;
        QTest::mouseClick(window->SpeedButton8, Qt::LeftButton);
        EXPECT_TRUE(opened.paths.isEmpty());
    }
}

TEST_F(ViewstockWindowTest, TabAndHeightComeBackOnReopening)
{
    rows::goods("R1").add();
    int height = 0;
    {
        // The first window lives only in this block, so it is gone before the second one opens and
        // reads the stored values.
        auto window = openWindow();
        window->ListView1->clearSelection();
        window->PageControl1->setCurrentIndex(1);
        // -1 stands for no stored tab; changing the tab is stored only while a goods is selected.
        EXPECT_EQ(LoadStockPanelTab(), -1) << "no goods selected: nothing stored";
        window->ListView1->selectOnly(0);
        window->PageControl1->setCurrentIndex(2);
        window->Splitter2->setSizes({300, 350});
        // The splitter may adjust the requested sizes to the room it has, so the height it really
        // took is the one compared later.
        height = window->Splitter2->sizes().value(0);
        // Qt sends this signal when the handle is dragged, not for setSizes, so it is emitted by
        // hand to have the height stored.
        emit window->Splitter2->splitterMoved(height, 1);
    }
    // Makes sure the new size took effect, so that the comparison after reopening rests on a
    // height set here.
    EXPECT_GT(height, 250);
    EXPECT_EQ(LoadStockPanelTab(), 2);
    EXPECT_EQ(LoadStockPanelHeight(), height);
    auto window = openWindow();
    EXPECT_EQ(window->PageControl1->currentIndex(), 2);
    EXPECT_EQ(window->Splitter2->sizes().value(0), height);
}

} // namespace
