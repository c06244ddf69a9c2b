// What start-up makes for a data file: the indexes it lacks, and the trigger-kept tables it lacks
// or holds in another definition than the shipped schema's, with the kept tables drawn from them.

#include "core/AppGlobals.h"
#include "core/TextIndexes.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace keptablestest {

QStringList names(const QList<SchemaUpgrade> &upgrades)
{
    QStringList out;
    for (const SchemaUpgrade &upgrade : upgrades)
        out << upgrade.name;
    return out;
}

QString definition(const QString &name)
{
    return Db::scalar(MainConnStr, "SELECT sql FROM sqlite_master WHERE name = ?", {name})
        .toString();
}

bool present(const QString &name)
{
    return Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE name = ?", {name});
}

// True when the pages of `table`'s rows (its leaves) follow one another as its rows do, but for
// one in a hundred that may come before the page of the row before it (where SQLite's list of
// free pages turns a page).
bool liesInOrder(const QString &table)
{
    const QList<QSqlRecord> leaves = Db::select(
        MainConnStr, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path",
        {table});
    EXPECT_GT(leaves.size(), 10) << table.toStdString();
    qsizetype outOfTurn = 0;
    for (qsizetype i = 1; i < leaves.size(); ++i)
        outOfTurn += leaves.at(i).value(0).toLongLong() < leaves.at(i - 1).value(0).toLongLong();
    return outOfTurn * 100 <= leaves.size();
}

} // namespace keptablestest

using namespace keptablestest;

// A file made from the shipped schema has everything, whatever the layout of its statements.
TEST(KeptTablesTest, ANewFileHasNothingToMake)
{
    TestProgramFolder folder;
    EXPECT_EQ(names(PendingSchemaIndexes(MainConnStr)), QStringList());
    EXPECT_EQ(names(PendingSchemaViews(MainConnStr)), QStringList());
    EXPECT_EQ(names(PendingKeptTables(MainConnStr)), QStringList());
}

// A view an older file holds in another definition (the out-bill lines before they carried the
// line's key) or lacks is made as the schema defines it; a kept table's view goes with its table.
TEST(KeptTablesTest, AViewInAnotherDefinitionOrLostIsMadeAgain)
{
    TestProgramFolder folder;
    rows::stockBill("O1", rows::StockBill::Out).line("G1", 3).line("G2", 1).add();
    Db::exec(MainConnStr, "DROP VIEW V_stockout");
    Db::exec(MainConnStr, "CREATE VIEW V_stockout AS SELECT h.RecID, h.ID, h.BillID, d.GoodsNO "
                          "FROM zt_StockOut h JOIN zt_StockOut_Detail d ON d.ID = h.ID");
    Db::exec(MainConnStr, "DROP VIEW zt_StockOut_VIEW");
    Db::exec(MainConnStr, "DROP VIEW zt_TradeGoods_over_days_parts");
    Db::exec(MainConnStr, "CREATE VIEW zt_TradeGoods_over_days_parts AS SELECT 1 AS LineID");

    EXPECT_EQ(names(PendingSchemaViews(MainConnStr)),
              QStringList({"V_stockout", "zt_StockOut_VIEW"}));
    for (const SchemaUpgrade &step : PendingSchemaViews(MainConnStr))
        step.make(MainConnStr);
    EXPECT_EQ(names(PendingSchemaViews(MainConnStr)), QStringList());
    EXPECT_EQ(names(PendingKeptTables(MainConnStr)),
              QStringList({"zt_TradeGoods_over_days", "zt_TradeGoods_over_months"}));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(DISTINCT LineRecID) FROM V_stockout").toInt(),
              2);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut_VIEW").toInt(), 2);
}

