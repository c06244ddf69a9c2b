/*
 * Checks how the widths of a grid's columns are stored and applied again. One helper describes a
 * sample grid of five columns, the other dumps zt_GridDetail as short strings, and the tests
 * compare a width list or that dump after LoadGridWidths or SaveGridWidths. Widths travel as a
 * list indexed by column, and rows are matched to columns by heading.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "ui/GridWidthMemory.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace gridwidthmemorytest {

using Switch = GridWidthMemory::Switch;

// The headings belong to columns 1, 2 and 4, so the widths of columns 0 and 3 are neither stored
// nor changed. Column 4 is also in storedAboveZero, which keeps a width of 0 from being stored for
// it.
GridWidthMemory memory(Switch loadSwitch)
{
    GridWidthMemory memory;
    memory.gridName = QStringLiteral("样表");
    memory.keys = {{"编号", 1}, {"名称", 2}, {"金额", 4}};
    memory.loadSwitch = loadSwitch;
    memory.storedAboveZero = {4};
    return memory;
}

// Row order is insertion order here, and a missing width is spelt "null" so that it differs from a
// stored 0.
QStringList stored()
{
    QStringList rows;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT Grid, Field_Name, nLength FROM zt_GridDetail "
                                 "ORDER BY rowid"))
        rows << row.value(0).toString() + "/" + row.value(1).toString() + "=" +
                    (row.value(2).isNull() ? "null" : row.value(2).toString());
    return rows;
}

TEST(GridWidthMemoryTest, StoredWidthsApplyAsTheSwitchSays)
{
    const QList<int> defaults = {20, 80, 200, 50, 40};
    const struct
    {
        Switch loadSwitch;
        const char *gridSet; // the zt_GridSet row: "" none, "listed", "custom"
        bool applied;
    } cases[] = {
        {Switch::Always, "", true},
        {Switch::WhenListed, "", false},
        {Switch::WhenListed, "listed", true},
        {Switch::WhenListed, "custom", true},
        {Switch::WhenCustom, "listed", false},
        {Switch::WhenCustom, "custom", true},
    };
    TestProgramFolder folder;
    // A later row of one heading wins, a row without a width and a heading the grid lacks
    // change nothing, and another grid's rows are not read.
    Db::exec(MainConnStr, "INSERT INTO zt_GridDetail (Grid, Field_Name, nLength) VALUES "
                          "('样表', '名称', 300), ('样表', '货位', 10), ('样表', '名称', 310), "
                          "('样表', '金额', NULL), ('样表', '编号', 0), ('别表', '编号', 99)");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.gridSet) + " " + std::to_string(int(c.loadSwitch)));
        // The width rows stay the same for all cases; just the row in zt_GridSet is replaced, so
        // the result depends on the switch and that row alone.
        Db::exec(MainConnStr, "DELETE FROM zt_GridSet WHERE GridName = '样表'");
        if (QString(c.gridSet) == "listed")
            Db::exec(MainConnStr, "INSERT INTO zt_GridSet (GridName) VALUES ('样表')");
        if (QString(c.gridSet) == "custom")
            Db::exec(MainConnStr, "INSERT INTO zt_GridSet (GridName, Custom) VALUES ('样表', 1)");

        QList<int> widths = defaults;
        EXPECT_EQ(LoadGridWidths(memory(c.loadSwitch), &widths), c.applied);
        // Column 1 takes the stored 0, column 2 the later 310 instead of 300, and column 4 keeps
        // 40 because its stored width is null.
        EXPECT_EQ(widths, c.applied ? QList<int>({20, 0, 310, 50, 40}) : defaults);
    }
}

TEST(GridWidthMemoryTest, SavingKeepsOneRowPerHeadingAndSkipsShutColumnsOfTheSet)
{
    TestProgramFolder folder;
    SaveGridWidths(memory(Switch::Always), {20, 80, 200, 50, 0});
    EXPECT_EQ(stored(), (QStringList{"样表/编号=80", "样表/名称=200", "样表/金额=null"}));

    SaveGridWidths(memory(Switch::Always), {20, 0, 210, 50, 45});
    // Column 1 is not in the set and its 0 is stored, but the 0 of column 4 leaves the 45 of the
    // save before. In the first save there was no older width, so that row was made with null.
    SaveGridWidths(memory(Switch::Always), {20, 0, 210, 50, 0});
    EXPECT_EQ(stored(), (QStringList{"样表/编号=0", "样表/名称=210", "样表/金额=45"}));
    EXPECT_FALSE(Db::exists(MainConnStr, "SELECT 1 FROM zt_GridSet WHERE GridName = '样表'"));
}

} // namespace gridwidthmemorytest
