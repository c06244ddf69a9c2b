/*
 * Drives the payment dialogs from the windows that open them (order review, order search, shipping
 * and the main menu) and checks what ends up in the database. The fixtures register the accounts
 * commands on a main window of their own, which installs the openers, and uninstall those openers
 * afterwards. A typical test adds rows, opens a window, queues a handler for the next dialog,
 * clicks the button that opens it, then reads back the order, stock, log and pre-deposit. Handlers
 * and message answers must be queued before the click that uses them, because the dialog runs
 * inside that click.
 */
#include "AccountsFixture.h"
#include "ReturnsFixture.h"

#include "accounts/AccountsCommands.h"
#include "accounts/CODCharge.h"
#include "accounts/PostageCharge.h"
#include "accounts/TradeChargeAR.h"
#include "accounts/TradeRcvMoney.h"
#include "accounts/ReturnGoodsGrid.h"
#include "accounts/TradeReturnGoods.h"
#include "accounts/TradeReturnMoney.h"
#include "order/shipping/ShippingWindowFixture.h"
#include "order/review/ReviewWindowFixture.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace accountscommandstest_detail {

// The openers are reached without any window, so they are taken out by hand; otherwise the next
// test would start with this one's still installed.
void uninstallAccountsOpeners()
{
    Openers::tradeReceipt().uninstall();
    Openers::tradeChargeAR().uninstall();
    Openers::tradeReturnGoods().uninstall();
    Openers::tradeReturnMoney().uninstall();
}

} // namespace accountscommandstest_detail

// The review window with the payments commands registered.
class ReviewSettlementTest : public review_test::ReviewWindowTest<>
{
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        // Registering on the main window is what installs the openers; the review window under
        // test then reaches the dialogs through them.
        RegisterAccountsCommands(shell.window);
    }
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        accountscommandstest_detail::uninstallAccountsOpeners();
    }

    // Built before SetUp and destroyed after TearDown, so the main window the commands were
    // registered on is still there while the openers are uninstalled.
    testkit::MainWindowScope shell;
};

TEST_F(ReviewSettlementTest, TheReviewWindowSettlesItsCurrentOrderThroughTheReceipt)
{
    EXPECT_TRUE(Openers::tradeReceipt().installed());
    EXPECT_TRUE(Openers::tradeChargeAR().installed());
    EXPECT_TRUE(Openers::tradeReturnGoods().installed());
    EXPECT_TRUE(Openers::tradeReturnMoney().installed());
    // The amounts are chosen to be followed through: 52 of goods and 8 of postage make the 60 the
    // receipt proposes, and a pre-deposit of 100 covers it, leaving 40.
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
    // The flag proves that the dialog opened. Without it, the expectations inside the handler
    // would be skipped unnoticed if the click opened nothing.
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
    // Settling moves the order from 确认订单 to 收款发货, so it leaves the review list.
    EXPECT_TRUE(keys(*window).isEmpty());
    EXPECT_EQ(rows::orderValue("A", "TradeStatus").toString(), "收款发货");
    EXPECT_EQ(rows::orderValue("A", "bRcv").toInt(), 1);
    EXPECT_EQ(rows::orderValue("A", "RcvValue").toDouble(), 60);
    // The day is a literal here and in the ledger line, so the test relies on the clock being
    // fixed by its set-up.
    EXPECT_EQ(rows::orderValue("A", "RcvTime").toString(), "2012-03-19");
    EXPECT_EQ(rows::orderValue("A", "ChargeType").toString(), "客户预存款");
    EXPECT_EQ(rows::orderValue("A", "RcvID").toString(), "ZF-7");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"收款结算"});
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 40);
    // The ledger line carries the amount taken, 60, followed by the balance after it, 100 - 60 =
    // 40.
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
    // The order is still listed, still in its old stage and has no log entry: cancelling must
    // leave no trace, not merely skip the payment.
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

    // Outlives the search window's tear-down, as in the review fixture.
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
    // Clicking a disabled button does nothing in Qt, so the test stops here rather than fail later
    // for a less obvious reason.
    ASSERT_TRUE(window->suiButton3->isEnabled());

    bool seen = false;
    testkit::onNextDialog<TForm_TradeChargeAR>([&seen](TForm_TradeChargeAR &dialog) {
        seen = true;
        EXPECT_EQ(dialog.TradeID, "DONE");
        // The full 50 received on the order is collected at once, which is what turns 待收款 into
        // 收款完毕; the message and CashMoney confirm the same sum.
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
        // The order is fully collected by now, so the same dialog opens with BitBtn1 disabled and
        // BitBtn3 enabled.
        EXPECT_FALSE(dialog.BitBtn1->isEnabled());
        EXPECT_TRUE(dialog.BitBtn3->isEnabled());
    });
    // No menu is opened on screen, so its popup handler is called by hand before the entry is
    // triggered, as it would be for a user.
    window->PopupMenu1Popup();
    window->N42->trigger();
    EXPECT_TRUE(seen);
}

