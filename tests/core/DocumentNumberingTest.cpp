/*
 * Checks how GetNextDocumentNo makes document numbers from two tables: zt_NOPlan holds the
 * numbering plan of a type, and zt_NO records the numbers issued. A type is numbered either by a
 * count that restarts each day or by a running number, and the second argument decides whether the
 * number is recorded or only previewed. Most tests fill the tables, ask for numbers and compare
 * both the text and the rows left behind. The last test starts this same program as helper
 * processes to show that programs sharing one database file never get the same number.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/HelperLines.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

namespace documentnumberingtest_detail {

// The start value is the last number used, not the next one: a plan that starts at 41 gives 42
// first. The width is the least number of digits and leaves the prefix out.
void addPlan(const QString &type, bool daily, const QString &prefix, int width, int start)
{
    Db::insertRow(MainConnStr, "zt_NOPlan",
                  {{"NOType", type},
                   {"bDay", daily ? 1 : 0},
                   {"sPrefix", prefix},
                   {"sTagfixPos", width},
                   {"StartNO", start}});
}

// The pointer is the day's count for a daily number and 0 for a running number.
void addIssued(const QString &number, const QString &day, const QString &type, int pointer)
{
    Db::insertRow(MainConnStr, "zt_NO",
                  {{"OperationNO", number}, {"Date", day}, {"NOType", type}, {"Pointer", pointer}});
}

int issuedCount()
{
    return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NO").toInt();
}

} // namespace documentnumberingtest_detail

using documentnumberingtest_detail::addIssued;
using documentnumberingtest_detail::addPlan;
using documentnumberingtest_detail::issuedCount;

TEST(DocumentNumberingTest, DailyNumberWithoutPlanIsTakenAndRecorded)
{
    TestProgramFolder folder;
    EXPECT_EQ(GetNextDocumentNo("JY", true), "JY-120319-001");
    EXPECT_EQ(GetNextDocumentNo("JY", true), "JY-120319-002");

    // Ordering by rowid gives the rows in the order they were recorded, so rows[1] is the second
    // number taken.
    const Db::Rows rows = Db::select(
        MainConnStr, "SELECT OperationNO, \"Date\", NOType, Pointer FROM zt_NO ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value("OperationNO").toString(), "JY-120319-002");
    EXPECT_EQ(rows[1].value("Date").toString(), "2012-03-19");
    EXPECT_EQ(rows[1].value("NOType").toString(), "JY");
    EXPECT_EQ(rows[1].value("Pointer").toInt(), 2);
}

TEST(DocumentNumberingTest, DayCountFollowsTheHighestPointerOfTheTypeAndDay)
{
    const struct
    {
        // The next count is the highest pointer plus one, padded to three digits but never cut:
        // 999 is followed by 1000.
        int highest;
        const char *expected;
    } cases[] = {
        {0, "JY-120319-001"}, // a running-number row of the same type and day
        {4, "JY-120319-005"},
        {99, "JY-120319-100"},
        {999, "JY-120319-1000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.highest);
        // Each case needs a database of its own, or the row with the higher pointer from one case
        // would raise the count in the next.
        TestProgramFolder folder;
        addIssued("x", "2012-03-19", "JY", c.highest);
        // Other types and other days never raise the count.
        addIssued("y", "2012-03-19", "RKD", 5000);
        addIssued("z", "2012-03-18", "JY", 5000);
        EXPECT_EQ(GetNextDocumentNo("JY", false), c.expected);
    }
}

TEST(DocumentNumberingTest, DailyPlansUseTheirPrefix)
{
    const struct
    {
        const char *prefix;
        const char *expected;
    } cases[] = {
        {"RK", "RK-120319-001"},
        {"", "-120319-001"},
        {"NONE", "RKD-120319-001"}, // numbered as if there were no plan
        {"DEF", "DEF7"},            // numbered as a running-number plan
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prefix);
        TestProgramFolder folder;
        // The start value 6 matters only to the "DEF" case, which goes on to 7. The other cases
        // count by the day and begin at 001.
        addPlan("RKD", true, c.prefix, 0, 6);
        EXPECT_EQ(GetNextDocumentNo("RKD", true), c.expected);
    }
}

TEST(DocumentNumberingTest, RunningNumberIsPaddedToTheWidth)
{
    const struct
    {
        int width;
        // A width below the number of digits cuts nothing off: 42 stays whole at width 1 and at
        // width 0.
        const char *expected;
    } cases[] = {{5, "CK00042"}, {1, "CK42"}, {0, "CK42"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        TestProgramFolder folder;
        addPlan("CKD", false, "CK", c.width, 41);
        EXPECT_EQ(GetNextDocumentNo("CKD", true), c.expected);
        EXPECT_EQ(issuedCount(), 1);
        // A running number is recorded with pointer 0, so it can't raise a daily count of the same
        // type and day.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Pointer FROM zt_NO").toInt(), 0);
    }
}

TEST(DocumentNumberingTest, RunningNumberSkipsTakenValuesOfItsTypeOnly)
{
    TestProgramFolder folder;
    addPlan("CKD", false, "CK", 5, 41);
    addIssued("CK00042", "2012-03-18", "CKD", 0);
    addIssued("CK00043", "2012-03-18", "CKD", 0);
    addIssued("CK00044", "2012-03-18", "RKD", 0); // another type's number does not count

    // The search starts at 41 + 1, finds 42 and 43 taken for CKD and stops at 44.
    EXPECT_EQ(GetNextDocumentNo("CKD", false), "CK00044");
    // Even a preview moves StartNO up to the last taken number it passed, here from 41 to 43. It
    // only leaves zt_NO alone.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT StartNO FROM zt_NOPlan").toInt(), 43);
    // The number just taken is not written back; the next call finds it and moves on.
    EXPECT_EQ(GetNextDocumentNo("CKD", true), "CK00044");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT StartNO FROM zt_NOPlan").toInt(), 43);
    // The search starts from 43 again, finds 44 recorded by the call before and takes 45, so
    // StartNO becomes 44.
    EXPECT_EQ(GetNextDocumentNo("CKD", true), "CK00045");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT StartNO FROM zt_NOPlan").toInt(), 44);
}

TEST(DocumentNumberingTest, PreviewReservesNothing)
{
    TestProgramFolder folder;
    addPlan("CKD", false, "CK", 3, 0);
    // JY has no plan and counts by the day, while CKD runs on its plan, so both ways of numbering
    // are covered.
    for (const QString type : {"JY", "CKD"}) {
        SCOPED_TRACE(type.toStdString());
        const QString preview = GetNextDocumentNo(type, false);
        EXPECT_EQ(GetNextDocumentNo(type, false), preview);
        EXPECT_EQ(GetNextDocumentNo(type, true), preview);
        // Only the recorded number moves the sequence on, so the preview changes after it and not
        // before.
        EXPECT_NE(GetNextDocumentNo(type, false), preview);
    }
    // Eight calls leave two rows, one for each call that recorded its number.
    EXPECT_EQ(issuedCount(), 2);
}

// Codes that differ only in case are different types: the plan for "jy" leaves "JY" with the daily
// numbering used when there is no plan.
TEST(DocumentNumberingTest, PlanIsFoundByTheExactTypeCode)
{
    TestProgramFolder folder;
    addPlan("jy", false, "X", 2, 0);
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-001");
    EXPECT_EQ(GetNextDocumentNo("jy", false), "X01");
}

TEST(DocumentNumberingTest, NewDayRestartsTheCount)
{
    TestProgramFolder folder;
    GetNextDocumentNo("JY", true);
    GetNextDocumentNo("JY", true);
    // One second past midnight is enough to start again at 001, although two numbers of the day
    // before are on record.
    Clock::pin(QDateTime(QDate(2012, 3, 20), QTime(0, 0, 1)));
    EXPECT_EQ(GetNextDocumentNo("JY", true), "JY-120320-001");
}

TEST(DocumentNumberingTest, MissingTableReachesTheCaller)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "DROP TABLE zt_NO");
    EXPECT_THROW(GetNextDocumentNo("JY", true), Db::SqlError);
    // The failed call left no transaction open behind it.
    EXPECT_NO_THROW(Db::exec(MainConnStr, "CREATE TABLE t (a)"));
}

// Kelvo and Quilldesk number in the same file at the same time. Helper processes (this test
// program run again with the environment below) and this process take numbers at once.
namespace documentnumberingtest_detail {

// Each process takes this many numbers of each of the two types, so 80 in all.
constexpr int TakesPerProcess = 40;
constexpr int HelperProcesses = 3;

QStringList takeNumbers()
{
    QStringList numbers;
    // Taking the two types in turn puts the daily count and the running number under contention at
    // the same time.
    for (int i = 0; i < TakesPerProcess; ++i) {
        numbers << GetNextDocumentNo("JY", true);
        numbers << GetNextDocumentNo("CKD", true);
    }
    return numbers;
}

} // namespace documentnumberingtest_detail

// Does its work only as a child of the test below, which sets the environment variable. In a
// normal run the variable is empty and the test skips itself.
TEST(DocumentNumberingHelperProcess, TakesNumbers)
{
    const QString dbFile = qEnvironmentVariable("ZORBIN_NUMBERING_DB");
    if (dbFile.isEmpty())
        GTEST_SKIP() << "runs as a helper of DocumentNumberingTest.TwoProgramsNeverShareANumber";

    Db::openConnection(MainConnStr, dbFile);
    // The pin belongs to this process alone, so the helper sets the day itself; on another day its
    // JY numbers would not compete with those of the parent.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0)));
    // The parent waits for this word through a pipe, and std::endl flushes it. Left in the buffer,
    // it would keep both sides waiting.
    std::cout << "READY" << std::endl;
    helperlines::nextLine(); // go
    for (const QString &number : documentnumberingtest_detail::takeNumbers())
        std::cout << "NO:" << number.toStdString() << std::endl;
    Db::closeConnection(MainConnStr);
    Clock::unpin();
}

TEST(DocumentNumberingTest, TwoProgramsNeverShareANumber)
{
    TestProgramFolder folder;
    addPlan("CKD", false, "CK", 5, 0);

    std::vector<std::unique_ptr<QProcess>> helpers;
    for (int i = 0; i < documentnumberingtest_detail::HelperProcesses; ++i) {
        auto helper = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORBIN_NUMBERING_DB", folder.filePath("db23.db"));
        helper->setProcessEnvironment(env);
        // Runs this same executable with a filter, so the child executes the helper test and
        // nothing else.
        helper->start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=DocumentNumberingHelperProcess.TakesNumbers"});
        helpers.push_back(std::move(helper));
    }
    // Keeps what was read from each helper while waiting for its word; the rest of the output is
    // added to it at the end.
    std::vector<QByteArray> outputs(helpers.size());
    // Every helper must have its connection open before the first one is told to go. Otherwise the
    // early ones could finish before the others start, and the calls would hardly overlap.
    for (size_t i = 0; i < helpers.size(); ++i)
        ASSERT_TRUE(helperlines::waitForWord(*helpers[i], outputs[i], "READY"));
    for (auto &helper : helpers)
        ASSERT_TRUE(helperlines::say(*helper, "go"));

    // This process competes too, while the helpers are running, and only then waits for them to
    // end.
    QStringList numbers = documentnumberingtest_detail::takeNumbers();
    for (size_t i = 0; i < helpers.size(); ++i) {
        QProcess &helper = *helpers[i];
        ASSERT_TRUE(helper.waitForFinished(60000));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        // The test framework prints lines of its own to the same output, so only those marked
        // "NO:" count as numbers, with the mark cut off.
        for (const QByteArray &line : (outputs[i] + helper.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("NO:"))
                numbers << QString::fromUtf8(line.mid(3));
        }
    }

    // Two types, 40 numbers each, in 3 + 1 processes: 320.
    const int expected = 2 * documentnumberingtest_detail::TakesPerProcess *
                         (documentnumberingtest_detail::HelperProcesses + 1);
    EXPECT_EQ(numbers.size(), expected);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), expected);
    EXPECT_EQ(issuedCount(), expected);
    // Each type gets 160 numbers. With no number used twice or left out, the sequences reach
    // exactly JY-120319-160 and CK00160.
    const int half = expected / 2;
    EXPECT_TRUE(numbers.contains(QStringLiteral("JY-120319-%1").arg(half)));
    EXPECT_TRUE(numbers.contains(QStringLiteral("CK%1").arg(half, 5, 10, QLatin1Char('0'))));
}
