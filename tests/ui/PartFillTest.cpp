#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "ui/PartFill.h"
#include "ui/RecordGrid.h"

#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace partfilltest {

// Which statements can be read in parts by their key, and in which direction.
TEST(PartFillTest, PartedByKeyTakesATrailingOrderOnTheKeyOnly)
{
    const struct
    {
        const char *sql;
        bool parted;
        const char *statement;
        bool descending;
    } cases[] = {
        {"select a from T where b=?", true, "select a from T where b=?", false},
        {"SELECT a FROM T WHERE b=? ORDER BY RecID DESC", true, "SELECT a FROM T WHERE b=?", true},
        {"select a from T order by recid asc ", true, "select a from T", false},
        {"select a from T order by RecID", true, "select a from T", false},
        {"select a from T order by Name", false, "", false},
        {"select a from T order by Name, RecID", false, "", false},
        {"select a from T limit 50", false, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto parted = PartedByKey({QString::fromLatin1(c.sql), {}}, "RecID");
        ASSERT_EQ(parted.has_value(), c.parted);
        if (!parted)
            continue;
        EXPECT_EQ(parted->statement.sql, c.statement);
        EXPECT_EQ(parted->keys, QStringList({"RecID"}));
        EXPECT_EQ(parted->descending, c.descending);
    }
}

// A grid filled in parts: the first part at once, then every row once in key order (also with
// ties in the first key), whether the parts come while idle or all at once; a new load drops
// what the earlier one had left.
TEST(PartFillTest, GridFillsEveryRowOnceInKeyOrder)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
             "INSERT INTO zt_Shop (Name) SELECT 'S' || (i % 7) FROM n");
    const PartedQuery query{{"SELECT RecID, Name FROM zt_Shop WHERE RecID > ?", {10}},
                            {"Name", "RecID"},
                            true};
    for (const bool idle : {true, false}) {
        SCOPED_TRACE(idle);
        RecordGrid grid;
        grid.setColumns({{"名称", "Name", 80}});
        QSignalSpy filled(&grid, &RecordGrid::filled);
        grid.fillInParts(MainConnStr, query);
        EXPECT_EQ(grid.records()->rowCount(), 40);
        EXPECT_EQ(grid.currentRow(), 0);
        if (idle)
            ASSERT_TRUE(filled.wait(10000));
        else
            grid.finishFill();
        EXPECT_FALSE(grid.isFilling());
        ASSERT_EQ(grid.records()->rowCount(), 4990);
        for (int row = 1; row < 4990; ++row) {
            const QString before = grid.records()->text(row - 1, "Name");
            const QString name = grid.records()->text(row, "Name");
            ASSERT_TRUE(before > name || (before == name &&
                                          grid.records()->value(row - 1, "RecID").toInt() >
                                              grid.records()->value(row, "RecID").toInt()))
                << row;
        }
    }
    RecordGrid grid;
    grid.fillInParts(MainConnStr, query);
    grid.setRowSet(Db::selectRows(MainConnStr, "SELECT Name FROM zt_Shop LIMIT 3"));
    EXPECT_FALSE(grid.isFilling());
    grid.finishFill();
    EXPECT_EQ(grid.records()->rowCount(), 3);
}

} // namespace partfilltest

namespace partfilltest {

// A key that is missing on some rows (NULL sorts first) in an ascending order: every row comes
// once, in the order of the whole statement, also across parts that end on a missing key.
TEST(PartFillTest, MissingKeysKeepTheirPlaceAcrossParts)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
             "INSERT INTO zt_Shop (Name) SELECT CASE WHEN i % 3 = 0 THEN NULL ELSE 'S' || (i % 5) "
             "END FROM n");
    for (const char *name : {"Name", "nullif(Name, 'S1')"}) {
        SCOPED_TRACE(name);
        const PartedQuery query{
            {QStringLiteral("SELECT RecID, %1 AS Name FROM zt_Shop").arg(QLatin1String(name)), {}},
            {"Name", "RecID"},
            false};
        const BoundSql whole = OrderedPartedQuery(query);
        const Db::RowSet expected = Db::selectRows(MainConnStr, whole.sql, whole.values);
        RecordGrid grid;
        grid.setColumns({{"名称", "Name", 80}});
        QSignalSpy filled(&grid, &RecordGrid::filled);
        grid.fillInParts(MainConnStr, query);
        ASSERT_TRUE(filled.wait(10000));
        ASSERT_EQ(grid.records()->rowCount(), expected.rowCount());
        for (int row = 0; row < expected.rowCount(); ++row)
            ASSERT_EQ(grid.records()->value(row, "RecID"), expected.value(row, 0)) << row;
    }
}

} // namespace partfilltest