TEST_F(SearchWriteOffTest, ReturnIntoStockRunsTheReturnDialogOnTheCurrentOrder)
{
    rows::goods("G1").stock(10).averageCost(12).add();
    rows::order("DONE")
        .number("JY-D")
        .stage("交易完成")
        .chargeType("银行收款")
        .shipped()
        .paid()
        .received(80)
        .line(rows::line("G1", 4).price(20))
        .add();
    auto window = open();
    select(*window, "DONE");
    ASSERT_TRUE(window->suiButton1->isEnabled());

    bool seen = false;
    testkit::onNextDialog<TForm_TradeReturnGoods>([this, &seen](TForm_TradeReturnGoods &dialog) {
        seen = true;
        EXPECT_EQ(dialog.TradeID, "DONE");
        EXPECT_EQ(dialog.TradeNO, "JY-D");
        // The old quantity is emptied first so that the digit does not join it. The new one goes
        // in as a key press, which runs the editor's key handling as real typing does.
        dialog.StringGrid1->InplaceEditor->setText(QString());
        QTest::keyClicks(dialog.StringGrid1->InplaceEditor, "2");
        // Two pieces at 20 would make 40. Typing 30 shows that the refund booked below is the one
        // in the box, not the one worked out from the price.
        dialog.suiEdit2->setText("30");
        folder.dialogs().answer(UserDialogs::Answer::Ok);
        dialog.BitBtn1->click();
    });
    window->suiButton1->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(folder.dialogs().lastText(), "退货入库操作成功！");
    EXPECT_EQ(rows::orderValue("DONE", "drawbackValue").toDouble(), 30);
    // The 2 returned pieces join the 10 in stock.
    EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 12);
    EXPECT_EQ(rows::tradeLog("DONE").size(), 1);
}

TEST_F(SearchWriteOffTest, AReturnPaidFromThePreDepositGoesBackToItUnderTheBillNumber)
{
    rows::customer("buyer").preDeposit(100).add();
    rows::goods("G1").stock(10).averageCost(12).add();
    rows::order("P")
        .number("JY-P")
        .customer("buyer")
        .stage("交易完成")
        .chargeType("客户预存款")
        .shipped()
        .paid()
        .received(50)
        .line(rows::line("G1", 2).price(25))
        .add();
    auto window = open();
    select(*window, "P");

    testkit::onNextDialog<TForm_TradeReturnGoods>([this](TForm_TradeReturnGoods &dialog) {
        dialog.StringGrid1->InplaceEditor->setText(QString());
        QTest::keyClicks(dialog.StringGrid1->InplaceEditor, "1");
        // One piece at 25 proposes a refund of 25. With an average cost of 12, the profit falls by
        // 25 - 12 = 13, the figure the confirmation below quotes.
        EXPECT_EQ(dialog.suiEdit2->text(), "25");
        folder.dialogs().answer(UserDialogs::Answer::Ok); // the refund and profit question
        folder.dialogs().answer(UserDialogs::Answer::Ok); // back to the pre-deposit?
        folder.dialogs().answerText("20");                // less than proposed
        dialog.BitBtn1->click();
    });
    window->suiButton1->click();
    // Decided before anything is written: the return and the transfer go in together.
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定退给客户款: 25元？ \r\n并且原订单毛利将减少: 13元？",
                           "原订单是用客户预存款结算：退货款是否增加客户预存款？",
                           "  该客户预存款增加：      ", "退货入库操作成功！"}));
    // Index 2 is the third dialog shown, the amount box. It proposes the full 25, yet the 20 typed
    // over it is what gets booked, taking the balance from 100 to 120.
    EXPECT_EQ(folder.dialogs().shown().at(2).initial, "25");
    EXPECT_EQ(returns_test::rowsOf("select Customer,\"Type\",\"Value\",remark,TradeID "
                                   "from zt_preDeposit"),
              QStringList{"buyer 退 20 对订单号:JY-P退货入库单号:TH-120319-001 的退货结算 P"});
    EXPECT_EQ(returns_test::rowsOf("select preDeposit from zt_Customer"), QStringList{"120"});
}

