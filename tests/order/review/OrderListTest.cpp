/*
 * Drives the order list and the goods list in their Review and Search profiles against orders
 * written straight into the database, and checks what the widgets then hold: cells, pictures,
 * colours, ticks, sorting, page position and stored layouts. A test adds orders through the rows::
 * builders or plain SQL, queries the list and reads the result back from list.rows(). Columns are
 * set up before the query, because the fields asked for follow the layout. Rows changed in the
 * database behind the list show up after a reload or a row refresh. Modal designers are answered
 * by a zero timer armed before the call that opens them.
 */
#include "core/AppGlobals.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderList.h"
#include "order/review/OrderSearchConditions.h"
#include "platform/db/Database.h"
#include "support/ProcessMemory.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/GridDesign.h"
#include "ui/GridLayout.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/PartFill.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The text is decoded as UTF-8 because the grid names inside the count queries are Chinese
// literals. A value that is no number comes back as 0 from toInt.
int gridRowCount(const char *sql)
{
    return Db::scalar(MainConnStr, QString::fromUtf8(sql)).toInt();
}

// A review list over a few columns of the user's own layout, among them both worked-out ones
// and one the view does not have.
class ReviewListTest : public ::testing::Test
{
protected:
    // The order matters: the layout is stored first, SetupColumns builds the columns from it, and
    // then the stage is queried. The test's orders do not exist yet at this point, so a test that
    // adds some has to query again before it looks at the rows.
    void SetUp() override
    {
        // An entry is caption, field name and width. TradeNO is stored with 90, and that is the
        // width the column test reads back from column 0.
        SaveGridLayout(QStringLiteral("确认订单"),
                       {{QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 90},
                        {QStringLiteral("处理天"), QStringLiteral("Days"), 50},
                        {QStringLiteral("备注"), QStringLiteral("Remark2"), 120},
                        {QStringLiteral("不存在"), QStringLiteral("NoSuchField"), 40},
                        {QStringLiteral("合计应收"), QStringLiteral("TradeValue"), 60}});
        list.SetupColumns();
        list.QueryStagePage({QStringLiteral("TradeStatus=?"), {list.Stage()}});
    }

    // Keys from the top row to the bottom one, so a single comparison checks both which orders are
    // listed and how they are sorted.
    QStringList keys() const
    {
        QStringList keys;
        for (int row = 0; row < list.rows()->rowCount(); ++row)
            keys << list.rows()->key(row);
        return keys;
    }

    // Declared before the list on purpose of lifetime: members are built in this order and
    // destroyed in reverse, so the folder is there before the list is constructed and outlives it.
    TestProgramFolder folder;
    OrderList list{OrderListProfile::Review};
};

TEST_F(ReviewListTest, ColumnsFollowTheLayoutAndHiddenColumnsTrailThem)
{
    EXPECT_EQ(list.ColumnCount(), 4); // the unknown field is dropped
    // The worked-out columns are replaced by the fields they are computed from: Days by TradeTime
    // and PayTime, Remark2 by Remark and CustomerNeeds. Fields taken over from the layout are
    // quoted, while the fixed leading ones and these sources are not.
    EXPECT_EQ(list.FieldList(),
              QStringLiteral(" RecID,ID,flag,bNOConfirm,bRcv,CustomerCount,GoodsError,"
                             "SndStyleStatus,actionURL,\"TradeNO\",TradeTime,PayTime,Remark,"
                             "CustomerNeeds,\"TradeValue\""));
    QStringList captions;
    for (int i = 0; i < list.rows()->columnCount(); ++i)
        captions << list.rows()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"交易编号", "处理天", "备注", "合计应收", "ID", "标记",
                                     "通知客户", "建议警告", "未人工确认", "已收款"}));
    // ColumnCount() speaks of the 4 layout columns, the model's columnCount() of 10. The six at
    // index 4 to 9 are the trailing ones, hidden and of width 0.
    for (int i = 4; i < 10; ++i) {
        EXPECT_TRUE(list.isColumnHidden(i)) << i;
        EXPECT_EQ(list.columnWidth(i), 0) << i;
    }
    EXPECT_EQ(list.columnWidth(0), 90);
}

