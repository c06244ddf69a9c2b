#pragma once

#include "platform/db/Database.h"

#include <QApplication>
#include <QString>
#include <QWidget>

// Reads that run until they are stopped, so a test can act at a chosen moment of a long read
// without a large shop's data or a guess of how long the read takes; and the progress window
// such a read shows (ui/StoppableRead.h).
namespace testkit {

// Counts to a thousand million: minutes, unless it is interrupted.
inline const QString EndlessCount = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000000) "
    "SELECT count(*) FROM n");

// Makes every read of zt_Customer in the file of connection `conn` endless: the table is kept
// under another name, and zt_Customer becomes a view of it that first counts endlessly (a cross
// join keeps the count first, even before an empty table).
inline void MakeCustomerReadsEndless(const QString &conn)
{
    Db::exec(conn, QStringLiteral("ALTER TABLE zt_Customer RENAME TO zt_Customer_kept"));
    Db::exec(conn, QStringLiteral("CREATE VIEW zt_Customer AS SELECT zt_Customer_kept.* FROM (") +
                       EndlessCount + QStringLiteral(") CROSS JOIN zt_Customer_kept"));
}

// The progress window of a long read while it shows, else nullptr.
inline QWidget *ShownReadProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("StoppableReadProgress") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace testkit
