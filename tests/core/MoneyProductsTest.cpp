#include "core/AppGlobals.h"
#include "core/MoneyProducts.h"
#include "platform/db/Database.h"
#include "support/ExactDecimals.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// A figure as the lists show it: its digits, or "超出范围".
QString shown(const MoneyFigure &figure)
{
    return QVariant::fromValue(figure).toString();
}

TEST(MoneyProductsTest, AProductIsWorkedOutOnTheWrittenDigits)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double a;
        double b;
        QString product;
    } cases[] = {
        {3, 1.23456, "3.7037"}, // 3.70368: every place of the factors counts
        {1.5, 123456789012.3457, "185185183518.5186"},
        // From 2^37 on a double's shortest text may drop a written place: 7146394234329.592.
        {1, 7146394234329.5918, "7146394234329.5918"},
        {-0.5, 713611919283.2336, "-356805959641.6168"},
        {3, 249822260190.8144, "749466780572.4432"},
        {0.3, 3606131897838.2749, "1081839569351.4825"},
        {-2.5, 0.1, "-0.25"},
        {0.1, 0.2, "0.02"},
        {0.00005, 1, "0"},      // a half goes to the even neighbour
        {0.00015, 1, "0.0002"}, // ... either way
        {-0.00025, 1, "-0.0002"},
        {1e-300, 1e-300, "0"},
        {922337203685477, 2, "1844674407370954"},
        {1e10, 1e10, "100000000000000000000"},
        {1e10, 1.0000000001e10, "超出范围"},
        {-1e15, 1e15, "超出范围"},
        {infinity, 1, "超出范围"},
        {0, 5e-324, "0"},
        {1e25, 1e-10, "1000000000000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 × %2").arg(c.a, 0, 'g', 17).arg(c.b, 0, 'g', 17).toStdString());
        EXPECT_EQ(shown(WrittenProduct(c.a, c.b)), c.product);
        EXPECT_EQ(shown(WrittenProduct(MoneyFigure::of(c.a), c.b)),
                  shown(WrittenProduct(MoneyFigure::of(c.a).value(), c.b)));
    }
    // A figure as the first factor is taken as its digits stand, past what a double holds too.
    const MoneyFigure large = *MoneyFigure::fromText("1388695769783.6771");
    EXPECT_EQ(shown(WrittenProduct(large, 0.9)), "1249826192805.3094");
    EXPECT_EQ(shown(WrittenProduct(large, 0.9)), exact::amountProduct("1388695769783.6771", "0.9"));
}

TEST(MoneyProductsTest, ASumOfProductsIsRoundedOnce)
{
    const auto figure = [](const char *text) { return *MoneyFigure::fromText(text); };
    ProductSum halves;
    halves.add(figure("0.5"), figure("0.0001"));
    halves.add(figure("0.5"), figure("0.0001"));
    EXPECT_EQ(halves.total().text(), "0.0001"); // each alone rounds to 0

    const QStringList amounts = exact::largeAmounts(7, 6, true);
    ProductSum sum;
    QStringList products;
    for (int i = 0; i + 1 < amounts.size(); i += 2) {
        sum.add(figure(qPrintable(amounts[i])), figure("1.5"));
        products << exact::product(amounts[i], "1.5");
        sum.add(figure("-0.0003"), figure(qPrintable(amounts[i + 1])));
        products << exact::product("-0.0003", amounts[i + 1]);
    }
    EXPECT_EQ(sum.total().text(), exact::rounded(exact::sum(products)));

    ProductSum beyond;
    beyond.add(figure("922337203685477"), figure("922337203685477"));
    EXPECT_TRUE(beyond.total().beyondReach());
}

// The sum in SQL of the products of two columns, against the test's own arithmetic.
TEST(MoneyProductsTest, TheSqlSumOfProductsIsExact)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE pairs (a REAL, b REAL, tag TEXT)");
    const auto sumOf = [](const QString &where) {
        const QString sql = QStringLiteral("SELECT count(*), ") +
                            ProductSumTerms("a", "b", "pairs", where) + QStringLiteral(" FROM ") +
                            ProductSumSource("a", "b", "pairs", where, "tag");
        const QSqlRecord row = *Db::selectFirst(MainConnStr, sql);
        QVariantList values;
        for (int i = 0; i < row.count(); ++i)
            values << row.value(i);
        return shown(ProductSumOf(values, 1));
    };
    EXPECT_EQ(sumOf(QString()), "0");

    const QStringList amounts = exact::largeAmounts(11, 8, true);
    const QStringList counts = {"3", "-0.5", "1.0001", "0.0003", "2", "-7", "0.1", "12345.6789"};
    QStringList products;
    for (int i = 0; i < amounts.size(); ++i) {
        Db::exec(MainConnStr, "INSERT INTO pairs (a, b, tag) VALUES (?, ?, 'x')",
                 {amounts[i].toDouble(), counts[i].toDouble()});
        products << exact::product(amounts[i], counts[i]);
    }
    // Small figures, and rows that count as nothing.
    Db::exec(MainConnStr, "INSERT INTO pairs (a, b, tag) VALUES (0.5, 0.0001, 'x'), "
                          "(0.5, 0.0001, 'x'), (NULL, 4, 'x'), (5, NULL, 'x')");
    products << "0.00005"
             << "0.00005";
    EXPECT_EQ(sumOf("tag = 'x'"), exact::rounded(exact::sum(products)));

    // Products that 64 bits of hundred-millionths hold, summed in the quick form.
    Db::exec(MainConnStr, "INSERT INTO pairs (a, b, tag) VALUES (123456.7891, -3.0003, 'q'), "
                          "(0.0001, 0.5, 'q'), (0.0001, 0.5, 'q'), (99999.9999, 99999.9999, 'q')");
    EXPECT_EQ(sumOf("tag = 'q'"),
              exact::rounded(exact::sum({exact::product("123456.7891", "-3.0003"), "0.0001",
                                         exact::product("99999.9999", "99999.9999")})));

    // Values past 2^37 times small ones, which the quick form cannot take to the unit.
    Db::exec(MainConnStr, "INSERT INTO pairs (a, b, tag) VALUES (200000000000.0001, 0.0003, 'v'), "
                          "(-300000000000.1234, 0.5, 'v'), (500000000000.9999, 0, 'v')");
    EXPECT_EQ(sumOf("tag = 'v'"),
              exact::rounded(exact::sum(exact::product("200000000000.0001", "0.0003"),
                                        exact::product("-300000000000.1234", "0.5"))));

    Db::exec(MainConnStr,
             "INSERT INTO pairs (a, b, tag) VALUES (922337203685477, "
             "922337203685477, 'y'), (1e300, 1, 'z'), (-1000000000, 100000000000, 'w')");
    EXPECT_EQ(sumOf("tag = 'y'"), "超出范围");
    EXPECT_EQ(sumOf("tag = 'z'"), "超出范围");
    // Nothing times a value past the range is nothing, in either form.
    Db::exec(MainConnStr, "INSERT INTO pairs (a, b, tag) VALUES (1e300, 0, 'n'), (5, 0.0001, 'n'), "
                          "(1e300, 0, 'm'), (922337203685477, 3, 'm')");
    EXPECT_EQ(sumOf("tag = 'n'"), "0.0005");
    EXPECT_EQ(sumOf("tag = 'm'"), "2767011611056431");
    EXPECT_EQ(sumOf("tag = 'w'"), "-100000000000000000000");
}

} // namespace
