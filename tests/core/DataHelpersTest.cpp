/*
 * Checks the builders of paged SELECT statements against a real test database, then the small
 * helpers for captions, URL encoding, file sizes, remembered values, number checks and column
 * names. The paging tests fill tables with rows whose keys are known, run the built SQL together
 * with its bound values and compare the keys that come back, order included. A test that needs the
 * database or files creates its TestProgramFolder first, since the inserts and queries after it go
 * through MainConnStr.
 */
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

namespace datahelperstest_detail {

// Providers 1 to 100; every third one is in Hangzhou, every fifth one in Ningbo.
void addProviders()
{
    Db::Transaction tx(MainConnStr);
    for (int i = 1; i <= 100; ++i) {
        // Multiples of 15 count as Hangzhou because the test for 3 comes first. That leaves 33
        // rows in Hangzhou, 14 in Ningbo and 53 in Shanghai; the paging tests rely on these
        // numbers.
        const QString city = i % 3 == 0 ? "杭州" : (i % 5 == 0 ? "宁波" : "上海");
        Db::insertRow(MainConnStr, "zt_Provider",
                      {{"RecID", i}, {"Name", QString("P%1").arg(i)}, {"Adr", city}});
    }
    tx.commit();
}

// Out-bills 1 to 20 under their number as RecID, bill n with n % 4 lines "Gn-0", "Gn-1", ...:
// the out-bill view has a row per line under the bill's RecID, so keys repeat.
void addBillsWithLines()
{
    Db::Transaction tx(MainConnStr);
    for (int bill = 1; bill <= 20; ++bill) {
        const QString id = QString("B%1").arg(bill);
        rows::StockBill out = rows::stockBill(id, rows::StockBill::Out).set("RecID", bill);
        // Bills 4, 8, 12, 16 and 20 get no line at all. Each group of four bills gives 1 + 2 + 3
        // lines, so the twenty bills have 30 lines.
        for (int line = 0; line < bill % 4; ++line)
            out.line(QString("G%1-%2").arg(bill).arg(line), 0);
        out.add();
    }
    tx.commit();
}

// Keeps the rows in the order the statement returns them, so a comparison with range() checks the
// sorting as well as the selection.
QList<int> keysOf(const BoundSql &paged)
{
    QList<int> keys;
    for (const QSqlRecord &row : Db::select(MainConnStr, paged.sql, paged.values))
        keys << row.value("RecID").toInt();
    return keys;
}

// Both ends are included and the direction follows the arguments: range(40, 11) counts down over
// 30 keys. Equal ends give one key, so the list is never empty and an empty page has to be checked
// with isEmpty().
QList<int> range(int from, int to)
{
    QList<int> keys;
    for (int k = from; from <= to ? k <= to : k >= to; k += from <= to ? 1 : -1)
        keys << k;
    return keys;
}

} // namespace datahelperstest_detail

using datahelperstest_detail::keysOf;
using datahelperstest_detail::range;

TEST(DataHelpersTest, PagesFollowTheKeyOrder)
{
    TestProgramFolder folder;
    datahelperstest_detail::addProviders();
    // A BoundSql without text or values stands for no condition, so the whole table is paged and
    // counted.
    const BoundSql none;

    // Descending page 3 of 30 skips the 60 keys from 100 down to 41 and starts at 40.
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", none, "*", 3, true, "RecID", 30)), range(40, 11));
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", none, "*", 1, true, "RecID", 30)),
              range(100, 71));
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", none, "RecID, Name", 3, false, "RecID", 30)),
              range(61, 90));
    // The last page is short: 90 rows come before it and 10 are left.
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", none, "*", 4, false, "RecID", 30)),
              range(91, 100));
    EXPECT_TRUE(keysOf(BuildPagedSql("zt_Provider", none, "*", 5, false, "RecID", 30)).isEmpty());
    // Page 0 reads as page 1 instead of giving an error or a negative offset.
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", none, "*", 0, false, "RecID", 30)), range(1, 30));
    EXPECT_EQ(CountRows("zt_Provider", none), 100);
}