// The amount for the pre-deposit is decided before anything is written. Each amount no currency
// column keeps as typed, and one kept as 0, is refused naming its box, which comes again;
// cancelled there, the box gives the refund it proposed, which goes in with the return. The box
// proposes the refund as kept; an accepted amount goes in exactly with the return; one that
// would carry the balance beyond what is kept is refused and nothing is written.
TEST_F(SearchWriteOffTest, TheAmountForThePreDepositIsRefusedNamingItsBoxOrStoredExactly)
{
    // The customer starts without a pre-deposit, so the balances below are simply the sums of what
    // this test books.
    rows::customer("buyer").add();
    rows::goods("G1").stock(10).averageCost(12).add();
    rows::order("P")
        .number("JY-P")
        .customer("buyer")
        .stage("交易完成")
        .chargeType("客户预存款")
        .shipped()
        .paid()
        .received(250)
        .line(rows::line("G1", 10).price(25))
        .add();
    // A snapshot of the return data, the customers' balances and the pre-deposit ledger; comparing
    // two of them shows whether a refused return wrote anything there.
    const auto written = [] {
        return returns_test::everything() +
               returns_test::rowsOf("select customerID,preDeposit from zt_Customer") +
               returns_test::rowsOf("select * from zt_preDeposit");
    };
    // Returns one of G1 with `refund` typed, the answers given in turn, then closes the dialog.
    const auto returnOne = [this](TForm_TradeSearch &window, const QString &refund,
                                  const QStringList &amounts) {
        // Capturing by reference is sound because the handler runs within the click below, while
        // the arguments are still alive.
        testkit::onNextDialog<TForm_TradeReturnGoods>([&](TForm_TradeReturnGoods &dialog) {
            dialog.StringGrid1->InplaceEditor->setText(QString());
            QTest::keyClicks(dialog.StringGrid1->InplaceEditor, "1");
            dialog.suiEdit2->setText(refund);
            folder.dialogs().answer(UserDialogs::Answer::Ok); // the refund and profit
            folder.dialogs().answer(UserDialogs::Answer::Ok); // back to the pre-deposit?
            for (const QString &amount : amounts) {
                // A null string stands for cancelling the box; any other string is typed into it.
                if (amount.isNull())
                    folder.dialogs().answerCancel();
                else
                    folder.dialogs().answerText(amount);
            }
            dialog.BitBtn1->click();
        });
        // Forgets the messages of the previous return, so that texts and positions such as at(2)
        // count from this one. The answers are queued later, inside the handler, and are not
        // affected.
        folder.dialogs().clear();
        window.suiButton1->click();
        // Nothing left over means the box came exactly as often as amounts were supplied; a
        // refusal that failed to ask again would leave answers behind.
        EXPECT_EQ(folder.dialogs().pendingAnswers(), 0);
    };
    const QString confirm = "确定退给客户款: 25元？ \r\n并且原订单毛利将减少: 13元？";
    const QString question = "原订单是用客户预存款结算：退货款是否增加客户预存款？";
    const QString box = "  该客户预存款增加：      ";
    const QString range =
        "补偿预存款金额超出了可记的范围（-922337203685477到922337203685477）！请重新输入！";
    // The cases sit close to the limits: 922337203685477 itself is allowed, but .01 more is not.
    // NaN and inf get the range message rather than the one for text that is no number.
    // 99999999999999.99 lies within the range but has too many digits, and 0.00001 is below the
    // smallest part kept, 0.0001.
    const struct
    {
        const char *typed;
        QString said;
    } refused[] = {
        {"1e308", range},
        {"-1e308", range},
        {"1.7976931348623157e308", range},
        {"1e300", range},
        {"1e20", range},
        {"922337203685478", range},
        {"922337203685477.01", range},
        {"NaN", range},
        {"inf", range},
        {"99999999999999.99", "补偿预存款金额的位数太多，无法准确记下！请重新输入！"},
        {"0.00001", "补偿预存款金额不能为0（不足0.0001的部分不记）！请重新输入！"},
        {"abc", "补偿预存款金额必须为数字！请重新输入！"},
    };
    auto window = open();
    select(*window, "P");

    QStringList typed;
    QStringList said{confirm, question};
    // Answers and expected texts grow in step: a refused amount adds one answer but two texts, the
    // box and its refusal. The 12 amounts and the final cancel therefore need 13 answers, all
    // within a single return.
    for (const auto &r : refused) {
        typed << QString::fromLatin1(r.typed);
        said << box << r.said;
    }
    typed << QString(); // cancelled
    said << box << "退货入库操作成功！";
    returnOne(*window, "25", typed);
    EXPECT_EQ(folder.dialogs().texts(), said);
    // Fixed formatting with four decimals shows the value to the last ten-thousandth, where a
    // plain number could come back rounded or in exponent form.
    EXPECT_EQ(returns_test::rowsOf("select \"Type\",printf('%.4f',\"Value\"),"
                                   "printf('%.4f',Remaining) from zt_preDeposit"),
              QStringList{"退 25.0000 25.0000"});
    // Stock rises by one only, from 10 to 11, however many amounts were refused on the way.
    EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 11);

    // The refund proposed as kept, to the last ten-thousandth; an amount that brings the
    // balance to the largest one accepted.
    returnOne(*window, "100000000000.0001", {"922337203685452"});
    EXPECT_EQ(folder.dialogs().shown().at(2).initial, "100000000000.0001");
    EXPECT_EQ(folder.dialogs().lastText(), "退货入库操作成功！");
    // The balance of 25 from the first return plus 922337203685452 gives 922337203685477, exactly
    // the upper limit.
    EXPECT_EQ(returns_test::rowsOf("select \"Type\",printf('%.4f',\"Value\"),"
                                   "printf('%.4f',Remaining) from zt_preDeposit"),
              (QStringList{"退 25.0000 25.0000", "退 922337203685452.0000 922337203685477.0000"}));
    EXPECT_EQ(returns_test::rowsOf("select printf('%.4f',preDeposit) from zt_Customer"),
              QStringList{"922337203685477.0000"});
    // The order's refund follows the refund box, not the pre-deposit amount: 25 +
    // 100000000000.0001.
    EXPECT_EQ(returns_test::rowsOf("select printf('%.4f',drawbackValue) from zt_Trade"),
              QStringList{"100000000025.0001"});
    EXPECT_EQ(rows::goodsValue("G1", "Stock").toDouble(), 12);

    // One cent more would carry the balance beyond the range.
    const QStringList booked = written();
    returnOne(*window, "25", {"0.01"});
    // 0.01 is a valid amount by itself and fails only when added to the balance. This refusal ends
    // the attempt instead of bringing the box back, so one answer is enough.
    EXPECT_EQ(folder.dialogs().lastText(),
              "补偿预存款金额0.01加上该客户预存款922337203685477后超出了可记的范围"
              "（-922337203685477到922337203685477），不能转入预存款！");
    // Stock and refund are unchanged too: the return is not booked without its transfer to the
    // pre-deposit.
    EXPECT_EQ(written(), booked);
}

