/*
 * Reads a table page by page in falling RecID order with statements prepared once in the
 * constructor. run() picks the statement for the page and binds it, page() and keys() then step
 * through its rows, and keysRead() works on the cells that the last page() call kept.
 */
#include "BarePages.h"

namespace barepages_detail {

// The parentheses keep an OR inside the condition from mixing with the RecID test that the
// later-page statement joins to it by AND.
std::string whereOf(const QString &condition, const char *joiner)
{
    return condition.isEmpty() ? std::string() : joiner + (" (" + condition.toStdString() + ")");
}

} // namespace barepages_detail

BarePager::BarePager(sqlite3 *db, const QString &fields, const QString &table,
                     const QString &condition, const QVariantList &values, int pageSize)
    : m_values(values)
    , m_pageSize(pageSize)
    , m_first(db, "SELECT " + fields.toStdString() + " FROM " + table.toStdString() +
                      barepages_detail::whereOf(condition, " WHERE") +
                      " ORDER BY RecID DESC LIMIT ?")
    , m_later(db, "SELECT " + fields.toStdString() + " FROM " + table.toStdString() +
                      " WHERE RecID <= (SELECT RecID FROM " + table.toStdString() +
                      barepages_detail::whereOf(condition, " WHERE") +
                      " ORDER BY RecID DESC LIMIT 1 OFFSET ?)" +
                      barepages_detail::whereOf(condition, " AND") +
                      " ORDER BY RecID DESC LIMIT ?")
    , m_count(db, "SELECT count(*) FROM " + table.toStdString() +
                      barepages_detail::whereOf(condition, " WHERE"))
{}

void BarePager::bindCondition(Bare::Statement &statement, int &index) const
{
    for (const QVariant &value : m_values)
        statement.bind(++index, value.toString());
}

Bare::Statement &BarePager::run(int page)
{
    int index = 0;
    if (page <= 1) {
        bindCondition(m_first, index);
        m_first.bind(++index, m_pageSize);
        return m_first;
    }
    // The condition stands twice in this statement, so its values are bound twice, with `index`
    // running on. For two values, size 20 and page 3: values at 1 and 2, offset 40 at 3, values
    // again at 4 and 5, limit 20 at 6.
    bindCondition(m_later, index);
    m_later.bind(++index, std::int64_t(m_pageSize) * (page - 1));
    bindCondition(m_later, index);
    m_later.bind(++index, m_pageSize);
    return m_later;
}

const Bare::Cells &BarePager::page(int page)
{
    Bare::Statement &statement = run(page);
    m_columns = statement.columnCount();
    Bare::keepCells(statement, m_cells);
    return m_cells;
}

std::vector<std::int64_t> BarePager::keysRead() const
{
    std::vector<std::int64_t> keys;
    // The cells lie row by row, so the key of each row is one column count after the last. Before
    // the first page() the count is 0 and the result is empty.
    for (size_t i = 0; m_columns > 0 && i < m_cells.size(); i += size_t(m_columns))
        keys.push_back(m_cells.integer(i));
    return keys;
}

std::vector<std::int64_t> BarePager::keys(int page)
{
    Bare::Statement &statement = run(page);
    std::vector<std::int64_t> keys;
    while (statement.step()) {
        keys.push_back(statement.integer(0));
        for (int c = 1; c < statement.columnCount(); ++c)
            (void)statement.text(c);
    }
    return keys;
}

std::int64_t BarePager::count()
{
    int index = 0;
    bindCondition(m_count, index);
    m_count.step();
    const std::int64_t counted = m_count.integer(0);
    m_count.reset();
    return counted;
}
