/*
 * Checks the data clearing window's default period and the history tables kept beside the live
 * ones. The first test pins the clock before each window is built, then compares SQLite's change
 * counter around the window's whole life. The second compares column lists read from the schema
 * and needs no window.
 */
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "system/DataClear.h"

#include <QDateEdit>

#include <gtest/gtest.h>

namespace {

// The window shows the year before last, counted in days back from today, and writes nothing.
TEST(DataClearTest, ShowsThePeriodTwoYearsToOneYearBackAndWritesNothing)
{
    TestProgramFolder folder;
    // The offsets are 365 and 730 days, not calendar years. From 19 March 2012, 365 days back
    // crosses 29 February and lands on 20 March 2011; 730 days back gives 20 March 2010.
    const struct
    {
        QDate today;
        QDate first;
        QDate last;
    } cases[] = {
        {{2012, 3, 19}, {2010, 3, 20}, {2011, 3, 20}}, // over 29 February 2012
        {{2013, 6, 15}, {2011, 6, 16}, {2012, 6, 15}},
        {{2010, 1, 1}, {2008, 1, 2}, {2009, 1, 1}}, // over 29 February 2008
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        Clock::pin(QDateTime(c.today, QTime(9, 0)));
        const QVariant changes = Db::scalar(MainConnStr, "SELECT total_changes()");
        {
            // The inner scope destroys the window before the second count, so a write on closing
            // or destruction would show too.
            TForm_DataClear window;
            window.show();
            EXPECT_EQ(window.DateTimePicker1->date(), c.first);
            EXPECT_EQ(window.DateTimePicker2->date(), c.last);
            window.close();
        }
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT total_changes()"), changes);
    }
}

// Each history table stands beside its live table with the same columns of the same types.
TEST(DataClearTest, EachHistoryTableHasItsLiveTablesColumns)
{
    TestProgramFolder folder;
    const auto columnsOf = [](const QString &table) {
        QStringList columns;
        for (const QSqlRecord &row :
             Db::select(MainConnStr, "SELECT name, type FROM pragma_table_info(?)", {table}))
            columns.append(row.value(0).toString() + u' ' + row.value(1).toString());
        return columns;
    };
    for (const char *live :
         {"zt_Trade", "zt_TradeLog", "zt_TradeGoods", "zt_TradeExchange", "zt_StockIN",
          "zt_StockIN_Detail", "zt_StockOut", "zt_StockOut_Detail", "zt_Order", "zt_Order_Detail",
          "zt_In_Out", "zt_PostageCharge"}) {
        SCOPED_TRACE(live);
        const QStringList columns = columnsOf(QString::fromUtf8(live));
        // A table that does not exist yields no columns, so two absent tables would otherwise
        // compare equal.
        EXPECT_FALSE(columns.isEmpty());
        EXPECT_EQ(columnsOf(QString::fromUtf8(live) + QStringLiteral("_His")), columns);
    }
}

} // namespace