// A and B share a customer at the same stage, which gives A the repeat buyer picture. B's line
// names goods NOPE, which the test never adds, and the goods error picture goes before the repeat
// one. C shares its customer with D, but D is at another stage, so C has no picture and D is not
// listed.
TEST_F(ReviewListTest, RowsCarryCellsFlagsAndImages)
{
    rows::goods("G1").stock(5).add();
    rows::order("A")
        .customer("buyer")
        .stage("确认订单")
        .tradeTime("2012-03-16 09:00:00")
        .payTime("2012-03-18 04:00:00")
        .buyerMessage("快")
        .remark("改址")
        .tradeValue(35.5)
        .line(rows::line("G1", 1))
        .add();
    rows::order("B")
        .customer("buyer")
        .stage("确认订单")
        .tradeTime("2012-03-19 04:10:00")
        .mark("加急")
        .notConfirmed()
        .paid()
        .set("actionURL", " 套餐 ")
        .shippingStyle("无此快递")
        .line(rows::line("NOPE", 1))
        .add();
    rows::order("C")
        .customer("single")
        .stage("确认订单")
        .tradeTime("2012-03-01 00:00:00")
        .payTime("2012-03-19 15:30:00")
        .line(rows::line("G1", 1))
        .add();
    rows::order("D").customer("single").stage("交易完成").add();

    // Created after the query in SetUp, so the first signal recorded here belongs to the query on
    // the next line.
    QSignalSpy loaded(&list, &OrderList::rowsLoaded);
    EXPECT_EQ(list.QueryStagePage(), 3);
    EXPECT_EQ(loaded.value(0).value(0).toInt(), 3);
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：3条"));
    ASSERT_EQ(keys(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(list.currentRow(), 0);

    // A row has 13 cells: 4 shown, 6 for the hidden columns and 3 more without a column. The ages
    // fit a clock at about 10:00 on 2012-03-19, counted from PayTime or, without one, from
    // TradeTime: A is 30 hours on and reads 1天, B nearly 6 hours and reads 5小时, C's payment lies
    // 5.5 hours ahead and reads -5小时. Buyer message and remark are joined by a comma, which stays
    // when both are empty.
    const struct
    {
        int row;
        QStringList cells;
        int image;
    } expected[] = {
        {0,
         {"A", "1天", "快,改址", "35.5", "A", "", "0", "0", "0", "0", "0", "1", "0"},
         RepeatBuyerPicture},
        {1,
         {"B", "5小时", ",", "0", "B", "加急", "0", "1", "1", "1", "0", "0", "0"},
         GoodsErrorPicture},
        {2, {"C", "-5小时", ",", "0", "C", "", "0", "0", "0", "0", "0", "1", "1"}, NoPicture},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(list.rows()->cells(e.row), e.cells) << e.row;
        EXPECT_EQ(list.rows()->image(e.row), e.image) << e.row;
    }
    // Paid and not confirmed: green over blue.
    EXPECT_EQ(list.rows()->rowColours(1, false).font, OrderGreen);
}

TEST_F(ReviewListTest, NoMatchEmptiesTheListAndRefreshCountsWhatItLists)
{
    rows::order("A").stage("确认订单").add();
    rows::order("B").stage("确认订单").add();
    EXPECT_EQ(list.QueryStagePage(), 2);

    QSignalSpy loaded(&list, &OrderList::rowsLoaded);
    // A condition may carry several placeholders, bound in the order of its values. Finding
    // nothing is a normal result: the old rows go, the signal still comes with 0 and the total
    // text is rewritten.
    EXPECT_EQ(list.QueryStagePage(
                  {QStringLiteral("TradeStatus=? and TradeNO=?"), {list.Stage(), "none"}}),
              0);
    EXPECT_EQ(list.rows()->rowCount(), 0);
    EXPECT_EQ(loaded.value(0).value(0).toInt(), 0);
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：0条"));

    // The whole stage is listed again: the count is what the list holds.
    list.QueryStagePage({QStringLiteral("TradeStatus=?"), {list.Stage()}});
    // The list still holds A and B here. LoadListRows reads the stage again, so the total falls
    // from 2 to 1 without a new QueryStagePage.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade where ID='A'"));
    list.LoadListRows();
    EXPECT_EQ(keys(), QStringList{"B"});
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：1条"));
}

// A refresh of one row computes the visible cells and the picture anew but leaves the hidden mark
// cell alone. A row whose order has gone from the database keeps what it showed.
TEST_F(ReviewListTest, RefreshRowRewritesCellsAndImageOnly)
{
    rows::order("A").customer("buyer").stage("确认订单").tradeValue(10).add();
    list.QueryStagePage();
    // The cell gets a text that differs from both the old and the new flag in the database, so it
    // shows whether the refresh wrote to it.
    list.rows()->setHidden(0, OrderListModel::MarkCell, QStringLiteral("旧"));
    // A second order of the same customer at this stage turns A into a repeat buyer, so its
    // picture has to change although A's own picture fields were not touched.
    rows::order("A2").customer("buyer").stage("确认订单").add();
    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set TradeValue=20, flag='新' where ID='A'"));
    list.RefreshRow(0);
    EXPECT_EQ(list.rows()->cell(0, 3), QStringLiteral("20"));
    EXPECT_EQ(list.rows()->image(0), RepeatBuyerPicture);
    EXPECT_EQ(list.rows()->hidden(0, OrderListModel::MarkCell), QStringLiteral("旧"));

    Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade where ID='A'"));
    list.RefreshRow(0);
    EXPECT_EQ(list.rows()->cell(0, 3), QStringLiteral("20"));
}

// The values are picked so that text and number order differ: by number 300000, 100, 5, but as
// text "5" would come before "300000". A second click on the same title turns the direction round,
// and another title starts descending again. Ticks move with their orders: order 3 is ticked in
// row 2 and is found ticked in row 0 after the second click.
TEST_F(ReviewListTest, TitleClicksSortTheRowsWithTheirTicks)
{
    const struct
    {
        const char *id;
        double value;
    } orders[] = {{"100", 100}, {"20", 300000}, {"3", 5}};
    for (const auto &o : orders)
        rows::order(o.id).stage("确认订单").tradeValue(o.value).add();
    list.QueryStagePage();
    list.rows()->setTicked(2, true); // order 3

    list.ColumnClick(3); // 合计应收: numbers, descending first
    EXPECT_EQ(keys(), (QStringList{"20", "100", "3"}));
    EXPECT_TRUE(list.rows()->isTicked(2));
    EXPECT_EQ(list.sortColumn(), 3);
    EXPECT_FALSE(list.sortAscending());
    list.ColumnClick(3);
    EXPECT_EQ(keys(), (QStringList{"3", "100", "20"}));
    EXPECT_TRUE(list.rows()->isTicked(0));

    list.ColumnClick(0); // the first column sorts as text: descending "3", "20", "100"
    EXPECT_EQ(keys(), (QStringList{"3", "20", "100"}));
    list.ColumnClick(0);
    EXPECT_EQ(keys(), (QStringList{"100", "20", "3"}));

    // A reload shows the query's order; the title keeps its sort until the columns are built.
    list.LoadListRows();
    EXPECT_EQ(keys(), (QStringList{"100", "20", "3"}));
    EXPECT_EQ(list.sortColumn(), 0);
    // Building the columns anew drops the sort, and -1 stands for no sorted column.
    list.SetupColumns();
    EXPECT_EQ(list.sortColumn(), -1);
}

// Two lists come from the same table. The box offers the named marks and adds 无 at the end, so 6
// names give 7 entries. The model keeps the first six rows including the unnamed second one, which
// is why 七, the seventh, can be picked but gives no colour.
TEST_F(ReviewListTest, MarksColourTheFirstSixRowsAndOfferTheNamedOnes)
{
    // Empties the table so that the positions counted below are those of the seven rows added
    // here.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_TradeFlag"));
    const struct
    {
        const char *name;
        const char *background;
    } flags[] = {{"一", "255"}, {"", "65535"}, {"三", "32768"},   {"四", "0"},
                 {"五", "0"},   {"六", "0"},   {"七", "16711680"}};
    for (const auto &f : flags)
        Db::insertRow(MainConnStr, QStringLiteral("zt_TradeFlag"),
                      {{QStringLiteral("sFlag"), QString::fromUtf8(f.name)},
                       {QStringLiteral("BGColor"), QString::fromUtf8(f.background)},
                       {QStringLiteral("FontColor"), QStringLiteral("0")}});
    QComboBox box;
    list.LoadTradeMarks(&box);
    QStringList offered;
    for (int i = 0; i < box.count(); ++i)
        offered << box.itemText(i);
    EXPECT_EQ(offered, (QStringList{"一", "三", "四", "五", "六", "七", "无"}));
    ASSERT_EQ(list.rows()->marks().size(), 6);
    EXPECT_EQ(list.rows()->marks().at(1).name, QString());
    EXPECT_EQ(list.rows()->marks().at(1).background, 65535);

    const struct
    {
        // Stored colours have red in the lowest byte, so 255 becomes QColor(255, 0, 0). An order
        // without a mark stays uncoloured and does not take the 65535 of the unnamed row, although
        // both names are empty.
        const char *mark;
        QColor background;
    } cases[] = {{"一", QColor(255, 0, 0)}, {"七", QColor()}, {"无", QColor()}, {"", QColor()}};
    for (const auto &c : cases) {
        ReviewRowFlags flags;
        flags.mark = QString::fromUtf8(c.mark);
        EXPECT_EQ(ReviewRowColours(flags, list.rows()->marks(), false).background, c.background)
            << c.mark;
    }
}

// SetMark writes to the ticked orders when there are some and to the current row otherwise. It
// updates the flag in the database as well as the hidden mark cell of the row.
TEST_F(ReviewListTest, APickedMarkGoesToTheTickedOrdersElseTheCurrentOne)
{
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("确认订单").add();
    list.QueryStagePage();
    list.rows()->setTicked(0, true);
    list.rows()->setTicked(1, true);
    // C becomes the current row while A and B are ticked, so the first SetMark shows that ticks
    // win: C's flag stays empty.
    list.selectOnly(2);

    list.SetMark(QStringLiteral("老王's"));
    const struct
    {
        const char *id;
        const char *flag;
    } afterTicks[] = {{"A", "老王's"}, {"B", "老王's"}, {"C", ""}};
    for (const auto &e : afterTicks)
        EXPECT_EQ(rows::orderValue(e.id, "flag").toString(), QString::fromUtf8(e.flag)) << e.id;
    EXPECT_EQ(list.rows()->hidden(1, OrderListModel::MarkCell), QStringLiteral("老王's"));

    list.rows()->setTicked(0, false);
    list.rows()->setTicked(1, false);
    // With the ticks gone the same call reaches C. 无 is stored as that very text and does not
    // clear the field.
    list.SetMark(QStringLiteral("无"));
    EXPECT_EQ(rows::orderValue("C", "flag").toString(), QStringLiteral("无"));
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("老王's"));
}

// After the designer is accepted the review list shows its whole stage, so B appears although the
// condition asked for A alone. The condition itself is kept with both of its values.
TEST_F(ReviewListTest, ASavedConfigurationListsTheWholeStage)
{
    for (const char *id : {"A", "B"})
        rows::order(id).stage("确认订单").add();
    list.QueryStagePage({QStringLiteral("TradeStatus=? and ID=?"), {list.Stage(), "A"}});
    ASSERT_EQ(keys(), QStringList{"A"});

    QString table;
    QString grid;
    // ConfigureColumns blocks in the designer's own event loop, so the timer must be armed first;
    // its callback then runs inside that loop and finds the designer as the active modal widget.
    // table and grid are captured by reference and read after the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TForm_GridDesign *>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        table = designer->TableName;
        grid = designer->GridName;
        designer->BitBtn1Click();
    });
    EXPECT_TRUE(list.ConfigureColumns());
    EXPECT_EQ(table, QStringLiteral("V_TradeF2"));
    EXPECT_EQ(grid, QStringLiteral("确认订单"));
    EXPECT_EQ(keys(), (QStringList{"A", "B"}));
    EXPECT_EQ(list.Condition().values.size(), 2); // the condition stays as it was

    QTimer::singleShot(0, [] {
        if (auto *designer = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            designer->reject();
    });
    // The timer cannot fire yet, since no event loop runs before the dialog opens. A rejected
    // designer makes ConfigureColumns return false and leaves the rows as they are, and the tick
    // shows it.
    list.rows()->setTicked(1, true);
    EXPECT_FALSE(list.ConfigureColumns());
    EXPECT_TRUE(list.rows()->isTicked(1));
}

