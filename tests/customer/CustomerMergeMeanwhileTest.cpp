// The customer merge shows the two customers' totals in its dialog and writes later. An order
// completed or a pre-deposit booked by the other program meanwhile must be in the merged row.

#include "MergeBuyers.h"

#include "core/AppGlobals.h"
#include "customer/CustomerMergeRecord.h"
#include "operations/CustomerTotals.h"
#include "platform/db/Database.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace customermergemeanwhile_detail {

// The other program completes order T3 of "second" and books a pre-deposit of 20 for it.
const OtherProgramDeed completeAndDeposit("complete-and-deposit", [](const QStringList &) {
    SettleTrade(QStringLiteral("T3"), QString(), QStringLiteral("second"), 33, 30, QString());
    if (!BookPreDepositMovement(QStringLiteral("second"), QStringLiteral("存"), 20, 20,
                                QStringLiteral("2012-03-19"), QString(), QString()))
        throw std::runtime_error("no deposit");
});

double total(const char *column)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT total(%1) FROM zt_Customer WHERE customerID IN "
                                     "('first', 'second')")
                          .arg(QString::fromLatin1(column)))
        .toDouble();
}

} // namespace customermergemeanwhile_detail

TEST(CustomerMergeMeanwhileTest, TotalsAreSummedInsideTheWrite)
{
    using namespace customermergemeanwhile_detail;
    const struct
    {
        const char *what;
        const char *typedTimes; // the order count as the user left it; null: the offered sum
    } cases[] = {
        {"offered sums", nullptr},
        {"typed order count", "7"},
    };
    for (const auto &c : cases) {
        TestProgramFolder folder;
        customermergetest::twoBuyers();
        rows::order("T3")
            .customer("second")
            .stage("收款发货")
            .line(rows::line("G1", 1).price(30).total(30))
            .add();
        // The dialog opens with the sums of now.
        CustomerMergeEntry e;
        e.FirstRecID = rows::valueOf("zt_Customer", "customerID", "first", "RecID").toLongLong();
        e.SecondRecID = rows::valueOf("zt_Customer", "customerID", "second", "RecID").toLongLong();
        e.FirstCustomerID = QStringLiteral("first");
        e.SecondCustomerID = QStringLiteral("second");
        e.customerID = QStringLiteral("first");
        e.shownSums = SumCustomerTotals({e.FirstRecID, e.SecondRecID});
        e.score = e.shownSums.score.text();
        e.preDeposit = e.shownSums.preDeposit.text();
        e.times = c.typedTimes ? QString::fromLatin1(c.typedTimes)
                               : QString::number(e.shownSums.times);
        e.amount = e.shownSums.amount.text();
        e.amount_include_ship = e.shownSums.amountInclShip.text();

        ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "complete-and-deposit"), "")
            << c.what;
        // What both rows hold once the other program is done: the merged row must hold it.
        const double score = total("score");
        const double preDeposit = total("preDeposit");
        const double times = total("times");
        const double amount = total("amount");
        const double amountInclShip = total("amount_include_ship");
        const double profit = total("Profit");
        ASSERT_EQ(times, e.shownSums.times + 1) << c.what;
        ASSERT_EQ(preDeposit, e.shownSums.preDeposit.value() + 20) << c.what;

        const CustomerMergeResult result = MergeCustomers(e);
        ASSERT_TRUE(result.merged()) << c.what;
        const QSqlRecord merged = rows::record("zt_Customer", "RecID", result.recId);
        EXPECT_DOUBLE_EQ(merged.value("score").toDouble(), score) << c.what;
        EXPECT_DOUBLE_EQ(merged.value("preDeposit").toDouble(), preDeposit) << c.what;
        EXPECT_DOUBLE_EQ(merged.value("amount").toDouble(), amount) << c.what;
        EXPECT_DOUBLE_EQ(merged.value("amount_include_ship").toDouble(), amountInclShip)
            << c.what;
        EXPECT_DOUBLE_EQ(merged.value("Profit").toDouble(), profit) << c.what;
        EXPECT_EQ(merged.value("times").toInt(), c.typedTimes ? 7 : int(times)) << c.what;
        // The pre-deposit ledger and the completed order moved with the customer.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_preDeposit WHERE Customer = "
                                          "'first'")
                      .toInt(),
                  3)
            << c.what;
        EXPECT_EQ(rows::orderValue("T3", "CustomerID").toString(), "first") << c.what;
    }
}
