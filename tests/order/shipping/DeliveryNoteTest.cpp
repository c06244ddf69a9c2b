/*
 * Checks printing delivery notes from the shipping window: which orders are printed and in what
 * sequence, which questions come first, and what is recorded on the order, in its log and in the
 * list. Dialogs and reports are captured by `folder`, so a test sets the data and any answer,
 * presses the button and then reads the captures along with the database. The tests that run a
 * table of cases call reset() first in each pass, since counters, log entries and captures would
 * otherwise add up.
 */
#include "ShippingPrintSupport.h"
#include "ShippingWindowFixture.h"

#include "order/shipping/ShippingDeliveryNotes.h"

using namespace shipping_test;
using namespace shippingprint_test;

namespace deliverynotetest_detail {

const QString Stage = QStringLiteral("收款发货");
const QString Differ = QStringLiteral("当前交易的收货人和成交客户姓名不同，请注意！");
const QString Again = QStringLiteral("该订单的货运单可能已经打印，还要继续打印吗？");

class DeliveryNoteTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        installTemplates(folder);
    }
    // BaseSettings outlives the single test, so the two print settings are put back here to keep
    // one test from steering the next.
    void TearDown() override
    {
        ShippingWindowTest::TearDown();
        BaseSettings.SndBillOrder.clear();
        BaseSettings.SkipPreView = false;
    }

    // A fresh start for the next case of a table.
    void reset()
    {
        for (const char *table : {"zt_Trade", "zt_TradeGoods", "zt_TradeLog", "zt_Goods"})
            Db::exec(MainConnStr, QStringLiteral("DELETE FROM ") + table);
        folder.dialogs().clear();
        folder.reports().clear();
    }
};

TEST_F(DeliveryNoteTest, TwelveTickedOrdersPrintInListOrderAndRefreshListsThePrintedOnes)
{
    QStringList ids;
    for (int i = 1; i <= 13; ++i) {
        const QString id = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        rows::order(id).stage(Stage).customerName("同").receiver("同").add();
        // Prepending gives the list's own sequence, newest first: ids[0] is T13, ids[1] is T12 and
        // ids[12] is T01.
        ids.prepend(id);
    }
    auto window = open();
    ASSERT_EQ(keys(*window), ids);
    // Row 0, T13, stays unticked and serves as the check that nothing but ticked orders is marked.
    for (int row = 1; row <= 12; ++row)
        window->ListView2->rows()->setTicked(row, true);

    window->BitBtn5->click();

    EXPECT_TRUE(folder.dialogs().shown().isEmpty())
        << folder.dialogs().texts().join('|').toStdString();
    // The stored numbers run against the list: T01, the lowest ticked row, gets 1 and T12, the
    // highest, gets 12. The printed pages still follow the list, from T12 down to T01.
    EXPECT_EQ(rows::orderValue("T01", "PrintOrder").toString(), "1");
    EXPECT_EQ(rows::orderValue("T12", "PrintOrder").toString(), "12");
    EXPECT_TRUE(rows::orderValue("T13", "PrintOrder").isNull());
    for (int i = 1; i <= 12; ++i) {
        const QString id = ids.at(i);
        EXPECT_EQ(counter(id, "PrintSndBillCHK"), 1) << id.toStdString();
        EXPECT_EQ(counter(id, "bPackage"), 1);
        EXPECT_EQ(window->ListView2->rows()->hidden(i, OrderListModel::PickedCell), "1");
    }
    EXPECT_EQ(counter("T13", "PrintSndBillCHK"), 0);
    EXPECT_EQ(logCount("打印发货单"), 12);
    // All twelve orders go into one report, with an order number for each.
    ASSERT_EQ(folder.reports().shown().size(), 1);
    EXPECT_EQ(pageValues(folder.reports().shown().first().report, "订单编号："), ids.mid(1, 12));

    // Two printed; one of them is finished meanwhile: 刷新 lists the other alone.
    window->ListView2->rows()->tickAll();
    // Ticking all rows and then inverting leaves none ticked, whatever was ticked before.
    window->ListView2->rows()->invertTicks();
    window->ListView2->rows()->setTicked(0, true);
    window->ListView2->rows()->setTicked(1, true);
    window->BitBtn5->click();
    Db::exec(MainConnStr, "UPDATE zt_Trade SET TradeStatus='交易完成' WHERE ID='T12'");
    window->Label7->click();
    // After printing, the refresh covers the orders just printed, T13 and T12. T12 is finished by
    // now and drops out, and T01 to T11 do not come back.
    EXPECT_EQ(keys(*window), QStringList{"T13"});
}

