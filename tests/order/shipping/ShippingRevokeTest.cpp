/*
 * Exercises taking a settled order back from 收款发货 to 确认订单, first through ReturnOrderToReview and
 * RevokeSettlement, then through the shipping window's N1 item. The helpers put paid orders and
 * ledger payments straight into the main database; the tests then read back the order, the
 * customer's balance, the zt_preDeposit ledger and the trade log. A refusal comes back as a
 * message text, success as an empty one, and a database error as an exception. The closing tests
 * cover the window's context menus, whose items depend on bindMenuTools, the selected row and the
 * installed openers.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/shipping/ShippingRevoke.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QAction>
#include <QMenu>

namespace shippingrevoketest_detail {

// The ledger rows of an order as "Type Value Remaining remark".
QStringList revokeLedger(const QString &tradeId)
{
    // Customer and date follow the remark, so one string pins all six fields of a row. A null
    // remark prints as empty text and leaves two spaces in a row, as in "消 80 20  buyer
    // 2026-12-01". Sorting by RecID puts an earlier payment before its refund.
    QStringList rows;
    for (const QSqlRecord &row : Db::select(
             MainConnStr,
             QStringLiteral("select Type,Value,Remaining,remark,Customer,Date from zt_preDeposit "
                            "where TradeID=? order by RecID"),
             {tradeId}))
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                         row.value(3).toString(), row.value(4).toString(), row.value(5).toString());
    return rows;
}

// Adds an order with each settlement value set: stage, paid flag, received amount and RcvTime.
// These are the values revokeExpectBackInReview wants reset, so none of its checks can pass on a
// field that was empty from the start.
void revokePaidOrder(const QString &id, const QString &chargeType, double received,
                     const QString &customer = QStringLiteral("buyer"))
{
    // The order number differs from the ID, so the refund's remark "撤销订单号:NO-T1的结算" shows that the
    // number is used there and not the ID.
    rows::order(id)
        .number(QStringLiteral("NO-") + id)
        .customer(customer)
        .customerName(QStringLiteral("张三"))
        .stage(QStringLiteral("收款发货"))
        .paid()
        .chargeType(chargeType)
        .received(received)
        .set("RcvTime", "2026-12-01 10:00:00")
        .add();
}

// Adds only the ledger row of a payment from the balance. The customer's preDeposit is not
// touched, so a test has to give the customer the same amount as `remaining` for the two to agree.
void revokePayment(const QString &tradeId, double value, double remaining,
                   const QString &customer = QStringLiteral("buyer"))
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_preDeposit"),
                  {{QStringLiteral("Date"), QStringLiteral("2026-12-01")},
                   {QStringLiteral("Type"), QStringLiteral("消")},
                   {QStringLiteral("Value"), value},
                   {QStringLiteral("Remaining"), remaining},
                   {QStringLiteral("TradeID"), tradeId},
                   {QStringLiteral("Customer"), customer}});
}

} // namespace shippingrevoketest_detail

namespace {

using namespace shipping_test;
using namespace shippingrevoketest_detail;

using ShippingRevokeTest = ShippingWindowTest;

// Expects an order that has lost its settlement and is back in review. The log is compared as a
// whole list, so both events must be there, in this order and with nothing besides them; a test
// can therefore call this once per order ID.
void revokeExpectBackInReview(const QString &id)
{
    EXPECT_EQ(rows::orderValue(id, "TradeStatus").toString(), QStringLiteral("确认订单"));
    EXPECT_EQ(rows::orderValue(id, "RcvValue").toDouble(), 0.0);
    EXPECT_FALSE(rows::orderValue(id, "bRcv").toBool());
    // The time must be cleared to null; an empty text would not pass.
    EXPECT_TRUE(rows::orderValue(id, "RcvTime").isNull());
    EXPECT_EQ(rows::tradeLog(id), (QStringList{"撤销结算", "驳回上阶段到订单审核"}));
}

// The customer has 20 left after paying 80, so the refund must bring the balance to 20 + 80 = 100.
// The 消 row stays as it was, and a 返 row with the same amount and the new balance is added behind
// it.
TEST_F(ShippingRevokeTest, PreDepositPaymentGoesBackToTheBalanceWithItsLedgerRow)
{
    rows::customer("buyer").preDeposit(20).add();
    revokePaidOrder("T1", "客户预存款", 80);
    revokePayment("T1", 80, 20);

    EXPECT_EQ(ReturnOrderToReview("T1"), QString());

    revokeExpectBackInReview("T1");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "preDeposit").toDouble(), 100.0);
    // The refund is dated by the program's clock, while the payment keeps its own fixed date.
    const QString today = Clock::dateText(Clock::today());
    EXPECT_EQ(revokeLedger("T1"), (QStringList{"消 80 20  buyer 2026-12-01",
                                               "返 80 100 撤销订单号:NO-T1的结算 buyer " + today}));
}

// A refund needs three things together: the charge type 客户预存款, a ledger row for the order and an
// existing customer. Each case takes one of them away; the order must still go back to review, but
// without a new ledger row or a changed balance.
TEST_F(ShippingRevokeTest, NoRefundWithoutThePreDepositPaymentItsLedgerRowOrItsCustomer)
{
    struct Case
    {
        const char *chargeType;
        bool ledgerRow;
        bool customer;
    };
    const Case cases[] = {
        {"银行收款", true, true},    // another charge type: the ledger row is not its payment
        {"客户预存款", false, true}, // nothing was taken from the balance
        {"客户预存款", true, false}, // the customer is gone
    };
    for (const Case &c : cases) {
        // The cases share one database, so the ID is built from the case itself: "银行收款LC",
        // "客户预存款C" and "客户预存款L".
        const QString id =
            QString::fromUtf8(c.chargeType) + (c.ledgerRow ? "L" : "") + (c.customer ? "C" : "");
        // With a buyer of its own for each case, a balance wrongly changed in one case cannot hide
        // or cause a failure in another.
        const QString buyer = QStringLiteral("buyer-") + id;
        if (c.customer)
            rows::customer(buyer).preDeposit(20).add();
        revokePaidOrder(id, QString::fromUtf8(c.chargeType), 80, buyer);
        if (c.ledgerRow)
            revokePayment(id, 80, 20, buyer);
        // Taken before the call because the starting ledger differs: one row where ledgerRow is
        // set, none otherwise.
        const QStringList ledgerBefore = revokeLedger(id);

        EXPECT_EQ(ReturnOrderToReview(id), QString()) << c.chargeType;

        revokeExpectBackInReview(id);
        EXPECT_EQ(revokeLedger(id), ledgerBefore) << c.chargeType;
        if (c.customer)
            EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", buyer, "preDeposit").toDouble(),
                      20.0);
    }
}

// Each refusal must come before the first write. Both orders have a payment and a customer that
// would allow a refund, so a check made too late would show up in the balance, the ledger or the
// log.
TEST_F(ShippingRevokeTest, RefusalsWriteNothing)
{
    rows::customer("buyer").preDeposit(20).add();
    revokePaidOrder("GONE", "客户预存款", 80); // left the stage after the list was read
    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set TradeStatus='交易完成' where ID='GONE'"));
    // This order is still in the right stage, so bSnd is the one thing that holds it back, and it
    // gets its own message.
    revokePaidOrder("SHIPPED", "客户预存款", 80);
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set bSnd=1 where ID='SHIPPED'"));
    revokePayment("GONE", 80, 20);
    revokePayment("SHIPPED", 80, 20);

    // An order in another stage and an ID that does not exist get the same answer.
    EXPECT_EQ(ReturnOrderToReview("GONE"), QStringLiteral("无效的订单！"));
    EXPECT_EQ(ReturnOrderToReview("NONE"), QStringLiteral("无效的订单！"));
    EXPECT_EQ(ReturnOrderToReview("SHIPPED"),
              QStringLiteral("客户[张三]的交易已经发货，不能返回上个阶段！\n点击右键，“撤销发货”后"
                             "再返回！"));
    // Called directly, RevokeSettlement reports a missing order itself, with a text different from
    // that of ReturnOrderToReview.
    EXPECT_EQ(RevokeSettlement("NONE"), QStringLiteral("订单不存在!"));

    EXPECT_EQ(rows::orderValue("GONE", "TradeStatus").toString(), QStringLiteral("交易完成"));
    EXPECT_EQ(rows::orderValue("SHIPPED", "TradeStatus").toString(), QStringLiteral("收款发货"));
    for (const char *id : {"GONE", "SHIPPED"}) {
        EXPECT_EQ(rows::orderValue(id, "RcvValue").toDouble(), 80.0);
        EXPECT_TRUE(rows::orderValue(id, "bRcv").toBool());
        EXPECT_TRUE(rows::tradeLog(id).isEmpty());
    }
    // The two rows are the payments inserted above, so no 返 row has been written.
    EXPECT_EQ(rows::countRows("zt_preDeposit"), 2);
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "preDeposit").toDouble(), 20.0);
}

// Lets the stage update fail in the database and expects the balance, ledger, payment fields and
// log to be as they were. Settlement and stage change must therefore succeed or fail together; a
// refund kept without the stage change could be given a second time.
TEST_F(ShippingRevokeTest, FailureAtTheStageUpdateLeavesEverythingAsBefore)
{
    rows::customer("buyer").preDeposit(20).add();
    revokePaidOrder("T1", "客户预存款", 80);
    revokePayment("T1", 80, 20);
    // The trigger fires only on updates that set TradeStatus, so changes to other columns of
    // zt_Trade still go through before the failure.
    Db::exec(MainConnStr,
             QStringLiteral("create trigger refuse_stage before update of TradeStatus on zt_Trade "
                            "begin select raise(abort, 'disk full'); end"));

    EXPECT_THROW(ReturnOrderToReview("T1"), Db::SqlError);

    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "preDeposit").toDouble(), 20.0);
    EXPECT_EQ(rows::countRows("zt_preDeposit"), 1);
    EXPECT_EQ(rows::orderValue("T1", "RcvValue").toDouble(), 80.0);
    EXPECT_TRUE(rows::orderValue("T1", "bRcv").toBool());
    EXPECT_EQ(rows::orderValue("T1", "TradeStatus").toString(), QStringLiteral("收款发货"));
    EXPECT_TRUE(rows::tradeLog("T1").isEmpty());
}

// Both orders were paid by bank, so neither needs a customer or a ledger row. A is marked as
// shipped before the window opens, which makes it the refused one.
TEST_F(ShippingRevokeTest, WindowTakesTheReturnedRowOutAndKeepsARefusedOne)
{
    revokePaidOrder("A", "银行收款", 10);
    revokePaidOrder("B", "银行收款", 10);
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set bSnd=1 where ID='A'"));
    auto window = open();
    window->bindMenuTools();
    // The order of the rows matters, because the first trigger below relies on B being the first
    // row.
    ASSERT_EQ(keys(*window), (QStringList{"B", "A"}));
    ASSERT_TRUE(window->N1->isEnabled());

    window->N1->trigger(); // B, the first row
    EXPECT_EQ(keys(*window), QStringList{"A"});
    EXPECT_EQ(rows::orderValue("B", "TradeStatus").toString(), QStringLiteral("确认订单"));

    // B's row is gone, so A is now row 0 and is selected explicitly before the second trigger.
    window->ListView2->selectRow(0);
    window->N1->trigger(); // A is shipped
    EXPECT_EQ(keys(*window), QStringList{"A"});
    EXPECT_TRUE(folder.dialogs().lastText().contains(QStringLiteral("客户[张三]的交易已经发货")));
}

TEST_F(ShippingRevokeTest, OrderMenuShowsTheBuyersCountAndRefundOnlyOnPaidRows)
{
    // An opener has to be installed before bindMenuTools for N48 to be usable at all. An empty one
    // will do, since the test never triggers the item.
    Openers::tradeReturnMoney().install([](QWidget *, Openers::TradeReturnMoney &) {});
    rows::customer("buyer").times(7).add();
    rows::order("PAID").customer("buyer").stage("收款发货").paid().add();
    // This buyer has no customer row, so the count shown for the order is 0.
    rows::order("OPEN").customer("nobody").stage("收款发货").add();
    auto window = open();
    window->bindMenuTools();
    ASSERT_EQ(keys(*window), (QStringList{"OPEN", "PAID"}));

    // No row: the first opening's caption and states stay.
    window->ListView2->clearSelection();
    // Clearing the selection does not reset the current index, so both are cleared to leave the
    // menu without a row.
    window->ListView2->setCurrentIndex(QModelIndex());
    window->PopupMenu1Popup();
    EXPECT_EQ(window->N01->text(), QStringLiteral("0笔历史业务"));
    EXPECT_TRUE(window->N48->isEnabled());

    window->ListView2->selectRow(1);
    // Emitting the signal, where the other steps call PopupMenu1Popup directly, also proves that
    // the menu is connected to it.
    emit window->PopupMenu1->aboutToShow();
    EXPECT_EQ(window->N01->text(), QStringLiteral("7笔历史业务"));
    EXPECT_TRUE(window->N48->isEnabled());

    // Going back to the unpaid order after the paid one shows that caption and state are worked
    // out at each opening: 7 drops to 0 and N48 is disabled.
    window->ListView2->selectRow(0);
    window->PopupMenu1Popup();
    EXPECT_EQ(window->N01->text(), QStringLiteral("0笔历史业务"));
    EXPECT_FALSE(window->N48->isEnabled());
    // The opener is shared by the whole process. Left installed, it would enable N48 in the next
    // test, which expects it disabled.
    Openers::tradeReturnMoney().uninstall();
}

TEST_F(ShippingRevokeTest, MenusHoldTheirItemsInOrderWithoutShortcuts)
{
    auto window = open();
    // Turns a menu into a list of names: "-" for a separator, the submenu's own object name where
    // an action opens one, and the action's object name otherwise.
    const auto names = [](const QMenu *menu) {
        QStringList names;
        for (const QAction *action : menu->actions())
            names << (action->isSeparator() ? QStringLiteral("-")
                      : action->menu()      ? action->menu()->objectName()
                                            : action->objectName());
        return names;
    };
    EXPECT_EQ(names(window->PopupMenu1),
              (QStringList{"N11", "-",   "N4", "N31", "N01", "-", "N58", "N46", "-",  "N18", "N19",
                           "-",   "N34", "-",  "N1",  "N12", "-", "N48", "-",   "N7", "N8"}));
    EXPECT_EQ(names(window->N18), (QStringList{"N21", "N23"}));
    EXPECT_EQ(names(window->N19), (QStringList{"N25", "N26", "N27", "QQ1", "N28", "N6"}));
    EXPECT_EQ(names(window->PopupMenu2),
              (QStringList{"N51", "N52", "N45", "-", "Excel1", "-", "N56"}));
    for (const QMenu *menu : {window->PopupMenu1, window->N18, window->N19, window->PopupMenu2})
        for (const QAction *action : menu->actions())
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();

    // Items whose window is not installed stay disabled once the tools are bound.
    window->bindMenuTools();
    for (QAction *action : {window->N25, window->N26, window->N27, window->N6, window->N48})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    for (QAction *action :
         {window->N1, window->N31, window->N34, window->N01, window->N46, window->N58, window->QQ1,
          window->N28, window->N51, window->N52, window->N45, window->Excel1})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

} // namespace