// The stored details are replaced, not merged. The hidden Zip row added here and the unknown field
// from SetUp are both gone afterwards, which leaves the 4 columns on show, numbered from 0.
TEST_F(ReviewListTest, SavingTheLayoutStoresExactlyTheColumnsOnShow)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_DBGridDetail"),
                  {{QStringLiteral("Grid"), QStringLiteral("确认订单")},
                   {QStringLiteral("Field_Name"), QStringLiteral("Zip")},
                   {QStringLiteral("bShow"), 0},
                   {QStringLiteral("ShowSequence"), 9}});
    // Set on the widget alone. SaveLayout takes the width from there, writes it to nLength and
    // also brings it into Columns().
    list.setColumnWidth(1, 77);
    list.SaveLayout();
    EXPECT_EQ(
        gridRowCount("select count(*) from zt_DBGridSet where GridName='确认订单' and Custom=1"),
        1);
    const Db::Rows stored = Db::select(
        MainConnStr, QStringLiteral("select Field_Name, byName, nLength, ShowSequence, bShow "
                                    "from zt_DBGridDetail where Grid='确认订单' order by "
                                    "ShowSequence"));
    ASSERT_EQ(stored.size(), 4);
    const char *fields[] = {"TradeNO", "Days", "Remark2", "TradeValue"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stored.at(i).value(0).toString(), QString::fromLatin1(fields[i]));
        EXPECT_EQ(stored.at(i).value(2).toInt(), list.columnWidth(i));
        EXPECT_EQ(stored.at(i).value(3).toInt(), i);
        EXPECT_EQ(stored.at(i).value(4).toInt(), 1);
    }
    EXPECT_EQ(list.Columns().at(1).width, 77);
}

