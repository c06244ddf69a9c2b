/*
 * Exercises the booking of receipts, bad debts and resets on an order's receivable, checking the
 * outcome returned to the caller against what the database then holds. The booking tests add
 * orders through addOrder, call a booking function and read the row back with collection, mostly
 * together with the trade log. A refused booking must add no log entry, and one whose entry cannot
 * be written must leave the order unchanged. The last test needs no order: it maps a status text
 * to the commands it permits.
 */
#include "accounts/ReceivableWriteOff.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace receivablewriteofftest_detail {

// An order settled on account: receivable `owed`, `collected` of it in, in `status`.
void addOrder(const QString &id, const QVariant &owed, const QVariant &collected,
              const QString &status)
{
    rows::order(id)
        .stage("交易完成")
        .chargeType("欠款计应收")
        .set("RcvValue", owed)
        .set("CashMoney", collected)
        .set("CashStatus", status)
        .add();
}

// "CashStatus CashMoney" as stored.
QString collection(const QString &id)
{
    // Reads the row again instead of relying on the returned outcome, so a booking that computed
    // the right state but did not store it fails here.
    return rows::orderValue(id, "CashStatus").toString() + u' ' +
           rows::orderValue(id, "CashMoney").toString();
}

} // namespace receivablewriteofftest_detail

class ReceivableWriteOffTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so each has its own folder and the
    // order ID A can be used again.
    TestProgramFolder folder;
};

TEST_F(ReceivableWriteOffTest, PartReceiptsUpToTheWholeReceivable)
{
    using namespace receivablewriteofftest_detail;
    // 50 owed less 20 leaves 30 and the order stays open; the next 30 completes it. An empty
    // remark still leaves its label and the closing stop in the log.
    addOrder("A", 50, 0, "待收款");
    ChargeOutcome outcome = BookChargeReceipt("A", "20", "r");
    EXPECT_EQ(outcome.result, ChargeResult::Partial);
    EXPECT_EQ(outcome.state.CashMoney, 20);
    EXPECT_EQ(outcome.state.Cashleft().text(), "30");
    EXPECT_EQ(collection("A"), "部分收款 20");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"本次收款:20,收款备注:r 。"});

    outcome = BookChargeReceipt("A", "30", "");
    EXPECT_EQ(outcome.result, ChargeResult::Complete);
    EXPECT_EQ(outcome.state.CashMoney, 50);
    EXPECT_EQ(collection("A"), "收款完毕 50");
    EXPECT_EQ(rows::tradeLog("A"), (QStringList{"本次收款:20,收款备注:r 。",
                                               "本次收款:30,收款备注: 。"}));
}

