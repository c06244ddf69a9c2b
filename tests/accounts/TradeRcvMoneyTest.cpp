/*
 * Exercises the settlement dialog of an order, from its prefilled amounts to the result handed
 * back to the opener. Most tests fill a TradeReceipt, copy it into a dialog and work its fields
 * directly; those that need the modal run register a handler with onNextDialog first, because
 * RunTradeReceipt returns only once the dialog has closed. OK returns the values through the
 * receipt with Confirmed set, and the order's settlement is written by the caller. The notice
 * button is the exception: it saves the amounts of an unsettled order itself before the mail
 * window opens.
 */
#include "AccountsFixture.h"

#include "accounts/TradeRcvMoney.h"
#include "order/review/Settlement.h"
#include "support/MessageWindows.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tradercvmoneytest_detail {

// The members the review window sets for order T1 (number JY1) of "buyer": 80 owed.
Openers::TradeReceipt receiptOfT1()
{
    // The amounts agree, 72 + 8 = 80, so no discount is involved. NotYetReceived keeps its default
    // here; tests that need a particular value set it themselves.
    Openers::TradeReceipt receipt;
    receipt.TradeID = "T1";
    receipt.TradeNO = "JY1";
    receipt.PlatformOrderNo = "P1";
    receipt.CustomerID = "buyer";
    receipt.CustomerName = "张三";
    receipt.Total = "72";
    receipt.PostFee = "8";
    receipt.TradeValue = "80";
    // Remarks travel with CRLF line ends, while the memo in the dialog works with plain \n.
    receipt.Remark = "第一行\r\n第二行";
    receipt.RcvValue = "0";
    // Deliberately not the day the tests run on, so that a date taken over from the order would
    // show.
    receipt.RcvTime = "2011-01-01";
    receipt.RcvID = "ZF-1";
    receipt.ShopName = "小店";
    receipt.ChargeType = "银行收款";
    return receipt;
}

} // namespace tradercvmoneytest_detail

class TradeRcvMoneyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The deposit lets a test see whether a payment was booked, and the address is where the
        // notice is expected to go.
        rows::customer("buyer").preDeposit(100).email("buyer@x.cn").add();
        // Stored without amounts, so the figures the dialog shows come from the receipt, and a
        // saved amount can be told from the initial 0.
        rows::order("T1").number("JY1").customer("buyer").stage("确认订单").add();
    }
    // Runs after tests that never installed the windows too, so uninstall() has to cope with that.
    void TearDown() override { messages.uninstall(); }

    // The receipt of `receipt`, shown and active.
    std::unique_ptr<TForm_TradeRcvMoney> open(const Openers::TradeReceipt &receipt)
    {
        auto dialog = std::make_unique<TForm_TradeRcvMoney>();
        // The dialog derives from TradeReceipt; assigning through the base reference replaces just
        // those members and leaves the widgets alone. It has to happen before the dialog is shown.
        static_cast<Openers::TradeReceipt &>(*dialog) = receipt;
        return testkit::shownActive(std::move(dialog));
    }

    TestProgramFolder folder;
    // Installed only by the test of the notice; without it the notice button is disabled.
    MessageWindows messages;
};

