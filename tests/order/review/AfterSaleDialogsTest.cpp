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

namespace aftersaledialogstest_detail {

double preDeposit(const QString &customerId)
{
    return Db::scalar(MainConnStr, "select preDeposit from zt_Customer where customerID=?",
                      {customerId})
        .toDouble();
}

// The customer's ledger rows as "Type Value Remaining remark".
QStringList ledger(const QString &customerId)
{
    QStringList shown;
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    "select Type,Value,Remaining,remark,TradeID,Date from zt_preDeposit "
                    "where Customer=? order by RecID",
                    {customerId}))
        shown << QStringList{row.value(0).toString(), row.value(1).toString(),
                             row.value(2).toString(), row.value(3).toString(),
                             row.value(4).toString()}
                     .join(u' ');
    return shown;
}

} // namespace aftersaledialogstest_detail

class AfterSaleDialogsTest
    : public review_test::ReviewWindowTest<TForm_TradeSearch, testkit::Browser::Own>
{
protected:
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
    QString refundCell(TForm_TradeSearch &window, const QString &key)
    {
        OrderListModel *rows = window.ListView2->rows();
        return rows->hidden(rows->rowOfKey(key), OrderListModel::RefundCell);
    }
};

TEST_F(AfterSaleDialogsTest, ButtonsStayOffUntilTheirDialogIsInstalledThenFollowTheRules)
{
    rows::order("DONE")
        .stage("交易完成")
        .chargeType("欠款计应收")
        .set("CashStatus", "待收款")
        .add();
    rows::order("OPEN").stage("确认订单").chargeType("欠款计应收").add();
    // Only the return dialog is there.
    Openers::tradeReturnGoods().install([](QWidget *, Openers::TradeReturnGoods &) {});
    {
        auto window = open();
        select(*window, "DONE");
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
    EXPECT_EQ(writeOffs, (QStringList{"OPEN", "DONE"}));
}

TEST_F(AfterSaleDialogsTest, ReturnIntoStockBooksThePreDepositOnlyWhenAskedAndTheCustomerExists)
{
    using namespace aftersaledialogstest_detail;
    struct Case
    {
        const char *id;
        const char *charge;
        bool done; // the dialog booked a return
        bool customerExists;
        QStringList answers; // question, then the amount box
        double balance;      // pre-deposit afterwards (100 before)
        QStringList shown;   // boxes shown by the window
    };
    const QString question = "原订单是用客户预存款结算：退货款是否增加客户预存款？";
    const QString amountBox = "  该客户预存款增加：      ";
    const QString notNumber = "补偿预存款金额必须为数字！请重新输入！";
    const Case cases[] = {
        {"NOTDONE", "客户预存款", false, true, {}, 100, {}},
        {"BANK", "银行收款", true, true, {}, 100, {}},
        {"NOQ", "客户预存款", true, true, {"CANCEL"}, 100, {question}},
        {"NOAMOUNT", "客户预存款", true, true, {"OK", "CANCEL"}, 100, {question, amountBox}},
        {"PROPOSED", "客户预存款", true, true, {"OK", "30"}, 130, {question, amountBox}},
        {"RETYPED",
         "客户预存款",
         true,
         true,
         {"OK", "abc", " 12.5 "},
         112.5,
         {question, amountBox, notNumber, amountBox}},
        {"NOCUST",
         "客户预存款",
         true,
         false,
         {"OK", "30"},
         0,
         {question, amountBox, "该客户不存在，退货款未转入预存款！"}},
    };
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        if (c.customerExists)
            rows::customer("C-" + id).preDeposit(100).add();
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
        asked << request;
        if (!booking)
            return;
        Db::exec(MainConnStr, "update zt_Trade set drawbackValue=30 where ID=?", {request.TradeID});
        request.Done = 1;
        request.RefundAmount = 30;
        request.ReturnBillNo = "TH-" + request.TradeID;
    });
    auto window = open();

    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        folder.dialogs().clear();
        script(c.answers);
        booking = c.done;
        select(*window, id);
        window->suiButton1->click();
        EXPECT_EQ(asked.last().TradeID, id) << c.id;
        EXPECT_EQ(asked.last().TradeNO, "T-" + id) << c.id;
        EXPECT_EQ(folder.dialogs().texts(), c.shown) << c.id;
        EXPECT_EQ(folder.dialogs().pendingAnswers(), 0) << c.id;
        EXPECT_EQ(preDeposit("C-" + id), c.balance) << c.id;
        const QStringList rowsBooked = ledger("C-" + id);
        if (c.balance > 100)
            EXPECT_EQ(
                rowsBooked,
                QStringList{QStringLiteral("退 %1 %2 对订单号:T-%3退货入库单号:TH-%3 的退货结算 %3")
                                .arg(c.balance - 100)
                                .arg(c.balance)
                                .arg(id)})
                << c.id;
        else
            EXPECT_TRUE(rowsBooked.isEmpty()) << c.id;
        EXPECT_EQ(refundCell(*window, id), c.done ? "30" : "0") << c.id;
    }
    EXPECT_EQ(rows::countRows("zt_preDeposit"), 2);

    // A missing order: the dialog still opens, with an empty order number.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='BANK'");
    select(*window, "BANK");
    booking = false;
    window->suiButton1Click();
    EXPECT_EQ(asked.last().TradeID, "BANK");
    EXPECT_EQ(asked.last().TradeNO, "");
}

