/*
 * Checks the merging of orders that share customer, receiver and address within one stage. The
 * first tests store rows through the builders, call AutoMergeStage directly and read the tables
 * back, comparing them with the AutoMergeCounts it fills and with its progress callbacks. The
 * window test starts a merge from the toolbar button and watches the message and the reload. The
 * merge works on stored rows, so the orders must be in the database before it starts.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "order/review/AutoMerge.h"
#include "order/review/Contact.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace automergetest_detail {

// An order of the review stage with the grouping columns; null QVariants leave them missing.
void stageOrder(const QString &id, const QVariant &customer, const QVariant &receiver,
                const QVariant &address, double total = 10, double postage = 5)
{
    rows::Order order = rows::order(id);
    order.stage(QStringLiteral("确认订单")).total(total).postage(postage);
    if (!customer.isNull())
        order.set(QStringLiteral("CustomerID"), customer);
    if (!receiver.isNull())
        order.set(QStringLiteral("SndTo"), receiver);
    if (!address.isNull())
        order.set(QStringLiteral("Adr"), address);
    order.add();
}

// Reading in RecID order gives a fixed sequence, so the expected lists can be compared as they
// stand, and they show which order of a group survived.
QStringList orderIds()
{
    QStringList ids;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("select ID from zt_Trade order by RecID")))
        ids << row.value(0).toString();
    return ids;
}

} // namespace automergetest_detail

class AutoMergeTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(AutoMergeTest, GroupsByCustomerReceiverAndAddress)
{
    using automergetest_detail::stageOrder;
    // A default QVariant is null, so stageOrder leaves the column unset. An empty string literal
    // is not null and is stored as an empty text, which keeps the two cases apart.
    const QVariant missing;
    struct Case
    {
        const char *what;
        std::function<void()> orders;
        QStringList remaining;
        int groups;
        // Counts the orders that vanish, not the members of the group: three matching orders give
        // 1 group and 2 removed.
        int removed;
    };
    const Case cases[] = {
        {"no group",
         [] {
             stageOrder("A", "li", "张三", "一路");
             stageOrder("B", "li", "张三", "二路");
         },
         {"A", "B"},
         0,
         0},
        {"two customers at one address",
         [] {
             stageOrder("A", "li", "张三", "一路");
             stageOrder("B", "wang", "张三", "一路");
         },
         {"A", "B"},
         0,
         0},
        {"letter case does not count",
         [] {
             stageOrder("A", "li", "Zhang", "Road 1");
             stageOrder("B", "Li", "ZHANG", "road 1");
         },
         {"A"},
         1,
         1},
        {"a missing text is the empty text on both sides",
         [missing] {
             // A and B differ only in a missing against an empty customer, C and D only in
             // receiver and address. Both pairs must merge, and the earlier order of each pair
             // stays.
             stageOrder("A", missing, "张三", "一路");
             stageOrder("B", "", "张三", "一路");
             stageOrder("C", "li", missing, missing);
             stageOrder("D", "li", "", "");
         },
         {"A", "C"},
         2,
         2},
        {"other stages stay out",
         [] {
             stageOrder("A", "li", "张三", "一路");
             rows::order("B")
                 .customer("li")
                 .receiver("张三")
                 .address("一路")
                 .stage("收款发货")
                 .add();
         },
         {"A", "B"},
         0,
         0},
        {"an order merged away is not visited again",
         [] {
             // B stands between the members of the group, so matching must not depend on
             // neighbouring rows. A takes in C and D in one go; if C were visited later as a
             // target of its own, the group count would be wrong.
             stageOrder("A", "li", "张三", "一路");
             stageOrder("B", "wang", "王五", "三路");
             stageOrder("C", "li", "张三", "一路");
             stageOrder("D", "li", "张三", "一路");
         },
         {"A", "B"},
         1,
         2},
    };
    for (const Case &c : cases) {
        // The cases reuse the same IDs in one database, so the orders of the previous case have to
        // go first.
        Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade"));
        c.orders();
        AutoMergeCounts counts;
        // No row count can be -1, so a begin callback that never runs fails the comparison below.
        int begun = -1;
        int steps = 0;
        AutoMergeProgress progress;
        progress.begin = [&begun](int orders) { begun = orders; };
        progress.step = [&steps] { ++steps; };
        // Must be counted before the merge, which deletes rows. Orders of other stages are taken
        // off, so the case with B in 收款发货 expects 2 - 1 = 1. In the last case 4 steps are expected
        // although C and D are merged away on the first: progress still advances for them.
        const int visited = int(rows::countRows("zt_Trade") -
                                Db::scalar(MainConnStr, "select count(*) from zt_Trade where "
                                                        "TradeStatus<>'确认订单'")
                                    .toInt());
        AutoMergeStage(QStringLiteral("确认订单"), counts, progress);
        EXPECT_EQ(automergetest_detail::orderIds(), c.remaining) << c.what;
        EXPECT_EQ(counts.mergedGroups, c.groups) << c.what;
        EXPECT_EQ(counts.removedOrders, c.removed) << c.what;
        EXPECT_EQ(begun, visited) << c.what;
        EXPECT_EQ(steps, visited) << c.what;
    }
}

TEST_F(AutoMergeTest, TargetTakesSumsLargestPostageLinesAndLog)
{
    using automergetest_detail::stageOrder;
    // A is stored first and becomes the target. The three orders differ in shop, sums, texts and
    // numbers, so that each rule for combining a column shows in the result.
    rows::order("A")
        .customer("li")
        .receiver("张三")
        .address("一路")
        .stage("确认订单")
        .shop("甲店")
        .total(10)
        .postage(5)
        .weight(100)
        .remark(" a ")
        .buyerMessage("m1 ")
        .platformNumbers("P1")
        .line(rows::line("G1", 1).recNo(1))
        .add();
    rows::order("B")
        .customer("li")
        .receiver("张三")
        .address("一路")
        .stage("确认订单")
        .shop("乙店")
        .total(20.5)
        .postage(8)
        .weight(50)
        .remark("b")
        .buyerMessage("m2")
        .line(rows::line("G2", 1).recNo(1))
        .line(rows::line("G3", 1).recNo(2))
        .add();
    rows::order("C")
        .customer("li")
        .receiver("张三")
        .address("一路")
        .stage("确认订单")
        .total(30)
        .postage(6)
        .platformNumbers("P3")
        .line(rows::line("G4", 1).recNo(1))
        .add();
    // Gives an order that will disappear a log entry of its own, to see what becomes of its
    // history.
    AddTradeLog(QStringLiteral("B"), QStringLiteral("录入订单"));
    AutoMergeCounts counts;
    AutoMergeStage(QStringLiteral("确认订单"), counts);
    EXPECT_EQ(AutoMergeMessage(counts), "合并：1张订单！被合并：2张订单！");

    const QSqlRecord target = rows::record("zt_Trade", "ID", "A");
    // The shop is not combined: the target keeps its own although B came from another one.
    EXPECT_EQ(target.value("Shop").toString(), "甲店");
    // Totals add up, 10 + 20.5 + 30 = 60.5, but only the largest of the postages 5, 8 and 6 is
    // charged. The trade value follows from both: 60.5 + 8 = 68.5.
    EXPECT_EQ(target.value("Total").toDouble(), 60.5);
    EXPECT_EQ(target.value("PostFee").toDouble(), 8);
    EXPECT_EQ(target.value("TradeValue").toDouble(), 68.5);
    EXPECT_EQ(target.value("weight").toDouble(), 150);
    // Remarks lose their outer blanks and are joined without a separator, while the buyer messages
    // end up with one blank between them.
    EXPECT_EQ(target.value("Remark").toString(), "ab");
    EXPECT_EQ(target.value("CustomerNeeds").toString(), "m1 m2");
    // B has no platform number, yet it keeps its place in the list, hence the two commas in a row.
    EXPECT_EQ(target.value("sTradeNO").toString(), "P1,,P3");
    EXPECT_EQ(target.value("SndTo").toString(), "张三");
    const Db::Rows lines = Db::select(
        MainConnStr, "select GoodsNO,RecNO from zt_TradeGoods where TradeID='A' order by RecNO");
    QStringList numbered;
    for (const QSqlRecord &line : lines)
        numbered << line.value(0).toString() + u':' + line.value(1).toString();
    // B and C number their lines from 1 again, so the moved lines have to be renumbered after
    // those already on the target: B's 1 and 2 become 2 and 3, C's 1 becomes 4.
    EXPECT_EQ(numbered, QStringList({"G1:1", "G2:2", "G3:3", "G4:4"}));
    QStringList events;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "select TradeID,Event from zt_TradeLog order by RecID"))
        events << row.value(0).toString() + u' ' + row.value(1).toString();
    // B's entry now belongs to A and is marked as older than the merge. The merge itself is logged
    // once, though two orders were taken in.
    EXPECT_EQ(events, QStringList({"A 录入订单（合并前）", "A 合并订单"}));
}

TEST_F(AutoMergeTest, FailingGroupLeavesItWholeAndEarlierGroupsMerged)
{
    using automergetest_detail::stageOrder;
    stageOrder("A", "li", "张三", "一路");
    stageOrder("B", "li", "张三", "一路");
    stageOrder("C", "wang", "王五", "三路", 7);
    stageOrder("D", "wang", "王五", "三路", 9);
    rows::line("G1", 1).recNo(1).addTo("D");
    // Makes the database refuse to delete D, so the second group fails in the middle of its merge
    // while the first one has already gone through.
    Db::exec(MainConnStr, "create trigger fail_group before delete on zt_Trade when old.ID='D' "
                          "begin select raise(abort, 'injected'); end");
    AutoMergeCounts counts;
    EXPECT_THROW(AutoMergeStage(QStringLiteral("确认订单"), counts), Db::SqlError);
    // The counts are filled as the groups finish, so they are right even when the call ends in an
    // exception.
    EXPECT_EQ(counts.mergedGroups, 1);
    EXPECT_EQ(counts.removedOrders, 1);
    EXPECT_EQ(automergetest_detail::orderIds(), QStringList({"A", "C", "D"}));
    // A half-done merge would show here as 7 + 9 = 16, or below as the goods line already moved to
    // C. Each group therefore has to be undone as a unit.
    EXPECT_EQ(rows::orderValue("C", "Total").toDouble(), 7);
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "GoodsNO", "G1", "TradeID").toString(), "D");
}

class AutoMergeWindowTest : public review_test::ReviewWindowTest<>
{
};

TEST_F(AutoMergeWindowTest, ReportsAndReloadsOnlyWhenSomethingMerged)
{
    using automergetest_detail::stageOrder;
    stageOrder("A", "li", "张三", "一路");
    // The addresses differ, so the first click finds nothing to merge and must neither show a
    // message nor touch the list.
    stageOrder("B", "li", "张三", "二路");
    TForm_contact window;
    window.show();
    ASSERT_EQ(window.ListView2->rows()->rowCount(), 2);
    ASSERT_TRUE(window.SpeedButton25->isEnabled());
    // A tick survives only while the list is not reloaded.
    window.ListView2->rows()->setTicked(1, true);
    QTest::mouseClick(window.SpeedButton25, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_TRUE(window.ListView2->rows()->isTicked(1));

    // C is stored behind the window's back: the list does not show it, yet the merge finds it. It
    // matches A and has the larger postage.
    stageOrder("C", "li", "张三", "一路", 10, 8);
    QTest::mouseClick(window.SpeedButton25, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"合并：1张订单！被合并：1张订单！"}));
    // Still two rows, but for a new reason: the reload reads A and B, and C is already gone. The
    // lost tick is what proves the reload.
    EXPECT_EQ(window.ListView2->rows()->rowCount(), 2);
    EXPECT_FALSE(window.ListView2->rows()->isTicked(1));
    EXPECT_EQ(rows::orderValue("A", "PostFee").toDouble(), 8);
}
