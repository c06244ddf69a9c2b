#include "core/AppGlobals.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/PagedList.h"

#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

QStringList customerIds(const Db::Rows &rows)
{
    QStringList ids;
    for (const QSqlRecord &row : rows)
        ids.append(row.value("customerID").toString());
    return ids;
}

class PagedListTest : public ::testing::Test
{
protected:
    // Customers C01 (oldest) to C61 (newest).
    void addCustomers(int count)
    {
        for (int i = 1; i <= count; ++i)
            rows::customer(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))).add();
    }

    TestProgramFolder folder;
};

TEST_F(PagedListTest, PagesNewestFirstWithCountsAndLabels)
{
    addCustomers(61);
    PagedList list("zt_Customer", "RecID,customerID");
    list.setPageSize(30);
    list.setCondition(BoundSql());
    EXPECT_EQ(list.totalRows(), 61);
    EXPECT_EQ(list.pageCount(), 3);
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_EQ(list.totalText(), "总记录：61条");
    EXPECT_EQ(list.pageText(), "总3页，当前第1页");
    ASSERT_EQ(list.rows().size(), 30);
    EXPECT_EQ(customerIds(list.rows()).first(), "C61");

    EXPECT_TRUE(list.nextPage());
    EXPECT_EQ(list.pageText(), "总3页，当前第2页");
    EXPECT_EQ(list.positionText(0), "当前第：31条");
    EXPECT_EQ(customerIds(list.rows()).first(), "C31");

    EXPECT_TRUE(list.lastPage());
    EXPECT_EQ(customerIds(list.rows()), QStringList{"C01"});
    EXPECT_EQ(list.pageText(), "总3页，当前第3页");

    // On the last page 下一页 stays without a query.
    EXPECT_FALSE(list.nextPage());
    EXPECT_EQ(list.currentPage(), 3);
    EXPECT_EQ(customerIds(list.rows()), QStringList{"C01"});

    list.showAll();
    EXPECT_EQ(list.rows().size(), 61);
    EXPECT_EQ(customerIds(list.rows()).first(), "C01"); // oldest first
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_EQ(list.pageCount(), 3);
}

TEST_F(PagedListTest, ButtonStatesFollowEachMove)
{
    addCustomers(61);
    PagedList list("zt_Customer", "*");
    list.setCondition(BoundSql());
    using B = PagedList::Buttons;
    auto states = [&] {
        const B &b = list.buttons();
        return QList<bool>{b.first, b.previous, b.next, b.last};
    };
    EXPECT_EQ(states(), (QList<bool>{true, true, true, true})); // all start enabled

    EXPECT_FALSE(list.previousPage()); // page 1 stays, nothing loaded
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_EQ(states(), (QList<bool>{true, false, true, true}));

    list.lastPage();
    EXPECT_EQ(states(), (QList<bool>{true, true, false, false}));
    list.firstPage();
    EXPECT_EQ(states(), (QList<bool>{false, false, true, true}));
    list.nextPage();
    list.nextPage();
    EXPECT_EQ(list.currentPage(), 3);
    EXPECT_EQ(states(), (QList<bool>{true, true, false, true}));
    list.previousPage();
    EXPECT_EQ(states(), (QList<bool>{true, true, true, true}));

    // A new condition leaves the states alone.
    list.firstPage();
    list.setCondition(EqualsCondition("customerID", "C05"));
    EXPECT_EQ(states(), (QList<bool>{false, false, true, true}));
}

TEST_F(PagedListTest, WithoutRowsThereIsNoPage)
{
    PagedList list("zt_Customer", "*");
    list.setCondition(BoundSql());
    EXPECT_EQ(list.pageCount(), 0);
    EXPECT_EQ(list.pageText(), "总0页，当前第1页");
    EXPECT_FALSE(list.lastPage());
    EXPECT_EQ(list.currentPage(), 0);
    list.setCondition(BoundSql());
    EXPECT_FALSE(list.nextPage());
    EXPECT_EQ(list.currentPage(), 0);
}

TEST_F(PagedListTest, PageSizeComesFromTheSettings)
{
    BaseSettings.nPageSize = 0;
    EXPECT_EQ(PagedList::configuredPageSize(), 30);
    BaseSettings.nPageSize = 7;
    EXPECT_EQ(PagedList::configuredPageSize(), 7);
    addCustomers(15);
    PagedList list("zt_Customer", "*");
    list.setCondition(BoundSql());
    EXPECT_EQ(list.pageCount(), 3);
    EXPECT_EQ(list.rows().size(), 7);
}