TEST_F(SearchWriteOffTest, CompensatingRefundRunsTheRefundDialogAndBooksItsAmount)
{
    rows::order("DONE")
        .stage("交易完成")
        .chargeType("银行收款")
        .shipped()
        .paid()
        .received(80)
        .refunded(5)
        .add();
    auto window = open();
    select(*window, "DONE");
    ASSERT_TRUE(window->suiButton2->isEnabled());

    bool seen = false;
    testkit::onNextDialog<TForm_TradeReturnMoney>([this, &seen](TForm_TradeReturnMoney &dialog) {
        seen = true;
        EXPECT_EQ(dialog.Label5->text(), "已经退款：5");
        dialog.suiEdit2->setText("12.5");
        // One answer is enough because 12.5 stays below the 80 received; a refund above the
        // receipts asks a further question, as the shipping test shows.
        folder.dialogs().answer(UserDialogs::Answer::Yes);
        dialog.BitBtn4->click();
    });
    window->suiButton2->click();
    EXPECT_TRUE(seen);
    // The new refund adds to the earlier one, 5 + 12.5, while the log records only the 12.5.
    EXPECT_EQ(rows::orderValue("DONE", "drawbackValue").toDouble(), 17.5);
    EXPECT_EQ(rows::tradeLog("DONE"), QStringList{"退款：12.5"});
}

