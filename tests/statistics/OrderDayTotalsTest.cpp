#include "ShownFigures.h"
// The reports of a period by order date read the orders' totals the order triggers keep per date
// basis and day (zt_Trade_days). After every kind of change to the orders those totals must be
// what a count and sum of the orders themselves gives; a file made before them gets them on
// opening; and the reports keep comparing each date as they did.

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "core/TextIndexes.h"
#include "platform/db/Database.h"
#include "shell/MainSetup.h"
#include "statistics/DailyReport.h"
#include "statistics/MonthPostage.h"
#include "statistics/MonthRange.h"
#include "statistics/OperatingHistory.h"
#include "statistics/OrderDayTotals.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace orderdaytotalstest {

// A figure as the orders give it and the kept column that holds it.
struct Figure
{
    const char *orders;
    const char *kept;
};

// Each date basis: the orders it keeps, their day, state and style, and the figures its
// reports sum.
struct Basis
{
    const char *name;
    const char *day;
    const char *state;
    const char *kept; // the orders kept
    const char *style;
    QList<Figure> figures;
};

// Every figure the kept table holds, each in its three columns.
const char *const KeptFigures[] = {"Net",      "Received",  "RateNet",   "Profit",
                                   "PostFee",  "PostFee2",  "goodsCost", "otherFee",
                                   "ToFinish", "ToPayment", "ToShipping"};

const Figure AtRate{"(RcvValue - drawbackValue) * Rate", "RateNet"};
const Figure Profit{"Profit", "Profit"};
const Figure Received{"RcvValue", "Received"};

const QList<Basis> Bases = {
    {"TradeTime",
     "substr(TradeTime, 1, 10)",
     "TradeStatus <> '交易取消'",
     "TradeTime <> ''",
     "''",
     {AtRate, Profit}},
    {"sndTime",
     "sndTime",
     "bSnd = 1",
     "sndTime <> ''",
     "coalesce(sndStyle, '')",
     {{"RcvValue - drawbackValue", "Net"},
      AtRate,
      Profit,
      {"PostFee", "PostFee"},
      {"PostFee2", "PostFee2"}}},
    {"RcvTime", "RcvTime", "1", "RcvTime <> '' AND bRcv = 1", "''", {Received, AtRate, Profit}},
    {"overTime",
     "overTime",
     "1",
     "overTime <> '' AND TradeStatus = '交易完成'",
     "''",
     {Received,
      AtRate,
      Profit,
      {"goodsCost", "goodsCost"},
      {"otherFee", "otherFee"},
      {"julianday(overTime) - julianday(TradeTime)", "ToFinish"},
      {"julianday(RcvTime) - julianday(TradeTime)", "ToPayment"},
      {"julianday(sndTime) - julianday(TradeTime)", "ToShipping"}}},
};

// "basis|day|state|shop|style|orders|figures…" per group, the shop's letters folded (a group
// keeps whichever spelling came first) and "-" for none; figures to four places in their unit.
QStringList rowsOf(const QString &sql)
{
    QStringList rows;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql)) {
        QStringList cells;
        for (int i = 0; i < row.count(); ++i)
            cells << row.value(i).toString();
        rows << cells.join(u'|');
    }
    rows.sort();
    return rows;
}

// The groups counted and summed from the orders.
QStringList countedFromOrders()
{
    QStringList rows;
    for (const Basis &b : Bases) {
        QString sql = QStringLiteral("SELECT '%1', %2, coalesce(%3, 0), "
                                     "coalesce(lower(Shop), '-'), %4, count(*)")
                          .arg(QString::fromLatin1(b.name), QString::fromLatin1(b.day),
                               QString::fromUtf8(b.state), QString::fromLatin1(b.style));
        for (const Figure &f : b.figures)
            sql += QStringLiteral(", printf('%.4f', coalesce(sum(%1), 0))")
                       .arg(QString::fromLatin1(f.orders));
        rows << rowsOf(sql + QStringLiteral(" FROM zt_Trade WHERE %1 GROUP BY 2, 3, 4, 5")
                                 .arg(QString::fromUtf8(b.kept)));
    }
    rows.sort();
    return rows;
}