// Unlike the review fixture this one has no SetUp, so a test calls SetupColumns itself and can
// store a layout of its own before that.
class SearchListTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
    OrderList list{OrderListProfile::Search};
};

// 61 orders in pages of 30 make 3 pages, the last with a single row. Positions count across pages:
// row 0 of page 3 is 2 * 30 + 0 + 1 = 61. The orders are added from T01 up, so the newest, T61,
// comes first.
TEST_F(SearchListTest, PagesNewestFirstThroughItsPagedList)
{
    for (int i = 1; i <= 61; ++i)
        rows::order(QStringLiteral("T%1").arg(i, 2, 10, QChar(u'0'))).stage("交易完成").add();
    list.SetupColumns();
    list.setPageSize(30);
    EXPECT_EQ(list.QueryFirstPage(), 61);
    EXPECT_EQ(list.PageCount(), 3);
    EXPECT_EQ(list.rows()->rowCount(), 30);
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("T61"));
    EXPECT_EQ(list.positionText(4), QStringLiteral("当前第：5条"));
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：61条"));

    PagedList &pages = list.pages();
    EXPECT_FALSE(pages.previousPage()); // page 1: nothing loaded
    // The paged list loads the page, but the widget takes its rows over only in showPage, so the
    // two calls belong together.
    ASSERT_TRUE(pages.lastPage());
    list.showPage();
    EXPECT_EQ(list.rows()->rowCount(), 1);
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("T01"));
    EXPECT_EQ(list.positionText(0), QStringLiteral("当前第：61条"));
    EXPECT_EQ(list.CurrentPage(), 3);
    // 刷新 reruns the page on show.
    EXPECT_EQ(list.PageSql().sql, pages.lastQuery().sql);
    list.LoadListRows();
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("T01"));

    // 全部: every order of the condition, newest first, the pages kept.
    list.QueryFirstPage({QStringLiteral("TradeNO<>?"), {"T61"}});
    // showAll lifts the page limit and nothing else: 60 rows are on show while the page count
    // stays at 60 / 30 = 2 and the current page at 1.
    pages.showAll();
    list.showPage();
    EXPECT_EQ(list.rows()->rowCount(), 60);
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("T60"));
    EXPECT_EQ(list.rows()->key(59), QStringLiteral("T01"));
    EXPECT_EQ(list.CurrentPage(), 1);
    EXPECT_EQ(list.PageCount(), 2);
    EXPECT_TRUE(list.PageSql().sql.contains(QStringLiteral("V_Trade")));

    EXPECT_EQ(list.QueryFirstPage({QStringLiteral("TradeNO=?"), {"none"}}), 0);
    EXPECT_FALSE(pages.lastPage());
    EXPECT_EQ(list.rows()->rowCount(), 0);
}

