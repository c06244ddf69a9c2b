#include "core/AppGlobals.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/db/Database.h"
#include "platform/db/Statements.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The data layer keeps prepared statements and reads rows straight from SQLite; what it binds
// and reads must stay exactly what the Qt driver bound and read before.
namespace statementcache_detail {

// What Qt's own query makes of `sql` with `values`: each column's type id, null state and value.
struct Seen
{
    QStringList names;
    QList<int> fieldTypes;
    QList<int> typeIds;
    QList<bool> nulls;
    QVariantList values;

    bool operator==(const Seen &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Seen &s)
{
    for (int i = 0; i < s.names.size(); ++i)
        out << s.names.at(i).toStdString() << ":" << s.fieldTypes.at(i) << "/" << s.typeIds.at(i)
            << (s.nulls.at(i) ? " null" : "") << "=" << s.values.at(i).toString().toStdString()
            << "; ";
    return out;
}

Seen seen(const QSqlRecord &record)
{
    Seen s;
    for (int i = 0; i < record.count(); ++i) {
        s.names << record.fieldName(i);
        s.fieldTypes << record.field(i).metaType().id();
        s.typeIds << record.value(i).typeId();
        s.nulls << record.value(i).isNull();
        s.values << record.value(i);
    }
    return s;
}

QList<Seen> byQt(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(MainConnStr));
    query.setForwardOnly(true);
    EXPECT_TRUE(query.prepare(sql));
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    EXPECT_TRUE(query.exec());
    QList<Seen> rows;
    while (query.next())
        rows << seen(query.record());
    return rows;
}

QList<Seen> byDb(const QString &sql, const QVariantList &values)
{
    QList<Seen> rows;
    for (const QSqlRecord &record : Db::select(MainConnStr, sql, values))
        rows << seen(record);
    return rows;
}

QList<Seen> byRowSet(const QString &sql, const QVariantList &values)
{
    const Db::RowSet set = Db::selectRows(MainConnStr, sql, values);
    QList<Seen> rows;
    for (int row = 0; row < set.rowCount(); ++row) {
        rows << seen(set.record(row));
        for (int column = 0; column < set.columnCount(); ++column) {
            EXPECT_EQ(set.value(row, column), rows.last().values.at(column));
            EXPECT_EQ(set.value(row, column).typeId(), rows.last().typeIds.at(column));
        }
    }
    return rows;
}

} // namespace statementcache_detail

using namespace statementcache_detail;

