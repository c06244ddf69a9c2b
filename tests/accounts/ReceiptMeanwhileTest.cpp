// The receipt settlement reads the order, waits for the user's OK, then writes. The other
// program (Quilldesk, or a second Kelvo) may cancel, settle or change the order in between, or
// the program may die between the OK and the write: here that happens at that moment, through
// a process of its own, and the customer is charged once or not at all.

#include "AccountsFixture.h"

#include "accounts/ReceiptSettlement.h"
#include "order/registration/TradeRecord.h"
#include "order/review/OrderCancel.h"
#include "order/review/Settlement.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace receiptmeanwhile_detail {

const QString Stage = QStringLiteral("确认订单");

ReceiptEntry preDepositEntry(const QString &received)
{
    ReceiptEntry entry;
    entry.Total = QStringLiteral("80");
    entry.PostFee = QStringLiteral("0");
    entry.TradeValue = QStringLiteral("80");
    entry.RcvValue = received;
    entry.ReceiptDate = QDate(2012, 3, 19);
    entry.ChargeType = ChargeType::PreDeposit;
    return entry;
}

// Settles order `key` through the receipt: its OK passes with every question answered Yes,
// `meanwhile` runs after the OK, then the settlement is written.
SettlementOutcome settleWithReceipt(const QString &key, const QString &received,
                                    const std::function<void()> &meanwhile)
{
    Openers::tradeReceipt().install([&](QWidget *, Openers::TradeReceipt &receipt) {
        const ReceiptOutcome ok = ConfirmTradeReceipt(receipt, preDepositEntry(received),
                                                      [](const QString &) { return true; });
        if (!ok.passed)
            throw std::runtime_error(ok.message.toStdString());
        if (meanwhile)
            meanwhile();
    });
    struct Uninstall
    {
        ~Uninstall() { Openers::tradeReceipt().uninstall(); }
    } uninstall;
    return SettleOrderWithDialog(nullptr, key, Stage);
}

const OtherProgramDeed cancel("cancel", [](const QStringList &args) {
    const QString refusal = CancelTrade(args.at(0));
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
});

const OtherProgramDeed settleBatch("settle-batch", [](const QStringList &args) {
    if (!SettleOrderBatch(args.at(0), Stage).settled)
        throw std::runtime_error("not settled");
});

const OtherProgramDeed receipt("receipt", [](const QStringList &args) {
    if (!settleWithReceipt(args.at(0), args.at(1), {}).settled)
        throw std::runtime_error("not settled");
});

const OtherProgramDeed reprice("reprice", [](const QStringList &args) {
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set Total=90, TradeValue=90 where ID=?"),
             {args.at(0)});
});

// The program dies after the OK, before the settlement is written.
const OtherProgramDeed dieAfterOk("die-after-ok", [](const QStringList &args) {
    settleWithReceipt(args.at(0), args.at(1), [] { std::_Exit(9); });
});

// A buyer with 100 in pre-deposit and order T1 (JY1) of 80, to be paid from it.
void buyerWithOrderT1()
{
    rows::customer("buyer").preDeposit(100).add();
    rows::order("T1")
        .number("JY1")
        .customer("buyer")
        .stage(Stage)
        .total(80)
        .tradeValue(80)
        .set("ChargeType", ChargeType::PreDeposit)
        .add();
}

double amountOf(const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(MainConnStr, sql, values).toDouble();
}

// What must hold whatever the two programs did: the balance is the opening 100 less what the
// ledger booked; each order is charged at most once, and only while it stands settled.
void expectMoneyHolds(const std::string &what)
{
    EXPECT_DOUBLE_EQ(accounts_test::preDeposit("buyer"),
                     100 - amountOf("select total(\"Value\") from zt_preDeposit"))
        << what;
    EXPECT_EQ(amountOf("select count(*) from (select TradeID from zt_preDeposit group by TradeID "
                       "having count(*) > 1)"),
              0)
        << what;
    EXPECT_EQ(amountOf("select count(*) from zt_preDeposit p where not exists (select 1 from "
                       "zt_Trade t where t.ID = p.TradeID and t.bRcv = 1)"),
              0)
        << what;
}

} // namespace receiptmeanwhile_detail

TEST(ReceiptMeanwhileTest, TheOtherProgramBetweenOkAndWrite)
{
    using namespace receiptmeanwhile_detail;
    const struct
    {
        const char *what;
        const char *deed;
        QStringList args;
        const char *refusal;
        const char *stage; // of T1 afterwards
        double charged;    // what the ledger holds afterwards
    } cases[] = {
        {"cancelled", "cancel", {"T1"}, "订单状态已经改变，操作被取消！", "交易取消", 0},
        {"settled in a batch",
         "settle-batch",
         {"T1"},
         "订单已经结算，操作被取消！",
         "收款发货",
         80},
        {"a second receipt", "receipt", {"T1", "70"}, "订单已经结算，操作被取消！", "收款发货", 70},
        {"repriced", "reprice", {"T1"}, "订单金额已被修改，操作被取消！", "确认订单", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestProgramFolder folder;
        buyerWithOrderT1();
        const SettlementOutcome outcome = settleWithReceipt("T1", "60", [&] {
            ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), c.deed, c.args), "");
        });
        EXPECT_FALSE(outcome.settled);
        EXPECT_EQ(outcome.refusal, c.refusal);
        EXPECT_EQ(rows::orderValue("T1", "TradeStatus").toString(), c.stage);
        EXPECT_DOUBLE_EQ(amountOf("select total(\"Value\") from zt_preDeposit"), c.charged);
        expectMoneyHolds(c.what);
    }
}

TEST(ReceiptMeanwhileTest, AKillBetweenOkAndWriteChargesNothing)
{
    using namespace receiptmeanwhile_detail;
    TestProgramFolder folder;
    buyerWithOrderT1();
    // The other program confirms and dies before writing.
    EXPECT_NE(RunOtherProgram(folder.filePath("db23.db"), "die-after-ok", {"T1", "60"}), "");
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 100);
    EXPECT_TRUE(accounts_test::ledger().isEmpty());
    EXPECT_EQ(rows::orderValue("T1", "bRcv").toInt(), 0);

    // Settling again charges once.
    EXPECT_TRUE(settleWithReceipt("T1", "60", {}).settled);
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 40);
    EXPECT_EQ(accounts_test::ledger(), QStringList{"2012-03-19 消 60 40 JY1 T1 buyer"});
    expectMoneyHolds("after the kill");
}
