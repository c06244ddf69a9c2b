#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <QVariant>

#include <stdexcept>
#include <variant>

namespace benchpaging_detail {

constexpr int PageSize = 30;

struct Search
{
    QString name;
    BoundSql condition;
};

using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

// The hand-written statement for one page: the rows after those of the earlier pages, newest
// first, read column by column as a caller would keep them.
std::vector<std::vector<Cell>> barePage(sqlite3 *db, const Search &search, int page)
{
    std::string sql = "SELECT * FROM zt_Trade";
    if (!search.condition.isEmpty())
        sql += " WHERE (" + search.condition.sql.toStdString() + ")";
    sql += " ORDER BY RecID DESC LIMIT ? OFFSET ?";
    Bare::Statement statement(db, sql);
    int index = 0;
    for (const QVariant &value : search.condition.values)
        statement.bind(++index, value.toString());
    statement.bind(++index, PageSize);
    statement.bind(++index, std::int64_t(PageSize) * (page - 1));
    std::vector<std::vector<Cell>> rows;
    while (statement.step()) {
        std::vector<Cell> row;
        const int columns = statement.columnCount();
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement.handle(), c)) {
            case SQLITE_INTEGER:
                row.emplace_back(statement.integer(c));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(statement.real(c));
                break;
            case SQLITE_NULL:
                row.emplace_back(std::monostate());
                break;
            default:
                row.emplace_back(std::string(statement.text(c)));
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Db::Rows projectPage(const Search &search, int page)
{
    const BoundSql sql =
        BuildPagedSql(QStringLiteral("V_Trade"), search.condition, QStringLiteral("*"), page, true,
                      QStringLiteral("RecID"), PageSize);
    return Db::select(MainConnStr, sql.sql, sql.values);
}

std::int64_t bareCount(sqlite3 *db, const Search &search)
{
    std::string sql = "SELECT count(*) FROM zt_Trade";
    if (!search.condition.isEmpty())
        sql += " WHERE (" + search.condition.sql.toStdString() + ")";
    Bare::Statement statement(db, sql);
    int index = 0;
    for (const QVariant &value : search.condition.values)
        statement.bind(++index, value.toString());
    statement.step();
    const std::int64_t count = statement.integer(0);
    statement.reset();
    return count;
}

// Both sides must return the same orders, or the comparison means nothing.
void checkSameRows(const Db::Rows &project, const std::vector<std::vector<Cell>> &bare,
                   const QString &what)
{
    bool same = project.size() == qsizetype(bare.size());
    for (qsizetype i = 0; same && i < project.size(); ++i)
        same = project.at(i).value(QStringLiteral("RecID")).toLongLong() ==
               std::get<std::int64_t>(bare[size_t(i)][0]);
    if (!same)
        throw std::runtime_error("the two sides return different rows: " + what.toStdString());
}

} // namespace benchpaging_detail

QList<BenchRow> BenchPagedOrders(const BenchOptions &options)
{
    using namespace benchpaging_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const QString surname = QStringLiteral("%王%");
    const QList<Search> searches = {
        {QStringLiteral("all orders"), BoundSql()},
        {QStringLiteral("stage 交易完成"),
         BoundSql{QStringLiteral("TradeStatus = ?"), {QStringLiteral("交易完成")}}},
        {QStringLiteral("name like %王%"),
         BoundSql{QStringLiteral("CustomerName LIKE ? ESCAPE '\\' OR SndTo LIKE ? ESCAPE '\\'"),
                  {surname, surname}}},
    };

    QList<BenchRow> rows;
    for (const Search &search : searches) {
        BenchRow count;
        count.path = QStringLiteral("count, ") + search.name;
        int total = 0;
        for (int r = 0; r < options.repeats; ++r) {
            count.function.add(Timing::measure(
                [&] { total = CountRows(QStringLiteral("V_Trade"), search.condition); }));
            std::int64_t bare = 0;
            count.bare.add(Timing::measure([&] { bare = bareCount(db, search); }));
            if (bare != total)
                throw std::runtime_error("counts differ for " + search.name.toStdString());
        }
        count.note = QStringLiteral("%1 rows").arg(total);
        rows << count;

        const int pages = qMax(1, (total + PageSize - 1) / PageSize);
        const QList<QPair<QString, int>> wanted = {{QStringLiteral("first"), 1},
                                                   {QStringLiteral("middle"), (pages + 1) / 2},
                                                   {QStringLiteral("last"), pages}};
        for (const auto &[which, page] : wanted) {
            BenchRow row;
            row.path = QStringLiteral("page %1, %2").arg(which, search.name);
            row.note = QStringLiteral("page %1 of %2").arg(page).arg(pages);
            checkSameRows(projectPage(search, page), barePage(db, search, page), row.path);
            for (int r = 0; r < options.repeats; ++r) {
                row.function.add(Timing::measure([&] { projectPage(search, page); }));
                row.bare.add(Timing::measure([&] { barePage(db, search, page); }));
            }
            rows << row;
        }
    }
    return rows;
}
