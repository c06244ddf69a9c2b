#pragma once

#include <sqlite3.h>

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The bare SQLite C interface, used where the tooling must not go through the project's own
// data layer: the shop generator (speed) and the baselines of the timings.
namespace Bare {

class Error : public std::runtime_error
{
public:
    Error(sqlite3 *db, std::string_view what);
};

// A prepared statement that is reset after each run, so one object serves a whole loop.
class Statement
{
public:
    Statement(sqlite3 *db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, std::nullptr_t);
    void bind(int index, int value) { bind(index, std::int64_t(value)); }
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view value);
    void bind(int index, const std::string &value) { bind(index, std::string_view(value)); }
    void bind(int index, const char *value) { bind(index, std::string_view(value)); }
    void bind(int index, const QString &value);

    // Binds the values to ?1, ?2, ... in order.
    template <typename... Values> void bindAll(const Values &...values)
    {
        int index = 0;
        (bind(++index, values), ...);
    }

    // Next row: true while there is one. The statement resets itself after the last row.
    bool step();
    // Runs a statement that returns no rows (or ignores them) and resets it.
    void run();
    template <typename... Values> void run(const Values &...values)
    {
        bindAll(values...);
        run();
    }
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const;
    QString qtext(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// Reads every row of `statement` into `cells` (emptied first): the cells' texts as SQLite gives
// them, row by row, as a list must keep what it reads.
void keepCells(Statement &statement, std::vector<std::string> &cells);

// Runs statements without values (pragmas, BEGIN, COMMIT).
void exec(sqlite3 *db, const char *sql);

// The SQLite handle under an open Qt connection, so baselines share its page cache and
// transaction state with the project's code.
sqlite3 *handleOf(const QString &connName);

} // namespace Bare