// The OR chain of a search stays inside its brackets: every page holds only matching rows,
// and the pages together hold each match once.
TEST_F(PagedListTest, OrConditionPagesWithoutRepeatsOrGaps)
{
    for (int i = 1; i <= 25; ++i) {
        rows::customer(QStringLiteral("K%1").arg(i))
            .name(i % 2 ? "王五" : "赵六")
            .set("Tel", i % 3 ? "1" : "139王")
            .add();
    }
    PagedList list("zt_Customer", "RecID,customerID,Name,Tel");
    list.setPageSize(4);
    list.setCondition(ContainsAnyCondition({"Name", "Tel"}, "王"));
    QStringList expected;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT customerID FROM zt_Customer WHERE Name LIKE '%王%' OR "
                                 "Tel LIKE '%王%' ORDER BY RecID DESC"))
        expected.append(row.value(0).toString());
    ASSERT_EQ(list.totalRows(), expected.size());

    QStringList seen = customerIds(list.rows());
    while (list.nextPage())
        seen += customerIds(list.rows());
    EXPECT_EQ(seen, expected);
}

// The page size in force at each read: a size changed in the settings takes effect at the next
// read of a list already open, a reload as a page move; the page shown stays where it still
// exists, and the positions and buttons follow. A size the window set stays.
TEST_F(PagedListTest, EachReadTakesThePageSizeInForce)
{
    addCustomers(30);
    BaseSettings.nPageSize = 7;
    PagedList list("zt_Customer", "RecID,customerID");
    list.setCondition(BoundSql());
    EXPECT_EQ(list.rows().size(), 7);
    EXPECT_TRUE(list.nextPage());
    EXPECT_EQ(customerIds(list.rows()).first(), "C23");

    BaseSettings.nPageSize = 10;
    EXPECT_EQ(list.pageSize(), 10);
    list.reload();
    EXPECT_EQ(customerIds(list.rows()).first(), "C20");
    EXPECT_EQ(list.rows().size(), 10);
    EXPECT_EQ(list.pageText(), "总3页，当前第2页");
    EXPECT_EQ(list.positionText(0), "当前第：11条");
    EXPECT_EQ(list.buttons(), (PageButtons{true, true, true, true}));

    // Page 5 of 4 rows a page does not exist at 25 a page: the last page is read.
    BaseSettings.nPageSize = 4;
    list.lastPage();
    EXPECT_EQ(list.currentPage(), 8);
    BaseSettings.nPageSize = 25;
    list.reloadCounted();
    EXPECT_EQ(list.currentPage(), 2);
    EXPECT_EQ(customerIds(list.rows()), (QStringList{"C05", "C04", "C03", "C02", "C01"}));
    EXPECT_EQ(list.pageText(), "总2页，当前第2页");
    EXPECT_EQ(list.buttons(), (PageButtons{true, true, false, false}));

    BaseSettings.nPageSize = 3;
    EXPECT_TRUE(list.firstPage());
    EXPECT_EQ(list.rows().size(), 3);

    PagedList own("zt_Customer", "RecID,customerID");
    own.setPageSize(6);
    own.setCondition(BoundSql());
    BaseSettings.nPageSize = 12;
    own.reload();
    EXPECT_EQ(own.rows().size(), 6);
}

// Rows that share their key, on pages of 2001 rows: out-bills with their lines (a row per line
// under the bill's key), and the lines keyed on their bill, each with the line's own key as the
// tie-breaker. The rest of a page, read in parts that end inside a bill, holds each line once,
// and the pages together every line.
TEST_F(PagedListTest, APageWhoseKeyRepeatsFillsEachRowOnce)
{
    constexpr int Bills = 600;
    constexpr int LinesEach = 7;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
             "INSERT INTO zt_StockOut (ID, BillID) SELECT 'B' || x, 'CKD' || x FROM n",
             {Bills});
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
             "INSERT INTO zt_StockOut_Detail (ID, GoodsNO) SELECT 'B' || (x / ? + 1), 'G' || x "
             "FROM n",
             {Bills * LinesEach - 1, LinesEach});
    const struct
    {
        const char *table;
        const char *key;
        bool descending;
        const char *tieBreaker;
    } cases[] = {{"V_stockout", "RecID", true, "LineRecID"},
                 {"zt_StockOut_Detail", "ID", false, "RecID"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        PagedList list(c.table, "*", c.key);
        list.setKeyOrder(c.descending, c.tieBreaker);
        list.setPageSize(2001);
        list.setCondition(BoundSql());
        QStringList seen;
        const auto take = [&seen](const Db::RowSet &rows) {
            for (int row = 0; row < rows.rowCount(); ++row)
                seen << rows.value(row, "GoodsNO").toString();
        };
        do {
            ASSERT_EQ(list.page().rowCount(), PartFiller::FirstPart);
            take(list.page());
            PartFiller::Reader rest = list.restOfPage();
            for (Db::RowSet part = rest(333); !part.isEmpty(); part = rest(333))
                take(part);
            EXPECT_EQ(seen.size(), 2001 * list.currentPage());
        } while (list.currentPage() < 2 && list.nextPage());
        // The third page is short: read whole.
        ASSERT_TRUE(list.nextPage());
        EXPECT_FALSE(list.restOfPage());
        take(list.page());
        EXPECT_EQ(seen.size(), Bills * LinesEach);
        EXPECT_EQ(QSet<QString>(seen.cbegin(), seen.cend()).size(), Bills * LinesEach);
    }
}