TEST_F(TradeRcvMoneyTest, ShowsTheOrderAndPrefillsTheAmountOfAnUnsettledOne)
{
    using namespace tradercvmoneytest_detail;
    // Only an unsettled order with a settlement of 0 gets the receivable, 80, as a proposal. A
    // settled 0 stays 0, and an amount already entered, 12.5, is kept.
    const struct
    {
        const char *rcvValue;
        bool notYetReceived;
        const char *shown;
    } cases[] = {
        {"0", true, "80"},
        {"0", false, "0"},
        {"12.5", true, "12.5"},
    };
    for (const auto &c : cases) {
        Openers::TradeReceipt receipt = receiptOfT1();
        receipt.RcvValue = c.rcvValue;
        receipt.NotYetReceived = c.notYetReceived;
        auto dialog = open(receipt);
        EXPECT_EQ(dialog->windowTitle(), "收款结算");
        EXPECT_EQ(dialog->suiNumberEdit4->text(), c.shown);
        // OK is offered only while the order is unsettled.
        EXPECT_EQ(dialog->BitBtn1->isEnabled(), c.notYetReceived);
        EXPECT_EQ(QStringList({dialog->suiNumberEdit1->text(), dialog->suiNumberEdit2->text(),
                               dialog->suiNumberEdit3->text(), dialog->suiEdit1->text(),
                               dialog->suiComboBox4->currentText(),
                               dialog->suiMemo1->toPlainText()}),
                  QStringList({"72", "8", "80", "ZF-1", "银行收款", "第一行\n第二行"}));
        // Today, whatever date the order brought.
        EXPECT_EQ(dialog->DateTimePicker1->date(), QDate(2012, 3, 19));
        EXPECT_TRUE(dialog->suiNumberEdit1->isReadOnly());
        EXPECT_FALSE(dialog->suiNumberEdit4->isReadOnly());
    }
    auto dialog = open(receiptOfT1());
    QStringList offered;
    for (int i = 0; i < dialog->suiComboBox4->count(); ++i)
        offered << dialog->suiComboBox4->itemText(i);
    EXPECT_EQ(offered, (QStringList{"担保交易", "银行收款", "现金收款", "快递代收", "欠款计应收",
                                    "客户预存款"}));
    // The notice needs the notice window.
    EXPECT_FALSE(dialog->BitBtn3->isEnabled());
}

TEST_F(TradeRcvMoneyTest, LeavingAnAmountChecksItAndThePostageSetsTheReceivable)
{
    using namespace tradercvmoneytest_detail;
    auto dialog = open(receiptOfT1());
    // setText() alone triggers no check; it is the focus change that does. Leaving the postage
    // adds 42 + 8 and writes 50 to both the receivable and the settlement, replacing the 99 typed
    // there.
    dialog->suiNumberEdit1->setText("42");
    dialog->suiNumberEdit4->setText("99");
    dialog->suiNumberEdit2->setFocus();
    dialog->suiNumberEdit2->setText("8");
    dialog->suiEdit1->setFocus();
    EXPECT_EQ(dialog->suiNumberEdit3->text(), "50");
    EXPECT_EQ(dialog->suiNumberEdit4->text(), "50");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // Trailing text, a Chinese numeral and an empty field all count as no number, and each field
    // has its own message.
    const struct
    {
        QLineEdit *field;
        const char *text;
        const char *message;
    } cases[] = {
        {dialog->suiNumberEdit1, "42元", "货款合计必须为数字！请重新输入！"},
        {dialog->suiNumberEdit2, "八", "应收邮资应为数字！"},
        {dialog->suiNumberEdit3, "", "合计应收必须为数字！请重新输入！"},
        {dialog->suiNumberEdit4, "12a", "结算金额必须为数字！请重新输入！"},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        // The field needs the focus before the bad text goes in, or moving to suiEdit1 would not
        // count as leaving it.
        c.field->setFocus();
        c.field->setText(c.text);
        dialog->suiEdit1->setFocus();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), c.field) << c.message;
        // The refusal gave the focus back to this field, so the next round leaves it once more. A
        // valid number keeps that from adding a second message.
        c.field->setText("1");
    }
}

TEST_F(TradeRcvMoneyTest, EnterWalksTheFieldsToOkOrCancel)
{
    using namespace tradercvmoneytest_detail;
    // With OK disabled, Enter in the last field goes to Cancel instead.
    for (const bool okOffered : {true, false}) {
        Openers::TradeReceipt receipt = receiptOfT1();
        receipt.NotYetReceived = okOffered;
        auto dialog = open(receipt);
        QStringList walked;
        dialog->suiNumberEdit1->setFocus();
        for (int i = 0; i < 6; ++i) {
            // Sends the key to whatever has the focus now, so a wrong step shows up in the walked
            // names. Six presses cover the five fields after the first amount and the final
            // button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(walked, (QStringList{"suiNumberEdit2", "suiNumberEdit3", "suiNumberEdit4",
                                       "suiComboBox4", "suiEdit1",
                                       okOffered ? "BitBtn1" : "BitBtn2"}));
        // The date is not part of that walk. Enter there goes straight to OK, or stays put when OK
        // is disabled.
        dialog->DateTimePicker1->setFocus();
        QTest::keyClick(dialog->DateTimePicker1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), okOffered ? static_cast<QWidget *>(dialog->BitBtn1)
                                                     : dialog->DateTimePicker1);
        EXPECT_TRUE(dialog->isVisible());
    }
}

