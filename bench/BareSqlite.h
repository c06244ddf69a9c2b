#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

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
    // Binds each of the values, as its text, to ?1, ?2, ... in order.
    void bindTexts(const QVariantList &values);
    void bindTexts(const QStringList &values);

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

// Rows kept as a list must keep what it reads, the way a careful hand keeps them: each cell
// typed (an integer or a real as itself, a text's bytes in one buffer), row by row, and the
// buffers kept from one read to the next (as the project's row sets keep their spare blocks).
class Cells
{
public:
    size_t size() const { return m_cells.size(); }
    // The text of cell `i` (row by row) as SQLite gives it.
    std::string text(size_t i) const;
    // Cell `i` as an integer (0 for a cell of another type).
    std::int64_t integer(size_t i) const { return m_cells.at(i).integer; }

private:
    friend int keepCells(Statement &statement, Cells &cells);
    struct Cell
    {
        int type = SQLITE_NULL;
        std::int64_t integer = 0;
        double real = 0;
        size_t offset = 0; // texts and bytes: where they are in m_bytes
        size_t size = 0;
    };
    std::vector<Cell> m_cells;
    std::string m_bytes;
};

// Reads every row of `statement` into `cells`, in place of what they held; answers the rows read.
int keepCells(Statement &statement, Cells &cells);

// Runs statements without values (pragmas, BEGIN, COMMIT).
void exec(sqlite3 *db, const char *sql);

// The SQLite handle under an open Qt connection, so baselines share its page cache and
// transaction state with the project's code.
sqlite3 *handleOf(const QString &connName);

} // namespace Bare
