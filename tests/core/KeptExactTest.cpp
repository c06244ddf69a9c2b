// Every table the triggers keep for the statistics holds, at every moment, exactly what a count
// of the order and bill rows gives (worked out here independently, support/KeptRecount.h):
// through random writes with amounts at the edges of what the form holds and beyond, after a
// large line came and went, and after many postings into one row.

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "core/TextIndexes.h"
#include "platform/db/Database.h"
#include "support/KeptRecount.h"
#include "support/TestProgramFolder.h"

#include <QRandomGenerator>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <limits>

namespace keptexacttest {

constexpr double Largest = Db::LargestCurrencyAmount;
// A count as large as a barcode's digits, typed into a count box.
constexpr double Barcode = 6901234567890.0;

// Stops the test at the first table that is not what its rows give.
void expectAllAsCounted(const std::string &after)
{
    for (const QString &table : KeptFormTables()) {
        const keptrecount::Rows counted = keptrecount::Recount(table);
        const keptrecount::Rows kept = keptrecount::Kept(table);
        ASSERT_TRUE(kept == counted)
            << "after " << after << ", " << table.toStdString() << "\nkept:\n"
            << keptrecount::Describe(kept) << "counted:\n"
            << keptrecount::Describe(counted);
    }
}

// Every kept table made again from the rows, as the start-up makes it for an older file.
void makeAgain()
{
    for (const QString &table : KeptFormTables())
        Db::exec(MainConnStr, QStringLiteral("DROP TABLE IF EXISTS ") + table);
    EnsureKeptTables(MainConnStr);
}

void exec(const QString &sql, const QVariantList &values = {})
{
    Db::exec(MainConnStr, sql, values);
}

// The figure `figure` of the kept rows of `table` that `where` keeps, read whole.
KeptSum keptFigure(const QString &table, const QString &figure, const QString &where)
{
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT %1 FROM %2 k WHERE %3").arg(KeptSums(figure), table, where));
    return row ? KeptSumOf(*row, figure) : KeptSum();
}

} // namespace keptexacttest

using namespace keptexacttest;