TEST(DataHelpersTest, OrConditionPagesWithoutRepeatingRows)
{
    TestProgramFolder folder;
    datahelperstest_detail::addProviders();
    // SQL binds AND tighter than OR, so anything the builder added with AND to an unbracketed
    // condition would apply to the second city only. The OR makes such a mistake show up as extra
    // or repeated rows.
    const BoundSql condition{"Adr = ? OR Adr = ?", {"杭州", "宁波"}};

    QList<int> expected;
    for (int i = 100; i >= 1; --i) {
        if (i % 3 == 0 || i % 5 == 0)
            expected << i;
    }
    ASSERT_EQ(CountRows("zt_Provider", condition), expected.size());

    for (const bool descending : {true, false}) {
        QList<int> seen;
        // The condition keeps 47 rows, 33 from Hangzhou and 14 from Ningbo, so seven pages of 7
        // hold six full pages and one of 5. Joining them in page order exposes a row that is lost,
        // repeated or out of place at a page edge.
        for (int page = 1; page <= 7; ++page)
            seen +=
                keysOf(BuildPagedSql("zt_Provider", condition, "*", page, descending, "RecID", 7));
        QList<int> wanted = expected;
        if (!descending)
            std::reverse(wanted.begin(), wanted.end());
        EXPECT_EQ(seen, wanted) << descending;
    }
}

TEST(DataHelpersTest, RepeatedKeysNeitherRepeatNorLoseRows)
{
    // The out-bill view has a row per bill line under the bill's RecID, so keys repeat
    // across page boundaries.
    TestProgramFolder folder;
    datahelperstest_detail::addBillsWithLines();
    // G6-1 is one of the 30 lines, so 29 are left. Leaving out one line of a bill that has two
    // also shows that the condition works on view rows and not on whole bills.
    const BoundSql condition{"GoodsNO <> ?", {"G6-1"}};
    const int total = CountRows("V_stockout", condition);
    ASSERT_EQ(total, 29);

    for (const bool descending : {true, false}) {
        // A bill has up to three lines, so with these sizes page edges fall between rows that
        // share a key.
        for (const int size : {2, 3, 5}) {
            QStringList seen;
            QList<int> keys;
            // 29 is no multiple of any of the sizes, so the division drops the remainder and the
            // added page holds it: 15, 10 and 6 pages.
            for (int page = 1; page <= total / size + 1; ++page) {
                const BoundSql paged =
                    BuildPagedSql("V_stockout", condition, "*", page, descending, "RecID", size);
                for (const QSqlRecord &row : Db::select(MainConnStr, paged.sql, paged.values)) {
                    seen << row.value("GoodsNO").toString();
                    keys << row.value("RecID").toInt();
                }
            }
            EXPECT_EQ(seen.size(), total) << descending << size;
            // The row count alone could hide one lost row behind one repeated row. With the count
            // of distinct goods numbers equal to the total as well, neither can have happened.
            EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), total) << descending << size;
            EXPECT_FALSE(seen.contains("G6-1"));
            // Only the order of the bill keys is checked. The lines within one bill share their
            // key, and nothing here fixes their order.
            QList<int> sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            if (descending)
                std::reverse(sorted.begin(), sorted.end());
            EXPECT_EQ(keys, sorted) << descending << size;
        }
    }
}

