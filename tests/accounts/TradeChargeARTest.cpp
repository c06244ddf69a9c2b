/*
 * Exercises the dialog that books receipts against an order's receivable: part and full receipts,
 * a bad-debt write-off and a reset. The tests store an order row, open the dialog on its TradeID,
 * press buttons with click() and then compare the messages recorded by the test folder, the status
 * and amount in the row, the trade log and the dialog's own fields. click() runs the handler
 * before it returns, so an answer to a question has to be set beforehand and the results can be
 * checked straight after.
 */
#include "accounts/TradeChargeAR.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tradechargeartest_detail {

// Expected for a receipt as well as for a write-off, when the order turns out to be complete
// already.
const QString Refusal = QStringLiteral("该笔订单的应收款已经“收款完毕”或者做了“坏账注销”操作不能"
                                       "进行核销了！\n如果要重新收款请重新打开点击“收款清零”按钮！");

// The amount owed goes in through received(), which is what the dialog reads as the receivable;
// collected and status are set independently, so a test can store a complete order that has only
// part of its money.
void addOrder(const QString &id, double owed, double collected, const QString &status)
{
    rows::order(id)
        .stage("交易完成")
        .chargeType("欠款计应收")
        .received(owed)
        .set("CashMoney", collected)
        .set("CashStatus", status)
        .add();
}

// Reads the row again instead of the dialog, as status, space, amount: "部分收款 20".
QString collection(const QString &id)
{
    return rows::orderValue(id, "CashStatus").toString() + u' ' +
           rows::orderValue(id, "CashMoney").toString();
}

// "receivable collected this-receipt label" as the dialog shows them.
QString shown(const TForm_TradeChargeAR &dialog)
{
    // The third part is the prefilled receipt, receivable less collected: 50 owed and 20 collected
    // give "50|20|30|待收款：30".
    return QStringList({dialog.suiEdit1->text(), dialog.suiEdit2->text(), dialog.Edit1->text(),
                        dialog.Label5->text()})
        .join(u'|');
}

// Which of 收款, 坏账注销, 收款清零 are enabled, as "1" and "0".
QString commands(const TForm_TradeChargeAR &dialog)
{
    QString states;
    for (const QPushButton *button : {dialog.BitBtn1, dialog.BitBtn2, dialog.BitBtn3})
        states += button->isEnabled() ? u'1' : u'0';
    return states;
}

} // namespace tradechargeartest_detail

class TradeChargeARTest : public ::testing::Test
{
protected:
    // TradeID has to be set before the dialog is shown, since the tests expect the order's figures
    // as soon as this returns. The caller owns the dialog, so its fields and visibility can still
    // be read after it has closed.
    std::unique_ptr<TForm_TradeChargeAR> open(const QString &tradeId)
    {
        auto dialog = std::make_unique<TForm_TradeChargeAR>();
        dialog->TradeID = tradeId;
        return testkit::shownActive(std::move(dialog));
    }

    // Being a fixture member, it is made anew for each test, and it outlives the dialogs, which
    // are locals of the test bodies.
    TestProgramFolder folder;
};

TEST_F(TradeChargeARTest, PartReceiptsThenTheRest)
{
    using namespace tradechargeartest_detail;
    addOrder("A", 50, 0, "待收款");
    auto dialog = open("A");
    EXPECT_EQ(dialog->windowTitle(), "核销应收款");
    EXPECT_EQ(shown(*dialog), "50|0|50|待收款：50");
    // Nothing has been collected yet, so there is nothing to reset and the third button is off.
    EXPECT_EQ(commands(*dialog), "110");
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit1);

    dialog->Edit1->setText("20");
    dialog->Edit2->setText("r");
    // A part receipt ends in a question; Yes keeps the dialog open for the next one.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"本次收款成功，是否继续收款吗？"});
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(collection("A"), "部分收款 20");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"本次收款:20,收款备注:r 。"});
    EXPECT_TRUE(dialog->isVisible());
    // The fields are refreshed after the booking: 50 - 20 leaves 30, which is also the new
    // prefill.
    EXPECT_EQ(shown(*dialog), "50|20|30|待收款：30");
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit1);

    folder.dialogs().clear();
    // No amount is typed: the prefilled 30 is booked, and 20 + 30 reaches the 50 owed, so the
    // closing message replaces the question.
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该笔订单全部收款完毕！"});
    EXPECT_EQ(collection("A"), "收款完毕 50");
    EXPECT_EQ(dialog->suiEdit2->text(), "50");
    // After a full receipt even the reset is off in this dialog; it is offered when the order is
    // opened again.
    EXPECT_EQ(commands(*dialog), "000");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TradeChargeARTest, RefusedAmountsKeepEverything)
{
    using namespace tradechargeartest_detail;
    addOrder("A", 100, 30, "部分收款");
    auto dialog = open("A");
    EXPECT_EQ(commands(*dialog), "111");
    // Not a number, empty, and too much: with 30 of 100 collected only 70 is open, so 80 is
    // refused.
    const struct
    {
        const char *amount;
        const char *message;
    } cases[] = {
        {"七十", "请正确输入本次收款金额！"},
        {"", "请正确输入本次收款金额！"},
        {"80", "本次收款金额不能大于“待收款”的金额！"},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        dialog->Edit1->setText(c.amount);
        // Moves the focus away first, so that finding it in Edit1 afterwards shows the refusal put
        // it there.
        dialog->Edit2->setFocus();
        dialog->BitBtn1->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), dialog->Edit1);
        // The refused text stays for the user to correct.
        EXPECT_EQ(dialog->Edit1->text(), c.amount);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(collection("A"), "部分收款 30");
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());

    // A part receipt answered No closes the dialog.
    dialog->Edit1->setText("10");
    // The answer decides only whether the dialog stays open. The 10 is booked either way, giving
    // 30 + 10 = 40.
    folder.dialogs().answer(UserDialogs::Answer::No);
    dialog->BitBtn1->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(collection("A"), "部分收款 40");
}

