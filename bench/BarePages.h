#pragma once

#include "BareSqlite.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The pages of a list read by hand, newest first, as a careful engineer writes them: the
// statements prepared once, the first page read from the top, a later page from the key of its
// first row, found by stepping over the keys alone. Keys (RecID) are unique in the bare table.
class BarePager
{
public:
    using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;
    using Row = std::vector<Cell>;

    // `condition` with its values is the WHERE test; empty for all rows.
    BarePager(sqlite3 *db, const QString &fields, const QString &table, const QString &condition,
              const QVariantList &values, int pageSize);

    // The rows of page `page` (from 1), every column read as a caller would keep it; RecID must
    // come first in `fields`.
    std::vector<Row> page(int page);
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
};