// Each change below leaves a kept table other than the schema defines it: that table is made
// again (its rows counted anew) with the kept tables drawn from its rows, and with it goes
// whatever of an older definition bears its name. A definition laid out otherwise is the same.
TEST(KeptTablesTest, ATableInAnotherDefinitionIsMadeAgainWithThoseDrawnFromIt)
{
    const struct
    {
        const char *what;
        QStringList sql;
        QStringList remade;
    } cases[] = {
        {"a trigger of another body",
         {"DROP TRIGGER zt_TradeGoods_shipped_line_in",
          "CREATE TRIGGER zt_TradeGoods_shipped_line_in AFTER INSERT ON zt_TradeGoods BEGIN "
          "SELECT 1; END"},
         {"zt_TradeGoods_shipped"}},
        {"a view of another body",
         {"DROP VIEW zt_TradeGoods_over_days_parts",
          "CREATE VIEW zt_TradeGoods_over_days_parts AS SELECT 1 AS LineID"},
         {"zt_TradeGoods_over_days", "zt_TradeGoods_over_months"}},
        {"a month table lost",
         {"DROP TABLE zt_StockOut_Detail_months"},
         {"zt_StockOut_Detail_months"}},
        {"a trigger lost",
         {"DROP TRIGGER zt_TradeGoods_snd_months_day_out"},
         {"zt_TradeGoods_snd_months"}},
        {"a day table lost",
         {"DROP TABLE zt_TradeGoods_snd_days"},
         {"zt_TradeGoods_snd_days", "zt_TradeGoods_snd_months"}},
        // An index of another definition, or none, would let a read sum X_lo alone over rows
        // that hold more.
        {"the index of wide rows lost",
         {"DROP INDEX zt_StockOut_Detail_days_wide"},
         {"zt_StockOut_Detail_days", "zt_StockOut_Detail_months"}},
        {"the index of wide rows of another definition",
         {"DROP INDEX zt_StockOut_Detail_months_wide",
          "CREATE INDEX zt_StockOut_Detail_months_wide ON zt_StockOut_Detail_months (\"Year\", "
          "\"Month\") WHERE Count_hi <> 0"},
         {"zt_StockOut_Detail_months"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestProgramFolder folder;
        rows::order("A")
            .stage("交易完成")
            .shipped()
            .set("sndTime", "2012-02-01 10:00:00")
            .set("overTime", "2012-02-01 10:00:00")
            .line(rows::line("G1", 3).price(10).total(30))
            .add();
        rows::stockBill("O1", rows::StockBill::Out).date("2012-02-01").line("G1", 3, 4).add();
        // What an older definition of each table may have left under its name.
        for (const QString &table : c.remade)
            Db::exec(MainConnStr, QStringLiteral("CREATE TRIGGER %1_older AFTER INSERT ON zt_Shop "
                                                 "BEGIN SELECT 1; END")
                                      .arg(table));
        for (const QString &sql : c.sql)
            Db::exec(MainConnStr, sql);

        EXPECT_EQ(names(PendingKeptTables(MainConnStr)), c.remade);
        EnsureKeptTables(MainConnStr);
        EXPECT_EQ(names(PendingKeptTables(MainConnStr)), QStringList());
        for (const QString &table : c.remade) {
            EXPECT_FALSE(present(table + "_older")) << table.toStdString();
            EXPECT_GT(Db::scalar(MainConnStr, "SELECT count(*) FROM " + Db::quoteName(table))
                          .toInt(),
                      0)
                << table.toStdString();
        }
    }

    // The same definitions in another layout (white space, the words before the name in other
    // letters) are what the schema holds: nothing is made again.
    TestProgramFolder folder;
    for (const char *name : {"zt_TradeGoods_shipped_line_in", "zt_TradeGoods_snd_days_parts"}) {
        QString sql = definition(name);
        const bool view = sql.startsWith("CREATE VIEW");
        sql.replace(" ", "  \n ");
        sql.replace(0, 6, "create");
        Db::exec(MainConnStr, QStringLiteral("DROP %1 %2").arg(view ? "VIEW" : "TRIGGER", name));
        Db::exec(MainConnStr, sql);
    }
    EXPECT_EQ(names(PendingKeptTables(MainConnStr)), QStringList());
}

// A day table is filled in the order of its key, whatever order its lines were written in (the
// goods of a day come as the orders came): its pages follow one another as its rows do, so that
// a stretch of days read from a cold start is read from the disk in one sweep, not page by page
// in between other data the system reads ahead. So is a table made again in place, on the pages
// the one before it freed (which SQLite hands out mostly backwards), and its month table.
TEST(KeptTablesTest, AFilledDayTableLiesOnItsPagesInTheOrderOfItsRows)
{
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "made again in place" : "made where no page was free");
        TestProgramFolder folder;
        // The table lost with what keeps it, as a file made without it.
        for (const QSqlRecord &trigger :
             Db::select(MainConnStr, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                     "name LIKE 'zt_TradeGoods_snd_%'"))
            Db::exec(MainConnStr, "DROP TRIGGER " + Db::quoteName(trigger.value(0).toString()));
        Db::exec(MainConnStr, "DROP TABLE zt_TradeGoods_snd_days");
        Db::exec(MainConnStr, "DROP TABLE zt_TradeGoods_snd_months");
        // Rows enough for more pages than a page of the list of free ones holds (about a
        // thousand), each day's goods written last first: written with nothing kept from them,
        // every kept table is then made from them.
        for (const char *day : {"2012-02-01", "2012-02-02", "2012-02-03"})
            rows::order(QStringLiteral("T") + day)
                .stage("交易完成")
                .shipped()
                .set("sndTime", QStringLiteral("%1 10:00:00").arg(day))
                .line(rows::line("G00000", 1).price(1).total(1))
                .add();
        for (const QSqlRecord &trigger :
             Db::select(MainConnStr, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND "
                                     "tbl_name IN ('zt_Trade', 'zt_TradeGoods')"))
            Db::exec(MainConnStr, "DROP TRIGGER " + Db::quoteName(trigger.value(0).toString()));
        Db::exec(MainConnStr,
                 "WITH RECURSIVE n(i) AS (SELECT 20000 UNION ALL SELECT i - 1 FROM n WHERE i > 1) "
                 "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, Total) "
                 "SELECT t.ID, printf('G%05d', n.i), 1, n.i, n.i FROM zt_Trade t, n");
        // No free page of the file for the fill to take out of its turn.
        Db::exec(MainConnStr, "VACUUM");
        EnsureKeptTables(MainConnStr);
        if (again) {
            // Another definition of its index: the table and its months go and are made again.
            Db::exec(MainConnStr, "DROP INDEX zt_TradeGoods_snd_days_wide");
            Db::exec(MainConnStr, "CREATE INDEX zt_TradeGoods_snd_days_wide ON "
                                  "zt_TradeGoods_snd_days (\"Day\") WHERE Count_hi <> 0");
            ASSERT_EQ(PendingKeptTables(MainConnStr).size(), 2);
            EnsureKeptTables(MainConnStr);
            ASSERT_TRUE(PendingKeptTables(MainConnStr).isEmpty());
        }

        EXPECT_TRUE(liesInOrder("zt_TradeGoods_snd_days"));
        if (again)
            EXPECT_TRUE(liesInOrder("zt_TradeGoods_snd_months"));
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sum(Lines) FROM zt_TradeGoods_snd_days").toInt(),
                  60003);
    }
}
