/*
 * Builds SQLite data files from SQL texts and compares the tables and columns of schemas and
 * files. createMissing goes through the base names and hands each built-in schema with its row
 * files to createFromSql, which fills a partial file in one transaction and renames it once
 * complete. For comparing, a schema is run in a database in memory and a file is opened read-only;
 * both are then read by the same shapeOf, and missingFrom lists the differences. Failures come
 * back as a false or empty result with a reason in *error.
 */
#include "platform/db/DataFiles.h"

#include "platform/db/FileWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFiles {

namespace {

// Runs a whole SQL text statement by statement; statements are split where sqlite3_complete
// says one ends, so semicolons inside strings and triggers are safe.
bool runScript(sqlite3 *db, const QByteArray &script, QString *error)
{
    char *message = nullptr;
    // sqlite3_exec stops at the first statement that fails. What ran before it stays in effect, so
    // undoing it is left to the caller's transaction.
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(message ? message : "unknown error");
        // SQLite allocated the message, so it has to be released with sqlite3_free, which accepts
        // null.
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
    // A last statement without its closing semicolon is still run here; the blank rest after a
    // final line break is not.
    if (!pending.trimmed().isEmpty() && !runScript(db, pending, error)) {
        if (error)
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(startLine).arg(*error);
        return false;
    }
    return true;
}

// A database in memory made by the SQL text `schema`; null with *error set when it cannot be
// made. The caller closes it.
sqlite3 *schemaInMemory(const QByteArray &schema, QString *error)
{
    sqlite3 *db = nullptr;
    if (schema.isEmpty() || sqlite3_open(":memory:", &db) != SQLITE_OK) {
        // A failed sqlite3_open can still leave a handle that must be closed; with an empty schema
        // db is null, and closing null does nothing.
        sqlite3_close(db);
        if (error)
            *error = QStringLiteral("no schema");
        return nullptr;
    }
    if (!runScript(db, schema, error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

Shape shapeOf(sqlite3 *db, QString *error)
{
    Shape shape;
    sqlite3_stmt *tables = nullptr;
    // In LIKE a bare "_" matches any character, so it is escaped: "sqlite_sequence" is left out,
    // but a table named "sqlite1" would be kept.
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &tables, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return {};
    }
    QStringList names;
    while (sqlite3_step(tables) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
    sqlite3_finalize(tables);

    for (const QString &name : std::as_const(names)) {
        sqlite3_stmt *columns = nullptr;
        QStringList found;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?)", -1, &columns, nullptr)
            == SQLITE_OK) {
            const QByteArray utf8 = name.toUtf8();
            sqlite3_bind_text(columns, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(columns) == SQLITE_ROW)
                found << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(columns, 0)));
        }
        sqlite3_finalize(columns);
        shape.insert(name, found);
    }
    return shape;
}

} // namespace

QStringList baseNames()
{
    return {QStringLiteral("db23"), QStringLiteral("Local"), QStringLiteral("init")};
}

QStringList rowFilesFor(const QString &dataDir, const QString &baseName)
{
    QStringList files;
    const QDir rows(QDir(dataDir).filePath(QStringLiteral("rows/%1").arg(baseName)));
    // Name order is the order in which createFromSql runs the files, so rows that others depend on
    // must be in a file that sorts earlier. A folder that does not exist gives an empty list, and
    // the data file then gets its schema alone.
    const QStringList rowFiles =
        rows.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : rowFiles)
        files << rows.filePath(name);
    return files;
}

bool createFromSql(const QString &dbPath, const QStringList &sqlFiles, QString *error)
{
    // An empty schema is skipped, so here the SQL files must create their tables themselves.
    return createFromSql(dbPath, QByteArray(), sqlFiles, error);
}