// The kept rows, each figure in its unit.
QStringList kept()
{
    QStringList rows;
    for (const Basis &b : Bases) {
        QString sql =
            QStringLiteral("SELECT Basis, \"Day\", State, CASE WHEN typeof(Shop) = 'blob' "
                           "THEN '-' ELSE lower(Shop) END, Style, Orders");
        for (const Figure &f : b.figures) {
            const QString column = QString::fromLatin1(f.kept);
            sql += QStringLiteral(", printf('%.4f', (%1_hi * %2 + %1_lo) / %3)")
                       .arg(column, QString::number(KeptUnit),
                            KeptInMilliseconds(column) ? QStringLiteral("86400000.0")
                                                       : QStringLiteral("10000.0"));
        }
        rows << rowsOf(sql + QStringLiteral(" FROM zt_Trade_days WHERE Basis = '%1'")
                                 .arg(QString::fromLatin1(b.name)));
    }
    rows.sort();
    return rows;
}

// Every row of the kept table as it stands, the shop's letters folded.
QStringList keptRows()
{
    QString sql = QStringLiteral("SELECT Basis, \"Day\", State, lower(Shop), Style, Orders");
    for (const char *column : KeptFigures)
        sql += QStringLiteral(", ") + KeptColumns(QLatin1String(column)).join(QStringLiteral(", "));
    return rowsOf(sql + QStringLiteral(" FROM zt_Trade_days"));
}

void expectKeptAsCounted(const std::string &after)
{
    EXPECT_EQ(kept(), countedFromOrders()) << "after " << after;
    // The same rows when the table is made again from the orders, as an older file gets it.
    const QStringList rows = keptRows();
    Db::exec(MainConnStr, QStringLiteral("DROP TABLE zt_Trade_days"));
    EnsureKeptTables(MainConnStr);
    EXPECT_EQ(keptRows(), rows) << "after " << after << ", made again";
}

void update(const char *sql)
{
    Db::exec(MainConnStr, QString::fromUtf8(sql));
}