// The search window's way: its page bar loads page 1 and the list shows it; a long count
// follows in the background without holding the page back.
TEST_F(SearchListTest, AQuickSearchShowsPageOneBeforeItsCount)
{
    // One statement writes 30000 orders. Every third customer is a 王, which makes 10000 matches
    // for the first search and leaves 20000 for 李. 30000 divides by 3, so O30000 is the newest
    // match.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
             "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus, CustomerName) "
             "SELECT 'O' || x, 'JY' || x, '交易完成', "
             "CASE WHEN x % 3 = 0 THEN '王' || x ELSE '李' || x END FROM n");
    list.SetupColumns();
    list.setPageSize(30);
    PagedListBar bar(&list.pages(), nullptr);
    // The bar only reports that a page is loaded; without this connection the list would keep its
    // old rows. The bar is a local, so it is gone before the fixture destroys the list it works
    // on.
    QObject::connect(&bar, &PagedListBar::pageLoaded, [this] { list.showPage(); });

    bar.loadFirstPage(QuickSearchCondition(OrderListProfile::Search, 5, QStringLiteral("王")));
    EXPECT_FALSE(list.pages().isCounted());
    EXPECT_EQ(list.rows()->rowCount(), 30);
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("O30000"));
    EXPECT_EQ(bar.panelText(0), QStringLiteral("总记录：…条"));
    // qWaitFor runs the event loop for up to 10 seconds, which lets the background count deliver
    // its result. 10000 orders in pages of 30 come to 334 pages, the last one partly filled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.totalText() == "总记录：10000条"; }, 10000))
        << list.totalText().toStdString();
    EXPECT_EQ(bar.panelText(0), QStringLiteral("总记录：10000条"));
    EXPECT_EQ(bar.Label5->text(), QStringLiteral("总334页，当前第1页"));

    // Asked for by the program, the first page answers its count.
    EXPECT_EQ(list.QueryFirstPage(
                  QuickSearchCondition(OrderListProfile::Search, 5, QStringLiteral("李"))),
              20000);
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：20000条"));
}

