#include "AccountsFixture.h"

#include "accounts/AccountsCommands.h"
#include "accounts/CODCharge.h"
#include "accounts/PostageCharge.h"
#include "accounts/TradeChargeAR.h"
#include "accounts/TradeRcvMoney.h"
#include "order/review/ReviewWindowFixture.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace accountscommandstest_detail {

void uninstallAccountsOpeners()
{
    Openers::tradeReceipt().uninstall();
    Openers::tradeChargeAR().uninstall();
}

} // namespace accountscommandstest_detail

// The review window with the payments commands registered.
class ReviewSettlementTest : public review_test::ReviewWindowTest<>
{
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        RegisterAccountsCommands(shell.window);
    }
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        accountscommandstest_detail::uninstallAccountsOpeners();
    }

    testkit::MainWindowScope shell;
};

TEST_F(ReviewSettlementTest, TheReviewWindowSettlesItsCurrentOrderThroughTheReceipt)
{
    EXPECT_TRUE(Openers::tradeReceipt().installed());
    EXPECT_TRUE(Openers::tradeChargeAR().installed());
    rows::customer("buyer").preDeposit(100).add();
    rows::order("A")
        .number("JY-A")
        .customer("buyer")
        .stage("确认订单")
        .total(52)
        .postage(8)
        .tradeValue(60)
        .add();
    auto window = open();
    window->ListView2->selectOnly(0);

    bool seen = false;
    testkit::onNextDialog<TForm_TradeRcvMoney>([&seen](TForm_TradeRcvMoney &dialog) {
        seen = true;
        EXPECT_EQ(dialog.suiNumberEdit4->text(), "60");
        EXPECT_TRUE(dialog.BitBtn1->isEnabled());
        dialog.suiComboBox4->setEditText("客户预存款");
        dialog.suiEdit1->setText("ZF-7");
        dialog.BitBtn1->click();
    });
    window->suiButton2->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(keys(*window).isEmpty());
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "收款发货");
    EXPECT_EQ(rows::orderValue("A", "bRcv").toInt(), 1);
    EXPECT_EQ(rows::orderValue("A", "RcvValue").toDouble(), 60);
    EXPECT_EQ(rows::orderValue("A", "RcvTime").toString(), "2012-03-19");
    EXPECT_EQ(rows::orderValue("A", "ChargeType").toString(), "客户预存款");
    EXPECT_EQ(rows::orderValue("A", "RcvID").toString(), "ZF-7");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"收款结算"});
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 40);
    EXPECT_EQ(accounts_test::ledger(), QStringList{"2012-03-19 消 60 40 JY-A A buyer"});
}

TEST_F(ReviewSettlementTest, ACancelledReceiptLeavesTheOrderUnderReview)
{
    rows::order("A").stage("确认订单").tradeValue(60).add();
    auto window = open();
    window->ListView2->selectOnly(0);
    testkit::onNextDialog<TForm_TradeRcvMoney>(
        [](TForm_TradeRcvMoney &dialog) { dialog.BitBtn2->click(); });
    window->suiButton2->click();
    EXPECT_EQ(keys(*window), QStringList{"A"});
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "确认订单");
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
}

// The order search with the payments commands registered.
class SearchWriteOffTest
    : public review_test::ReviewWindowTest<TForm_TradeSearch, testkit::Browser::Own>
{
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        RegisterAccountsCommands(shell.window);
    }
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        accountscommandstest_detail::uninstallAccountsOpeners();
    }

    testkit::MainWindowScope shell;
};

TEST_F(SearchWriteOffTest, CollectingAReceivableRunsTheWriteOffOnTheCurrentOrder)
{
    rows::order("DONE")
        .stage("交易完成")
        .chargeType("欠款计应收")
        .received(50)
        .set("CashStatus", "待收款")
        .add();
    auto window = open();
    select(*window, "DONE");
    ASSERT_TRUE(window->suiButton3->isEnabled());

    bool seen = false;
    testkit::onNextDialog<TForm_TradeChargeAR>([&seen](TForm_TradeChargeAR &dialog) {
        seen = true;
        EXPECT_EQ(dialog.TradeID, "DONE");
        dialog.Edit1->setText("50");
        dialog.BitBtn1->click();
    });
    window->suiButton3->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该笔订单全部收款完毕！"});
    EXPECT_EQ(rows::orderValue("DONE", "CashStatus").toString(), "收款完毕");
    EXPECT_EQ(rows::orderValue("DONE", "CashMoney").toDouble(), 50);

    // The menu entry runs the same.
    seen = false;
    testkit::onNextDialog<TForm_TradeChargeAR>([&seen](TForm_TradeChargeAR &dialog) {
        seen = true;
        EXPECT_FALSE(dialog.BitBtn1->isEnabled());
        EXPECT_TRUE(dialog.BitBtn3->isEnabled());
    });
    window->PopupMenu1Popup();
    window->N42->trigger();
    EXPECT_TRUE(seen);
}

// 收代收款 and 付月结邮资 open their selection windows as child windows, once each.
TEST(AccountsMenuTest, TheSettlementWindowsOpenOnceFromTheirMenuItems)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    for (const char *name : {"N35", "N99"})
        EXPECT_FALSE(main.findChild<QAction *>(name)->isEnabled()) << name;
    RegisterAccountsCommands(main);
    for (const char *name : {"N35", "N99"}) {
        EXPECT_TRUE(main.findChild<QAction *>(name)->isEnabled()) << name;
        main.runMenuCommand(name);
        main.runMenuCommand(name);
    }
    const QList<TForm_CODCharge *> collections = main.findChildren<TForm_CODCharge *>();
    ASSERT_EQ(collections.size(), 1);
    EXPECT_EQ(collections.first()->windowTitle(), "收快递代收款");
    const QList<TForm_PostageCharge *> payments = main.findChildren<TForm_PostageCharge *>();
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.first()->windowTitle(), "邮资结算");
    accountscommandstest_detail::uninstallAccountsOpeners();
}
