/*
 * Checks the refund of money in two layers. ConfirmRefund is called directly with the two typed
 * texts and scripted answers, which covers the amounts and the order of the questions; the form is
 * then driven through its widgets to check what it shows, where the focus goes and when it closes.
 * An amount reaches the caller together with a confirmation, and both stay 0 on the ways out that
 * confirm nothing.
 */
#include "accounts/RefundConfirmation.h"
#include "accounts/TradeReturnMoney.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tradereturnmoneytest_detail {

// Asked before LowersProfit, and just when the refund exceeds what was received; LowersProfit
// follows for each readable amount unless this question was refused.
const QString AboveReceived = QStringLiteral("退款额大于实际已经收款，确认该操作吗？");
const QString LowersProfit = QStringLiteral("该操作将影响该笔交易利润，确认该操作吗？");

} // namespace tradereturnmoneytest_detail

// Supplies the program folder and opens the form for an order; the orders themselves are added by
// the tests, since each needs other received and refunded amounts.
class TradeReturnMoneyTest : public ::testing::Test
{
protected:
    std::unique_ptr<TForm_TradeReturnMoney> open(const QString &tradeId)
    {
        auto dialog = std::make_unique<TForm_TradeReturnMoney>();
        dialog->TradeID = tradeId;
        return testkit::shownActive(std::move(dialog));
    }

    TestProgramFolder folder;
};

TEST_F(TradeReturnMoneyTest, TheAmountIsCheckedAndConfirmed)
{
    using namespace tradereturnmoneytest_detail;
    // One call of ConfirmRefund: the typed texts, the answers given in turn, and the questions,
    // message and decision that must come of them. There are as many answers as questions
    // expected.
    struct Case
    {
        const char *received, *refund;
        QList<bool> answers;
        QStringList asked;
        const char *message;
        bool confirmed;
        double amount;
    };
    // An amount equal to the received one is not above it, and an empty received text counts as 0,
    // so 5 is above it. 100.00001 against 100 raises no question either, though the amount keeps
    // its last digit. Zero and negative refunds are accepted. Unreadable text gives the message
    // without a question, and a first No ends the run before the second question.
    const Case cases[] = {
        {"100", "30", {true}, {LowersProfit}, "", true, 30},
        {"80", "80", {true}, {LowersProfit}, "", true, 80},
        {"100", "150", {true, true}, {AboveReceived, LowersProfit}, "", true, 150},
        {"", "5", {true, true}, {AboveReceived, LowersProfit}, "", true, 5},
        {"100", "0", {true}, {LowersProfit}, "", true, 0},
        {"100", "-5", {true}, {LowersProfit}, "", true, -5},
        {"100", " 12.5 ", {true}, {LowersProfit}, "", true, 12.5},
        {"100", "100.00001", {true}, {LowersProfit}, "", true, 100.00001},
        {"100", "1,5", {}, {}, "请正确输入退款金额！", false, 0},
        {"100", "", {}, {}, "请正确输入退款金额！", false, 0},
        {"100", "150", {false}, {AboveReceived}, "", false, 0},
        {"100", "150", {true, false}, {AboveReceived, LowersProfit}, "", false, 0},
        {"100", "30", {false}, {LowersProfit}, "", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.received) + " / " + c.refund);
        AskScript ask;
        for (const bool answer : c.answers)
            ask.answer(answer);
        const RefundDecision decision = ConfirmRefund(c.received, c.refund, ask.ask());
        EXPECT_EQ(ask.texts(), c.asked);
        EXPECT_EQ(decision.message, c.message);
        EXPECT_EQ(decision.confirmed, c.confirmed);
        EXPECT_EQ(decision.amount, c.amount);
        for (const Question &question : ask.asked()) {
            EXPECT_EQ(question.buttons, Question::Buttons::YesNo);
            EXPECT_EQ(question.title, "请确认");
        }
    }
}