TEST(StatementCacheTest, BindsAndReadsAsTheQtDriver)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE typed (i INTEGER, r REAL, t TEXT COLLATE NOCASE, b BLOB, "
                          "n NUMERIC, bo BOOLEAN, u)");
    Db::exec(MainConnStr,
             "INSERT INTO typed VALUES (7, 1.5, '文字', x'00ff', 2.5, 1, 'x'), "
             "(NULL, NULL, NULL, NULL, NULL, NULL, NULL), (1.25, 3, 4, 'y', '5', 0, 9)");
    for (const QString &sql :
         {QStringLiteral("SELECT * FROM typed"),
          QStringLiteral("SELECT i AS \"a\"\"b\", count(*), max(r), t || 'z', typed.u FROM typed "
                         "GROUP BY i ORDER BY i"),
          QStringLiteral("SELECT * FROM typed WHERE 0")}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(byDb(sql, {}), byQt(sql, {}));
        EXPECT_EQ(byRowSet(sql, {}), byQt(sql, {}));
    }

    // Every kind of value a caller binds, as typeof() and quote() see it.
    const QVariantList values = {
        QVariant(),
        QVariant(QMetaType::fromType<QString>()),
        QString(),
        QString(""),
        QStringLiteral("王五 O'Neil"),
        QByteArray(),
        QByteArray("\x01\x02", 2),
        42,
        qlonglong(1) << 40,
        4000000000u,
        true,
        2.5,
        1.5f,
        QDate(2012, 3, 19),
        QDate(),
        QDateTime(QDate(2012, 3, 19), QTime(10, 5, 7, 12)),
        QDateTime(),
        QTime(9, 8, 7),
        QTime(),
        QUuid(),
        QUuid::fromString(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")),
        short(3),
        qulonglong(5),
        QChar(u'字'),
    };
    for (const QVariant &value : values) {
        SCOPED_TRACE(value.typeName() ? value.typeName() : "invalid");
        // Aliased: Qt names an expression column after the text it prepared, in which it has
        // written each "?" as ":0", ":1", ...
        const QString sql = QStringLiteral("SELECT typeof(?) AS t, quote(?) AS q, ? AS v");
        const QVariantList bound = {value, value, value};
        ASSERT_EQ(byQt(sql, bound).size(), 1);
        EXPECT_EQ(byDb(sql, bound), byQt(sql, bound));
        EXPECT_EQ(byRowSet(sql, bound), byQt(sql, bound));
    }

    // Names find columns as a record finds them: letter case ignored, "table.column" too.
    const Db::RowSet set = Db::selectRows(MainConnStr, "SELECT i, r AS R2, i FROM typed");
    EXPECT_EQ(set.columnIndex("I"), 0);
    EXPECT_EQ(set.columnIndex("r2"), 1);
    EXPECT_EQ(set.columnIndex("typed.i"), set.record(0).indexOf("typed.i"));
    EXPECT_EQ(set.columnIndex("missing"), -1);
    EXPECT_FALSE(set.value(0, "missing").isValid());
    EXPECT_EQ(set.columnNames(), (QStringList{"i", "R2", "i"}));
}

// A row set sorted in memory comes out in the order ORDER BY gives for the same keys, over
// every kind of value SQLite stores (numbers of both kinds equal or not, texts that are
// prefixes of each other, bytes, empty values), ties keeping the order read.
TEST(StatementCacheTest, SortedRowsComeInTheOrderOfOrderBy)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE mixed (id INTEGER PRIMARY KEY, v, w)");
    const QVariantList values = {QVariant(),
                                 qlonglong(5),
                                 5.0,
                                 -2.5,
                                 qlonglong(-3),
                                 qlonglong(9007199254740993LL),
                                 qlonglong(9007199254740992LL),
                                 QStringLiteral("abc"),
                                 QStringLiteral("ab"),
                                 QStringLiteral("Abc"),
                                 QStringLiteral("交易完成"),
                                 QStringLiteral(""),
                                 QByteArray("\x01\x02", 2),
                                 QByteArray("\x01", 1),
                                 0.1};
    for (int i = 0; i < 300; ++i)
        Db::exec(MainConnStr, "INSERT INTO mixed (id, v, w) VALUES (?, ?, ?)",
                 {i, values.at((i * 7) % values.size()), values.at((i * 11 + 3) % values.size())});

    const auto ids = [](const Db::RowSet &rows) {
        QList<qlonglong> found;
        for (int row = 0; row < rows.rowCount(); ++row)
            found << rows.value(row, 0).toLongLong();
        return found;
    };
    const Db::RowSet read = Db::selectRows(MainConnStr, "SELECT id, v, w FROM mixed ORDER BY id");
    const struct
    {
        QList<Db::RowSet::SortKey> keys;
        const char *orderBy;
    } cases[] = {
        {{{1, false}}, "v, id"},
        {{{1, true}}, "v DESC, id"},
        {{{2, true}, {1, false}}, "w DESC, v, id"},
        {{{1, true}, {0, true}}, "v DESC, id DESC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orderBy);
        const Db::RowSet sorted = read.sorted(c.keys);
        EXPECT_EQ(ids(sorted),
                  ids(Db::selectRows(MainConnStr, QStringLiteral("SELECT id FROM mixed ORDER BY ") +
                                                      QLatin1String(c.orderBy))));
        // Every value and record follows its row.
        for (int row = 0; row < sorted.rowCount(); row += 37) {
            const int id = sorted.value(row, 0).toInt(); // also its row in `read`
            EXPECT_EQ(sorted.record(row), read.record(id));
            EXPECT_EQ(sorted.isNull(row, 1), read.isNull(id, 1));
        }
    }
    // Sorting sorted rows again orders them from where they stand.
    EXPECT_EQ(ids(read.sorted({{1, true}}).sorted({{2, false}})),
              ids(Db::selectRows(MainConnStr, "SELECT id FROM mixed ORDER BY w, v DESC, id")));
    EXPECT_EQ(read.sorted({}).rowCount(), 300);
    EXPECT_EQ(Db::RowSet().sorted({{0, false}}).rowCount(), 0);
    EXPECT_THROW(read.sorted({{3, false}}), std::out_of_range);
}

