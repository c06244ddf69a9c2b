#pragma once

#include "platform/db/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

// Reads that run until they are stopped, so a test can act at a chosen moment of a long read
// without a large shop's data or a guess of how long the read takes; and the progress window
// such a read shows (ui/StoppableRead.h).
namespace testkit {

// A statement that counts to `n`, one step at a time.
inline QString CountTo(qint64 n)
{
    return QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE "
                          "x < %1) SELECT count(*) FROM n")
        .arg(n);
}

// Counts to a thousand million: minutes, unless it is interrupted.
inline const QString EndlessCount = CountTo(1000000000);

// Makes every read of zt_Customer in the file of connection `conn` count to `n` first: the table
// is kept under another name, and zt_Customer becomes a view of it that counts, then gives the
// kept rows (a cross join keeps the count first, even before an empty table).
inline void MakeCustomerReadsCount(const QString &conn, qint64 n)
{
    Db::exec(conn, QStringLiteral("ALTER TABLE zt_Customer RENAME TO zt_Customer_kept"));
    Db::exec(conn, QStringLiteral("CREATE VIEW zt_Customer AS SELECT zt_Customer_kept.* FROM (") +
                       CountTo(n) + QStringLiteral(") CROSS JOIN zt_Customer_kept"));
}

// Makes every read of zt_Customer in the file of connection `conn` endless.
inline void MakeCustomerReadsEndless(const QString &conn)
{
    MakeCustomerReadsCount(conn, 1000000000);
}

// How far a read counts in about `ms` milliseconds on this machine, measured on connection
// `conn`: for a read that must outlast what a test does during it, and still end.
inline qint64 CountForMs(const QString &conn, int ms)
{
    const qint64 probe = 2000000;
    QElapsedTimer timer;
    timer.start();
    Db::scalar(conn, CountTo(probe));
    return probe * ms / qMax<qint64>(1, timer.elapsed());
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
