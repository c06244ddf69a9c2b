#pragma once

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// True when the main data file holds a table, view, index or trigger named `name`.
inline bool schemaHas(const QString &name)
{
    return Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE name = ?", {name});
}

// A data file older than an index and three kept tables, the month sums drawn from the day sums: the
// 3,000 stock-out lines summed by day (zt_StockOut_Detail_days) take far more room than the rest.
// The log is emptied last, so every page written afterwards takes room on the disk.
inline void makeFileOlderThanItsSums(const QString &conn = MainConnStr)
{
    for (const char *sql : {
             "INSERT INTO zt_StockOut (ID, \"Date\", Reason, Status) "
             "VALUES ('O1', '2012-03-01', '出售', '已审核')",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, \"Count\", Price, Total) "
             "SELECT 'O1', printf('G%05d', i), 1, 2, 2 FROM n",
             "INSERT INTO zt_StockIN (ID, \"Date\", Reason) VALUES ('I1', '2012-03-01', '采购')",
             "INSERT INTO zt_StockIN_Detail (ID, GoodsNO, \"Count\", Price) "
             "VALUES ('I1', 'G00001', 2, 3)",
             "DROP INDEX zt_Trade_CodID_PostID",
             "DROP TABLE zt_StockOut_Detail_days",
             "DROP TABLE zt_StockOut_Detail_months",
             "DROP TABLE zt_StockIN_Detail_days",
             "PRAGMA wal_checkpoint(TRUNCATE)",
         })
        Db::exec(conn, QString::fromUtf8(sql));
}

// A data file whose kept tables are still in their older form, from before the upgrade that keeps
// each figure exactly: one REAL column a figure, named after it, holding its sum in its own unit.
inline void makeKeptTablesOlder(const QString &conn = MainConnStr)
{
    // Renamed without the check of every view and trigger that names the table.
    Db::exec(conn, "PRAGMA legacy_alter_table = ON");
    for (const QString &table : KeptFormTables()) {
        QStringList keptColumns;
        QStringList figures;
        for (const QString &figure : KeptFigureNames(table)) {
            const QStringList columns = KeptColumns(figure);
            keptColumns += columns;
            figures << QStringLiteral("(%1 * %2 + %3) / %4 AS %5")
                           .arg(Db::quoteName(columns.at(0)))
                           .arg(KeptUnit)
                           .arg(Db::quoteName(columns.at(1)))
                           .arg(KeptInMilliseconds(figure) ? "86400000.0" : "10000.0",
                                Db::quoteName(figure));
        }
        QStringList keys;
        for (const QString &column : Db::columnNames(conn, table)) {
            if (!keptColumns.contains(column, Qt::CaseInsensitive))
                keys << Db::quoteName(column);
        }
        Db::exec(conn, QStringLiteral("CREATE TABLE older AS SELECT %1, %2 FROM %3")
                           .arg(keys.join(", "), figures.join(", "), table));
        Db::exec(conn, "DROP TABLE " + table);
        Db::exec(conn, "ALTER TABLE older RENAME TO " + table);
    }
    Db::exec(conn, "PRAGMA legacy_alter_table = OFF");
}
