// Rows read may be given cells worked out from several of their columns (a figure read in parts,
// core/KeptFigures.h): the new rows keep each cell as made, find their columns by name, give
// records as a read does, and order a made cell by its own value among the numbers; cells kept
// beside them are the cells read.

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

TEST(RowSetCellsTest, MadeCellsAreKeptFoundAndOrdered)
{
    TestProgramFolder folder;
    const Db::RowSet read = Db::selectRows(
        MainConnStr, "SELECT 'a' AS k, 1 AS hi, 5 AS lo UNION ALL SELECT NULL, NULL, 7 "
                     "UNION ALL SELECT 'c', 0, -3 UNION ALL SELECT 'e', -1, 0 ORDER BY 3");
    // Each row's key as it was, and its two parts as one figure: hi whole units and lo.
    const Db::RowSet made = read.withCells({"Key", "Figure"}, [](const Db::RowSet &rows, int row) {
        const __int128 units =
            __int128(rows.value(row, 1).toLongLong()) * 10 + rows.value(row, 2).toLongLong();
        return QVariantList{rows.value(row, 0),
                            QVariant::fromValue(MoneyFigure::fromTenThousandths(units))};
    });
    ASSERT_EQ(made.rowCount(), 4);
    EXPECT_EQ(made.columnNames(), QStringList({"Key", "Figure"}));
    EXPECT_EQ(made.columnIndex("figure"), 1);
    EXPECT_TRUE(made.isNull(3, 0));
    EXPECT_EQ(made.value(0, 0).toString(), "c");
    EXPECT_EQ(made.value(0, 1).value<MoneyFigure>().text(), "-0.0003");
    EXPECT_EQ(made.record(2).value("Figure").value<MoneyFigure>().text(), "0.0015");
    EXPECT_EQ(made.value(2, "Figure").toDouble(), 0.0015);

    // Ordered by the figures' values, which their texts would order otherwise (-0.001 after
    // -0.0003).
    QStringList order;
    const Db::RowSet sorted = made.sorted({{1, true}});
    for (int row = 0; row < sorted.rowCount(); ++row)
        order << sorted.value(row, 1).toString();
    EXPECT_EQ(order, QStringList({"0.0015", "0.0007", "-0.0003", "-0.001"}));

    // Columns kept as read beside cells made anew, from rows in another order: texts, nothing
    // and made cells stay what they were, and each row gets its own new cell.
    const Db::RowSet kept = sorted.withColumns(
        {"Figure", "Key", "Twice"}, {1, 0, -1}, [](const Db::RowSet &rows, int row, int made) {
            EXPECT_EQ(made, 0);
            const MoneyFigure figure = rows.value(row, 1).value<MoneyFigure>();
            return QVariant::fromValue(figure + figure);
        });
    ASSERT_EQ(kept.rowCount(), 4);
    EXPECT_EQ(kept.columnIndex("twice"), 2);
    EXPECT_TRUE(kept.isNull(1, 1));
    QStringList cells;
    for (int row = 0; row < kept.rowCount(); ++row)
        cells << QStringList({kept.value(row, 0).toString(), kept.value(row, 1).toString(),
                              kept.value(row, 2).toString()})
                     .join(u'|');
    EXPECT_EQ(cells, QStringList({"0.0015|a|0.003", "0.0007||0.0014", "-0.0003|c|-0.0006",
                                  "-0.001|e|-0.002"}));

    // Every column of a read kept in its place under its name, made cells after them (as a
    // list adds its figures to each part it reads): the new rows find all their columns by
    // name, the first of a name repeated, and give records of them; the rows read keep theirs.
    const Db::RowSet whole = read.withColumns(
        {"k", "hi", "lo", "Sum", "K"}, {0, 1, 2}, [](const Db::RowSet &rows, int row, int made) {
            return made == 0
                       ? QVariant(rows.value(row, 1).toLongLong() + rows.value(row, 2).toLongLong())
                       : QVariant(QStringLiteral("again"));
        });
    ASSERT_EQ(whole.rowCount(), 4);
    EXPECT_EQ(whole.columnNames(), QStringList({"k", "hi", "lo", "Sum", "K"}));
    EXPECT_EQ(whole.columnIndex("SUM"), 3);
    EXPECT_EQ(whole.columnIndex("K"), 0);
    EXPECT_EQ(whole.columnIndex("lo"), 2);
    const QSqlRecord first = whole.record(3);
    EXPECT_EQ(first.count(), 5);
    EXPECT_EQ(first.fieldName(3), "Sum");
    EXPECT_EQ(first.value("Sum").toLongLong(), 7);
    EXPECT_EQ(first.value(4).toString(), "again");
    EXPECT_EQ(first.value("lo").toLongLong(), 7);
    EXPECT_EQ(read.columnNames(), QStringList({"k", "hi", "lo"}));
    EXPECT_EQ(read.columnIndex("Sum"), -1);
    EXPECT_EQ(read.record(0).count(), 3);
}
