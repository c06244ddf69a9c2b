#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/CurrencySum.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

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
    const QString sum = QStringLiteral("SELECT %1 FROM amounts").arg(Db::CurrencySumTerms("x"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Db::Transaction tx(MainConnStr);
        Db::exec(MainConnStr, "DELETE FROM amounts");
        for (const QVariant &value : c.values)
            Db::exec(MainConnStr,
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

} // namespace