// A downloaded order owes its goods and postage less the platform's discount (465.4 + 8 - 5).
// Walking through 应收邮资 makes 合计应收 and 结算金额 again, and the settlement stores both:
// the discount stays in them.
TEST_F(TradeRcvMoneyTest, WalkingThroughThePostageKeepsThePlatformDiscount)
{
    rows::order("D")
        .customer("buyer")
        .stage("确认订单")
        .total(465.4)
        .postage(8)
        .set("favourableMoney", 5)
        .tradeValue(468.4)
        .set("ChargeType", "银行收款")
        .add();
    // SettleOrderWithDialog reaches the dialog through this opener, so it must be installed before
    // the call; it is removed afterwards because it is shared beyond this test.
    Openers::tradeReceipt().install(&RunTradeReceipt);
    testkit::onNextDialog<TForm_TradeRcvMoney>([](TForm_TradeRcvMoney &dialog) {
        // Focus and key handling depend on an active window, which the modal run does not
        // guarantee by itself.
        QApplication::setActiveWindow(&dialog);
        dialog.suiNumberEdit1->setFocus();
        QTest::keyClick(dialog.suiNumberEdit1, Qt::Key_Return);
        QTest::keyClick(dialog.suiNumberEdit2, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog.suiNumberEdit3);
        // Adding only goods and postage would give 473.4 here.
        EXPECT_EQ(dialog.suiNumberEdit3->text(), "468.4");
        EXPECT_EQ(dialog.suiNumberEdit4->text(), "468.4");
        dialog.BitBtn1->click();
    });
    EXPECT_TRUE(SettleOrderWithDialog(nullptr, "D", "确认订单").settled);
    Openers::tradeReceipt().uninstall();
    // Receivable and settlement are equal, so OK asks nothing.
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(rows::orderValue("D", "TradeValue").toString(), "468.4");
    EXPECT_EQ(rows::orderValue("D", "RcvValue").toString(), "468.4");
}

TEST_F(TradeRcvMoneyTest, OkHandsTheSettlementBack)
{
    using namespace tradercvmoneytest_detail;
    Openers::TradeReceipt receipt = receiptOfT1();
    testkit::onNextDialog<TForm_TradeRcvMoney>([](TForm_TradeRcvMoney &dialog) {
        // Differs from the receivable of 80, which makes OK ask before it accepts. The trailing
        // zero is dropped on the way back: "60.50" returns as "60.5".
        dialog.suiNumberEdit4->setText("60.50");
        dialog.suiComboBox4->setEditText("客户预存款");
        dialog.suiEdit1->setText("ZF-2");
        dialog.DateTimePicker1->setDate(QDate(2012, 3, 18));
        dialog.suiMemo1->setPlainText("新\n备注");
        dialog.BitBtn1->click();
    });
    folder.dialogs().answer(UserDialogs::Answer::Yes); // the difference
    RunTradeReceipt(nullptr, receipt);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"应收款和结算金额不符，继续吗？"});
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    // Confirmed is what tells the opener that the other members hold a result.
    EXPECT_EQ(receipt.Confirmed, 1);
    // The date comes back in ISO form and the remark with CRLF again. TradeValue stays 80: a
    // smaller settlement does not lower the receivable.
    EXPECT_EQ(QStringList({receipt.RcvValue, receipt.RcvTime, receipt.ChargeType, receipt.RcvID,
                           receipt.Remark, receipt.TradeValue}),
              QStringList({"60.5", "2012-03-18", "客户预存款", "ZF-2", "新\r\n备注", "80"}));
    // The payment is booked with the settlement the review window writes, not here.
    EXPECT_EQ(accounts_test::preDeposit("buyer"), 100);
    EXPECT_TRUE(accounts_test::ledger().isEmpty());

    // Cancel, and the close box, hand back no confirmation.
    receipt = receiptOfT1();
    // Preset to 1, so that the 0 below shows the run cleared it and not that it was never set.
    receipt.Confirmed = 1;
    testkit::onNextDialog<TForm_TradeRcvMoney>(
        [](TForm_TradeRcvMoney &dialog) { dialog.BitBtn2->click(); });
    RunTradeReceipt(nullptr, receipt);
    EXPECT_EQ(receipt.Confirmed, 0);
    receipt.Confirmed = 1;
    testkit::onNextDialog<TForm_TradeRcvMoney>(
        [](TForm_TradeRcvMoney &dialog) { dialog.close(); });
    RunTradeReceipt(nullptr, receipt);
    EXPECT_EQ(receipt.Confirmed, 0);
}