// Orders written, then changed one way at a time: each change moves an order from one day, shop,
// state or style to another or changes what it sums, and the kept totals follow.
TEST(OrderDayTotalsTest, EveryChangeKeepsTheTotalsAsCounted)
{
    TestProgramFolder folder;
    rows::order("A")
        .stage("确认订单")
        .shop("AB")
        .tradeTime("2012-03-01 10:00:00")
        .received(100)
        .profit(5)
        .add();
    rows::order("B")
        .stage("交易完成")
        .shop("甲")
        .shippingStyle("圆通")
        .tradeTime("2012-03-02 09:00:00")
        .paid()
        .set("RcvTime", "2012-03-02")
        .shipped()
        .set("sndTime", "2012-03-03 16:00:00")
        .set("overTime", "2012-03-05")
        .received(80.5)
        .refunded(0.3)
        .set("Rate", 1.5)
        .profit(12.3456)
        .postage(10)
        .actualPostage(8.25)
        .set("goodsCost", 40)
        .otherCosts(1.1)
        .add();
    rows::order("C")
        .stage("交易取消")
        .set("Shop", QVariant())
        .tradeTime("2012-03-02 11:00:00")
        .set("sndTime", "2012-03-04")
        .shippingStyle("ems")
        .actualPostage(3)
        .add();
    rows::order("D")
        .stage("交易完成")
        .shop("")
        .tradeTime("2012-02-20 08:30:00")
        .paid()
        .set("RcvTime", "")
        .set("overTime", "2012-03-05 10:00:00")
        .received(20)
        .add();
    rows::order("E").set("TradeStatus", QVariant()).shop("ab").tradeTime("2012-3-5").add();
    // The same shop as A spelt otherwise, the same day: one group.
    rows::order("F")
        .stage("确认订单")
        .shop("Ab")
        .tradeTime("2012-03-01 12:00:00")
        .received(1)
        .add();
    expectKeptAsCounted("the orders as written");

    const struct
    {
        const char *what;
        const char *sql;
    } changes[] = {
        {"shipped", "UPDATE zt_Trade SET bSnd = 1, sndTime = '2012-03-06', sndStyle = 'EMS', "
                    "PostFee2 = 7.5 WHERE ID = 'A'"},
        {"paid", "UPDATE zt_Trade SET bRcv = 1, RcvTime = '2012-03-06' WHERE ID = 'A'"},
        {"completed", "UPDATE zt_Trade SET TradeStatus = '交易完成', overTime = '2012-03-07', "
                      "Profit = 6.0001, goodsCost = 3 WHERE ID = 'A'"},
        {"another shop", "UPDATE zt_Trade SET Shop = '甲' WHERE ID = 'A'"},
        {"the shop spelt otherwise", "UPDATE zt_Trade SET Shop = 'aB' WHERE ID = 'E'"},
        {"the style spelt otherwise", "UPDATE zt_Trade SET sndStyle = 'Ems' WHERE ID = 'C'"},
        {"another day", "UPDATE zt_Trade SET TradeTime = '2012-03-09 23:59:59', "
                        "sndTime = '2012-03-10' WHERE ID = 'B'"},
        {"refunded", "UPDATE zt_Trade SET drawbackValue = 30.25 WHERE ID = 'A'"},
        {"postage charged", "UPDATE zt_Trade SET PostFee = 12 WHERE ID = 'B'"},
        {"costs", "UPDATE zt_Trade SET goodsCost = 41, otherFee = 2.2 WHERE ID = 'B'"},
        {"paid another day", "UPDATE zt_Trade SET RcvTime = '2012-03-04' WHERE ID = 'B'"},
        {"paid flag taken back", "UPDATE zt_Trade SET bRcv = 0 WHERE ID = 'B'"},
        {"another rate", "UPDATE zt_Trade SET Rate = 6.5 WHERE ID = 'A'"},
        {"shipped flag taken back", "UPDATE zt_Trade SET bSnd = 0 WHERE ID = 'B'"},
        {"cancelled", "UPDATE zt_Trade SET TradeStatus = '交易取消' WHERE ID = 'B'"},
        {"cancel undone", "UPDATE zt_Trade SET TradeStatus = '交易完成' WHERE ID = 'B'"},
        {"every order's profit", "UPDATE zt_Trade SET Profit = Profit + 0.1"},
        {"a new key", "UPDATE zt_Trade SET RecID = RecID + 100 WHERE ID = 'B'"},
        {"no shop", "UPDATE zt_Trade SET Shop = NULL WHERE ID = 'A'"},
        {"dates emptied", "UPDATE zt_Trade SET sndTime = NULL, RcvTime = '' WHERE ID = 'A'"},
        {"another column", "UPDATE zt_Trade SET Remark = '备注' WHERE ID = 'B'"},
        {"deleted", "DELETE FROM zt_Trade WHERE ID IN ('C', 'D')"},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        update(change.sql);
        expectKeptAsCounted(change.what);
    }
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade_days WHERE Basis = 'overTime'")
                  .toInt(),
              2);
}

// A new file has the kept totals; a file from before them, with orders, gets them counted from
// its orders on opening, and from then on they follow its writes.
TEST(OrderDayTotalsTest, AnOlderFileGetsTheTotalsOnOpening)
{
    TestProgramFolder folder;
    const auto objects = [] {
        return Db::scalar(MainConnStr, "SELECT count(*) FROM sqlite_master "
                                       "WHERE name LIKE 'zt\\_Trade\\_days%' ESCAPE '\\'")
            .toInt();
    };
    // The table, its two views, the trigger of its moves and the four of the orders.
    EXPECT_EQ(objects(), 8);
    rows::order("A")
        .stage("交易完成")
        .shop("甲")
        .tradeTime("2012-03-01 10:00:00")
        .shipped()
        .set("sndTime", "2012-03-02")
        .set("overTime", "2012-03-03")
        .received(10)
        .profit(2)
        .add();
    rows::order("B").stage("确认订单").shop("乙").tradeTime("2012-03-01 11:00:00").add();
    const QStringList counted = countedFromOrders();

    for (const QSqlRecord &row : Db::select(MainConnStr, "SELECT type, name FROM sqlite_master "
                                                         "WHERE type IN ('trigger', 'view') AND "
                                                         "name LIKE 'zt\\_Trade\\_days\\_%' "
                                                         "ESCAPE '\\'"))
        Db::exec(MainConnStr,
                 QStringLiteral("DROP %1 IF EXISTS %2")
                     .arg(row.value(0).toString(), Db::quoteName(row.value(1).toString())));
    Db::exec(MainConnStr, "DROP TABLE zt_Trade_days");
    ASSERT_EQ(objects(), 0);

    ApplySchemaPatches();
    EXPECT_EQ(objects(), 8);
    EXPECT_EQ(kept(), counted);
    update("UPDATE zt_Trade SET TradeStatus = '交易取消' WHERE ID = 'B'");
    EXPECT_EQ(kept(), countedFromOrders());
}