TEST(StatementCacheTest, KeptStatementsStayRightAcrossChangesAndConnections)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE kept (a INTEGER)");
    Db::exec(MainConnStr, "INSERT INTO kept VALUES (1)");
    const QString all = QStringLiteral("SELECT * FROM kept");
    EXPECT_EQ(Db::select(MainConnStr, all).first().count(), 1);

    // A schema change: the kept statement answers with the new shape.
    Db::exec(MainConnStr, "ALTER TABLE kept ADD COLUMN b TEXT DEFAULT 'x'");
    const Db::Rows rows = Db::select(MainConnStr, all);
    ASSERT_EQ(rows.first().count(), 2);
    EXPECT_EQ(rows.first().value("b").toString(), "x");
    EXPECT_EQ(Db::selectRows(MainConnStr, all).columnNames(), (QStringList{"a", "b"}));
    Db::exec(MainConnStr, "ALTER TABLE kept RENAME COLUMN b TO c");
    EXPECT_EQ(Db::select(MainConnStr, all).first().fieldName(1), "c");
    // Rows read whole by a statement kept before its table gained a column hold that column too.
    Db::exec(MainConnStr, "ALTER TABLE kept ADD COLUMN d INTEGER DEFAULT 7");
    const Db::RowSet widened = Db::selectRows(MainConnStr, all);
    EXPECT_EQ(widened.columnCount(), 3);
    EXPECT_EQ(widened.value(0, "d").toInt(), 7);

    // Kept statements hold no lock: nested groups roll back and commit as before, and a table
    // they read can be dropped.
    {
        Db::Transaction outer(MainConnStr);
        {
            Db::Transaction inner(MainConnStr);
            Db::exec(MainConnStr, "INSERT INTO kept (a) VALUES (?)", {2});
            EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM kept").toInt(), 2);
        }
        EXPECT_THROW(outer.commit(), Db::SqlError);
    }
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM kept").toInt(), 1);
    {
        Db::ReadTransaction read(MainConnStr);
        EXPECT_THROW(Db::exec(MainConnStr, "INSERT INTO kept (a) VALUES (?)", {3}), Db::SqlError);
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM kept").toInt(), 1);
    }
    Db::exec(MainConnStr, "INSERT INTO kept (a) VALUES (?)", {3});

    // The same text on another connection of the same file is a statement of its own, and
    // both may be half-way through a group at once.
    Db::openConnection("second", MainDbPath);
    {
        Db::ReadTransaction read(MainConnStr);
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM kept").toInt(), 2);
        Db::exec("second", "INSERT INTO kept (a) VALUES (?)", {4});
        EXPECT_EQ(Db::scalar("second", "SELECT count(*) FROM kept").toInt(), 3);
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM kept").toInt(), 2);
    }
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM kept").toInt(), 3);

    // Two runs of one text at once (a read within a read) each get a statement of their own.
    {
        Db::detail::Run outer(Db::detail::connection(MainConnStr), "SELECT a FROM kept ORDER BY a");
        outer.bind(QVariantList());
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.value(0).toInt(), 1);
        EXPECT_EQ(Db::select(MainConnStr, "SELECT a FROM kept ORDER BY a").size(), 3);
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.value(0).toInt(), 3);
    }
    EXPECT_EQ(Db::select(MainConnStr, "SELECT a FROM kept ORDER BY a").size(), 3);

    Db::exec(MainConnStr, "DROP TABLE kept");
    EXPECT_THROW(Db::select(MainConnStr, all), Db::SqlError);
    EXPECT_THROW(Db::select("second", all), Db::SqlError);

    // Closing forgets the statements: the name opened on another file reads that file.
    Db::closeConnection("second");
    Db::openConnection("second", folder.filePath("Local.db"));
    EXPECT_FALSE(Db::tableExists("second", "kept"));
    EXPECT_THROW(Db::select("second", all), Db::SqlError);
    Db::closeConnection("second");
    EXPECT_FALSE(QSqlDatabase::contains("second"));
}