TEST_F(TradeRcvMoneyTest, RefusalsKeepTheReceiptOpen)
{
    using namespace tradercvmoneytest_detail;
    auto dialog = open(receiptOfT1());
    // With the focus where the answer belongs.
    dialog->suiComboBox4->setEditText("");
    // The receipt is opened unsettled, so OK is enabled and the refusal comes from its own check.
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"结算方式不能为空！"});
    EXPECT_TRUE(dialog->suiComboBox4->hasFocus());
    // Settles the order behind the open dialog, whose NotYetReceived still says otherwise; OK has
    // to look at the row. The payment type is still empty, so this message also shows that the
    // settled check comes before the one for the type.
    Db::exec(MainConnStr, "update zt_Trade set bRcv=1 where ID='T1'");
    folder.dialogs().clear();
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"订单已经结算，操作被取消！"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Confirmed, 0);
}

TEST_F(TradeRcvMoneyTest, NoticeSavesTheAmountsAndOpensThePaymentNotice)
{
    using namespace tradercvmoneytest_detail;
    // Must come before the dialog is opened for the notice button to be enabled.
    messages.install();
    auto dialog = open(receiptOfT1());
    ASSERT_TRUE(dialog->BitBtn3->isEnabled());

    dialog->suiNumberEdit1->setText("12a");
    // click() does not move the focus, so this message comes from the button's own check and not
    // from leaving the field.
    dialog->BitBtn3->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"货款合计必须为数字！请重新输入！"});
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiNumberEdit1);
    EXPECT_TRUE(messages.mails.isEmpty());
    // One bad amount stops everything: no mail, and the row keeps its initial 0.
    EXPECT_EQ(rows::orderValue("T1", "Total").toDouble(), 0);

    dialog->suiNumberEdit1->setText("72");
    dialog->suiNumberEdit4->setText("75");
    // The apostrophe would end an SQL string literal if it went in unescaped; the remark has to
    // come back whole.
    dialog->suiMemo1->setPlainText("O'Neil");
    dialog->BitBtn3->click();
    ASSERT_EQ(messages.mails.size(), 1);
    EXPECT_EQ(messages.mails.first().TemplateCode, "SKTZ");
    // The shop name comes from the receipt, the address below from the customer's row.
    EXPECT_EQ(messages.mails.first().MailSubject, "来自“小店”的收到货款通知");
    EXPECT_EQ(messages.mails.first().MailTo, "buyer@x.cn");
    EXPECT_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 75);
    EXPECT_EQ(rows::orderValue("T1", "Remark").toString(), "O'Neil");
    // The picker's date is saved, not the 2011-01-01 the receipt brought.
    EXPECT_EQ(rows::orderValue("T1", "RcvTime").toString(), "2012-03-19");
    EXPECT_EQ(rows::tradeLog("T1"), QStringList{"收款通知"});
    EXPECT_TRUE(dialog->isVisible());

    // Cancel afterwards: the saved amounts stay, the order stays unsettled.
    dialog->BitBtn2->click();
    EXPECT_EQ(dialog->Confirmed, 0);
    EXPECT_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 75);
    // Saving for the notice writes amounts, remark and date but never marks the order settled;
    // only a confirmed receipt leads to that.
    EXPECT_EQ(rows::orderValue("T1", "bRcv").toInt(), 0);

    // A settled order: the notice opens, nothing is saved.
    Openers::TradeReceipt settled = receiptOfT1();
    settled.NotYetReceived = false;
    // The new dialog is opened before the assignment destroys the old one, which Cancel has closed
    // by now.
    dialog = open(settled);
    dialog->suiNumberEdit4->setText("1");
    dialog->BitBtn3->click();
    // Counts the notice from the first part as well, so this click added one.
    EXPECT_EQ(messages.mails.size(), 2);
    // The 1 typed above was not written; the 75 saved earlier is still there.
    EXPECT_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 75);
}
