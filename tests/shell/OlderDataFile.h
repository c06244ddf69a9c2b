#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QString>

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