// SQLite prepares a statement again for each new LIKE pattern; its columns stay the same, and
// so does the description the rows are read with.
TEST(StatementCacheTest, ANewLikePatternKeepsTheColumnDescription)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE named (a TEXT COLLATE NOCASE, b INTEGER)");
    Db::exec(MainConnStr, "CREATE INDEX named_a ON named (a)");
    Db::exec(MainConnStr, "INSERT INTO named VALUES ('xa', 1), ('ya', 2)");
    const QString sql = QStringLiteral("SELECT a, b FROM named WHERE a LIKE ?");
    std::shared_ptr<const Db::detail::Shape> first;
    int reprepares = 0;
    for (const QString pattern : {"x%", "y%", "x%"}) {
        Db::detail::Run run(Db::detail::connection(MainConnStr), sql);
        run.bind(QVariantList{pattern});
        ASSERT_TRUE(run.step());
        EXPECT_EQ(run.value(0).toString().left(1), pattern.left(1));
        const std::shared_ptr<const Db::detail::Shape> shape = run.shape();
        EXPECT_EQ(shape->names, (QStringList{"a", "b"}));
        reprepares = sqlite3_stmt_status(run.statement(), SQLITE_STMTSTATUS_REPREPARE, 0);
        if (!first)
            first = shape;
        EXPECT_EQ(shape.get(), first.get()) << qPrintable(pattern);
    }
    EXPECT_GE(reprepares, 2) << "each new pattern prepares the statement again";
    EXPECT_EQ(Db::select(MainConnStr, sql, {"y%"}).first().value("b").toInt(), 2);
}

TEST(StatementCacheTest, MistakesFailAsBefore)
{
    TestProgramFolder folder;
    const auto messageOf = [](const std::function<void()> &work) {
        try {
            work();
        } catch (const Db::SqlError &e) {
            return e.driverMessage();
        }
        return QStringLiteral("no error");
    };
    EXPECT_EQ(messageOf([] { Db::select(MainConnStr, "SELECT ?, ?", {1}); }),
              "Parameter count mismatch");
    EXPECT_EQ(messageOf([] {
                  Db::select(MainConnStr, "SELECT ?", {1, 2});
              }),
              "Parameter count mismatch");
    EXPECT_EQ(messageOf([] {
                  Db::select(MainConnStr, "SELECT :a, :b", Db::Named{{"a", 1}});
              }),
              "Parameter count mismatch");
    EXPECT_EQ(messageOf([] {
                  Db::select(MainConnStr, "SELECT :a", Db::Named{{"z", 1}});
              }),
              "Parameter count mismatch");
    EXPECT_TRUE(messageOf([] {
                    Db::exec(MainConnStr, "SELECT 1; SELECT 2");
                }).contains("multiple statements"));
    EXPECT_TRUE(messageOf([] {
                    Db::exec(MainConnStr, "INSERT INTO nowhere VALUES (1)");
                }).contains("no such table: nowhere"));
    // The same name twice binds both places; the same statement serves the next call.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT :a + :a", Db::Named{{":a", i}}).toInt(), 2 * i);
}