// The shipping window with the payments commands registered.
class ShippingRefundTest : public shipping_test::ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        // The shipping window reaches the same refund dialog as the order search, through the
        // opener installed here.
        RegisterAccountsCommands(shell.window);
    }
    void TearDown() override
    {
        ShippingWindowTest::TearDown();
        accountscommandstest_detail::uninstallAccountsOpeners();
    }

    testkit::MainWindowScope shell;
};

TEST_F(ShippingRefundTest, TheShippingRefundRunsTheRefundDialog)
{
    shipping_test::paidOrder("T1").number("NO1").shipped().received(100).refunded(20).add();
    auto window = openBound("T1");
    // Runs the menu's popup handler before looking at the entry; a disabled action would ignore
    // trigger.
    window->PopupMenu1Popup();
    ASSERT_TRUE(window->N48->isEnabled());

    // Confirmed: the amount is booked and logged.
    bool seen = false;
    testkit::onNextDialog<TForm_TradeReturnMoney>([this, &seen](TForm_TradeReturnMoney &dialog) {
        seen = true;
        EXPECT_EQ(dialog.TradeID, "T1");
        EXPECT_EQ(dialog.TradeNO, "NO1");
        EXPECT_EQ(dialog.CustomerID, "buyer");
        EXPECT_EQ(dialog.suiEdit1->text(), "100");
        EXPECT_EQ(dialog.Label5->text(), "已经退款：20");
        // More than the 100 received, on purpose, so that both questions come: first the one about
        // exceeding the receipts, then the one about profit. Each takes one of the queued answers.
        dialog.suiEdit2->setText("150");
        folder.dialogs().answer(UserDialogs::Answer::Yes);
        folder.dialogs().answer(UserDialogs::Answer::Yes);
        dialog.BitBtn4->click();
    });
    window->N48->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"退款额大于实际已经收款，确认该操作吗？",
                           "该操作将影响该笔交易利润，确认该操作吗？"}));
    // 20 refunded before plus 150 now.
    EXPECT_EQ(rows::orderValue("T1", "drawbackValue").toDouble(), 170);
    EXPECT_EQ(rows::tradeLog("T1"), QStringList{"退款：150"});

    // Closed by its close box: nothing is booked.
    testkit::onNextDialog<TForm_TradeReturnMoney>([](TForm_TradeReturnMoney &dialog) {
        // An amount is typed before closing, so the unchanged 170 and the single log entry show
        // that closing discards it.
        dialog.suiEdit2->setText("9");
        dialog.close();
    });
    window->N48->trigger();
    EXPECT_EQ(rows::orderValue("T1", "drawbackValue").toDouble(), 170);
    EXPECT_EQ(rows::tradeLog("T1").size(), 1);
}

// 收代收款 and 付月结邮资 open their selection windows as child windows, once each.
TEST(AccountsMenuTest, TheSettlementWindowsOpenOnceFromTheirMenuItems)
{
    // Declared before the main window, so it is destroyed after it and the program folder lasts as
    // long as the window does.
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // Both entries start disabled, which shows that the registration below is what enables them.
    for (const char *name : {"N35", "N99"})
        EXPECT_FALSE(main.findChild<QAction *>(name)->isEnabled()) << name;
    RegisterAccountsCommands(main);
    for (const char *name : {"N35", "N99"}) {
        EXPECT_TRUE(main.findChild<QAction *>(name)->isEnabled()) << name;
        // Run twice on purpose: the second run must find the window already open and not create
        // another.
        main.runMenuCommand(name);
        main.runMenuCommand(name);
    }
    const QList<TForm_CODCharge *> collections = main.findChildren<TForm_CODCharge *>();
    // Searching the main window's children also proves the ownership. The count is asserted first
    // because first() needs a list that is not empty.
    ASSERT_EQ(collections.size(), 1);
    EXPECT_EQ(collections.first()->windowTitle(), "收快递代收款");
    const QList<TForm_PostageCharge *> payments = main.findChildren<TForm_PostageCharge *>();
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.first()->windowTitle(), "邮资结算");
    // This test has no fixture to tear down, so it removes the openers itself.
    accountscommandstest_detail::uninstallAccountsOpeners();
}
