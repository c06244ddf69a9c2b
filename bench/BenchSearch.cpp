/*
 * Times the application's list searches against hand-written paging over the same conditions.
 * BenchSearches takes search texts from the shop itself and describes each search; benchSearch
 * then measures the opening of the list, the arrival of the count, and the middle and last pages.
 * Along the way it compares row keys and totals between the two sides, and checks the total once
 * against a plain LIKE test. Any difference throws, so the times reported belong to searches that
 * found the same rows.
 */
#include "BarePages.h"
#include "BareSqlite.h"
#include "catalogue/SelCustomer.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "Timing.h"
#include "ui/PagedList.h"

#include <stdexcept>

namespace benchsearch_detail {

// Shared by the window's list, the page SQL and the bare pager; the key comparisons hold only
// while all of them cut pages of the same size.
constexpr int PageSize = 30;
// Lets an application page take up to one and a half times as long as the bare one.
constexpr double IndexedPageMark = 1.5;

// The condition is applied to table by the application and to bareTable by the bare statements, so
// it may use only columns that both have.
struct Search
{
    QString name;
    QString table;
    QString fields;
    BoundSql condition;     // as the window searches; the bare statements search alike
    QString bareTable;      // the bare statements read this table
    BoundSql bareCondition; // the plain LIKE test, which must find the same rows
};

// The bare statements search as the window does: a text of three characters or more through
// the same text index (its candidates, the LIKE test deciding), a shorter one row by row.
BarePager barePagerOf(sqlite3 *db, const Search &search)
{
    return BarePager(db, search.fields, search.bareTable, search.condition.sql,
                     search.condition.values, PageSize);
}

// The plain LIKE test alone must find the same rows as the search (checked once, untimed).
void checkLikeFindsTheSame(sqlite3 *db, const Search &search, std::int64_t total)
{
    // Only the count is used, so the single column RecID is enough.
    BarePager like(db, QStringLiteral("RecID"), search.bareTable, search.bareCondition.sql,
                   search.bareCondition.values, PageSize);
    if (like.count() != total)
        throw std::runtime_error("the text index finds other rows than LIKE: " +
                                 search.name.toStdString());
}

std::vector<std::int64_t> keysOf(const Db::RowSet &rows)
{
    std::vector<std::int64_t> keys;
    // The fields of a search must therefore include RecID, either through * or by name.
    const int key = rows.columnIndex(QStringLiteral("RecID"));
    for (int i = 0; i < rows.rowCount(); ++i)
        keys.push_back(rows.value(i, key).toLongLong());
    return keys;
}

Db::RowSet kitPage(const Search &search, int page)
{
    const BoundSql sql = BuildPagedSql(search.table, search.condition, search.fields, page, true,
                                       QStringLiteral("RecID"), PageSize);
    return Db::selectRows(MainConnStr, sql.sql, sql.values);
}

QList<BenchRow> benchSearch(const Search &search, const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    BarePager bare = barePagerOf(db, search);
    BenchRow open;
    open.path = QStringLiteral("open, ") + search.name;
    open.msMark = Timing::FirstRowsMarkMs;
    BenchRow countIn;
    countIn.path = QStringLiteral("count in, ") + search.name;
    int total = 0;
    for (int r = 0; r < options.repeats; ++r) {
        // A new list for each repeat, so no count or page from an earlier round can shorten the
        // sample.
        PagedList list(search.table, search.fields);
        list.setPageSize(PageSize);
        // Two nested measurements: the inner one ends when setCondition returns and gives the open
        // time, the outer one goes on until totalRows has its answer and gives the count time,
        // which thus includes the opening.
        const double all = Timing::measure([&] {
            open.function.add(Timing::measure([&] { list.setCondition(search.condition); }));
            total = list.totalRows();
        });
        countIn.function.add(all);
        // The list shows page 1 first: by hand, that page alone; the count by hand follows.
        std::vector<std::int64_t> first;
        const double page = Timing::measure([&] { first = bare.keys(1); });
        std::int64_t bareTotal = 0;
        const double count = Timing::measure([&] { bareTotal = bare.count(); });
        open.bare.add(page);
        // The page is added to the count because the application's figure covers both as well.
        countIn.bare.add(page + count);
        // Compares the order of the keys and not just the set, so a different sort also fails.
        if (bareTotal != total || keysOf(list.page()) != first)
            throw std::runtime_error("the search finds other rows: " + search.name.toStdString());
    }
    open.note = QStringLiteral("page 1 shown, count in the background; %1 rows").arg(total);
    countIn.note = QStringLiteral("until the page label shows the count");

    checkLikeFindsTheSame(db, search, total);
    QList<BenchRow> rows = {open, countIn};
    // Rounds up: 60 rows make (60 + 29) / 30 = 2 pages and 61 make 3. No rows still count as one
    // page.
    const int pages = qMax(1, (total + PageSize - 1) / PageSize);
    for (const auto &[which, page] : QList<QPair<QString, int>>{
             {QStringLiteral("middle"), (pages + 1) / 2}, {QStringLiteral("last"), pages}}) {
        // Page 1 was measured as the opening. With 2 pages the middle is (2 + 1) / 2 = 1 and only
        // the last page is timed; with 3 pages it is page 2.
        if (page == 1)
            continue;
        BenchRow row;
        // Both texts go in with one arg call, so a search name containing something like %13 is
        // inserted as it stands and not read as a place marker.
        row.path = QStringLiteral("page %1, %2").arg(which, search.name);
        // Through a text index both sides read the same candidates: the kit's pages must keep
        // up with the bare statements.
        if (search.condition.sql.contains(QLatin1String(" MATCH ")))
            row.ratioMark = IndexedPageMark;
        row.note = QStringLiteral("page %1 of %2").arg(page).arg(pages);
        // Reads the page once on both sides before the repeats, so neither side's samples include
        // the first read of that page.
        if (keysOf(kitPage(search, page)) != bare.keys(page))
            throw std::runtime_error("the pages differ: " + row.path.toStdString());
        for (int r = 0; r < options.repeats; ++r) {
            row.function.add(Timing::measure([&] { kitPage(search, page); }));
            row.bare.add(Timing::measure([&] { bare.keys(page); }));
        }
        rows << row;
    }
    return rows;
}

// A text of three characters or more that the shop holds: the first `length` characters of
// `column` of the row at the middle of `table`.
QString textFromShop(const QString &table, const QString &column, int length)
{
    // The length test in the SQL ensures that the cut below yields a text of the full length.
    // Starting at half the highest RecID copes with gaps: for 1001 it takes the first suitable row
    // from 500 on. Table and column names are pasted into the SQL, so pass only names fixed in the
    // code.
    const QString text =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT %1 FROM %2 WHERE RecID >= (SELECT max(RecID) / 2 FROM "
                                  "%2) AND length(%1) >= ? ORDER BY RecID LIMIT 1")
                       .arg(column, table),
                   {length})
            .toString();
    // Also reached when the table is empty or no row in its upper half has a long enough text.
    if (text.isEmpty())
        throw std::runtime_error("no text to search for in " + table.toStdString());
    return text.left(length);
}