TEST_F(ReceivableWriteOffTest, ReceiptsCountAsCurrency)
{
    using namespace receivablewriteofftest_detail;
    struct Case
    {
        const char *what;
        QVariant owed;
        QVariant collected;
        QStringList amounts;
        ChargeResult last;
        const char *stored;
    };
    // Amounts count at four decimals, not as raw doubles: 0.1 + 0.2 is 0.30000000000000004 in
    // binary and must still complete 0.3, and 9.99999 becomes 10.0000. A null on either side
    // counts as 0, so a receipt of 0 completes an order that owes nothing.
    const Case cases[] = {
        {"tenths add up", 0.3, 0, {"0.1", "0.2"}, ChargeResult::Complete, "收款完毕 0.3"},
        {"empty collected counts 0", 50, QVariant(), {"20"}, ChargeResult::Partial,
         "部分收款 20"},
        {"empty receivable counts 0", QVariant(), QVariant(), {"0"}, ChargeResult::Complete,
         "收款完毕 0"},
        {"negative lowers", 100, 30, {"-10"}, ChargeResult::Partial, "部分收款 20"},
        {"zero is a receipt", 100, 30, {"0"}, ChargeResult::Partial, "部分收款 30"},
        {"beyond the ten-thousandth", 10, 0, {"9.99999"}, ChargeResult::Complete,
         "收款完毕 10"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so each takes an ID of its own, R1 to R6.
        const QString id = QStringLiteral("R%1").arg(++n);
        addOrder(id, c.owed, c.collected, "待收款");
        ChargeOutcome outcome;
        for (const QString &amount : c.amounts)
            outcome = BookChargeReceipt(id, amount, "x");
        EXPECT_EQ(outcome.result, c.last);
        EXPECT_EQ(collection(id), c.stored);
    }
}

TEST_F(ReceivableWriteOffTest, RefusedReceiptsChangeNothing)
{
    using namespace receivablewriteofftest_detail;
    // 70 of the 100 are still open, so 70.0001 is refused for one ten-thousandth too much.
    addOrder("A", 100, 30, "部分收款");
    addOrder("DONE", 100, 100, "收款完毕");
    // A receipt of 0 is accepted on an open order but not on DONE: the completed state refuses it,
    // not the amount.
    const struct
    {
        const char *key;
        const char *amount;
        ChargeResult result;
    } cases[] = {
        {"A", "abc", ChargeResult::NotANumber},
        {"A", "", ChargeResult::NotANumber},
        {"A", "80", ChargeResult::TooLarge},
        {"A", "70.0001", ChargeResult::TooLarge},
        {"DONE", "0", ChargeResult::AlreadyComplete},
        {"gone", "10", ChargeResult::Missing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BookChargeReceipt(c.key, c.amount, "x").result, c.result) << c.amount;
    EXPECT_EQ(collection("A"), "部分收款 30");
    EXPECT_EQ(collection("DONE"), "收款完毕 100");
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
    EXPECT_TRUE(rows::tradeLog("DONE").isEmpty());
}

TEST_F(ReceivableWriteOffTest, BadDebtAndResetAreBookedWithTheirLog)
{
    using namespace receivablewriteofftest_detail;
    // Writing off closes the order but keeps the 30 collected. The reset then puts CashMoney back
    // to 0 and reopens the order, which is why the last receipt can be the full 100.
    addOrder("A", 100, 30, "部分收款");
    EXPECT_EQ(WriteOffBadDebt("A", "跑路").result, ChargeResult::WrittenOff);
    EXPECT_EQ(collection("A"), "收款完毕 30");
    // Written off already (elsewhere, say): nothing more.
    EXPECT_EQ(WriteOffBadDebt("A", "again").result, ChargeResult::AlreadyComplete);
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"坏账注销！ 备注:跑路 。"});

    const ChargeOutcome reset = ResetCharge("A", "重来");
    EXPECT_EQ(reset.result, ChargeResult::Reset);
    EXPECT_EQ(reset.state.Cashleft().text(), "100");
    EXPECT_EQ(collection("A"), "待收款 0");
    EXPECT_EQ(rows::tradeLog("A"),
              (QStringList{"坏账注销！ 备注:跑路 。", "收款清零！ 备注:重来 。"}));
    EXPECT_EQ(BookChargeReceipt("A", "100", "").result, ChargeResult::Complete);

    EXPECT_EQ(WriteOffBadDebt("gone", "").result, ChargeResult::Missing);
    EXPECT_EQ(ResetCharge("gone", "").result, ChargeResult::Missing);
}

TEST_F(ReceivableWriteOffTest, ABookingThatFailsLeavesTheOrderAsItWas)
{
    using namespace receivablewriteofftest_detail;
    addOrder("A", 100, 30, "部分收款");
    // The trigger aborts the log insert, so each booking fails at its log entry. The order can
    // still read 部分收款 30 afterwards only if its update and the log entry stand or fall together.
    Db::exec(MainConnStr,
             "create trigger log_broken before insert on zt_TradeLog "
             "begin select raise(abort, 'log unavailable'); end");
    EXPECT_THROW(BookChargeReceipt("A", "70", "x"), Db::SqlError);
    EXPECT_THROW(WriteOffBadDebt("A", "x"), Db::SqlError);
    EXPECT_THROW(ResetCharge("A", "x"), Db::SqlError);
    EXPECT_EQ(collection("A"), "部分收款 30");
}

TEST_F(ReceivableWriteOffTest, CommandsFollowTheCollectionState)
{
    // In this table only 收款完毕 closes receiving and writing off, and only 待收款 closes resetting. The
    // other statuses, the empty one included, leave all three commands open.
    const struct
    {
        const char *status;
        bool receive, badDebt, reset;
    } cases[] = {
        {"收款完毕", false, false, true},
        {"待收款", true, true, false},
        {"部分收款", true, true, true},
        {"准备收", true, true, true},
        {"", true, true, true},
    };
    for (const auto &c : cases) {
        const ChargeCommands commands = ChargeCommandsFor(c.status);
        EXPECT_EQ(QList<bool>({commands.receive, commands.badDebt, commands.reset}),
                  QList<bool>({c.receive, c.badDebt, c.reset}))
            << c.status;
    }
}