TEST_F(TradeReturnMoneyTest, ShowsWhatWasReceivedAndRefundedBefore)
{
    // A has no earlier refund, B has one of 20, and C has a null received amount with a negative
    // refund. The label names B's 20 and stays empty for -3, and the null shows as an empty box,
    // not as 0.
    rows::order("A").received(100).add();
    rows::order("B").received(100).refunded(20).add();
    rows::order("C").set("RcvValue", QVariant()).refunded(-3).add();
    const struct
    {
        const char *id, *received, *label;
    } cases[] = {{"A", "100", ""}, {"B", "100", "已经退款：20"}, {"C", "", ""}};
    for (const auto &c : cases) {
        auto dialog = open(c.id);
        EXPECT_EQ(dialog->windowTitle(), "退款记帐");
        EXPECT_EQ(dialog->size(), QSize(344, 127));
        EXPECT_EQ(dialog->suiEdit1->text(), c.received) << c.id;
        EXPECT_FALSE(dialog->suiEdit1->isReadOnly());
        EXPECT_EQ(dialog->Label5->text(), c.label) << c.id;
        EXPECT_TRUE(dialog->suiEdit2->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), dialog->suiEdit2);
        // Return moves on to the OK button without pressing it, so the amount is not yet
        // confirmed.
        QTest::keyClick(dialog->suiEdit2, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog->BitBtn4);
    }
}

TEST_F(TradeReturnMoneyTest, OkClosesOnlyWhenConfirmed)
{
    rows::order("A").received(80).add();
    auto dialog = open("A");
    dialog->suiEdit2->setText("1,5");
    // click() does not move the focus by itself, so it is put on the button first; finding it in
    // the amount box later shows that the message sent it back.
    dialog->BitBtn4->setFocus();
    dialog->BitBtn4->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请正确输入退款金额！"});
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiEdit2);
    EXPECT_TRUE(dialog->isVisible());

    folder.dialogs().clear();
    dialog->suiEdit2->setText("80");
    // The refund equals the 80 received, so a single question comes and one answer is enough.
    // After No the form stays open with the typed amount, ready for another try.
    folder.dialogs().answer(UserDialogs::Answer::No);
    dialog->BitBtn4->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Confirmed, 0);
    EXPECT_EQ(dialog->RefundAmount, 0);
    EXPECT_EQ(dialog->suiEdit2->text(), "80");

    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    dialog->BitBtn4->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该操作将影响该笔交易利润，确认该操作吗？"});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Confirmed, 1);
    EXPECT_EQ(dialog->RefundAmount, 80);
}

TEST_F(TradeReturnMoneyTest, CancelEscTheCloseBoxAndAMissingOrderConfirmNothing)
{
    rows::order("A").received(80).add();
    enum class Close { Cancel, Esc, CloseBox };
    for (const Close how : {Close::Cancel, Close::Esc, Close::CloseBox}) {
        Openers::TradeReturnMoney request;
        request.TradeID = "A";
        testkit::onNextDialog<TForm_TradeReturnMoney>([how](TForm_TradeReturnMoney &dialog) {
            // An amount is entered before each way out, so the zeros in the request show that it
            // was dropped.
            dialog.suiEdit2->setText("30");
            if (how == Close::Cancel)
                dialog.BitBtn3->click();
            else if (how == Close::Esc)
                QTest::keyClick(dialog.suiEdit2, Qt::Key_Escape);
            else
                dialog.close();
            EXPECT_FALSE(dialog.isVisible());
        });
        RunTradeReturnMoney(nullptr, request);
        EXPECT_EQ(request.Confirmed, 0);
        EXPECT_EQ(request.RefundAmount, 0);
    }
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // The order gone: the run ends by itself, without a word.
    Openers::TradeReturnMoney gone;
    gone.TradeID = "gone";
    // No action is set up for a dialog here: the run has to return without help, leaving no modal
    // window behind.
    RunTradeReturnMoney(nullptr, gone);
    EXPECT_EQ(gone.Confirmed, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
}