TEST_F(TradeChargeARTest, BadDebtKeepsWhatCameIn)
{
    using namespace tradechargeartest_detail;
    addOrder("A", 50, 20, "部分收款");
    auto dialog = open("A");
    dialog->Edit2->setText("跑路");
    dialog->BitBtn2->click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"坏账注销完毕！\n如果要重新收款请重新打开点击“收款清零”按钮！"});
    // A write-off uses the same status as a full receipt but leaves the amount at 20. The 30 given
    // up shows only as the gap to the receivable and in the log entry.
    EXPECT_EQ(collection("A"), "收款完毕 20");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"坏账注销！ 备注:跑路 。"});
    // Unlike after a full receipt, the reset stays enabled here.
    EXPECT_EQ(commands(*dialog), "001");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TradeChargeARTest, ACompleteOrderOffersOnlyTheReset)
{
    using namespace tradechargeartest_detail;
    // The state a write-off leaves behind: complete, with 20 of 50 collected.
    addOrder("A", 50, 20, "收款完毕");
    auto dialog = open("A");
    EXPECT_EQ(commands(*dialog), "001");
    // The open amount is still worked out from the figures, whatever the status says; the disabled
    // buttons are what prevents booking it.
    EXPECT_EQ(shown(*dialog), "50|20|30|待收款：30");

    dialog->Edit2->setText("重来");
    dialog->BitBtn3->click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"收款金额清零,状态恢复到没有核销过！\n      可以重新核销！"});
    // Amount and status go back together, and the dialog stays open with its first two commands
    // available again.
    EXPECT_EQ(collection("A"), "待收款 0");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"收款清零！ 备注:重来 。"});
    EXPECT_EQ(shown(*dialog), "50|0|50|待收款：50");
    EXPECT_EQ(commands(*dialog), "110");
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit1);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TradeChargeARTest, AnOrderCompletedMeanwhileIsRefused)
{
    using namespace tradechargeartest_detail;
    const struct
    {
        const char *what;
        // A pointer to member, because the button belongs to a dialog that is opened only inside
        // the loop.
        QPushButton *TForm_TradeChargeAR::*button;
    } cases[] = {
        {"receipt", &TForm_TradeChargeAR::BitBtn1},
        {"bad debt", &TForm_TradeChargeAR::BitBtn2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Order A is added again in each round, so the row of the round before has to go first.
        Db::exec(MainConnStr, "delete from zt_Trade");
        addOrder("A", 50, 20, "部分收款");
        auto dialog = open("A");
        // Changes the row behind the open dialog, which still shows 20 collected and both commands
        // enabled. The refusal can therefore only come from reading the order again on the click.
        Db::exec(MainConnStr,
                 "update zt_Trade set CashStatus='收款完毕',CashMoney=50 where ID='A'");
        folder.dialogs().clear();
        (dialog.get()->*c.button)->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{Refusal});
        EXPECT_FALSE(dialog->isVisible());
        // The amount stored meanwhile survives; neither command writes its own figures over it.
        EXPECT_EQ(collection("A"), "收款完毕 50");
        EXPECT_TRUE(rows::tradeLog("A").isEmpty());
    }
}

TEST_F(TradeChargeARTest, EnterMovesToTheReceiptAndAMissingOrderClosesAtOnce)
{
    using namespace tradechargeartest_detail;
    addOrder("A", 50, 0, "待收款");
    auto dialog = open("A");
    // Enter only moves the focus from amount to remark to the receipt button; booking takes a
    // further key or click.
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit2);
    QTest::keyClick(dialog->Edit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->BitBtn1);

    // The opener's run ends by itself, without a word.
    RunTradeChargeAR(nullptr, "gone");
    // No handler is set up to close a dialog, so one that stayed open would hold the test in the
    // call above.
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
