#include "ui/GridWidthMemory.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace gridwidthmemory_detail {

bool switchedOn(const GridWidthMemory &memory)
{
    using Switch = GridWidthMemory::Switch;
    switch (memory.loadSwitch) {
    case Switch::Always:
        return true;
    case Switch::WhenListed:
        return Db::exists(MainConnStr,
                          QStringLiteral("SELECT 1 FROM zt_GridSet WHERE GridName = ?"),
                          {memory.gridName});
    case Switch::WhenCustom:
        return Db::exists(MainConnStr,
                          QStringLiteral("SELECT 1 FROM zt_GridSet WHERE GridName = ? "
                                         "AND Custom <> 0"),
                          {memory.gridName});
    }
    return false;
}

int columnOf(const GridWidthMemory &memory, const QString &key)
{
    for (const auto &[heading, column] : memory.keys)
        if (heading == key)
            return column;
    return -1;
}

} // namespace gridwidthmemory_detail

bool LoadGridWidths(const GridWidthMemory &memory, QList<int> *widths)
{
    if (!gridwidthmemory_detail::switchedOn(memory))
        return false;
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT Field_Name, nLength FROM zt_GridDetail WHERE Grid = ? "
                                  "ORDER BY rowid"),
                   {memory.gridName});
    bool changed = false;
    for (const QSqlRecord &row : rows) {
        const int column = gridwidthmemory_detail::columnOf(memory, row.value(0).toString());
        if (column < 0 || column >= widths->size() || row.value(1).isNull())
            continue;
        const int width = row.value(1).toInt();
        if ((*widths)[column] != width) {
            (*widths)[column] = width;
            changed = true;
        }
    }
    return changed;
}

void SaveGridWidths(const GridWidthMemory &memory, const QList<int> &widths)
{
    Db::Transaction transaction(MainConnStr);
    for (const auto &[key, column] : memory.keys) {
        const int width = widths.value(column);
        const bool writeWidth = width > 0 || !memory.storedAboveZero.contains(column);
        const QVariant rowId = Db::scalar(
            MainConnStr,
            QStringLiteral("SELECT rowid FROM zt_GridDetail WHERE Grid = ? AND Field_Name = ? "
                           "ORDER BY rowid LIMIT 1"),
            {memory.gridName, key});
        if (!rowId.isValid()) {
            Db::Named columns{{QStringLiteral("Grid"), memory.gridName},
                              {QStringLiteral("Field_Name"), key}};
            if (writeWidth)
                columns.add(QStringLiteral("nLength"), width);
            Db::insertRow(MainConnStr, QStringLiteral("zt_GridDetail"), columns);
        } else if (writeWidth) {
            Db::exec(MainConnStr,
                     QStringLiteral("UPDATE zt_GridDetail SET Grid = ?, Field_Name = ?, "
                                    "nLength = ? WHERE rowid = ?"),
                     {memory.gridName, key, width, rowId});
        }
    }
    transaction.commit();
}