TEST_F(AfterSaleDialogsTest, CompensatingRefundAddsToTheRefundedAmountAndAlwaysRecomputes)
{
    using namespace aftersaledialogstest_detail;
    struct Case
    {
        const char *id;
        bool confirmed;
        double amount;
        double refunded; // drawbackValue afterwards (5 before)
        QStringList log;
    };
    const Case cases[] = {
        {"A", true, 20, 25, {"退款：20"}},
        {"B", true, 12.5, 17.5, {"退款：12.5"}},
        {"C", false, 20, 5, {}},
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
        window->suiButton2->click();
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
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // A missing order opens no dialog.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='A'");
    select(*window, "A");
    window->suiButton2Click();
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(AfterSaleDialogsTest, WriteOffOpensOnlyForAnExistingOrderAndRefreshesTheRow)
{
    rows::order("AR").stage("交易完成").chargeType("欠款计应收").add();
    QStringList writeOffs;
    Openers::tradeChargeAR().install([&](QWidget *, const QString &key) {
        writeOffs << key;
        Db::exec(MainConnStr, "update zt_Trade set drawbackValue=7 where ID=?", {key});
    });
    auto window = open();
    select(*window, "AR");
    window->suiButton3Click();
    EXPECT_EQ(writeOffs, QStringList{"AR"});
    EXPECT_EQ(refundCell(*window, "AR"), "7");

    Db::exec(MainConnStr, "delete from zt_Trade where ID='AR'");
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
    using namespace aftersaledialogstest_detail;
    rows::customer("C1").preDeposit(100).add();
    rows::order("A").customer("C1").stage("交易完成").refunded(5).add();
    Db::exec(MainConnStr, "create trigger fail_log before insert on zt_TradeLog "
                          "begin select raise(abort, 'injected'); end");
    Db::exec(MainConnStr, "create trigger fail_ledger before insert on zt_preDeposit "
                          "begin select raise(abort, 'injected'); end");
    EXPECT_THROW(BookOrderRefund("A", 20), Db::SqlError);
    EXPECT_EQ(rows::orderValue("A", "drawbackValue").toDouble(), 5);
    EXPECT_THROW(BookReturnToPreDeposit("A", "C1", "T", "TH", 30), Db::SqlError);
    EXPECT_EQ(preDeposit("C1"), 100);
}

TEST(AfterSaleNumbers, AmountsAreWrittenWithoutTrailingZeros)
{
    const std::pair<double, const char *> cases[] = {
        {20, "20"}, {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {-3, "-3"}, {1234567.89, "1234567.89"}};
    for (const auto &[amount, text] : cases)
        EXPECT_EQ(GeneralNumberText(amount), QString::fromLatin1(text)) << text;
}
