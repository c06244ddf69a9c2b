#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DataFiles.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QSqlRecord>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>

#include <gtest/gtest.h>

namespace {

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Db::exec(MainConnStr, "CREATE TABLE t (RecID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "\"Key\" TEXT COLLATE NOCASE, amount REAL DEFAULT 0)");
    }
    int count() { return Db::scalar(MainConnStr, "SELECT count(*) FROM t").toInt(); }

    TestProgramFolder folder;
};

} // namespace

TEST(CurrencyTest, RoundsHalfToEvenAtFourDecimals)
{
    const struct
    {
        double in;
        double out;
    } cases[] = {
        {0.00005, 0.0},
        {0.00015, 0.0002},
        {0.00025, 0.0002},
        {0.00035, 0.0004},
        {10.125, 10.125},
        {10.12345, 10.1234},
        {10.12355, 10.1236},
        {-0.00025, -0.0002},
        {35.5, 35.5},
        {1.23456, 1.2346},
        {0.0, 0.0},
        {123456.78905, 123456.789},
        // Decimal halves held in binary a little off the half, and amounts far from one.
        {999.99995, 1000.0},
        {123.45675, 123.4568},
        {-0.12345, -0.1234},
        {59.9, 59.9},
        {0.00049999, 0.0005},
        {-1234567.89, -1234567.89},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Db::ToCurrency(c.in), c.out) << c.in;
    // Where the doubles lie more than a ten-thousandth apart, each amount is its own rounding:
    // it stays the same double, not the one next to it.
    for (const double amount :
         {17122821952979.125, 261189390162312.625, 1e15 + 0.125, -Db::LargestCurrencyAmount,
          549755813888.0001220703125, 18446744073709540.0}) {
        EXPECT_EQ(Db::ToCurrency(amount), amount) << std::setprecision(17) << amount;
        EXPECT_EQ(Db::ToCurrencyByText(amount), amount) << std::setprecision(17) << amount;
    }
}

// ToCurrency takes its shortcut for amounts far from a half, and must give the same bits as the
// rounding through the decimal text (the sign of a zero included): special values, decimal halves
// and their binary neighbours at every magnitude up to and past the currency range, and a
// spread of ordinary amounts.
TEST(CurrencyTest, RoundsExactlyAsTheDecimalTextDoes)
{
    const auto bitsOf = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    QList<double> inputs{std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         0.0,
                         -0.0,
                         std::numeric_limits<double>::denorm_min(),
                         -std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::max(),
                         -std::numeric_limits<double>::max(),
                         1e308,
                         1e20,
                         -1e20,
                         Db::LargestCurrencyAmount,
                         -Db::LargestCurrencyAmount,
                         Db::LargestCurrencyAmount + 0.5,
                         922337203685477.5807,
                         4503599627370496.5,
                         0.03125,
                         -0.03125,
                         1099511627776.03125};
    // Decimal halves of the fourth place (k + 0.5 ten-thousandths) at growing magnitudes, each
    // with its binary neighbours and values just inside and outside the shortcut's margin.
    for (double magnitude = 1e-4; magnitude < 1e16; magnitude *= 10) {
        for (int k : {0, 1, 2, 3, 7, 12, 99, 12345}) {
            const double half = magnitude * k + (k + 0.5) / 10000.0;
            for (double value : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                                 half + 1e-10, half - 1e-10, half + 2e-10, half - 1e-9, half + 1e-7,
                                 half * (1 + 1e-14), half * (1 - 1e-14)}) {
                inputs << value << -value;
            }
        }
    }
    // Ordinary amounts: every cent and tenth of a cent over a range, and a fixed pseudo-random
    // spread over the magnitudes.
    for (int cents = -200000; cents <= 200000; cents += 7)
        inputs << cents / 100.0 << cents / 1000.0 << cents / 100000.0;
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < 100000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = double(state >> 11) / double(1ULL << 53);
        const int exponent = int((state >> 3) % 40) - 20;
        inputs << (unit - 0.5) * std::pow(10.0, exponent);
    }
    int differing = 0;
    for (const double value : inputs) {
        if (bitsOf(Db::ToCurrency(value)) != bitsOf(Db::ToCurrencyByText(value)) &&
            ++differing <= 10)
            ADD_FAILURE() << std::setprecision(17) << value << ": " << Db::ToCurrency(value)
                          << " against " << Db::ToCurrencyByText(value);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(DatabaseTest, BindsValuesInsteadOfPastingThem)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    Db::insertRow(MainConnStr, "t", {{"Key", hostile}, {"amount", 1.5}});
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT \"Key\" FROM t WHERE amount = ?", {1.5}).toString(),
              hostile);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT amount FROM t WHERE \"Key\" = :k",
                         Db::Named{{"k", hostile}})
                  .toDouble(),
              1.5);
    // Text compares without regard to case, as the stored data always did.
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM t WHERE \"Key\" = ?", {hostile.toUpper()}));
}

