/*
 * Checks how orders are cancelled one by one or in a batch, and how finished or cancelled ones are
 * deleted. The first tests call CancelTrade, CancelWaitingOrders and DeleteOrder directly and read
 * back stage, goods lines, reservations and log. The window tests then reach the same operations
 * through buttons, menus and dialogs, with the answers to questions queued beforehand. Several
 * tests change the database after a window has loaded its list, because the operations must judge
 * the stored order and not the row on screen.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/review/Cancelbatch.h"
#include "order/review/Contact.h"
#include "order/review/OrderCancel.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace canceltest_detail {

// Reads the stored stage, so the window tests can tell what was really changed from what the list
// shows.
QString stageOf(const QString &id)
{
    return rows::orderValue(id, QStringLiteral("TradeStatus")).toString();
}

} // namespace canceltest_detail

class OrderCancelTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture object for each test, so the folder is set up afresh and nothing
    // carries over from one test to the next.
    TestProgramFolder folder;
};

TEST_F(OrderCancelTest, RefusalsChangeNothing)
{
    using namespace canceltest_detail;
    // Both are still in a stage that could be cancelled; only the paid or shipped mark stands in
    // the way.
    rows::order("PAID").number("JY-P").stage("确认订单").paid().add();
    rows::order("SENT").number("JY-S").stage("确认订单").shipped().add();
    rows::order("OFF").number("JY-O").stage("交易取消").add();
    struct Case
    {
        const char *id;
        const char *refusal;
        const char *stage;
    };
    const Case cases[] = {
        {"PAID", "订单:JY-P已经结算或出库，不能取消!", "确认订单"},
        {"SENT", "订单:JY-S已经结算或出库，不能取消!", "确认订单"},
        {"OFF", "订单:JY-O已经被取消，不能重复操作!", "交易取消"},
        {"gone", "订单不存在!", nullptr},
    };
    for (const Case &c : cases) {
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(CancelTrade(id), QString::fromUtf8(c.refusal)) << c.id;
        if (c.stage)
            EXPECT_EQ(stageOf(id), QString::fromUtf8(c.stage)) << c.id;
        // A refused attempt must not leave a log entry either.
        EXPECT_TRUE(rows::tradeLog(id).isEmpty()) << c.id;
    }
}

TEST_F(OrderCancelTest, CancelReleasesLinesAndBundlesAndLogs)
{
    using namespace canceltest_detail;
    rows::goods("G1").orderCount(10).add();
    rows::goods("G2").orderCount(5).add();
    // The bundle holds a reservation of its own besides that of its part, and cancelling has to
    // give back both.
    rows::bundle("K1").orderCount(3).part("G1", 2).add();
    rows::order("A")
        .stage("确认订单")
        .line(rows::line("K1", 2).bundle())
        .line(rows::line("G2", 3))
        .line(rows::line("G2", 4)) // more than reserved: not below 0
        .add();
    EXPECT_EQ(CancelTrade("A"), QString());
    EXPECT_EQ(stageOf("A"), "交易取消");
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"取消订单"});
    // Two bundles of two G1 release 4, so 10 falls to 6, and K1 itself falls from 3 to 1. G2 goes
    // from 5 to 2 with the first line; the second would take 4 more and stops at 0.
    EXPECT_EQ(rows::reserved(), "G1=6 G2=0 K1=1");
}

TEST_F(OrderCancelTest, FailureDuringTheReleaseLeavesTheOrderAsItWas)
{
    using namespace canceltest_detail;
    rows::goods("G1").orderCount(10).add();
    rows::goods("G2").orderCount(5).add();
    rows::order("A").stage("确认订单").line(rows::line("G1", 2)).line(rows::line("G2", 1)).add();
    // The old order time makes B due in the batch call below, even at 0 days.
    rows::order("B")
        .stage("确认订单")
        .tradeTime("2012-01-01 08:00:00")
        .line(rows::line("G1", 1))
        .line(rows::line("G2", 1))
        .add();
    // Only G2 is blocked, so the release of G1, the first line of both orders, may already have
    // been written when the error comes.
    Db::exec(MainConnStr, "create trigger fail_release before update of OrderCount on zt_Goods "
                          "when new.GoodsNO='G2' begin select raise(abort, 'injected'); end");
    EXPECT_THROW(CancelTrade("A"), Db::SqlError);
    EXPECT_THROW(CancelWaitingOrders(0, QDateTime(QDate(2012, 3, 19), QTime(10, 0))), Db::SqlError);
    for (const char *id : {"A", "B"}) {
        EXPECT_EQ(stageOf(QString::fromLatin1(id)), "确认订单") << id;
        EXPECT_TRUE(rows::tradeLog(QString::fromLatin1(id)).isEmpty()) << id;
    }
    // G1 back at 10 shows that the failed release was undone as a whole, in the single cancel as
    // well as in the batch.
    EXPECT_EQ(rows::reserved(), "G1=10 G2=5");
}

TEST_F(OrderCancelTest, BatchCancelsWaitingOrdersOlderThanTheDays)
{
    using namespace canceltest_detail;
    // A fixed time is passed in instead of the system clock, which keeps the ages below exact.
    const QDateTime now(QDate(2012, 3, 19), QTime(10, 0));
    const auto ago = [&now](int days, int hours) {
        return now.addDays(-days).addSecs(-hours * 3600).toString("yyyy-MM-dd HH:mm:ss");
    };
    struct Order
    {
        const char *id;
        QString time; // empty: no order time
        const char *stage;
        bool paid;
        bool shipped;
    };
    // The ages sit just on either side of a whole day, because only full days count. D3H23 is 3
    // full days old and not over a limit of 3, while D4H1 is. DAYONLY has no clock time and counts
    // from midnight, which makes it 4 days and 10 hours old.
    const QList<Order> orders = {
        {"H1", ago(0, 1), "确认订单", false, false},
        {"H23", ago(0, 23), "确认订单", false, false},
        {"H25", ago(1, 1), "确认订单", false, false},
        {"D3H23", ago(3, 23), "确认订单", false, false},
        {"D4H1", ago(4, 1), "确认订单", false, false},
        {"DAYONLY", now.date().addDays(-4).toString("yyyy-MM-dd"), "确认订单", false, false},
        {"NOTIME", QString(), "确认订单", false, false},
        {"FUTURE", now.addDays(2).toString("yyyy-MM-dd HH:mm:ss"), "确认订单", false, false},
        {"PAID", ago(9, 0), "确认订单", true, false},
        {"SENT", ago(9, 0), "确认订单", false, true},
        {"SETTLED", ago(9, 0), "收款发货", false, false},
    };
    struct Case
    {
        int days;
        QStringList cancelled;
    };
    const Case cases[] = {
        {3, {"D4H1", "DAYONLY", "NOTIME"}},
        {0, {"H25", "D3H23", "D4H1", "DAYONLY", "NOTIME"}},
        {-1, {"H1", "H23", "H25", "D3H23", "D4H1", "DAYONLY", "NOTIME"}},
        {40000, {"NOTIME"}}, // 1899-12-30 is 40,986 days back
    };
    for (const Case &c : cases) {
        // Cancelling changes stages and reservations, so each case starts again with the same
        // orders and a G1 count of 100. The log is not cleared, because it has to stay empty
        // throughout.
        Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade"));
        Db::exec(MainConnStr, QStringLiteral("delete from zt_TradeGoods"));
        Db::exec(MainConnStr, QStringLiteral("delete from zt_Goods"));
        rows::goods("G1").orderCount(100).add();
        for (const Order &o : orders) {
            rows::Order order = rows::order(QString::fromLatin1(o.id));
            order.stage(QString::fromUtf8(o.stage)).paid(o.paid).shipped(o.shipped);
            order.line(rows::line("G1", 1));
            if (!o.time.isEmpty())
                order.tradeTime(o.time);
            order.add();
        }
        int begun = -1;
        int steps = 0;
        CancelBatchProgress progress;
        progress.begin = [&begun](int orders) { begun = orders; };
        progress.step = [&steps] { ++steps; };
        EXPECT_EQ(CancelWaitingOrders(c.days, now, progress), c.cancelled.size()) << c.days;
        // Progress covers the orders that are examined, not just those cancelled: 11 orders less
        // PAID, SENT and SETTLED. The number is therefore the same for every limit.
        EXPECT_EQ(begun, 8) << c.days; // the waiting ones
        EXPECT_EQ(steps, 8) << c.days;
        // Collected in the sequence of the orders table, so the expected lists must name their
        // orders in that sequence too.
        QStringList cancelled;
        for (const Order &o : orders) {
            if (stageOf(QString::fromLatin1(o.id)) == "交易取消")
                cancelled << QString::fromLatin1(o.id);
        }
        EXPECT_EQ(cancelled, c.cancelled) << c.days;
        // Each order holds one piece of G1, so the count falls by one per cancelled order: at 3
        // days, 100 - 3 = 97.
        EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 100 - c.cancelled.size())
            << c.days;
        // Unlike CancelTrade, the batch writes no log entries.
        EXPECT_EQ(rows::countRows("zt_TradeLog"), 0) << c.days;
    }
}

TEST_F(OrderCancelTest, DeleteTakesCancelledOrFinishedOrdersWithTheirLines)
{
    using namespace canceltest_detail;
    rows::order("OFF").stage("交易取消").line(rows::line("G1", 1)).line(rows::line("G2", 1)).add();
    rows::order("DONE").stage("交易完成").line(rows::line("G1", 1)).add();
    rows::order("SETTLED").stage("收款发货").line(rows::line("G1", 1)).add();
    // MOVED is stored as 确认订单 but passed in as cancelled below, like a row that has gone stale on
    // screen.
    rows::order("MOVED").stage("确认订单").line(rows::line("G1", 1)).add();
    Db::insertRow(MainConnStr, "zt_TradeLog", {{"TradeID", "OFF"}, {"Event", "取消订单"}});
    struct Case
    {
        const char *id;
        const char *stage; // as the row shows it
        DeleteOutcome outcome;
        bool gone;
    };
    // The sequence matters: the second OFF relies on the first having deleted the order. A wrong
    // stage on the row is refused as such, while a row that disagrees with the database gives
    // Changed.
    const Case cases[] = {
        {"OFF", "交易取消", DeleteOutcome::Deleted, true},
        {"DONE", "交易完成", DeleteOutcome::Deleted, true},
        {"SETTLED", "收款发货", DeleteOutcome::WrongStage, false},
        {"MOVED", "交易取消", DeleteOutcome::Changed, false},
        {"OFF", "交易取消", DeleteOutcome::Gone, true},
    };
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(DeleteOrder(id, QString::fromUtf8(c.stage)), c.outcome) << c.id;
        EXPECT_EQ(rows::record("zt_Trade", "ID", id).isEmpty(), c.gone) << c.id;
        // The goods lines must share the fate of their order: gone with it, or untouched when the
        // delete is refused.
        EXPECT_EQ(rows::record("zt_TradeGoods", "TradeID", id).isEmpty(), c.gone) << c.id;
    }
    // The log outlives the order, so its history can still be read after the delete.
    EXPECT_EQ(rows::tradeLog("OFF"), QStringList{"取消订单"});
}

class CancelWindowTest : public review_test::ReviewWindowTest<>
{
};

TEST_F(CancelWindowTest, TickedOrdersAreCancelledAfterOneQuestion)
{
    using namespace canceltest_detail;
    rows::order("A").stage("确认订单").add();
    rows::order("B").number("JY-B").stage("确认订单").add();
    rows::order("C").stage("确认订单").add();
    rows::order("D").stage("确认订单").add();
    auto window = open();
    OrderListModel *rows = window->ListView2->rows();
    // D stays without a tick and must be left alone, although it could be cancelled like the
    // others.
    for (int row = 0; row < 3; ++row)
        rows->setTicked(row, true);
    // Ships B after the list was loaded, so the refusal can only come from the stored order.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set bSnd=1 where ID='B'"));

    folder.dialogs().answer(UserDialogs::Answer::Yes);
    window->SpeedButton5->click();
    // One question covers the three ticked orders. The refusal of B is reported on its own and
    // does not keep C, which comes after it, from being cancelled.
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定要取消当前3条订单吗？", "订单:JY-B已经结算或出库，不能取消!"}));
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(keys(*window), (QStringList{"B", "D"}));
    // B has moved up to row 0 and keeps its tick, which is why the next click asks about one
    // order.
    EXPECT_TRUE(rows->isTicked(0));
    EXPECT_EQ(stageOf("A"), "交易取消");
    EXPECT_EQ(stageOf("C"), "交易取消");
    EXPECT_EQ(stageOf("B"), "确认订单");

    // No at the question changes nothing.
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::No);
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要取消当前1条订单吗？"});
    EXPECT_EQ(keys(*window), (QStringList{"B", "D"}));
}

TEST_F(CancelWindowTest, CurrentOrderIsCancelledFromTheButtonOrTheMenu)
{
    using namespace canceltest_detail;
    rows::order("A").stage("确认订单").add();
    rows::order("B").stage("确认订单").add();
    auto window = open();
    // Nothing is ticked here, so the button acts on the selected row and the question gives no
    // number.
    window->ListView2->selectOnly(1);

    folder.dialogs().answer(UserDialogs::Answer::No);
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要取消当前订单吗？"});
    EXPECT_EQ(stageOf("B"), "确认订单");
    EXPECT_TRUE(rows::tradeLog("B").isEmpty());

    folder.dialogs().answer(UserDialogs::Answer::Yes);
    ASSERT_TRUE(window->N10->isEnabled());
    // The menu entry leads to the same cancelling as the button, including the question and the
    // log entry.
    window->N10->trigger();
    EXPECT_EQ(stageOf("B"), "交易取消");
    EXPECT_EQ(rows::tradeLog("B"), QStringList{"取消订单"});
    EXPECT_EQ(keys(*window), QStringList{"A"});

    // Cancelled elsewhere meanwhile: refused, the row stays.
    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set TradeStatus='交易取消' where ID='A'"));
    window->ListView2->selectOnly(0);
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    window->SpeedButton5->click();
    // The question comes first, so only the last text is the refusal.
    EXPECT_EQ(folder.dialogs().lastText(), "订单:A已经被取消，不能重复操作!");
    EXPECT_EQ(keys(*window), QStringList{"A"});
}

TEST_F(CancelWindowTest, BatchCancelDialogChecksTheDaysAndTheListIsReloaded)
{
    using namespace canceltest_detail;
    // The results below need a window clock near 2012-03-19: OLD must be over a day old, NEW and
    // LATE must not. With a much later date the batch would cancel them as well.
    rows::order("OLD").stage("确认订单").tradeTime("2012-03-17 09:00:00").add();
    rows::order("NEW").stage("确认订单").tradeTime("2012-03-19 08:00:00").add();
    auto window = open();
    ASSERT_TRUE(window->SpeedButton12->isEnabled());

    // Bad days texts keep the dialog open; 取消 closes it and the list is read again.
    QStringList seen;
    // Has to be set up before the click, because the checks right after it already need what was
    // done in the dialog.
    testkit::whenUp<TForm_cancelbatch>([&](TForm_cancelbatch *dialog) {
        seen << dialog->windowTitle() << dialog->suiEdit1->text();
        for (const QString &days : {QString(), QStringLiteral("3天")}) {
            dialog->suiEdit1->setText(days);
            dialog->suiButton1->click();
            seen << (dialog->isVisible() ? "open" : "closed");
        }
        // Stored while the dialog is open, so LATE can only get into the list if it is read again
        // after closing, even though nothing was cancelled.
        rows::order("LATE").stage("确认订单").tradeTime("2012-03-19 09:00:00").add();
        dialog->suiButton2->click();
    });
    window->SpeedButton12->click();
    EXPECT_EQ(seen, (QStringList{"批量取消交易", "0", "open", "open"}));
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"无效的天数！", "无效的天数！"}));
    EXPECT_EQ(keys(*window), (QStringList{"OLD", "NEW", "LATE"}));
    EXPECT_EQ(stageOf("OLD"), "确认订单");

    // 0 days: the orders older than 24 hours.
    folder.dialogs().clear();
    // The days field starts at 0, so pressing the button straight away is already a valid entry.
    testkit::whenUp<TForm_cancelbatch>(
        [](TForm_cancelbatch *dialog) { dialog->suiButton1->click(); });
    window->SpeedButton12->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"1条交易被取消！"});
    EXPECT_EQ(keys(*window), (QStringList{"NEW", "LATE"}));
    EXPECT_EQ(stageOf("OLD"), "交易取消");
    EXPECT_TRUE(rows::tradeLog("OLD").isEmpty());

    // OLD is no longer waiting and the other two are too recent. A batch that finds nothing still
    // reports its count of 0.
    folder.dialogs().clear();
    testkit::whenUp<TForm_cancelbatch>(
        [](TForm_cancelbatch *dialog) { dialog->suiButton1->click(); });
    window->SpeedButton12->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"0条交易被取消！"});
}

TEST_F(CancelWindowTest, SearchWindowDeletesCancelledOrdersWithoutAQuestion)
{
    using namespace canceltest_detail;
    rows::order("OFF").stage("交易取消").line(rows::line("G1", 1)).add();
    rows::order("SETTLED").stage("收款发货").add();
    Db::insertRow(MainConnStr, "zt_TradeLog", {{"TradeID", "OFF"}, {"Event", "取消订单"}});
    TForm_TradeSearch window;
    window.show();
    // The row numbers used below depend on this sequence, so the test stops here if it differs.
    ASSERT_EQ(keys(window), (QStringList{"SETTLED", "OFF"}));

    window.ListView2->selectOnly(1);
    // Called by hand to bring the menu entries in line with the selected row, before N22 is
    // checked and triggered.
    window.PopupMenu1Popup();
    ASSERT_TRUE(window.N22->isEnabled());
    window.N22->trigger();
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(keys(window), QStringList{"SETTLED"});
    EXPECT_TRUE(rows::record("zt_Trade", "ID", "OFF").isEmpty());
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 0);
    EXPECT_EQ(rows::tradeLog("OFF"), QStringList{"取消订单"});

    // The menu keeps other stages away; the operation refuses them too.
    window.ListView2->selectOnly(0);
    window.PopupMenu1Popup();
    EXPECT_FALSE(window.N22->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the handler is called directly to reach
    // the check behind the menu.
    window.N22Click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"必须是已经完成或者已经取消的订单才能被删除！"});
    EXPECT_EQ(keys(window), QStringList{"SETTLED"});
}