TEST_F(DeliveryNoteTest, TheSelectedOrderWarnsAsksAndCountsOnlyWhenConfirmed)
{
    struct Case
    {
        const char *name;
        QString receiver;
        int before;
        std::optional<UserDialogs::Answer> answer;
        QStringList shown;
        int after;
        bool prints;
    };
    // The notice depends on the two names, the question on a counter above 0. In "cancelled" both
    // appear and the counter stays at 1; in "printed again" the names match, so the question comes
    // alone and 2 becomes 3.
    const QList<Case> cases = {
        {"names differ", "别人", 0, std::nullopt, {Differ}, 1, true},
        {"cancelled", "别人", 1, UserDialogs::Answer::Cancel, {Differ, Again}, 1, false},
        {"printed again", "张三", 2, UserDialogs::Answer::Ok, {Again}, 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        rows::order("A")
            .stage(Stage)
            .customerName("张三")
            .receiver(c.receiver)
            .set("PrintSndBillCHK", c.before)
            .add();
        TForm_gatheringconsigment window;
        window.show();
        const QString listSql = window.ListSql.sql;
        // The answer must be queued before the trigger, because the question is asked while that
        // call runs.
        if (c.answer)
            folder.dialogs().answer(*c.answer);
        window.N21->trigger(); // 打印 > 发货单
        EXPECT_EQ(folder.dialogs().texts(), c.shown);
        EXPECT_EQ(counter("A", "PrintSndBillCHK"), c.after);
        EXPECT_EQ(counter("A", "bPackage"), c.prints ? 1 : 0);
        EXPECT_EQ(logCount("打印发货单"), c.prints ? 1 : 0);
        EXPECT_EQ(folder.reports().shown().size(), c.prints ? 1 : 0);
        // A cancelled print must leave the list's query untouched; after a real print the query is
        // not compared.
        if (!c.prints)
            EXPECT_EQ(window.ListSql.sql, listSql);
    }
}

TEST_F(DeliveryNoteTest, WithoutTemplateOrOrderNothingIsMarked)
{
    rows::order("A").stage(Stage).add();
    rows::order("B").stage(Stage).add();
    auto window = open();
    const QString listSql = window->ListSql.sql;
    // Row 0 is B, the order added last.
    window->ListView2->rows()->setTicked(0, true);
    Db::exec(MainConnStr, "DELETE FROM report WHERE ReportName='发货单'");
    window->BitBtn5->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该模板不存在"});
    EXPECT_EQ(counter("B", "PrintSndBillCHK"), 0);
    EXPECT_EQ(logCount("打印发货单"), 0);
    EXPECT_EQ(window->ListSql.sql, listSql);

    // The selected order vanished: nothing prints.
    installTemplates(folder);
    // Puts back the report entry deleted above, so a missing template cannot be the reason why
    // nothing prints this time.
    Db::exec(MainConnStr, "INSERT INTO report (ReportName, Style) VALUES ('发货单', '默认')");
    // With no ticks left, the button works on the selected order, which is B and is deleted next.
    window->ListView2->rows()->setTicked(0, false);
    Db::exec(MainConnStr, "DELETE FROM zt_Trade WHERE ID='B'");
    window->BitBtn5->click();
    EXPECT_TRUE(folder.reports().shown().isEmpty());
    EXPECT_EQ(logCount("打印发货单"), 0);
}

TEST_F(DeliveryNoteTest, LinesFollowThePickingOrderSetting)
{
    // The three settings expect three different sequences of the same goods, so a setting that was
    // ignored would show up in at least two cases.
    const QList<PickingOrderCase> cases = {
        {"货品仓位", false, {"G2", "G1", "G3"}},
        {"货品编号", true, {"G1", "G2", "G3"}},
        {"默认", false, {"G3", "G1", "G2"}},
    };
    for (const PickingOrderCase &c : cases) {
        SCOPED_TRACE(c.setting);
        reset();
        orderWithPlacedLines("A").stage(Stage).add();
        // The window is built inside the callback, so each case prints from a new one, opened once
        // the helper is running. No row is ticked, so the selected order A is printed.
        expectPickingOrder(folder, c, [] {
            TForm_gatheringconsigment window;
            window.show();
            window.BitBtn5->click();
        });
    }
}

} // namespace deliverynotetest_detail
