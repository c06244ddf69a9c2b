#pragma once

#include "BareSqlite.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <string>
#include <vector>

// The pages of a list read by hand, newest first, as a careful engineer writes them: the
// statements prepared once, the first page read from the top, a later page from the key of its
// first row, found by stepping over the keys alone. Keys (RecID) are unique in the bare table.
class BarePager
{
public:
    // `condition` with its values is the WHERE test; empty for all rows.
    BarePager(sqlite3 *db, const QString &fields, const QString &table, const QString &condition,
              const QVariantList &values, int pageSize);

    // The rows of page `page` (from 1), every column kept as a list keeps it (valid until the
    // next page is read); RecID must come first in `fields`.
    const Bare::Cells &page(int page);
    // The keys (RecID) of the page page() read last.
    std::vector<std::int64_t> keysRead() const;
    // Only the keys of page `page`, the other columns read as text.
    std::vector<std::int64_t> keys(int page);
    std::int64_t count();

private:
    void bindCondition(Bare::Statement &statement, int &index) const;
    Bare::Statement &run(int page);

    QVariantList m_values;
    int m_pageSize;
    Bare::Statement m_first;
    Bare::Statement m_later;
    Bare::Statement m_count;
    Bare::Cells m_cells;
    int m_columns = 0;
};
