/*
 * Checks which value kind each Access column type is given, which files the reader refuses, and
 * how a real database reads from end to end. The refusal test builds its own files in a temporary
 * folder and expects an Access::Error for each. The last test opens a database named by the
 * environment and walks from tables to columns to rows, holding every row to its table's column
 * count.
 */
#include "platform/access/AccessDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <mdbtools.h>

#include <gtest/gtest.h>

namespace access_database_test {

TEST(AccessDatabase, KindsFollowTheColumnTypes)
{
    const struct
    {
        int type;
        Access::Kind kind;
    } cases[] = {
        {MDB_BOOL, Access::Kind::YesNo},        {MDB_BYTE, Access::Kind::Integer},
        {MDB_INT, Access::Kind::Integer},       {MDB_LONGINT, Access::Kind::Integer},
        {MDB_MONEY, Access::Kind::Currency},    {MDB_FLOAT, Access::Kind::Number},
        {MDB_DOUBLE, Access::Kind::Number},     {MDB_NUMERIC, Access::Kind::Number},
        {MDB_DATETIME, Access::Kind::DateTime}, {MDB_BINARY, Access::Kind::Binary},
        {MDB_OLE, Access::Kind::Binary},        {MDB_TEXT, Access::Kind::Text},
        {MDB_MEMO, Access::Kind::Text},         {MDB_REPID, Access::Kind::Text},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Access::kindOfColumnType(c.type), c.kind) << c.type;
}

TEST(AccessDatabase, RefusesFilesThatAreNoAccessDatabase)
{
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty/db21.mdb"));
    const QString text = folder.filePath(QStringLiteral("text/db21.mdb"));
    const QString sqlite = folder.filePath(QStringLiteral("sqlite/db21.mdb"));
    // QFile makes no missing folders, so these must exist before the files are written. All three
    // files are called db21.mdb, so only their content differs.
    for (const QString &sub : {QStringLiteral("empty"), QStringLiteral("text"), QStringLiteral("sqlite")})
        QDir(folder.path()).mkpath(sub);
    // The temporary closes at the end of the statement and leaves a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    // Words from the Jet header, but at offset 0, where a real file has them at offset 4.
    textFile.write("Standard Jet DB is not what this file is\n");
    textFile.close();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(sqlite).constData(), &db), SQLITE_OK);
    // SQLite writes nothing until the first change; without a table this file would be empty as
    // well.
    sqlite3_exec(db, "CREATE TABLE zt_Goods (GoodsNO TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const QString &path : {empty, text, sqlite, folder.filePath(QStringLiteral("none.mdb"))}) {
        try {
            Access::Database::open(path);
            // Reached only when open returns. The failure is not fatal, so the remaining paths are
            // still tried.
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const Access::Error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("不是 Access 数据库")));
        }
    }
}

// No Access file ships with the sources; one named by ZORBIN_TEST_MDB is read whole.
TEST(AccessDatabase, ReadsTheFileNamedForTheTest)
{
    const QString path = qEnvironmentVariable("ZORBIN_TEST_MDB");
    if (path.isEmpty())
        GTEST_SKIP() << "ZORBIN_TEST_MDB names no Access file";
    const std::unique_ptr<Access::Database> database = Access::Database::open(path);
    const QStringList tables = database->tables();
    ASSERT_FALSE(tables.isEmpty());
    for (const QString &table : tables) {
        const int columns = int(database->columns(table).size());
        EXPECT_GT(columns, 0) << table.toStdString();
        database->forEachRow(table, [&](const QVariantList &row) {
            EXPECT_EQ(row.size(), columns);
        });
    }
}

} // namespace access_database_test
