/*
 * Tests the customer merge without a dialog. The fixture stores the buyers and keeps the RecIDs of
 * the two to be merged; entry() builds the values a dialog would hand over, MergeCustomers()
 * writes them, and column() reads the tables back in RecID order. The tests cover the sums,
 * merging under different nicknames, refusals and empty number fields.
 */
#include "MergeBuyers.h"

#include "core/AppGlobals.h"
#include "customer/CustomerMergeRecord.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace customermergerecord_test {

// Holds the two RecIDs that address the rows to merge. They are valid for the rows of the latest
// SetUp().
class CustomerMergeRecordTest : public ::testing::Test
{
protected:
    // One test calls this again after emptying the tables, so the RecIDs are looked up by nickname
    // each time instead of being assumed.
    void SetUp() override
    {
        customermergetest::twoBuyers();
        firstRecId = rows::valueOf("zt_Customer", "customerID", "first", "RecID").toLongLong();
        secondRecId = rows::valueOf("zt_Customer", "customerID", "second", "RecID").toLongLong();
    }

    // The merge as the dialog opens it: the first customer's values and the sums.
    CustomerMergeEntry entry() const
    {
        // The numbers are passed as text, as boxes would hold them, and start out equal to
        // shownSums. A test that then alters a text field plays the user who typed over an offered
        // sum.
        CustomerMergeEntry e;
        e.FirstRecID = firstRecId;
        e.SecondRecID = secondRecId;
        e.FirstCustomerID = "first";
        e.SecondCustomerID = "second";
        e.customerID = "first";
        e.Name = "张三";
        e.Tel = "111";
        const CustomerMergeSums sums = SumCustomerTotals({firstRecId, secondRecId});
        e.score = sums.score.text();
        e.preDeposit = sums.preDeposit.text();
        e.times = QString::number(sums.times);
        e.amount = sums.amount.text();
        e.amount_include_ship = sums.amountInclShip.text();
        e.shownSums = sums;
        return e;
    }

    // Sorting by RecID gives the lists a fixed order, with the newest row last. Both names go into
    // the SQL text, as neither can be bound as a value.
    static QStringList column(const char *table, const char *name)
    {
        QStringList values;
        for (const QSqlRecord &r : Db::select(
                 MainConnStr, QStringLiteral("SELECT %1 FROM %2 ORDER BY RecID")
                                  .arg(QString::fromLatin1(name), QString::fromLatin1(table))))
            values << r.value(0).toString();
        return values;
    }

    // Built before SetUp() runs, so it is in place when the buyers are stored.
    TestProgramFolder folder;
    qint64 firstRecId = 0;
    qint64 secondRecId = 0;
};

// RecID 999 has no row. It adds nothing to the sums, and reading it gives an empty optional
// instead of an error.
TEST_F(CustomerMergeRecordTest, SumsTheTotalsOfTheRowsThatAreThere)
{
    const CustomerMergeSums sums = SumCustomerTotals({firstRecId, secondRecId, 999});
    EXPECT_EQ(sums.score.text(), "12.5");
    EXPECT_EQ(sums.preDeposit.text(), "6");
    EXPECT_EQ(sums.times, 3);
    EXPECT_EQ(sums.amount.text(), "150");
    EXPECT_EQ(sums.profit.text(), "42.5");
    ASSERT_TRUE(ReadCustomerRow(firstRecId).has_value());
    EXPECT_EQ(ReadCustomerRow(firstRecId)->value("customerID").toString(), "first");
    EXPECT_FALSE(ReadCustomerRow(999).has_value());
}

