#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "core/MoneyText.h"
#include "platform/db/CurrencySum.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <QRandomGenerator>
#include <QSqlRecord>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Fault = MoneyTextFault;

TEST(CurrencySumTest, SumsEveryValueExactly)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE amounts (x REAL DEFAULT 0)");
    struct Case
    {
        const char *what;
        QVariantList values;
        int times; // each value this many times
        QString text;
        Fault fault;
        double amount; // what a column stores, when it keeps the total
    };
    const double nan = std::nan("");
    const double tenth = 92233720368547.5;
    const QList<Case> cases = {
        {"no rows", {}, 1, "0", Fault::None, 0},
        {"empty values count as nothing", {QVariant(), 5}, 1, "5", Fault::None, 5},
        {"ten-thousandths", {100, 50.25, 0.0001}, 1, "150.2501", Fault::None, 150.2501},
        {"signs mixed below one", {-0.5, 0.25}, 1, "-0.25", Fault::None, -0.25},
        {"millions of either sign",
         {1234567.8901, -2345678.1234},
         1,
         "-1111110.2333",
         Fault::None,
         -1111110.2333},
        {"a tenth, ten thousand times", {0.1}, 10000, "1000", Fault::None, 1000},
        {"the largest amount",
         {tenth, tenth, tenth, tenth, tenth, tenth, tenth, tenth, tenth, tenth, 2},
         1,
         "922337203685477",
         Fault::None,
         922337203685477},
        {"the smallest amount",
         {-922337203685477.0},
         1,
         "-922337203685477",
         Fault::None,
         -922337203685477},
        {"one cent beyond the largest",
         {tenth, tenth, tenth, tenth, tenth, tenth, tenth, tenth, tenth, tenth, 2.01},
         1,
         "922337203685477.01",
         Fault::BeyondRange,
         nan},
        {"cents no stored value keeps",
         {600000000000.0, 600000000000.08},
         1,
         "1200000000000.08",
         Fault::TooManyDigits,
         nan},
        {"far beyond the range",
         {92233720368547.0},
         100000,
         "9223372036854700000",
         Fault::BeyondRange,
         nan},
        {"far below the range",
         {-92233720368547.0},
         100000,
         "-9223372036854700000",
         Fault::BeyondRange,
         nan},
    };
    // The terms of a select list, and the statement that reads each value once.
    const QStringList sums{QStringLiteral("SELECT %1 FROM amounts").arg(Db::CurrencySumTerms("x")),
                           Db::CurrencySumsSelect("x", "amounts WHERE true")};
    for (const Case &c : cases) {
        for (const QString &sum : sums) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(sum.toStdString());
            Db::Transaction tx(MainConnStr);
            Db::exec(MainConnStr, "DELETE FROM amounts");
            for (const QVariant &value : c.values)
                Db::exec(
                    MainConnStr,
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO amounts (x) SELECT ? FROM n",
                    {c.times, value});
            tx.commit();
            const QSqlRecord sums = Db::select(MainConnStr, sum).first();
            const MoneyFigure total = MoneyFigure::fromSums(sums.value(0), sums.value(1));
            EXPECT_EQ(total.text(), c.text);
            EXPECT_EQ(total.fault(), c.fault);
            if (c.fault == Fault::None)
                EXPECT_EQ(total.value(), c.amount);
        }
    }
}

