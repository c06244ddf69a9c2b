#pragma once

#include <QString>

struct sqlite3;

namespace Db {

// A raw SQLite connection outside the program's own connections, for work on whole files
// (backup copies, a restore checked before it replaces the data); closed when it goes.
class RawDb
{
public:
    RawDb(const QString &path, int flags, int busyTimeoutMs = 10000);
    ~RawDb();
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    bool ok() const { return m_rc == 0; }
    sqlite3 *handle() const { return m_db; }
    QString message() const;
    // Runs statements without results; false with *error set on failure.
    bool exec(const QString &sql, QString *error = nullptr) const;
    // The first column of the first row of `sql` as text; empty when there is none.
    QString text(const QString &sql) const;

private:
    sqlite3 *m_db = nullptr;
    int m_rc = 1;
};

} // namespace Db