// Random writes as a shop's life makes them, with the edges of the form among ordinary values:
// the largest amount either way, a barcode as a count, a ten-thousandth, nothing (NULL), an
// amount far beyond (1e300) and an infinity, values of more places than four written by hand
// (read as the money rule reads them); orders and bills added, changed, moved between
// days, shops, stages and reasons, approved and taken back, renumbered and deleted, lines with
// them. After each write every kept table is what its rows give, and so it is when made again.
TEST(KeptExactTest, RandomWritesKeepEveryTableAsCounted)
{
    TestProgramFolder folder;
    QRandomGenerator random(20121);
    const auto pick = [&](const QVariantList &values) {
        return values.at(random.bounded(int(values.size())));
    };
    const QVariantList edges{Largest,
                             -Largest,
                             Barcode,
                             0.0001,
                             -0.0001,
                             40.9,
                             213.9,
                             869.2,
                             49999999500.0,
                             0.85,
                             1.0,
                             0.5,
                             0.0,
                             QVariant(),
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             12.3457,
                             123.45675,
                             0.00025,
                             -0.00025,
                             137438953472.03125};
    const auto amount = [&]() -> QVariant {
        if (random.bounded(2))
            return pick(edges);
        return Db::ToCurrency((random.bounded(2000000001) - 1000000000) / 10000.0);
    };
    const auto count = [&]() -> QVariant {
        return pick({Barcode, 1.0, 2.0, 3.0, 0.0001, 0.0, 12.5, QVariant(), -1.0, Largest});
    };
    const auto date = [&](bool withTime) -> QVariant {
        const int day = 1 + random.bounded(3);
        QString text = QStringLiteral("2012-0%1-0%2").arg(2 + random.bounded(2)).arg(day);
        if (withTime)
            text += QStringLiteral(" %1:30:00").arg(10 + random.bounded(10));
        return text;
    };
    const auto maybeDate = [&]() -> QVariant {
        switch (random.bounded(5)) {
        case 0:
            return QVariant();
        case 1:
            return QString();
        default:
            return date(false);
        }
    };
    const QVariantList orderIds{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("t2"),
                                QStringLiteral("T3"), QStringLiteral("T4")};
    const QVariantList billIds{QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"),
                               QStringLiteral("b3")};
    const QVariantList goods{QStringLiteral("G1"), QStringLiteral("g1"), QStringLiteral("G2"),
                             QVariant(), QString()};
    const QVariantList stages{QStringLiteral("确认订单"), QStringLiteral("收款发货"),
                              QStringLiteral("交易完成"), QStringLiteral("交易取消"), QVariant()};
    const QVariantList shops{QStringLiteral("甲"), QStringLiteral("Ab"), QStringLiteral("aB"),
                             QVariant()};
    const auto some = [&](const QString &table) -> QVariant {
        return Db::scalar(MainConnStr, QStringLiteral("SELECT RecID FROM %1 ORDER BY random() "
                                                      "LIMIT 1")
                                           .arg(table));
    };

    for (int step = 0; step < 320; ++step) {
        const int kind = random.bounded(14);
        const bool out = random.bounded(2);
        const QString bill = out ? QStringLiteral("zt_StockOut") : QStringLiteral("zt_StockIN");
        const QString lines = bill + QStringLiteral("_Detail");
        const QString approval = out ? QStringLiteral("Status") : QStringLiteral("curStatus");
        switch (kind) {
        case 0:
            exec(QStringLiteral(
                     "INSERT INTO zt_Trade (ID, TradeTime, TradeStatus, Shop, sndTime, bSnd, "
                     "sndStyle, RcvTime, bRcv, overTime, RcvValue, drawbackValue, Rate, Profit, "
                     "PostFee, PostFee2, goodsCost, otherFee) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {pick(orderIds), date(true), pick(stages), pick(shops), maybeDate(),
                  random.bounded(2),
                  pick({QStringLiteral("EMS"), QStringLiteral("ems"), QVariant()}), maybeDate(),
                  random.bounded(2), maybeDate(), amount(), amount(),
                  pick({1.0, 6.8123, 0.5, QVariant(), 1234.5678}), amount(), amount(), amount(),
                  amount(), amount()});
            break;
        case 1:
        case 2:
            exec(QStringLiteral(
                     "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, "
                     "Dis, Total, Profit, Count_sellback) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {pick(orderIds), pick(goods), count(), amount(),
                  pick({1.0, 0.85, 0.5, 0.0001, QVariant(), 1e300, 1234.5678}), amount(), amount(),
                  pick({0.0, 1.0, count()})});
            break;
        case 3:
            exec(QStringLiteral("UPDATE zt_TradeGoods SET \"Count\" = ?, Count_sellback = ?, "
                                "Price = ?, Total = ? WHERE RecID = ?"),
                 {count(), pick({0.0, 1.0, count()}), amount(), amount(), some("zt_TradeGoods")});
            break;
        case 4:
            exec(QStringLiteral("DELETE FROM zt_TradeGoods WHERE RecID = ?"),
                 {some("zt_TradeGoods")});
            break;
        case 5:
            // Moved to another day, shop, stage or style.
            exec(QStringLiteral("UPDATE zt_Trade SET sndTime = ?, overTime = ?, TradeTime = ?, "
                                "Shop = ?, TradeStatus = ?, bSnd = ?, bRcv = ?, sndStyle = ? "
                                "WHERE RecID = ?"),
                 {maybeDate(), maybeDate(), date(true), pick(shops), pick(stages),
                  random.bounded(2), random.bounded(2),
                  pick({QStringLiteral("EMS"), QStringLiteral("ems")}), some("zt_Trade")});
            break;
        case 6:
            exec(QStringLiteral("UPDATE zt_Trade SET RcvValue = ?, drawbackValue = ?, Rate = ?, "
                                "Profit = ?, PostFee2 = ? WHERE RecID = ?"),
                 {amount(), amount(), pick({1.0, 6.8123, 0.5}), amount(), amount(),
                  some("zt_Trade")});
            break;
        case 7:
            exec(QStringLiteral("DELETE FROM zt_Trade WHERE RecID = ?"), {some("zt_Trade")});
            break;
        case 8:
            exec(QStringLiteral("INSERT INTO %1 (ID, \"Date\", Reason, %2) VALUES (?, ?, ?, ?)")
                     .arg(bill, approval),
                 {pick(billIds), pick({date(false), date(true), QVariant(), QString()}),
                  pick({QStringLiteral("出售"), QStringLiteral("采购"), QVariant()}),
                  pick({QStringLiteral("已审核"), QStringLiteral("未审核"), QVariant()})});
            break;
        case 9:
        case 10:
            exec(out ? QStringLiteral("INSERT INTO zt_StockOut_Detail (ID, GoodsNO, \"Count\", "
                                      "Price, Total) VALUES (?, ?, ?, ?, ?)")
                     : QStringLiteral("INSERT INTO zt_StockIN_Detail (ID, GoodsNO, \"Count\", "
                                      "Price, \"money\") VALUES (?, ?, ?, ?, ?)"),
                 {pick(billIds), pick(goods), count(), amount(), amount()});
            break;
        case 11:
            // Approved, taken back, or moved to another day or reason.
            exec(QStringLiteral("UPDATE %1 SET %2 = ?, \"Date\" = coalesce(?, \"Date\"), "
                                "Reason = coalesce(?, Reason) WHERE RecID = ?")
                     .arg(bill, approval),
                 {pick({QStringLiteral("已审核"), QStringLiteral("未审核")}),
                  pick({QVariant(), date(false)}), pick({QVariant(), QStringLiteral("其他")}),
                  some(bill)});
            break;
        case 12:
            exec(
                QStringLiteral("UPDATE %1 SET \"Count\" = ?, Price = ? WHERE RecID = ?").arg(lines),
                {count(), amount(), some(lines)});
            break;
        default:
            // A line or a whole bill or order deleted, or a head renumbered (its lines follow
            // the new number).
            switch (random.bounded(3)) {
            case 0:
                exec(QStringLiteral("DELETE FROM %1 WHERE RecID = ?").arg(lines), {some(lines)});
                break;
            case 1:
                exec(QStringLiteral("DELETE FROM %1 WHERE RecID = ?").arg(bill), {some(bill)});
                break;
            default:
                exec(QStringLiteral("UPDATE %1 SET ID = ? WHERE RecID = ?")
                         .arg(random.bounded(2) ? bill : QStringLiteral("zt_Trade")),
                     {pick(random.bounded(2) ? billIds : orderIds),
                      some(random.bounded(2) ? bill : QStringLiteral("zt_Trade"))});
                break;
            }
            break;
        }
        expectAllAsCounted("step " + std::to_string(step) + " (write " + std::to_string(kind) +
                           ")");
        if (HasFatalFailure())
            return;
    }
    makeAgain();
    expectAllAsCounted("made again");
}