// A page read in parts, as a list fills a large page, is the page read whole: no row repeated or
// lost at a part's edge, where the key repeats (bills with their lines) as where a tie-breaker
// orders rows sharing a key, and nothing beyond the page's end.
TEST(DataHelpersTest, APageReadInPartsIsThePageReadWhole)
{
    TestProgramFolder folder;
    datahelperstest_detail::addProviders();
    datahelperstest_detail::addBillsWithLines();
    const auto read = [](const BoundSql &sql, const char *field) {
        QStringList values;
        for (const QSqlRecord &row : Db::select(MainConnStr, sql.sql, sql.values))
            values << row.value(field).toString();
        return values;
    };
    // The three lists differ in how keys tie: the first repeats its key with no tie-breaker, the
    // second orders by city and settles ties by RecID, and the third has a unique key. The
    // identity column tells rows apart where the key cannot.
    const struct
    {
        const char *table;
        const char *key;
        const char *tieBreaker;
        const char *identity;
        BoundSql condition;
    } lists[] = {
        {"V_stockout", "RecID", "", "GoodsNO", BoundSql{"GoodsNO <> ?", {"G6-1"}}},
        {"zt_Provider", "Adr", "RecID", "RecID", BoundSql()},
        {"zt_Provider", "RecID", "", "RecID", BoundSql{"Adr <> ?", {"宁波"}}},
    };
    constexpr int PageSize = 7;
    constexpr int Part = 3;
    for (const auto &list : lists) {
        for (const bool descending : {true, false}) {
            SCOPED_TRACE(QString("%1 %2").arg(list.table).arg(descending).toStdString());
            for (int page = 1; page <= 4; ++page) {
                // The range builder takes a row offset counted from zero, not a page number. Page
                // 2 starts at offset 7, after the seven rows of page 1.
                const qint64 start = qint64(PageSize) * (page - 1);
                const QStringList whole =
                    read(BuildTiedPagedSql(list.table, list.condition, "*", page, descending,
                                           list.key, list.tieBreaker, PageSize),
                         list.identity);
                QStringList parts;
                // A page of 7 is read as 3, 3 and 1 rows: the last part starts at 6, and qMin cuts
                // it to the one row left so that it does not reach into the next page.
                for (int from = 0; from < PageSize; from += Part)
                    parts += read(BuildPagedRangeSql(list.table, list.condition, "*", start + from,
                                                     qMin(Part, PageSize - from), descending,
                                                     list.key, list.tieBreaker),
                                  list.identity);
                // Rows sharing a key may come in either order; the page's rows are the same.
                QStringList sortedParts = parts;
                QStringList sortedWhole = whole;
                sortedParts.sort();
                sortedWhole.sort();
                EXPECT_EQ(sortedParts, sortedWhole) << page;
                EXPECT_EQ(parts.size(), whole.size()) << page;
            }
        }
    }
    // A page size as large as an int, far above the rows: page 1 holds them all, page 2 none.
    const int largest = std::numeric_limits<int>::max();
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", BoundSql(), "*", 1, true, "RecID", largest)),
              range(100, 1));
    // The offset here is (2147483647 - 1) * 2147483647, about 4.6e18. It fits 64 bits but not 32,
    // so a product taken in int would overflow.
    EXPECT_TRUE(
        keysOf(BuildPagedSql("zt_Provider", BoundSql(), "*", largest, true, "RecID", largest))
            .isEmpty());
}

TEST(DataHelpersTest, ConditionValuesAreBoundNotPasted)
{
    TestProgramFolder folder;
    datahelperstest_detail::addProviders();
    // The quote and the bracket in this name would end a literal if the value were pasted into the
    // statement. Bound as a value it is plain text and matches exactly one of the 101 rows.
    Db::insertRow(MainConnStr, "zt_Provider", {{"RecID", 101}, {"Name", "O'Neil') OR (1=1"}});
    const BoundSql condition{"Name = ?", {"O'Neil') OR (1=1"}};
    EXPECT_EQ(CountRows("zt_Provider", condition), 1);
    EXPECT_EQ(keysOf(BuildPagedSql("zt_Provider", condition, "*", 1, false, "RecID", 30)),
              QList<int>{101});
    // A condition the database rejects reaches the caller as an SqlError and is not reported as a
    // count of zero.
    EXPECT_THROW(CountRows("zt_Provider", BoundSql{"NoSuchColumn = ?", {1}}), Db::SqlError);
}

TEST(DataHelpersTest, UserPriceCaption)
{
    TestProgramFolder folder;
    // Price 2 gets a caption of its own, price 1 loses its goods row and price 3 stays as it was,
    // which gives the three outcomes checked below: the new caption, an empty text and the
    // unchanged one.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = ? WHERE DefineField = ?",
             {"批发价", "自定价2"});
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE \"Type\" = 'Goods' AND DefineField = ?",
             {"自定价1"});
    EXPECT_EQ(GetUserPriceCaption(2), "批发价");
    EXPECT_EQ(GetUserPriceCaption(3), "自定价3");
    // A customer field of the same name is no price caption.
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Customer"}, {"DefineField", "自定价1"}, {"DefineFieldName", "x"}});
    EXPECT_EQ(GetUserPriceCaption(1), "");
}