BoundSql likeAny(const QStringList &columns, const QString &text)
{
    return ContainsAnyCondition(columns, text);
}

} // namespace benchsearch_detail

QList<BenchRow> BenchSearches(const BenchOptions &options)
{
    using namespace benchsearch_detail;
    const QString orderFields = QStringLiteral("*");
    const QString customerFields = QStringLiteral(
        "RecID,customerID,Name,City,Adr,Zip,Tel,eMail,QQ,cellphone,RegTime,Class,memberGrade,"
        "memberID,score,preDeposit,province,Area,Remark,HintRemark,blacklist");
    const QStringList names = {QStringLiteral("CustomerName"), QStringLiteral("SndTo")};
    // Must cover the same columns as CustomerSearchCondition searches, otherwise
    // checkLikeFindsTheSame reports a difference that is not the index's doing.
    const QStringList customerColumns = {QStringLiteral("customerID"), QStringLiteral("Name"),
                                         QStringLiteral("py"),         QStringLiteral("Tel"),
                                         QStringLiteral("eMail"),      QStringLiteral("memberID"),
                                         QStringLiteral("cellphone"),  QStringLiteral("QQ")};
    // A single character, too short for the text index, so the searches with it run row by row;
    // the texts of 3, 7, 4 and 6 characters below can use the index.
    const QString wang = QStringLiteral("王");
    const QString fullName =
        textFromShop(QStringLiteral("zt_Trade"), QStringLiteral("CustomerName"), 3);
    const QString phone = textFromShop(QStringLiteral("zt_Trade"), QStringLiteral("phone"), 7);
    const QString goods =
        textFromShop(QStringLiteral("zt_TradeGoods"), QStringLiteral("GoodsName"), 4);
    const QString nickname =
        textFromShop(QStringLiteral("zt_Customer"), QStringLiteral("customerID"), 6);
    const QString orders = QStringLiteral("V_Trade");
    // Escaped with the backslash that the ESCAPE clause of the goods condition names, so a % or _
    // in a goods name matches only itself.
    const QString goodsPattern = u'%' + Db::escapeLike(goods) + u'%';
    // The values follow the member order of Search. In the goods search the plain test uses IN, so
    // an order with several matching lines is counted once.
    const QList<Search> searches = {
        {QStringLiteral("orders, name like %王%"), orders, orderFields,
         TextSearchCondition(orders, names, wang), QStringLiteral("zt_Trade"),
         likeAny(names, wang)},
        {QStringLiteral("customers, picker search 王"), QStringLiteral("zt_Customer"),
         customerFields, CustomerSearchCondition(wang), QStringLiteral("zt_Customer"),
         likeAny(customerColumns, wang)},
        {QStringLiteral("orders, name like %") + fullName + u'%', orders, orderFields,
         TextSearchCondition(orders, names, fullName), QStringLiteral("zt_Trade"),
         likeAny(names, fullName)},
        {QStringLiteral("orders, phone like %") + phone + u'%', orders, orderFields,
         TextSearchCondition(orders, {QStringLiteral("phone")}, phone), QStringLiteral("zt_Trade"),
         likeAny({QStringLiteral("phone")}, phone)},
        {QStringLiteral("orders, goods like %") + goods + u'%', orders, orderFields,
         OrderGoodsCondition(orders, goods), QStringLiteral("zt_Trade"),
         BoundSql{QStringLiteral("ID IN (SELECT TradeID FROM zt_TradeGoods WHERE GoodsName "
                                 "LIKE ? ESCAPE '\\')"),
                  {goodsPattern}}},
        {QStringLiteral("customers, picker search ") + nickname, QStringLiteral("zt_Customer"),
         customerFields, CustomerSearchCondition(nickname), QStringLiteral("zt_Customer"),
         likeAny(customerColumns, nickname)},
    };
    QList<BenchRow> rows;
    for (const Search &search : searches)
        rows += benchSearch(search, options);
    return rows;
}