TEST(StatementCacheTest, LongCountsGoToTheBackground)
{
    TestProgramFolder folder;
    const QString slow = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
        "SELECT count(*) FROM n");
    EXPECT_EQ(Db::scalarWithin(MainConnStr, slow, {100}, 100000), QVariant(100));
    EXPECT_EQ(Db::scalarWithin(MainConnStr, slow, {10000000}, 100000), std::nullopt);
    EXPECT_EQ(Db::scalar(MainConnStr, slow, {1000}).toInt(), 1000); // the connection goes on
    // A count with sums of the same pass keeps its whole row, at once and in the background.
    const QString figures = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
        "SELECT count(*), sum(x), 'done' FROM n");
    EXPECT_EQ(Db::firstRowWithin(MainConnStr, figures, {100}, 100000),
              (QVariantList{100, 5050, "done"}));
    EXPECT_EQ(Db::firstRowWithin(MainConnStr, figures, {10000000}, 100000), std::nullopt);
    EXPECT_EQ(Db::firstRowWithin(MainConnStr, "SELECT 1 WHERE 0", {}, 100000), QVariantList());

    QObject context;
    int done = 0;
    Db::BackgroundScalar count(MainDbPath, slow, {200000}, &context, [&] { ++done; });
    EXPECT_EQ(count.wait(), QVariant(200000));
    EXPECT_TRUE(count.isFinished());
    EXPECT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 5000));
    Db::BackgroundScalar sums(MainDbPath, figures, {200000}, &context, [] {});
    EXPECT_EQ(sums.waitRow(), (QVariantList{200000, qlonglong(200000) * 200001 / 2, "done"}));

    Db::BackgroundScalar failing(MainDbPath, "SELECT count(*) FROM nowhere", {}, &context, [] {});
    EXPECT_EQ(failing.wait(), std::nullopt);
    EXPECT_TRUE(failing.error().contains("nowhere"));

    // Going away stops a query that would run for minutes, and nothing is delivered after:
    // its thread has ended, so whatever it sent is already waiting in the event queue.
    QElapsedTimer timer;
    timer.start();
    {
        Db::BackgroundScalar endless(MainDbPath, slow, {qlonglong(1) << 40}, &context,
                                     [&] { ++done; });
        EXPECT_FALSE(endless.isFinished());
    }
    EXPECT_LT(timer.elapsed(), 3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(done, 1);
}

// Row sets keep their cells and bytes in blocks and reuse the blocks of sets freed before:
// long lists, values longer than a block, empty texts and a set read after another was freed
// all give back exactly what was stored.
TEST(StatementCacheTest, RowSetsGiveBackEveryValueAcrossBlocks)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE long_list (k INTEGER, t TEXT, b BLOB)");
    const QString longText = QString(100 * 1024, u'长');
    {
        Db::Transaction tx(MainConnStr);
        for (int k = 0; k < 6000; ++k) {
            const QString text = k == 2500    ? longText
                                 : k % 7 == 0 ? QString("")
                                              : QString("第%1行").arg(k);
            Db::exec(MainConnStr, "INSERT INTO long_list VALUES (?, ?, ?)",
                     {k, text, QByteArray(k % 300, char(k % 251))});
        }
        tx.commit();
    }
    const auto check = [&](const Db::RowSet &set) {
        ASSERT_EQ(set.rowCount(), 6000);
        for (int k = 0; k < 6000; ++k) {
            const QString text = k == 2500    ? longText
                                 : k % 7 == 0 ? QString("")
                                              : QString("第%1行").arg(k);
            ASSERT_EQ(set.value(k, 0).toInt(), k);
            ASSERT_EQ(set.value(k, 1).toString(), text) << k;
            ASSERT_EQ(set.value(k, 2).toByteArray(), QByteArray(k % 300, char(k % 251))) << k;
        }
    };
    const QString sql = QStringLiteral("SELECT k, t, b FROM long_list ORDER BY k");
    Db::RowSet kept = Db::selectRows(MainConnStr, sql);
    check(kept);
    {
        const Db::RowSet freed = Db::selectRows(MainConnStr, sql + " DESC");
    }
    check(Db::selectRows(MainConnStr, sql));
    check(kept);
}