// A page size far above the orders: one page of every order, its first rows at once and the
// rest while the window is free; 刷新 reads it the same way, and 全选 takes the rest first.
TEST_F(SearchListTest, ALargePageShowsItsFirstRowsAndFillsTheRest)
{
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2500) "
             "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus) "
             "SELECT 'O' || x, 'JY' || x, '交易完成' FROM n");
    list.SetupColumns();
    list.setPageSize(1000000);
    QSignalSpy loaded(&list, &OrderList::rowsLoaded);
    // The returned count is the full 2500 although the model holds just the first part at this
    // moment.
    EXPECT_EQ(list.QueryFirstPage(), 2500);
    EXPECT_EQ(list.rows()->rowCount(), PartFiller::FirstPart);
    EXPECT_TRUE(list.isFilling());
    EXPECT_EQ(list.PageCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isFilling(); }, 20000));
    ASSERT_EQ(list.rows()->rowCount(), 2500);
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("O2500"));
    EXPECT_EQ(list.rows()->key(2499), QStringLiteral("O1"));
    EXPECT_EQ(loaded.last().first().toInt(), 2500);
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：2500条"));
    EXPECT_EQ(list.positionText(2499), QStringLiteral("当前第：2500条"));

    list.LoadListRows();
    EXPECT_EQ(list.rows()->rowCount(), PartFiller::FirstPart);
    // No event loop runs between the reload and this call, so tickAll has to complete the fill
    // itself; otherwise the ticks would cover the first part alone.
    list.rows()->tickAll();
    EXPECT_FALSE(list.isFilling());
    EXPECT_EQ(list.rows()->tickedRows().size(), 2500);
    EXPECT_EQ(list.totalText(), QStringLiteral("总记录：2500条"));
}

// A page of many orders keeps its cells packed, the rows read together in one block: what the
// rows let go when they go stays near the bytes of their texts (some 1.1 times here). Kept as a
// string a cell, a row of the shipped layout takes over six times as much in some twenty
// blocks, which the program takes seconds to let go at 退出 with half a million orders open.
TEST_F(SearchListTest, APageOfManyOrdersKeepsItsCellsPacked)
{
    constexpr int Orders = 20000;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
             "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus, CustomerID, CustomerName, SndTo, "
             "City, Total, PostFee, TradeValue, GoodsList, TradeTime, Shop, TradeStyle, sndStyle, "
             "phone) "
             "SELECT 'O' || x, 'JY' || x, '交易完成', 'buyer' || x, '王' || x, '李' || x, '杭州', "
             "100 + x % 50, 10, 110 + x % 50, 'G' || x || ' 衬衫 2件', '2012-03-01 10:00:00', "
             "'小店', '网上交易', '快递', '1380000' || x FROM n",
             {Orders});
    list.SetupColumns();
    list.setPageSize(1000000);
    list.QueryFirstPage();
    // Completes the fill at once, without waiting for the event loop, so that the rows measured
    // below are all there.
    list.finishFill();
    ASSERT_EQ(list.rows()->rowCount(), Orders);
    // Adds up the bytes of the texts: 2 for a UTF-16 character and 4 more for a cell. A row of 3
    // cells with 10 characters counts 2 * (10 + 2 * 3) = 32. The copies made by cells() are gone
    // when the loop ends, so they do not enter the measurement.
    qint64 texts = 0;
    for (int row = 0; row < Orders; ++row) {
        const QStringList cells = list.rows()->cells(row);
        texts += 2 * (cells.join(QString()).size() + 2 * cells.size());
    }
    // What the rows let go when they go (the database's cache and the list's own parts stay).
    const qint64 before = HeapInUseBytes();
    list.rows()->clear();
    const qint64 held = before - HeapInUseBytes();
    EXPECT_LT(held, 2 * texts);
}