// Merges under the first customer's nickname, the second's and one nobody has. The dependent
// tables must follow in all three cases.
TEST_F(CustomerMergeRecordTest, MergesUnderAnOldOrANewNicknameWithoutAWindow)
{
    const struct
    {
        const char *nickname;
        // The merged customer comes after "third" even under an old nickname: it is a new row with
        // a higher RecID, and both old rows are gone.
        QStringList customersAfter;
    } cases[] = {
        {"first", {"third", "first"}},
        {"second", {"third", "second"}},
        {"new one", {"third", "new one"}},
    };
    for (const auto &c : cases) {
        // The cases share one fixture, so the rows of the case before are cleared first.
        for (const char *table : {"zt_Customer", "zt_Trade", "zt_CustomerScore", "zt_preDeposit"})
            Db::exec(MainConnStr, QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // Stores the buyers again and reads their new RecIDs, which entry() below relies on.
        SetUp();
        CustomerMergeEntry e = entry();
        // The target nickname alone changes. FirstCustomerID and SecondCustomerID still name the
        // old owners, whose orders and ledger rows have to move.
        e.customerID = QString::fromUtf8(c.nickname);
        e.blacklist = true;
        const CustomerMergeResult result = MergeCustomers(e);
        ASSERT_TRUE(result.merged()) << c.nickname;
        EXPECT_EQ(column("zt_Customer", "customerID"), c.customersAfter) << c.nickname;
        // Two orders, one from each buyer, now both carry the merged nickname.
        EXPECT_EQ(column("zt_Trade", "CustomerID"), (QStringList{e.customerID, e.customerID}))
            << c.nickname;
        EXPECT_EQ(column("zt_CustomerScore", "Customer"), (QStringList{e.customerID, e.customerID}))
            << c.nickname;
        EXPECT_EQ(column("zt_preDeposit", "Customer"), (QStringList{e.customerID, e.customerID}))
            << c.nickname;
        const QSqlRecord merged = rows::record("zt_Customer", "RecID", result.recId);
        EXPECT_EQ(merged.value("Name").toString(), "张三");
        // entry() gives no py; the merge derives "ZS" from the name 张三.
        EXPECT_EQ(merged.value("py").toString(), "ZS");
        EXPECT_DOUBLE_EQ(merged.value("score").toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(merged.value("preDeposit").toDouble(), 6);
        EXPECT_EQ(merged.value("times").toInt(), 3);
        EXPECT_DOUBLE_EQ(merged.value("Profit").toDouble(), 42.5);
        // entry() sets neither this date nor HintRemark or RegTime, so the merge itself has to
        // supply them.
        EXPECT_EQ(merged.value("LastTradeDate").toString(), "2012-02-01");
        EXPECT_EQ(merged.value("HintRemark").toInt(), 1);
        EXPECT_EQ(merged.value("blacklist").toInt(), 1);
        EXPECT_EQ(merged.value("RegTime").toString(), "2012-03-19");
    }
}

// A merge is turned down in two ways: a bad nickname comes back as a status with a message, while
// a number that cannot be read throws. Neither may leave a trace in the tables.
TEST_F(CustomerMergeRecordTest, RefusalsAndBadNumbersWriteNothing)
{
    using Status = CustomerMergeResult::Status;
    const struct
    {
        const char *what;
        std::function<void(CustomerMergeEntry &)> change;
        // Status and message are compared just for the cases that do not throw; in the others they
        // are fillers.
        Status status;
        QString message;
        bool throws;
    } cases[] = {
        {"empty nickname", [](CustomerMergeEntry &e) { e.customerID.clear(); },
         Status::EmptyNickname, "客户网名不能为空！", false},
        {"third's nickname, in another case", [](CustomerMergeEntry &e) { e.customerID = "THIRD"; },
         Status::DuplicateNickname, "客户网名重复，请重新选择！", false},
        {"letters in the order count", [](CustomerMergeEntry &e) { e.times = "3x"; },
         Status::Merged, "", true},
        {"letters in an amount", [](CustomerMergeEntry &e) { e.amount = "abc"; }, Status::Merged,
         "", true},
    };
    for (const auto &c : cases) {
        // A fresh entry per case, so that one spoiled field is the sole cause of the refusal.
        CustomerMergeEntry e = entry();
        c.change(e);
        if (c.throws) {
            EXPECT_THROW(MergeCustomers(e), std::runtime_error) << c.what;
        } else {
            const CustomerMergeResult result = MergeCustomers(e);
            EXPECT_EQ(result.status, c.status) << c.what;
            EXPECT_EQ(result.message, c.message) << c.what;
        }
        // Checked after thrown and returned refusals alike: the three customers keep their order,
        // and both orders keep their old buyers.
        EXPECT_EQ(column("zt_Customer", "customerID"), (QStringList{"first", "second", "third"}))
            << c.what;
        EXPECT_EQ(column("zt_Trade", "CustomerID"), (QStringList{"first", "second"})) << c.what;
    }
}

// An empty score or amount is stored as null, not as zero, and a lone blank counts as empty. An
// empty order count reads back as 0.
TEST_F(CustomerMergeRecordTest, EmptyNumbersStoreNoValueAndNoOrderCount)
{
    CustomerMergeEntry e = entry();
    e.customerID = "merged";
    e.score.clear();
    e.amount = " ";
    e.times.clear();
    const CustomerMergeResult result = MergeCustomers(e);
    ASSERT_TRUE(result.merged());
    const QSqlRecord merged = rows::record("zt_Customer", "RecID", result.recId);
    EXPECT_TRUE(merged.value("score").isNull());
    EXPECT_TRUE(merged.value("amount").isNull());
    EXPECT_EQ(merged.value("times").toInt(), 0);
}

} // namespace customermergerecord_test