// A line of the largest amount with a barcode as its count, written into a day's row and taken
// out again, leaves every figure of the row what the other lines give: where REAL sums had kept
// a line total of 40.9 as 40.875, 213.9 as 213.875, a stock-in total of 869.2 as 869.25 and a
// stock-out value of 40.9 as 0. While it is there, its value (a barcode's count at the largest
// price) is beyond range and the count is exact.
TEST(KeptExactTest, ALargeLineThatCameAndWentLeavesNoTrace)
{
    const struct
    {
        const char *what;
        QString table;
        QString figure;
        double ordinary; // the amount of the line that stays
        QString where;   // the row of the day
    } cases[] = {
        {"an order line's total", QStringLiteral("zt_TradeGoods_snd_days"), QStringLiteral("Total"),
         40.9, QStringLiteral("k.Live = 1")},
        {"a finished order line's total", QStringLiteral("zt_TradeGoods_over_days"),
         QStringLiteral("Total"), 213.9, QStringLiteral("k.Completed = 1")},
        {"a stock-in line's money", QStringLiteral("zt_StockIN_Detail_days"),
         QStringLiteral("Total"), 869.2, QStringLiteral("k.Approved = 1")},
        {"a stock-out line's value", QStringLiteral("zt_StockOut_Detail_days"),
         QStringLiteral("Value"), 40.9, QStringLiteral("k.Approved = 1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestProgramFolder folder;
        const bool order = c.table.startsWith(QLatin1String("zt_TradeGoods"));
        const bool stockIn = c.table.startsWith(QLatin1String("zt_StockIN"));
        if (order)
            exec(QStringLiteral("INSERT INTO zt_Trade (ID, TradeTime, TradeStatus, Shop, sndTime, "
                                "bSnd, overTime) VALUES ('T1', '2012-03-01 10:00:00', '交易完成', "
                                "'甲', '2012-03-01', 1, '2012-03-01')"));
        else
            exec(QStringLiteral("INSERT INTO %1 (ID, \"Date\", Reason, %2) VALUES "
                                "('B1', '2012-03-01', '采购', '已审核')")
                     .arg(stockIn ? QStringLiteral("zt_StockIN") : QStringLiteral("zt_StockOut"),
                          stockIn ? QStringLiteral("curStatus") : QStringLiteral("Status")));
        const auto addLine = [&](double lineCount, double price, double total) {
            if (order)
                exec(
                    QStringLiteral("INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, "
                                   "Dis, Total, Profit, Count_sellback) "
                                   "VALUES ('T1', 'G1', ?, ?, 1, ?, ?, 0)"),
                    {lineCount, price, total, total});
            else if (stockIn)
                exec(QStringLiteral("INSERT INTO zt_StockIN_Detail (ID, GoodsNO, \"Count\", Price, "
                                    "\"money\") VALUES ('B1', 'G1', ?, ?, ?)"),
                     {lineCount, price, total});
            else
                exec(QStringLiteral("INSERT INTO zt_StockOut_Detail (ID, GoodsNO, \"Count\", "
                                    "Price, Total) VALUES ('B1', 'G1', ?, ?, ?)"),
                     {lineCount, price, total});
            return Db::scalar(MainConnStr, QStringLiteral("SELECT last_insert_rowid()"));
        };
        addLine(1, c.ordinary, c.ordinary);
        const QVariant large = addLine(Barcode, Largest, Largest);
        const KeptSum during = keptFigure(c.table, c.figure, c.where);
        if (c.figure == QLatin1String("Value")) {
            EXPECT_TRUE(during.beyond());
            EXPECT_TRUE(during.money().beyondReach());
        } else {
            EXPECT_EQ(during.money(), MoneyFigure::of(Largest) + MoneyFigure::of(c.ordinary));
        }
        EXPECT_EQ(keptFigure(c.table, QStringLiteral("Count"), c.where).money().text(),
                  QStringLiteral("6901234567891"));
        expectAllAsCounted("the large line came");

        exec(QStringLiteral("DELETE FROM %1 WHERE RecID = ?")
                 .arg(order ? QStringLiteral("zt_TradeGoods")
                            : (stockIn ? QStringLiteral("zt_StockIN_Detail")
                                       : QStringLiteral("zt_StockOut_Detail"))),
             {large});
        const KeptSum after = keptFigure(c.table, c.figure, c.where);
        EXPECT_FALSE(after.beyond());
        EXPECT_EQ(after.money().text(), QString::number(c.ordinary));
        EXPECT_EQ(keptFigure(c.table, QStringLiteral("Count"), c.where).money().text(),
                  QStringLiteral("1"));
        expectAllAsCounted("the large line went");
    }
}

// Thousands of postings of large amounts into one day's row add up to the exact sum of their
// lines, as do the month's and all time's rows drawn from it.
TEST(KeptExactTest, ManyLargePostingsAddUpExactly)
{
    TestProgramFolder folder;
    const int postings = 2649;
    const double line = 49999999500.37;
    // A bill of one line each.
    const QString each = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                        "FROM n WHERE i < ?) ");
    exec(each + QStringLiteral("INSERT INTO zt_StockOut (ID, \"Date\", Reason, Status) "
                               "SELECT 'O' || i, '2012-03-01', '出售', '已审核' FROM n"),
         {postings});
    exec(each + QStringLiteral("INSERT INTO zt_StockOut_Detail (ID, GoodsNO, \"Count\", Price, "
                               "Total) SELECT 'O' || i, 'G1', 1, ?, ? FROM n"),
         {postings, line, line});
    const MoneyFigure expected =
        MoneyFigure::fromTenThousandths(__int128(postings) * 499999995003700LL);
    EXPECT_EQ(expected.text(), QStringLiteral("132449998676480.13"));
    for (const QString &table :
         {QStringLiteral("zt_StockOut_Detail_days"), QStringLiteral("zt_StockOut_Detail_months")}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(
            keptFigure(table, QStringLiteral("Total"), QStringLiteral("k.Approved = 1")).money(),
            expected);
        EXPECT_EQ(
            keptFigure(table, QStringLiteral("Value"), QStringLiteral("k.Approved = 1")).money(),
            expected);
    }
    expectAllAsCounted("the postings");
    makeAgain();
    expectAllAsCounted("made again");
}

// Line products on either side of where the factors' ten-thousandths multiplied together leave
// 64 bits, and products that end in exactly half a ten-thousandth (either sign), kept by the
// triggers and made again alike: each rounded half to even as the recount rounds it.
TEST(KeptExactTest, ProductsAtTheEdgeOfSixtyFourBitsRoundAsCounted)
{
    TestProgramFolder folder;
    exec(QStringLiteral("INSERT INTO zt_Trade (ID, TradeTime, TradeStatus, Shop, sndTime, bSnd) "
                        "VALUES ('T1', '2012-03-01 10:00:00', '已发货', '甲', '2012-03-01', 1)"));
    exec(QStringLiteral("INSERT INTO zt_StockOut (ID, \"Date\", Reason, Status) VALUES "
                        "('B1', '2012-03-01', '出售', '已审核')"));
    const struct
    {
        double count, back, price, dis;
    } orderLines[] = {
        {3000, 0, 2999.9999, 1},    // count * price * discount just within 64 bits
        {3000, 0, 3000.0001, 1},    // just beyond them
        {3001, 1, 3000.0001, 1},    // the returned part within, the rest beyond
        {0.0005, 0, 1000, 0.0001},  // half a ten-thousandth: to the even 0
        {0.0015, 0, 1000, 0.0001},  // to the even 0.0002
        {0, 0.0025, 1000, 0.0001},  // returned beyond the count: to -0.0002
        {-0.0035, 0, 1000, 0.0001}, // to -0.0004
    };
    // Each line a goods number of its own, so that no two roundings can make up for each other.
    int goods = 0;
    for (const auto &line : orderLines)
        exec(QStringLiteral("INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, Dis, "
                            "Total, Profit, Count_sellback) VALUES ('T1', ?, ?, ?, ?, 0, 0, ?)"),
             {QString::number(++goods), line.count, line.price, line.dis, line.back});
    const struct
    {
        double count, price;
    } outLines[] = {
        {30000, 2999999.9999}, {30000, 3000000.0001}, {0.0005, 0.0001},
        {-0.0015, 0.0001},     {0.0025, 0.0001},
    };
    for (const auto &line : outLines)
        exec(QStringLiteral("INSERT INTO zt_StockOut_Detail (ID, GoodsNO, \"Count\", Price, "
                            "Total) VALUES ('B1', ?, ?, ?, 0)"),
             {QString::number(++goods), line.count, line.price});
    expectAllAsCounted("the lines");
    makeAgain();
    expectAllAsCounted("made again");
}