// All work goes into "<dbPath>.partial", so `dbPath` appears only once it is complete and its
// existence can serve as the test for having nothing to do.
bool createFromSql(const QString &dbPath, const QByteArray &schema, const QStringList &sqlFiles,
                   QString *error)
{
    if (QFileInfo::exists(dbPath))
        return true;
    const QString partial = dbPath + QStringLiteral(".partial");
    // A partial file left by an interrupted run must go first, because createUserOnlyFile refuses
    // a path that exists.
    QFile::remove(partial);
    // Made before SQLite opens it, so the file has its narrow rights from the start instead of
    // SQLite's default ones.
    if (!createUserOnlyFile(partial, error))
        return false;

    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(partial).constData(), &db) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(partial);
        sqlite3_close(db);
        return false;
    }
    // The journal mode comes before BEGIN because it cannot be changed inside a transaction. With
    // DELETE the journal is gone after the commit, so a single file has to be moved. The SQL texts
    // that follow must not contain a BEGIN of their own, which would fail inside this one.
    bool ok = runScript(db, "PRAGMA journal_mode=DELETE; BEGIN;", error);
    if (ok && !schema.isEmpty())
        ok = runScript(db, schema, error);
    for (const QString &file : sqlFiles) {
        if (!ok)
            break;
        ok = runFile(db, file, error);
    }
    ok = ok && runScript(db, "COMMIT;", error);
    // Closed before the rename and on every outcome; after a failure this also rolls back the open
    // transaction.
    sqlite3_close(db);
    // QFile::rename does not overwrite: if `dbPath` has appeared in the meantime, the call fails
    // and that file stays as it is.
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
        const QByteArray schema = shippedSchema(name);
        // Tested before createFromSql looks for the file, so a missing schema is an error even
        // where the data file already exists.
        if (schema.isEmpty()) {
            if (error)
                *error = QStringLiteral("no schema built in for %1").arg(name);
            return false;
        }
        // Files finished before a failure stay, and a later call passes over them.
        if (!createFromSql(path, schema, rowFilesFor(dataDir, name), error))
            return false;
    }
    return true;
}

bool createUserOnlyFile(const QString &path, QString *error, int *systemError)
{
    // A nonzero answer is used as an errno value: the file is then not attempted, and the code
    // goes into the message and *systemError like one from open().
    int refused = FileWrites::refusedMaking(path);
    if (refused == 0) {
        // O_EXCL makes the call fail on an existing path, a symbolic link included, and the mode
        // is given at creation, so the file never has wider rights for a moment.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        refused = errno;
    }
    if (error)
        *error = QStringLiteral("cannot create %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(refused)));
    if (systemError)
        *systemError = refused;
    return false;
}

QByteArray shippedSchema(const QString &baseName)
{
    QFile file(QStringLiteral(":/zorbin/schema/%1.sql").arg(baseName));
    // An unknown base name gives an empty array, which createMissing and schemaInMemory treat as
    // having no schema.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Shape shapeOfSchema(const QByteArray &schema, QString *error)
{
    sqlite3 *db = schemaInMemory(schema, error);
    const Shape shape = db ? shapeOf(db, error) : Shape();
    sqlite3_close(db);
    return shape;
}

Shape shapeOfFile(const QString &path, QString *error)
{
    sqlite3 *db = nullptr;
    // Read-only mode does not create a missing file, as sqlite3_open would. A file that is no
    // database may still open here and fail at the first query, in shapeOf.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return {};
    }
    const Shape shape = shapeOf(db, error);
    sqlite3_close(db);
    return shape;
}

QStringList schemaObjectStatements(const QByteArray &schema, QString *error)
{
    sqlite3 *db = schemaInMemory(schema, error);
    if (!db)
        return {};
    QStringList statements;
    sqlite3_stmt *objects = nullptr;
    // SQLite keeps no SQL text for the indexes it makes itself for UNIQUE and PRIMARY KEY, hence
    // the NULL test. Triggers come last because one may be attached to a view.
    if (sqlite3_prepare_v2(db,
                              "SELECT sql FROM sqlite_master WHERE type IN ('index', 'view', "
                              "'trigger') AND sql IS NOT NULL ORDER BY CASE type WHEN 'index' "
                              "THEN 0 WHEN 'view' THEN 1 ELSE 2 END, rowid",
                              -1, &objects, nullptr)
               == SQLITE_OK) {
        while (sqlite3_step(objects) == SQLITE_ROW)
            statements << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(objects, 0)));
    } else if (error) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(objects);
    sqlite3_close(db);
    return statements;
}

// Compares in lower case but reports names as `required` writes them: with "Trade" (Id, Price)
// required and "trade" (id) present, the result is "Trade.Price".
QStringList missingFrom(const Shape &required, const Shape &present)
{
    QMap<QString, QStringList> presentByName;
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        QStringList columns;
        for (const QString &column : it.value())
            columns << column.toLower();
        presentByName.insert(it.key().toLower(), columns);
    }
    QStringList missing;
    for (auto it = required.cbegin(); it != required.cend(); ++it) {
        const auto found = presentByName.constFind(it.key().toLower());
        if (found == presentByName.cend()) {
            // A missing table is listed once, without its columns.
            missing << it.key();
            continue;
        }
        for (const QString &column : it.value()) {
            if (!found->contains(column.toLower()))
                missing << it.key() + u'.' + column;
        }
    }
    return missing;
}

} // namespace DataFiles