// A row the window takes out of a page still filling makes the fill read one row further, also
// when the fill has read its count of rows but has one more read to make before it ends; not
// once it has ended. The page is 2040 rows: 40 at once, then parts of 1000.
TEST_F(PagedListTest, ARowTakenOutWhileThePageFillsIsMadeUpForUntilTheFillEnds)
{
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
             "INSERT INTO zt_Customer (customerID) SELECT 'c' || x FROM n");
    PagedList list("zt_Customer", "RecID,customerID");
    list.setPageSize(2040);
    list.setCondition(BoundSql());
    ASSERT_EQ(list.page().rowCount(), PartFiller::FirstPart);
    PartFiller::Reader rest = list.restOfPage();
    EXPECT_EQ(rest(1000).rowCount(), 1000);
    EXPECT_EQ(rest(1000).rowCount(), 1000) << "the count read, full: the fill reads once more";
    list.rowsChanged(-1);
    const Db::RowSet last = rest(1000);
    ASSERT_EQ(last.rowCount(), 1);
    EXPECT_EQ(last.value(0, "customerID").toString(), "c960");
    list.rowsChanged(-1);
    EXPECT_EQ(rest(1000).rowCount(), 0) << "the fill has ended";
}

TEST_F(PagedListTest, ConditionsBindTheUsersText)
{
    struct Case
    {
        QString name;
        QString search;
        QStringList found;
    };
    rows::customer("o'brien").name("50%折扣").add();
    rows::customer("plain").name("500折扣").add();
    rows::customer("under_score").add();
    rows::customer("underXscore").add();
    const Case cases[] = {
        {"quote", "o'b", {"o'brien"}},
        {"percent is literal", "50%", {"o'brien"}},
        {"underscore is literal", "r_s", {"under_score"}},
        {"empty finds all", "", {"o'brien", "plain", "underXscore", "under_score"}},
    };
    for (const Case &c : cases) {
        PagedList list("zt_Customer", "*", "RecID");
        list.setCondition(ContainsAnyCondition({"customerID", "Name"}, c.search));
        QStringList ids = customerIds(list.rows());
        ids.sort();
        EXPECT_EQ(ids, c.found) << c.name.toStdString();
    }
}

TEST_F(PagedListTest, ClassConditionsMatchTheClassAndItsSubclassesOnly)
{
    rows::goods("G1").className("A>>B").add();
    rows::goods("G2").className("A>>B>>C").add();
    rows::goods("G3").className("A>>BC").add();
    rows::goods("G4").className("A").add();
    rows::goods("G5").className("").add();
    rows::goods("G6").add(); // no class at all
    rows::goods("G7").className("A>>B_").add();
    auto goods = [](const BoundSql &condition) {
        PagedList list("zt_Goods", "*");
        list.setCondition(condition);
        QStringList numbers;
        for (const QSqlRecord &row : list.rows())
            numbers.append(row.value("GoodsNO").toString());
        numbers.sort();
        return numbers;
    };
    EXPECT_EQ(goods(ClassPathCondition("Class", "A>>B")), (QStringList{"G1", "G2"}));
    EXPECT_EQ(goods(ClassPathCondition("Class", "A")), (QStringList{"G1", "G2", "G3", "G4", "G7"}));
    EXPECT_EQ(goods(NoClassCondition("Class")), (QStringList{"G5", "G6"}));
}

} // namespace