namespace partfilltest {

// Rows a list read itself, then the rest from the key of the last of them: every row once and
// in the order of the keys, where the first key repeats (a part ending inside a run of one key,
// the tie broken by the row's own key) or is missing (a run of NULL, which sorts first), also
// when the last row of each part is deleted before the next part is read.
TEST(PartFillTest, RowsAfterGoOnFromTheLastKeyWhereKeysRepeatOrAreMissing)
{
    const struct
    {
        const char *name;
        const char *columns;
        QStringList keys;
        bool descending;
    } cases[] = {
        {"a key of three rows each, newest first", "RecID / 3 AS a", {"a", "RecID"}, true},
        {"a key missing on every fourth row",
         "CASE WHEN RecID % 4 = 0 THEN NULL ELSE RecID / 5 END AS a",
         {"a", "RecID"},
         false},
        {"two keys, the first missing on every seventh row",
         "CASE WHEN RecID % 7 = 0 THEN NULL ELSE RecID / 50 END AS a, RecID % 3 AS b",
         {"a", "b", "RecID"},
         false},
        {"a text key of six rows each, its letters in either case",
         "(CASE WHEN RecID % 2 = 0 THEN 'k' ELSE 'K' END || (RecID / 6)) COLLATE NOCASE AS a",
         {"a", "RecID"},
         false},
    };
    for (const bool deleting : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (deleting ? ", edges deleted" : ""));
            TestProgramFolder folder;
            Db::exec(MainConnStr,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "500) INSERT INTO zt_Shop (Name) SELECT 'S' || i FROM n");
            PartedQuery query{
                {QStringLiteral("SELECT RecID, %1 FROM zt_Shop").arg(QLatin1String(c.columns)),
                 {}},
                c.keys,
                c.descending};
            const BoundSql whole = OrderedPartedQuery(query);
            const Db::RowSet expected = Db::selectRows(MainConnStr, whole.sql, whole.values);
            const Db::RowSet first =
                Db::selectRows(MainConnStr, whole.sql + " LIMIT 40", whole.values);
            PartFiller::Reader rest = RowsAfter(MainConnStr, query, first);
            const auto deleteLastOf = [deleting](const Db::RowSet &part) {
                if (deleting && !part.isEmpty())
                    Db::exec(MainConnStr, "DELETE FROM zt_Shop WHERE RecID = ?",
                             {part.value(part.rowCount() - 1, "RecID")});
            };
            deleteLastOf(first);
            QList<Db::RowSet> parts{first};
            // A reader that went back over rows would never end.
            int read = first.rowCount();
            for (Db::RowSet part = rest(17); !part.isEmpty() && read <= expected.rowCount();
                 part = rest(17)) {
                deleteLastOf(part);
                parts << part;
                read += part.rowCount();
            }
            QSet<qint64> seen;
            int row = 0;
            for (const Db::RowSet &part : std::as_const(parts)) {
                for (int i = 0; i < part.rowCount(); ++i, ++row) {
                    ASSERT_LT(row, expected.rowCount());
                    seen.insert(part.value(i, "RecID").toLongLong());
                    for (const QString &key : c.keys)
                        ASSERT_EQ(part.value(i, key).toString().toLower(),
                                  expected.value(row, key).toString().toLower())
                            << row;
                }
            }
            EXPECT_EQ(row, expected.rowCount());
            EXPECT_EQ(seen.size(), expected.rowCount());
        }
    }
}

} // namespace partfilltest

namespace partfilltest {

// The first rows are painted before the next part is read: a window on a slow disk shows its
// screenful at once, not after the part behind it.
TEST(PartFillTest, TheFirstRowsArePaintedBeforeTheNextPartIsRead)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
             "INSERT INTO zt_Shop (Name) SELECT 'S' || i FROM n");
    RecordGrid grid;
    grid.setColumns({{"名称", "Name", 80}});
    grid.resize(300, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();

    int rowsAtFirstPaint = -1;
    struct PaintWatch : QObject
    {
        std::function<void()> painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } paintWatch;
    paintWatch.painted = [&] {
        if (rowsAtFirstPaint < 0)
            rowsAtFirstPaint = grid.records()->rowCount();
    };
    grid.viewport()->installEventFilter(&paintWatch);
    QSignalSpy filled(&grid, &RecordGrid::filled);
    grid.fillInParts(MainConnStr, {{"SELECT RecID, Name FROM zt_Shop", {}}, {"RecID"}, false});
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_EQ(rowsAtFirstPaint, PartFiller::FirstPart);
    EXPECT_EQ(grid.records()->rowCount(), 5000);
}

} // namespace partfilltest