// Letters and digits stay as they are, the listed whitespace characters become "+", and other
// bytes become "%" with two upper-case hex digits. Even "-", "_", "." and "~" are escaped, which
// many URL encoders leave alone.
TEST(DataHelpersTest, UrlEncodeUsesGbkBytes)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {" ", "+"},
        {"&", "%26"},
        {"中", "%D6%D0"},
        {"aZ09", "aZ09"},
        {"\t\n\v\f\r", "+++++"},
        {"-_.~/", "%2D%5F%2E%7E%2F"},
        {"短信 OK", "%B6%CC%D0%C5+OK"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlEncode(QString::fromUtf8(c.text)), c.expected) << c.text;

    // Each character is two GBK bytes and each byte takes three characters: 1000 * 2 * 3 = 6000.
    EXPECT_EQ(UrlEncode(QString("中").repeated(1000)).size(), 6000);
    // The byte form keeps the bytes it is given: UTF-8 for the SMS gateway.
    EXPECT_EQ(UrlEncodeBytes(QStringLiteral("李四 A&B").toUtf8()), "%E6%9D%8E%E5%9B%9B+A%26B");
    EXPECT_EQ(UrlEncodeBytes(QByteArray()), "");
    EXPECT_EQ(HexDigitChar(0), u'0');
    EXPECT_EQ(HexDigitChar(9), u'9');
    EXPECT_EQ(HexDigitChar(10), u'A');
    EXPECT_EQ(HexDigitChar(15), u'F');
}

TEST(DataHelpersTest, FileSizeInWholeKilobytes)
{
    TestProgramFolder folder;
    const struct
    {
        // Sizes are rounded down: 5000 / 1024 is about 4.9 and gives 4, and anything below 1024
        // bytes gives 0.
        int bytes;
        int kb;
    } cases[] = {{0, 0}, {1023, 0}, {1024, 1}, {2048, 2}, {5000, 4}};
    for (const auto &c : cases) {
        const QString path = folder.filePath(QString("pic%1.jpg").arg(c.bytes));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.bytes, 'x'));
        // Closing writes out what QFile still buffers; before that the size on disk could be too
        // small.
        file.close();
        EXPECT_EQ(GetFileSizeKB(path), c.kb) << c.bytes;
    }
    // A missing file gives 0 just as an empty one does, so a caller can't tell the two apart by
    // the size.
    EXPECT_EQ(GetFileSizeKB(folder.filePath("missing.jpg")), 0);
}

TEST(DataHelpersTest, StyleValuesAreRemembered)
{
    TestProgramFolder folder;
    // Nothing is stored under this name yet, so the second argument comes back as the default.
    EXPECT_EQ(LoadStyleValue("Customer_SelIndex", 1), 1);

    SaveStyleValue("Contact_SelIndex", 3, "确认订单-默认查询条件");
    EXPECT_EQ(LoadStyleValue("Contact_SelIndex", 4), 3);

    SaveStyleValue("Contact_SelIndex", 0, "确认订单-默认查询条件2");
    const Db::Rows rows = Db::select(MainConnStr, "SELECT \"Value\", Remark FROM MyStyle "
                                                  "WHERE \"Type\" = 'Contact_SelIndex'");
    // Saving again replaces the value and the remark of the existing row and does not add a second
    // one.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("Value").toInt(), 0);
    EXPECT_EQ(rows[0].value("Remark").toString(), "确认订单-默认查询条件2");
    // A stored 0 is a real value and must not be mistaken for a missing one, which would give the
    // default 4.
    EXPECT_EQ(LoadStyleValue("Contact_SelIndex", 4), 0);

    // Values written by other windows are cut to whole numbers.
    Db::insertRow(MainConnStr, "MyStyle", {{"Type", "Neg"}, {"Value", -2.7}});
    // The cut goes toward zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(LoadStyleValue("Neg", 9), -2);
}

// The default rule also passes unfinished input such as "-", "-." and "5.", so a true result does
// not promise that the text converts to a number. Nine digits pass and ten fail, and empty text
// fails, unlike under PlainUnsigned.
TEST(DataHelpersTest, IsNumericText)
{
    for (const char *text : {"12.5", "-3", "0.125", "123456789", "5.", "-", "-.", "0"})
        EXPECT_TRUE(IsNumericText(text)) << text;
    for (const char *text :
         {"", ".5", "1-2", "1..2", "1.2.3", "1,000", "1234567890", "12a", " 1", "+1", "１"})
        EXPECT_FALSE(IsNumericText(QString::fromUtf8(text))) << text;
}

// The letters act as digits from 1 to 26 with no zero, so multiples of 26 are the edge cases: 52
// is 1 * 26 + 26 and gives "AZ", not "B" with a zero, and 702 is 26 * 26 + 26, the last two-letter
// name.
TEST(DataHelpersTest, ExcelColumnName)
{
    const struct
    {
        int n;
        const char *name;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {78, "BZ"}, {702, "ZZ"}};
    for (const auto &c : cases)
        EXPECT_EQ(ExcelColumnName(c.n), c.name) << c.n;
}