// The triggers take an order's parts through the views by its key: four look-ups of its row,
// whatever the orders the file holds, never a walk of the orders.
TEST(OrderDayTotalsTest, TheTriggersReadAnOrderByItsKey)
{
    TestProgramFolder folder;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT sql FROM sqlite_master WHERE "
                                 "type = 'trigger' AND tbl_name = 'zt_Trade' "
                                 "AND name LIKE 'zt\\_Trade\\_days\\_%' "
                                 "ESCAPE '\\'")) {
        const QString trigger = row.value(0).toString();
        const QString read = trigger.mid(trigger.indexOf("SELECT"));
        QString statement = read.left(read.lastIndexOf(u';'));
        statement.replace("new.", ":new_").replace("old.", ":old_");
        QStringList names;
        static const QRegularExpression bound(":(new|old)_\\w+");
        for (auto match = bound.globalMatch(statement); match.hasNext();)
            names << match.next().captured();
        names.removeDuplicates();
        Db::Named values;
        for (const QString &name : names)
            values.add(name, 1);
        QStringList steps;
        for (const QSqlRecord &step :
             Db::select(MainConnStr, "EXPLAIN QUERY PLAN " + statement, values))
            steps << step.value("detail").toString();
        const QString plan = steps.join(u'\n');
        EXPECT_EQ(plan.count("SEARCH t USING INTEGER PRIMARY KEY (rowid=?)"), 4)
            << trigger.toStdString() << "\n"
            << plan.toStdString();
        EXPECT_FALSE(plan.contains("SCAN t")) << plan.toStdString();
    }
}

// The reports compare each date with their days as they did with the orders: a shipping date
// with a time of day counts in its day's range, a finish date with a time of day in its month's
// range but on no day of the day chart, which takes each day's date as the order holds it.
TEST(OrderDayTotalsTest, ReportsCompareTheDatesAsTheyAreHeld)
{
    TestProgramFolder folder;
    rows::order("A")
        .stage("交易完成")
        .tradeTime("2012-03-01 10:00:00")
        .shipped()
        .set("sndTime", "2012-03-03 16:00:00")
        .set("overTime", "2012-03-05 10:00:00")
        .received(7)
        .profit(2)
        .actualPostage(4)
        .add();
    rows::order("B")
        .stage("交易完成")
        .tradeTime("2012-03-01 11:00:00")
        .shipped()
        .set("sndTime", "2012-03-03")
        .set("overTime", "2012-03-05")
        .received(3)
        .profit(1)
        .actualPostage(5)
        .add();

    const Db::RowSet days =
        ReadDailyReport({QDate(2012, 3, 3), QDate(2012, 3, 3)}, QStringLiteral("所有"));
    ASSERT_EQ(days.rowCount(), 1);
    EXPECT_EQ(days.value(0, QStringLiteral("Snd")).toInt(), 2);
    EXPECT_EQ(days.value(0, QStringLiteral("PostFee")).value<MoneyFigure>(), MoneyFigure::of(9));
    EXPECT_EQ(MonthPostage({MonthSpanOf(2012, 3)}), shownfigures::figuresOf({9}));

    EXPECT_EQ(ReadDayFigures(2012, 3).at(0).at(4), MoneyFigure::of(3));
    EXPECT_EQ(ReadMonthFigures({MonthSpanOf(2012, 3)}).at(0).at(0), MoneyFigure::of(10));
}

} // namespace orderdaytotalstest
