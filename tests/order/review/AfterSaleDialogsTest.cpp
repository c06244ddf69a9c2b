/*
 * Drives the after-sale buttons of the trade search window against a test database, with the
 * return, refund and write-off dialogs replaced by lambdas installed through Openers. A window
 * test adds its orders first, opens the window, selects a row and clicks; the lambda records what
 * it was handed and, where needed, fills in a reply or writes to the database as the dialog would.
 * Results are read back from the order, its log, the refund cell of the list and the message
 * texts. The last two tests call BookOrderRefund directly, without a window.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/review/AfterSale.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

class AfterSaleDialogsTest
    : public review_test::ReviewWindowTest<TForm_TradeSearch, testkit::Browser::Own>
{
protected:
    // The openers outlive a single test, and the lambdas installed below capture locals by
    // reference. One left installed would be called by a later test with references to variables
    // that are gone.
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        Openers::tradeReturnGoods().uninstall();
        Openers::tradeReturnMoney().uninstall();
        Openers::tradeChargeAR().uninstall();
    }
    // Script answers: "OK" answers OK, "CANCEL" cancels, any other text is typed.
    void script(const QStringList &answers)
    {
        for (const QString &answer : answers) {
            if (answer == QLatin1String("OK"))
                folder.dialogs().answer(UserDialogs::Answer::Ok);
            else if (answer == QLatin1String("CANCEL"))
                folder.dialogs().answerCancel();
            else
                folder.dialogs().answerText(answer);
        }
    }
    // Reads the refund from the list's own row, not from the database, so a test can tell whether
    // the window refreshed the row after a booking.
    QString refundCell(TForm_TradeSearch &window, const QString &key)
    {
        OrderListModel *rows = window.ListView2->rows();
        return rows->hidden(rows->rowOfKey(key), OrderListModel::RefundCell);
    }
};

TEST_F(AfterSaleDialogsTest, ButtonsStayOffUntilTheirDialogIsInstalledThenFollowTheRules)
{
    // DONE is finished, on credit and still waiting for its money, so it qualifies for all three
    // buttons. OPEN is on credit too but unfinished.
    rows::order("DONE")
        .stage("交易完成")
        .chargeType("欠款计应收")
        .set("CashStatus", "待收款")
        .add();
    rows::order("OPEN").stage("确认订单").chargeType("欠款计应收").add();
    // Only the return dialog is there.
    Openers::tradeReturnGoods().install([](QWidget *, Openers::TradeReturnGoods &) {});
    {
        // The block drops this window before the other two dialogs are installed, so the second
        // half starts with a window opened while all three are present.
        auto window = open();
        select(*window, "DONE");
        // No menu is really shown, so the popup handler is called by hand before N42 is checked.
        window->PopupMenu1Popup();
        EXPECT_TRUE(window->suiButton1->isEnabled());
        EXPECT_FALSE(window->suiButton2->isEnabled());
        EXPECT_FALSE(window->suiButton3->isEnabled());
        EXPECT_FALSE(window->N42->isEnabled());
    }

    QStringList writeOffs;
    Openers::tradeReturnMoney().install([](QWidget *, Openers::TradeReturnMoney &) {});
    Openers::tradeChargeAR().install([&](QWidget *, const QString &key) { writeOffs << key; });
    auto window = open();
    select(*window, "DONE");
    EXPECT_TRUE(window->suiButton1->isEnabled());
    EXPECT_TRUE(window->suiButton2->isEnabled());
    EXPECT_TRUE(window->suiButton3->isEnabled());
    // On credit but not finished: the menu entry only.
    select(*window, "OPEN");
    window->PopupMenu1Popup();
    EXPECT_FALSE(window->suiButton1->isEnabled());
    EXPECT_FALSE(window->suiButton2->isEnabled());
    EXPECT_FALSE(window->suiButton3->isEnabled());
    EXPECT_TRUE(window->N42->isEnabled());
    window->N42->trigger();
    select(*window, "DONE");
    window->suiButton3->click();
    // Menu entry and button lead to the same opener: the first key comes from N42 on OPEN, the
    // second from suiButton3 on DONE.
    EXPECT_EQ(writeOffs, (QStringList{"OPEN", "DONE"}));
}

// The return dialog gets the order, and for an order paid from the pre-deposit its customer,
// whom the dialog offers the refund back before it writes anything; the window itself asks
// nothing and refreshes the row after a booked return.
TEST_F(AfterSaleDialogsTest, ReturnIntoStockHandsTheDialogTheOrderAndThePreDepositCustomer)
{
    struct Case
    {
        const char *id;
        // Chinese text, so it is converted with fromUtf8; the ids are plain ASCII and fromLatin1
        // is enough.
        const char *charge;
        bool done; // the dialog booked a return
    };
    // NOTDONE and PRE share the charge type and differ in booking, while BANK and PRE differ in
    // charge type. So the refund cell and the pre-deposit flag are each tested apart from the
    // other.
    const Case cases[] = {
        {"NOTDONE", "客户预存款", false},
        {"BANK", "银行收款", true},
        {"PRE", "客户预存款", true},
    };
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        rows::order(id)
            .number("T-" + id)
            .customer("C-" + id)
            .stage("交易完成")
            .chargeType(QString::fromUtf8(c.charge))
            .add();
    }
    QList<Openers::TradeReturnGoods> asked;
    bool booking = true;
    Openers::tradeReturnGoods().install([&](QWidget *, Openers::TradeReturnGoods &request) {
        // Copied before the reply is filled in, so asked keeps the request as the window passed
        // it.
        asked << request;
        if (!booking)
            return;
        // The dialog does the booking itself: 30 is already in the database when Done is reported,
        // and the window only has to show it.
        Db::exec(MainConnStr, "update zt_Trade set drawbackValue=30 where ID=?", {request.TradeID});
        request.Done = 1;
        request.RefundAmount = 30;
        request.ReturnBillNo = "TH-" + request.TradeID;
    });
    auto window = open();

    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        booking = c.done;
        select(*window, id);
        window->suiButton1->click();
        EXPECT_EQ(asked.last().TradeID, id) << c.id;
        EXPECT_EQ(asked.last().TradeNO, "T-" + id) << c.id;
        EXPECT_EQ(asked.last().PaidFromPreDeposit, QString::fromUtf8(c.charge) == "客户预存款")
            << c.id;
        EXPECT_EQ(asked.last().CustomerID, "C-" + id) << c.id;
        EXPECT_EQ(refundCell(*window, id), c.done ? "30" : "0") << c.id;
    }
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    // Neither the window nor this lambda writes a pre-deposit entry, so the table stays empty even
    // for PRE.
    EXPECT_EQ(rows::countRows("zt_preDeposit"), 0);

    // A missing order: the dialog still opens, with an empty order number.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='BANK'");
    // The row is still in the list loaded earlier and can be selected although its order is gone.
    // The handler is called directly because click() does nothing on a disabled button.
    select(*window, "BANK");
    booking = false;
    window->suiButton1Click();
    EXPECT_EQ(asked.last().TradeID, "BANK");
    EXPECT_EQ(asked.last().TradeNO, "");
    EXPECT_FALSE(asked.last().PaidFromPreDeposit);
}

TEST_F(AfterSaleDialogsTest, CompensatingRefundAddsToTheRefundedAmountAndAlwaysRecomputes)
{
    struct Case
    {
        const char *id;
        bool confirmed;
        double amount;
        double refunded; // drawbackValue afterwards (5 before)
        QStringList log;
        // Expected message texts; the default lets cases without a message leave it out.
        QStringList shown = {};
    };
    // Each order starts with 5 refunded, so A gives 5 + 20 = 25 and B 5 + 12.5 = 17.5. C stays at
    // 5 although the dialog fills in 20, because it is not confirmed. D would give
    // 922337203685482, which is 5 above the limit named in its message.
    const Case cases[] = {
        {"A", true, 20, 25, {"退款：20"}},
        {"B", true, 12.5, 17.5, {"退款：12.5"}},
        {"C", false, 20, 5, {}},
        // Refunds no currency column keeps are refused, naming the refund; nothing is booked.
        {"D",
         true,
         922337203685477,
         5,
         {},
         {"由退款额算出的订单的退款（922337203685482）超出了可记的范围"
          "（-922337203685477到922337203685477）！"}},
    };
    for (const Case &c : cases)
        rows::order(QString::fromLatin1(c.id))
            .number(QStringLiteral("T-") + c.id)
            .customer("buyer")
            .customerName("买家")
            .shop("店一")
            .stage("交易完成")
            .received(100)
            .refunded(5)
            .shipped()
            .paid()
            .add();
    QList<Openers::TradeReturnMoney> asked;
    // The lambda is installed once for all cases and reads its reply through this pointer, so it
    // must be set before each click.
    const Case *current = nullptr;
    Openers::tradeReturnMoney().install([&](QWidget *, Openers::TradeReturnMoney &request) {
        asked << request;
        request.Confirmed = current->confirmed ? 1 : 0;
        request.RefundAmount = current->amount;
    });
    auto window = open();

    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        current = &c;
        select(*window, id);
        // Drops the messages of the case before, so the comparison sees only this one's.
        folder.dialogs().clear();
        window->suiButton2->click();
        EXPECT_EQ(folder.dialogs().texts(), c.shown) << c.id;
        EXPECT_EQ(asked.last().TradeID, id);
        EXPECT_EQ(asked.last().TradeNO, "T-" + id);
        EXPECT_EQ(asked.last().CustomerID, "buyer");
        EXPECT_EQ(asked.last().CustomerName, "买家");
        EXPECT_EQ(asked.last().ShopName, "店一");
        EXPECT_DOUBLE_EQ(rows::orderValue(id, "drawbackValue").toDouble(), c.refunded) << c.id;
        EXPECT_EQ(rows::tradeLog(id), c.log) << c.id;
        EXPECT_EQ(refundCell(*window, id), QString::number(c.refunded)) << c.id;
        // Recomputed also when cancelled.
        EXPECT_FALSE(rows::orderValue(id, "profitCalc").toString().isEmpty()) << c.id;
    }

    // A missing order opens no dialog.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='A'");
    select(*window, "A");
    window->suiButton2Click();
    // The four cases made four requests; a fifth would mean the dialog opened for the deleted
    // order. The return dialog, by contrast, does open for one.
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(AfterSaleDialogsTest, WriteOffOpensOnlyForAnExistingOrderAndRefreshesTheRow)
{
    rows::order("AR").stage("交易完成").chargeType("欠款计应收").add();
    QStringList writeOffs;
    Openers::tradeChargeAR().install([&](QWidget *, const QString &key) {
        writeOffs << key;
        // Serves as a visible mark: the cell can show 7 only if the window reads the row again
        // after the dialog closes.
        Db::exec(MainConnStr, "update zt_Trade set drawbackValue=7 where ID=?", {key});
    });
    auto window = open();
    select(*window, "AR");
    window->suiButton3Click();
    EXPECT_EQ(writeOffs, QStringList{"AR"});
    EXPECT_EQ(refundCell(*window, "AR"), "7");

    Db::exec(MainConnStr, "delete from zt_Trade where ID='AR'");
    // The row is still listed, so the handler has to notice in the database that the order is
    // gone. A second key would show that the dialog opened anyway.
    window->N42Click();
    EXPECT_EQ(writeOffs, QStringList{"AR"});

    // Without a selected row nothing runs.
    window->ListView2->clearSelection();
    window->suiButton3Click();
    window->suiButton2Click();
    window->suiButton1Click();
    EXPECT_EQ(writeOffs, QStringList{"AR"});
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(AfterSaleDialogsTest, BookingsFailingHalfwayChangeNothing)
{
    rows::order("A").stage("交易完成").refunded(5).add();
    // Makes the log insert fail. The refund must then still be 5 and not 25: amount and log entry
    // are booked together or not at all.
    Db::exec(MainConnStr, "create trigger fail_log before insert on zt_TradeLog "
                          "begin select raise(abort, 'injected'); end");
    EXPECT_THROW(BookOrderRefund("A", 20), Db::SqlError);
    EXPECT_EQ(rows::orderValue("A", "drawbackValue").toDouble(), 5);
}

TEST_F(AfterSaleDialogsTest, RefundsAreLoggedWithoutTrailingZeros)
{
    // As a double, 0.1 + 0.2 is 0.30000000000000004 and must be logged as 0.3. 1234567.89 has more
    // than six significant digits, so a default six-digit conversion would turn it into
    // 1.23457e+06. The text doubles as the order's key.
    const std::pair<double, const char *> cases[] = {
        {20, "20"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {-3, "-3"}, {1234567.89, "1234567.89"}};
    for (const auto &[amount, text] : cases) {
        const QString key = QString::fromLatin1(text);
        rows::order(key).stage("交易完成").add();
        EXPECT_TRUE(BookOrderRefund(key, amount).booked);
        EXPECT_EQ(rows::tradeLog(key), QStringList{QStringLiteral("退款：") + key});
    }
}