// The search profile has its own hidden cells after the layout's two: ID, flag, bDrawback,
// drawbackValue, TradeStatus and TradeStyle. Days asks for TradeTime without PayTime here, and
// TradeStatus appears twice, once as a fixed field and once quoted from the layout.
TEST_F(SearchListTest, RowsCarryTheSearchCellsAndColours)
{
    SaveGridLayout(QStringLiteral("订单查询"),
                   {{QStringLiteral("处理天"), QStringLiteral("Days"), 50},
                    {QStringLiteral("交易状态"), QStringLiteral("TradeStatus"), 70}});
    rows::order("X")
        .stage("交易取消")
        .tradeTime("2012-03-16 09:00:00")
        .payTime("2012-03-19 09:00:00")
        .set("bDrawback", 1)
        .refunded(12.5)
        .set("TradeStyle", "现款销售")
        .add();
    list.SetupColumns();
    EXPECT_EQ(list.FieldList(), QStringLiteral(" RecID,ID,flag,bDrawback,drawbackValue,TradeStatus,"
                                               "TradeStyle,TradeTime,\"TradeStatus\""));
    list.QueryFirstPage();
    EXPECT_EQ(list.rows()->cells(0),
              (QStringList{"3天", "交易取消", "X", "", "1", "12.5", "交易取消", "现款销售"}));
    EXPECT_EQ(list.rows()->image(0), NoPicture);
    EXPECT_EQ(list.rows()->rowColours(0, false).font, OrderGray);

    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set TradeStatus='交易完成', bDrawback=0, "
                                         "drawbackValue=0, flag='记' where ID='X'"));
    // In this profile the refresh rewrites the hidden cells too: the mark becomes 记, where the
    // review list would keep its old one.
    list.RefreshRow(0);
    EXPECT_EQ(list.rows()->cells(0),
              (QStringList{"3天", "交易完成", "X", "记", "0", "0", "交易完成", "现款销售"}));
    EXPECT_FALSE(list.rows()->rowColours(0, false).font.isValid());
}