TEST_F(DatabaseTest, FirstRowIsTheOneSelectGivesFirstAndNoRowIsNone)
{
    Db::insertRow(MainConnStr, "t", {{"Key", "b"}, {"amount", 2.0}});
    Db::insertRow(MainConnStr, "t", {{"Key", "a"}, {"amount", 1.0}});
    const QString sql =
        QStringLiteral("SELECT \"Key\", amount FROM t WHERE amount > ? ORDER BY \"Key\"");
    const std::optional<QSqlRecord> first = Db::selectFirst(MainConnStr, sql, {0});
    ASSERT_TRUE(first.has_value());
    const QSqlRecord expected = Db::select(MainConnStr, sql, {0}).first();
    EXPECT_EQ(first->value("Key").toString(), "a");
    EXPECT_EQ(first->value("amount"), expected.value("amount"));
    EXPECT_EQ(first->count(), expected.count());
    EXPECT_FALSE(Db::selectFirst(MainConnStr, sql, {5}).has_value());
}

TEST_F(DatabaseTest, FailedStatementCarriesStatementAndMessage)
{
    try {
        Db::exec(MainConnStr, "UPDATE no_such_table SET a = 1");
        FAIL() << "no error";
    } catch (const Db::SqlError &e) {
        EXPECT_EQ(e.statement(), "UPDATE no_such_table SET a = 1");
        EXPECT_TRUE(e.driverMessage().contains("no_such_table"));
    }
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        Db::Transaction tx(MainConnStr);
        Db::insertRow(MainConnStr, "t", {{"Key", "a"}});
    }
    EXPECT_EQ(count(), 0);
    {
        Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
        Db::insertRow(MainConnStr, "t", {{"Key", "a"}});
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(DatabaseTest, NestedGuardsCommitOnlyAtTheOutermostAndFailTogether)
{
    {
        Db::Transaction outer(MainConnStr);
        {
            Db::Transaction inner(MainConnStr);
            Db::insertRow(MainConnStr, "t", {{"Key", "inner"}});
            inner.commit();
        }
        Db::insertRow(MainConnStr, "t", {{"Key", "outer"}});
        outer.commit();
    }
    EXPECT_EQ(count(), 2);

    // An inner step that fails spoils the whole transaction, even if the outer commits.
    Db::Transaction outer(MainConnStr);
    try {
        Db::Transaction inner(MainConnStr);
        Db::insertRow(MainConnStr, "t", {{"Key", "lost"}});
        throw std::runtime_error("half-way failure");
    } catch (const std::runtime_error &) {
    }
    EXPECT_THROW(outer.commit(), Db::SqlError);
    EXPECT_EQ(count(), 2);
}

TEST_F(DatabaseTest, ReportsTablesAndColumns)
{
    EXPECT_TRUE(Db::tableExists(MainConnStr, "T"));
    EXPECT_TRUE(Db::columnExists(MainConnStr, "t", "key"));
    EXPECT_FALSE(Db::columnExists(MainConnStr, "t", "missing"));
    EXPECT_EQ(Db::escapeLike("50%_a\\b"), "50\\%\\_a\\\\b");
    Db::insertRow(MainConnStr, "t", {{"Key", "50%"}});
    Db::insertRow(MainConnStr, "t", {{"Key", "500"}});
    EXPECT_EQ(Db::select(MainConnStr, "SELECT * FROM t WHERE \"Key\" LIKE ? ESCAPE '\\'",
                         {Db::escapeLike("50%") + "%"})
                  .size(),
              1);
}

// A connection's own tables are kept in memory from the first one made outside a transaction;
// one made inside a transaction, where that cannot change, is made all the same, and a later one
// never drops it with its rows.
TEST_F(DatabaseTest, OwnTablesKeepTheirRowsWhereverTheyWereMade)
{
    Db::exec(MainConnStr, "CREATE TABLE u (RecID INTEGER PRIMARY KEY, v TEXT)");
    {
        Db::Transaction transaction(MainConnStr);
        Db::useOwnTempTable(MainConnStr, "t");
        Db::exec(MainConnStr, "INSERT INTO t (\"Key\") VALUES ('own')");
        transaction.commit();
    }
    Db::useOwnTempTable(MainConnStr, "u");
    Db::exec(MainConnStr, "INSERT INTO u (v) VALUES ('own')");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM u").toInt(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM main.t").toInt(), 0);
}

TEST(DataFilesTest, CreatesFromScriptAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString sql = dir.filePath("a.sql");
    QFile f(sql);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE x (a TEXT);\nINSERT INTO x VALUES ('semi;colon');\n"
            "INSERT INTO x VALUES ('two\nlines');\n");
    f.close();
    const QString db = dir.filePath("x.db");
    QString error;
    ASSERT_TRUE(DataFiles::createFromSql(db, {sql}, &error)) << error.toStdString();
    Db::openConnection("x", db);
    EXPECT_EQ(Db::scalar("x", "SELECT count(*) FROM x").toInt(), 2);
    Db::exec("x", "DELETE FROM x");
    Db::closeConnection("x");
    // An existing file holds the user's data and is left alone.
    ASSERT_TRUE(DataFiles::createFromSql(db, {sql}, &error));
    Db::openConnection("x", db);
    EXPECT_EQ(Db::scalar("x", "SELECT count(*) FROM x").toInt(), 0);
    Db::closeConnection("x");

    QFile bad(dir.filePath("bad.sql"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("CREATE TABLE y (a TEXT);\nINSERT INTO nowhere VALUES (1);\n");
    bad.close();
    EXPECT_FALSE(DataFiles::createFromSql(dir.filePath("y.db"), {bad.fileName()}, &error));
    EXPECT_TRUE(error.contains("bad.sql:2"));
    EXPECT_FALSE(QFile::exists(dir.filePath("y.db")));
}