// A stored value with more places than four is read as the money rule reads it: rounded half to
// even where its decimal text shows a half (123.45675, 0.00025), whatever its double lies on;
// from 2^39 on a value is its own rounding, a half of its binary value away from zero. A sum of
// such values adds what each reads as.
TEST(CurrencySumTest, ReadsEveryValueAsTheMoneyRule)
{
    TestProgramFolder folder;
    const struct
    {
        double value;
        qint64 units;
    } cases[] = {
        {123.45675, 1234568},
        {-123.45675, -1234568},
        {0.00025, 2},
        {-0.00025, -2},
        {0.00035, 4},
        {0.000025, 0},
        {0.00005, 0},
        {0.00015, 2},
        {1.23456789, 12346},
        {0.03125, 312}, // a half in binary and in its text: to the even neighbour
        {0.09375, 938},
        {2.00005, 20000},
        {2.00015, 20002},
        {137438953472.03125, 1374389534720312},
        {-137438953472.03125, -1374389534720312},
        {549755813887.00005, 5497558138870001}, // the double lies above the half
        {549755813888.03125, 5497558138880313}, // from 2^39 on: away from zero
        {-549755813888.03125, -5497558138880313},
        {922337203685476.75, 9223372036854767500},
        {-922337203685477.0, -9223372036854770000},
        {12.3457, 123457},
        {0.0001, 1},
        {-0.0, 0},
    };
    const QString read = QStringLiteral("SELECT %1").arg(Db::CurrencyUnitsSql("?"));
    const auto units = [&](double value) {
        // The value stands for a column: bound once for each of its uses.
        const qsizetype uses = read.count(u'?');
        return Db::scalar(MainConnStr, read, QVariantList(uses, value)).toLongLong();
    };
    // The rule lent to a connection for a fill reads every value as the SQL does.
    Db::lendCurrencyUnits(
        MainConnStr, [](double value) { return qint64(MoneyFigure::of(value).tenThousandths()); });
    const auto lent = [](const QVariant &value) {
        return Db::scalar(MainConnStr,
                          QStringLiteral("SELECT %1(?)").arg(Db::CurrencyUnitsFunction), {value});
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QByteArray::number(c.value, 'g', 17).constData());
        EXPECT_EQ(qint64(MoneyFigure::of(c.value).tenThousandths()), c.units);
        EXPECT_EQ(units(c.value), c.units);
        EXPECT_EQ(lent(c.value).toLongLong(), c.units);
    }
    // Whole numbers as stored in a column of no type; nothing; and what lies beyond the largest
    // amount, where the kept form's range test gives an infinity: a text or a blob among them.
    const QString kept = QStringLiteral("SELECT %1").arg(KeptUnitsSql("?"));
    const auto inSql = [&](const QVariant &value) {
        return Db::scalar(MainConnStr, kept, QVariantList(kept.count(u'?'), value));
    };
    const struct
    {
        QVariant value;
        QVariant units;
    } stored[] = {
        {qint64(922337203685477), Q_INT64_C(9223372036854770000)},
        {-3, -30000},
        {QVariant(), QVariant()},
        {922337203685477.25, HUGE_VAL},
        {-1e300, HUGE_VAL},
        {qint64(922337203685478), HUGE_VAL},
        {QStringLiteral("12.5"), HUGE_VAL},
        {QByteArray("\x01"), HUGE_VAL},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.value.toString().toStdString());
        for (const QVariant &units : {inSql(c.value), lent(c.value)}) {
            EXPECT_EQ(units.isNull(), c.units.isNull());
            if (!c.units.isNull())
                EXPECT_EQ(units, c.units);
        }
    }
    // Values of every size with up to eight places, halves among them, against the rule itself.
    QRandomGenerator random(390625);
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, random.bounded(16));
        double value = std::floor(random.generateDouble() * scale);
        const int places = random.bounded(9);
        const qint64 fraction = random.bounded(qint64(std::pow(10.0, places)) + 1);
        value += (i % 4 == 0 ? std::floor(fraction / 10.0) + 0.5 : double(fraction)) /
                 std::pow(10.0, places);
        if (random.bounded(2))
            value = -value;
        if (std::fabs(value) > Db::LargestCurrencyAmount)
            continue;
        SCOPED_TRACE(QByteArray::number(value, 'g', 17).constData());
        ASSERT_EQ(units(value), qint64(MoneyFigure::of(value).tenThousandths()));
        ASSERT_EQ(lent(value).toLongLong(), units(value));
    }
    Db::exec(MainConnStr, "CREATE TABLE amounts (x REAL)");
    for (const double value : {123.45675, 0.00025, 0.00025, 549755813888.03125})
        Db::exec(MainConnStr, "INSERT INTO amounts (x) VALUES (?)", {value});
    const QSqlRecord sums =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT %1 FROM amounts").arg(Db::CurrencySumTerms("x")))
            .first();
    EXPECT_EQ(MoneyFigure::fromSums(sums.value(0), sums.value(1)).text(), "549755814011.4885");
}

} // namespace
