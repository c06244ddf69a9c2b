/*
 * Holds one SQLite connection for the object's lifetime, listed as a live file while it is open. A
 * failed opening throws nothing: its code stays in m_rc.
 */
#include "platform/db/RawDb.h"

#include "platform/db/FileLayer.h"
#include "platform/db/LiveFiles.h"

#include <QFile>

#include <sqlite3.h>

namespace Db {

RawDb::RawDb(const QString &path, int flags, int busyTimeoutMs)
{
    // Must come before the opening, whose last argument, nullptr, picks the default file system of
    // that moment.
    useFileLayer();
    m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    if (m_rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        detail::holdLiveFile(m_db, path);
    }
}

RawDb::~RawDb()
{
    // Released while the address is still this handle's: after the close another opening could get
    // the same address, and its entry would go instead.
    detail::releaseLiveFile(m_db);
    sqlite3_close_v2(m_db);
}

QString RawDb::message() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

bool RawDb::exec(const QString &sql, QString *error) const
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

// Gives the first column of the first row. A failed statement, no row and NULL all come back as an
// empty string.
QString RawDb::text(const QString &sql) const
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

} // namespace Db
