#include "platform/db/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace DataFiles {

namespace {

// Runs a whole SQL text statement by statement; statements are split where sqlite3_complete
// says one ends, so semicolons inside strings and triggers are safe.
bool runScript(sqlite3 *db, const QByteArray &script, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool runFile(sqlite3 *db, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QByteArray all = file.readAll();
    QByteArray pending;
    int lineNo = 0;
    int startLine = 1;
    for (const QByteArray &line : all.split('\n')) {
        ++lineNo;
        if (pending.isEmpty())
            startLine = lineNo;
        pending += line;
        pending += '\n';
        if (sqlite3_complete(pending.constData())) {
            if (!runScript(db, pending, error)) {
                if (error)
                    *error = QStringLiteral("%1:%2: %3").arg(path).arg(startLine).arg(*error);
                return false;
            }
            pending.clear();
        }
    }
    if (!pending.trimmed().isEmpty() && !runScript(db, pending, error)) {
        if (error)
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(startLine).arg(*error);
        return false;
    }
    return true;
}

} // namespace

QStringList baseNames()
{
    return {QStringLiteral("db23"), QStringLiteral("Local"), QStringLiteral("init")};
}

QStringList sqlFilesFor(const QString &dataDir, const QString &baseName)
{
    QStringList files{QDir(dataDir).filePath(QStringLiteral("schema/%1.sql").arg(baseName))};
    const QDir rows(QDir(dataDir).filePath(QStringLiteral("rows/%1").arg(baseName)));
    const QStringList rowFiles =
        rows.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : rowFiles)
        files << rows.filePath(name);
    return files;
}

bool createFromSql(const QString &dbPath, const QStringList &sqlFiles, QString *error)
{
    if (QFileInfo::exists(dbPath))
        return true;
    const QString partial = dbPath + QStringLiteral(".partial");
    QFile::remove(partial);

    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(partial).constData(), &db) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(partial);
        sqlite3_close(db);
        return false;
    }
    bool ok = runScript(db, "PRAGMA journal_mode=DELETE; BEGIN;", error);
    for (const QString &file : sqlFiles) {
        if (!ok)
            break;
        ok = runFile(db, file, error);
    }
    ok = ok && runScript(db, "COMMIT;", error);
    sqlite3_close(db);
    if (ok && !QFile::rename(partial, dbPath)) {
        ok = false;
        if (error)
            *error = QStringLiteral("cannot move %1 into place").arg(partial);
    }
    if (!ok)
        QFile::remove(partial);
    return ok;
}

bool createMissing(const QString &dataDir, const QString &programDir, QString *error)
{
    for (const QString &name : baseNames()) {
        const QString path = QDir(programDir).filePath(name + QStringLiteral(".db"));
        if (!createFromSql(path, sqlFilesFor(dataDir, name), error))
            return false;
    }
    return true;
}

} // namespace DataFiles
