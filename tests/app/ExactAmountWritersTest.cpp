/*
 * Runs the registered writers on their fixed cases and on random large amounts, and compares what
 * they stored and showed with the exact decimal figures. A round number runs on through a writer's
 * sets, so that its rows can stay distinct in a shared folder. A second test pins the decimal
 * arithmetic itself to known results, since the expectations rest on it.
 */
#include "ExactAmountWriters.h"

#include "support/ExactDecimals.h"
#include "support/TestProgramFolder.h"

#include <memory>

#include <gtest/gtest.h>

namespace exactwriters {

std::vector<Writer> &AllWriters()
{
    // A static inside the function is built at the first call, so objects set up before main in
    // other source files can already add to it.
    static std::vector<Writer> writers;
    return writers;
}

namespace {

// How many random sets of amounts each writer gets besides its own cases.
constexpr int RandomSets = 6;

void check(const Writer &writer, const QStringList &amounts, int round,
           std::unique_ptr<TestProgramFolder> &folder)
{
    SCOPED_TRACE(QStringLiteral("%1 on %2").arg(writer.name, amounts.join(u' ')).toStdString());
    if (!folder || !writer.oneFolder) {
        // The folder before goes first: its end closes the connections a new one opens.
        folder.reset();
        folder = std::make_unique<TestProgramFolder>();
    }
    const Written expected = writer.expected(amounts);
    const Written written = writer.write(amounts, round);
    // The refusal need only contain the expected words, and nothing may have been written; the
    // lists are not compared.
    if (!expected.refusal.isEmpty()) {
        EXPECT_TRUE(written.refusal.contains(expected.refusal))
            << "told: " << written.refusal.toStdString()
            << "\nexpected to name: " << expected.refusal.toStdString();
        EXPECT_TRUE(written.wroteNothing);
        return;
    }
    EXPECT_EQ(written.refusal, QString());
    EXPECT_EQ(written.stored, expected.stored);
    EXPECT_EQ(written.texts, expected.texts);
}

} // namespace

TEST(ExactAmountWritersTest, EveryWriterKeepsTheExactFigureOrRefusesIt)
{
    ASSERT_FALSE(AllWriters().empty());
    for (const Writer &writer : AllWriters()) {
        std::unique_ptr<TestProgramFolder> folder;
        int round = 0;
        for (const QStringList &amounts : writer.cases)
            check(writer, amounts, round++, folder);
        // The seed depends on the length of the name alone, so a writer gets the same amounts in
        // each run and a failure can be repeated.
        const QStringList random = exact::largeAmounts(20261218u + uint(writer.name.size()),
                                                       RandomSets * writer.amounts,
                                                       writer.negatives);
        for (int set = 0; set < RandomSets; ++set)
            check(writer, random.mid(set * writer.amounts, writer.amounts), round++, folder);
    }
}

TEST(ExactAmountWritersTest, TheTestsOwnArithmeticIsExact)
{
    EXPECT_EQ(exact::sum({"98618577451.1223", "310228573556.6566", "62613875904.1757"}),
              "471461026911.9546");
    EXPECT_EQ(exact::amountProduct("1.5", "123456789012.3457"), "185185183518.5186");
    EXPECT_EQ(exact::amountProduct("3", "249822260190.8144"), "749466780572.4432");
    EXPECT_EQ(exact::amountProduct("0.3", "3606131897838.2749"), "1081839569351.4825");
    // The ties show rounding to the even digit: 0.00025 goes down to 0.0002, but -0.00035 goes to
    // -0.0004.
    EXPECT_EQ(exact::rounded("0.00025"), "0.0002");
    EXPECT_EQ(exact::rounded("-0.00035"), "-0.0004");
    EXPECT_EQ(exact::rounded("123.45675"), "123.4568");
    EXPECT_EQ(exact::difference("922337203685476.75", "1388695769783.6771"),
              "920948507915693.0729");
    EXPECT_EQ(exact::compare("274877906944.0001", "274877906944.0002"), -1);
    EXPECT_FALSE(exact::withinRange("922337203685477.0001"));
    EXPECT_TRUE(exact::withinRange("-922337203685477"));
    for (const QString &amount : exact::largeAmounts(1, 50, true))
        EXPECT_TRUE(exact::withinRange(amount)) << amount.toStdString();
}

} // namespace exactwriters