// The lines cover the picture cases in turn: G1 needs 2 with 1 in stock, G2 is consigned, G3 needs
// exactly the 2 it has and counts as covered, and NOPE is unknown. G1 sells at 8 against an
// average cost of 10 and is therefore below cost.
TEST(OrderGoodsListTest, ReviewLinesWithImagesAndRememberedWidths)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(1).averageCost(10).add();
    rows::goods("G2").stock(5).consigned().add();
    rows::goods("G3").stock(2).add();
    rows::order("A")
        .stage("确认订单")
        .line(rows::line("G1", 2).price(8).recNo(1))
        .line(rows::line("G2", 1).price(10).recNo(2).gift())
        .line(rows::line("G3", 2).price(10).recNo(3))
        .line(rows::line("NOPE", 1.5).price(1).recNo(4))
        .add();
    OrderGoodsList goods(OrderListProfile::Review);
    goods.LoadGoodsLines(QStringLiteral("A"));
    ASSERT_EQ(goods.lines()->rowCount(), 4);
    EXPECT_EQ(goods.lines()->cell(0, 5), QStringLiteral("2"));
    EXPECT_EQ(goods.lines()->cell(0, 13), QStringLiteral("10"));
    EXPECT_EQ(goods.lines()->cell(1, 12), QStringLiteral("√"));
    EXPECT_EQ(goods.lines()->cell(3, 5), QStringLiteral("1.5"));
    EXPECT_EQ(goods.lines()->cell(3, 10), QString());
    const int pictures[] = {StockShortPicture, ConsignedPicture, NoPicture, InvalidGoodsPicture};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(goods.lines()->image(row), pictures[row]) << row;
    EXPECT_TRUE(goods.lines()->belowCost(0));
    EXPECT_FALSE(goods.lines()->belowCost(2));
    EXPECT_EQ(goods.GoodsLineIds().size(), 4);

    goods.setColumnWidth(2, 180);
    goods.SaveGoodsColumnWidths();
    goods.setColumnWidth(2, 190);
    // Saving a second time replaces the stored widths: the grid still has one row for each of its
    // 14 columns, and 名称 holds 190 instead of 180.
    goods.SaveGoodsColumnWidths();
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("当前表格布局被保存！"));
    EXPECT_EQ(gridRowCount("select count(*) from zt_GridDetail where Grid='确认订单'"), 14);
    EXPECT_EQ(Db::scalar(MainConnStr, QStringLiteral("select nLength from zt_GridDetail where "
                                                     "Grid='确认订单' and Field_Name='名称'"))
                  .toInt(),
              190);
    EXPECT_EQ(Db::scalar(MainConnStr, QStringLiteral("select nLength from zt_GridDetail where "
                                                     "Grid='确认订单' and Field_Name=''"))
                  .toInt(),
              6);

    OrderGoodsList again(OrderListProfile::Review);
    // A fresh list has to pick up the stored width. The cost column stays at most one pixel wide
    // even after loading.
    again.LoadGoodsColumnWidths();
    EXPECT_EQ(again.columnWidth(2), 190);
    EXPECT_LE(again.columnWidth(OrderGoodsModel::CostColumn), 1);

    // Sorted by 数量, descending first.
    goods.ColumnClick(5);
    // The quantities are 2, 1, 2 and 1.5. Descending puts G1 and G3 in front, the equal pair in
    // its former order, then 1.5 and at the end G2 with 1.
    EXPECT_EQ(goods.lines()->cell(0, 1), QStringLiteral("G1"));
    EXPECT_EQ(goods.lines()->cell(3, 1), QStringLiteral("G2"));
}

// Leaving out B gives C on page 1 and A on page 2 at one order a page. After the designer the
// search list goes back to page 1 and keeps the condition, whereas the review list widens to its
// stage.
TEST_F(SearchListTest, ASavedConfigurationShowsTheFirstPageOfTheCondition)
{
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("交易完成").add();
    list.SetupColumns();
    list.setPageSize(1);
    list.QueryFirstPage({QStringLiteral("ID<>?"), {"B"}});
    ASSERT_TRUE(list.pages().lastPage());
    list.showPage();
    ASSERT_EQ(list.CurrentPage(), 2);
    ASSERT_EQ(list.rows()->key(0), QStringLiteral("A"));

    QString table;
    QTimer::singleShot(0, [&] {
        auto *designer = qobject_cast<TForm_GridDesign *>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        table = designer->TableName;
        designer->BitBtn1Click();
    });
    EXPECT_TRUE(list.ConfigureColumns());
    EXPECT_EQ(table, QStringLiteral("V_Trade"));
    EXPECT_EQ(list.rows()->key(0), QStringLiteral("C"));
    EXPECT_EQ(list.rows()->rowCount(), 1);
    EXPECT_EQ(list.CurrentPage(), 1);
    EXPECT_EQ(
        gridRowCount("select count(*) from zt_DBGridSet where GridName='订单查询' and Custom=1"),
        1);
}

// The search profile has 13 columns where the review one has 14, and its own cells for a bundle, a
// gift and the returned quantity. Its widths are kept under a different grid name.
TEST(OrderGoodsListTest, SearchLinesShowBundlesAndReturns)
{
    TestProgramFolder folder;
    rows::order("A")
        .stage("交易完成")
        .line(rows::line("K1", 1).bundle().price(30).recNo(1).returned(1))
        .add();
    OrderGoodsList goods(OrderListProfile::Search);
    goods.LoadGoodsLines(QStringLiteral("A"));
    ASSERT_EQ(goods.lines()->rowCount(), 1);
    EXPECT_EQ(goods.lines()->columnCount(), 13);
    EXPECT_EQ(goods.lines()->cell(0, 9), QStringLiteral("√"));
    EXPECT_EQ(goods.lines()->cell(0, 10), QStringLiteral("×"));
    EXPECT_EQ(goods.lines()->cell(0, 12), QStringLiteral("1"));
    EXPECT_EQ(goods.lines()->image(0), NoPicture);
    EXPECT_EQ(goods.GridName(), QStringLiteral("订单查询"));
}

} // namespace
