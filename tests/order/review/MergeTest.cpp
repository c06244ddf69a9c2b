/*
 * Checks how several orders of one buyer become one, at three levels: the arithmetic of
 * MergeOrderValues, the database write, and the merge dialog driven from the review window. The
 * database tests seed orders, let CheckOrdersForMerge name the target, pass that check to
 * WriteOrderMerge and read the rows back. The window tests tick rows and click suiButton1, which
 * leads through the same refusals and results. A dialog handler has to be registered before that
 * click, because the expectations right after the click already look at the finished merge.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "order/review/AutoMerge.h"
#include "order/review/Contact.h"
#include "order/review/MergeRules.h"
#include "order/review/OrderMerge.h"
#include "order/review/TradeMerge.h"
#include "platform/db/Database.h"
#include "platform/http/EmbeddedBrowser.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace mergetest_detail {

// Two orders of buyer "li" in different shops, the upper one (A) with two lines and a log row,
// the lower one (B) likewise.
void twoOrdersOfOneBuyer()
{
    // The blanks around remark and message are deliberate: the merge trims remarks but joins buyer
    // messages as stored, so with B they become "xy" and " 快 发顺丰". Each address field differs from
    // B's, so a field taken from the wrong order shows up.
    rows::order("A")
        .customer("li")
        .stage("确认订单")
        .shop("甲店")
        .receiver("张三")
        .province("浙江")
        .city("杭州")
        .area("西湖区")
        .address("文三路1号")
        .phone("1301")
        .zip("310000")
        .total(20)
        .postage(5)
        .weight(100)
        .remark(" x ")
        .buyerMessage(" 快 ")
        .platformNumbers("P1")
        .line(rows::line("G1", 1).recNo(1))
        .line(rows::line("G2", 1).recNo(2))
        .add();
    // B's line numbers start at 1 again, which forces the merge to renumber them behind A's. The
    // sums to expect are 20 + 30 = 50 for the total and 100 + 50 = 150 for the weight.
    rows::order("B")
        .customer("li")
        .stage("确认订单")
        .shop("乙店")
        .receiver("李四")
        .province("江苏")
        .city("南京")
        .area("玄武区")
        .address("中山路2号")
        .phone("1302")
        .zip("210000")
        .total(30)
        .postage(8)
        .weight(50)
        .remark("y")
        .buyerMessage("发顺丰")
        .platformNumbers("P2")
        .line(rows::line("G3", 1).recNo(1))
        .line(rows::line("G4", 1).recNo(2))
        .add();
    // One entry per order, so that a test can tell A's own entry from the one taken over from B.
    AddTradeLog(QStringLiteral("A"), QStringLiteral("录入订单"));
    AddTradeLog(QStringLiteral("B"), QStringLiteral("录入订单"));
}

// Runs `act` on the merge dialog once it is up; closes it when `act` left it open.
void onMergeDialog(std::function<void(TForm_TradeMerge *)> act)
{
    // `act` is captured by value, since the dialog appears after this function has returned.
    testkit::onNextDialog<TForm_TradeMerge>([act](TForm_TradeMerge &dialog) { act(&dialog); });
}

} // namespace mergetest_detail

// Runs the merge arithmetic without a database. The list position of an order is its visiting
// order, which decides how texts and numbers are joined.
TEST(MergeRulesTest, CombinesInVisitingOrder)
{
    // Weight is filled in here but compared in the database test, which expects 100 + 50 = 150.
    const auto source = [](double total, const QString &remark, const QString &needs,
                           const QString &numbers, double postage, double discount = 0) {
        MergeSource order;
        order.total = total;
        order.weight = total / 10;
        order.remark = remark;
        order.customerNeeds = needs;
        order.platformNumbers = numbers;
        order.postage = postage;
        order.discount = discount;
        return order;
    };
    struct Case
    {
        const char *what;
        QList<MergeSource> orders;
        // The postage the user settled on. Without a value the largest postage among the orders is
        // taken, not their sum.
        std::optional<double> chosen;
        QString remark, needs, numbers;
        // The amount due is total plus postage less the summed discounts, for example 51 + 8 - 6.5
        // = 52.5.
        double total, postage, tradeValue;
        double discount = 0;
    };
    // A comma goes in front of an order's number as soon as the joined text is not empty, even if
    // that number is empty. So "", "A", "B", "" grows as "", "A", "A,B", "A,B,". Remarks lose
    // control characters at their ends too, including \x01, which QString::trimmed() would leave
    // in place.
    const Case cases[] = {
        {"remarks trimmed, messages as stored",
         {source(20, " x ", " a ", "A", 5), source(30, "y", "b\r\n", "B", 8)},
         8.5,
         "xy",
         " a b\r\n",
         "A,B",
         50,
         8.5,
         58.5},
        {"empty number first leaves nothing, later a comma",
         {source(1, "", "", "", 5), source(1, "", "", "A", 5), source(1, "", "", "B", 5),
          source(1, "", "", "", 5)},
         std::nullopt,
         "",
         "",
         "A,B,",
         4,
         5,
         9},
        {"largest postage",
         {source(1, "", "", "", 5), source(2, "", "", "", 8), source(3, "", "", "", 6)},
         std::nullopt,
         "",
         "",
         "",
         6,
         8,
         14},
        {"currency sums",
         {source(0.1, "", "", "", 0.1), source(0.2, "", "", "", 0.2)},
         std::nullopt,
         "",
         "",
         "",
         0.3,
         0.2,
         0.5},
        {"platform discounts add up and stay out of the amount due",
         {source(20, "", "", "", 5, 5), source(30, "", "", "", 8), source(1, "", "", "", 0, 1.5)},
         std::nullopt,
         "",
         "",
         "",
         51,
         8,
         52.5,
         6.5},
        {"remark control characters",
         {source(0, "\tx\r\n", "", "", 0), source(0, "\x01y", "", "", 0)},
         std::nullopt,
         "xy",
         "",
         "",
         0,
         0,
         0},
    };
    for (const Case &c : cases) {
        const MergedValues merged = MergeOrderValues(c.orders, c.chosen);
        EXPECT_EQ(merged.remark, c.remark) << c.what;
        EXPECT_EQ(merged.customerNeeds, c.needs) << c.what;
        EXPECT_EQ(merged.platformNumbers, c.numbers) << c.what;
        // Exact comparison is intended here. Adding 0.1 and 0.2 as plain doubles gives
        // 0.30000000000000004, which would not equal the 0.3 in the currency case.
        EXPECT_EQ(merged.total.value(), c.total) << c.what;
        EXPECT_EQ(merged.postage.value(), c.postage) << c.what;
        EXPECT_EQ(merged.tradeValue.value(), c.tradeValue) << c.what;
        EXPECT_EQ(merged.discount.value(), c.discount) << c.what;
    }
    // Summed on the ten-thousandths: a total no double keeps is known to be one, never stored
    // as its neighbour.
    const MergedValues large = MergeOrderValues({source(26101477941195.9336, "", "", "", 0.0001),
                                                 source(1038311268169.9301, "", "", "", 0)});
    // Doubles of this size lie 1/256 apart, so the one nearest to .8637 would read back as .8633.
    // text() has to give the exact digits, while kept() reports that a double cannot hold them.
    EXPECT_EQ(large.total.text(), "27139789209365.8637");
    EXPECT_FALSE(large.total.kept());
    // Postage is added to the exact total, not to a rounded one: .8637 + .0001 = .8638.
    EXPECT_EQ(large.tradeValue.text(), "27139789209365.8638");
    EXPECT_EQ(large.postage.text(), "0.0001");
}

// GoogleTest builds a new fixture object for each test. The tests compare absolute row counts, so
// they depend on starting without orders.
class OrderMergeTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

// Covers which order survives and when a merge is refused. The target moves on while the customer
// found so far is empty: E1, L1, L2 settles on L1, and E1, E2 ends on E2. Orders without a
// customer are still counted and do not clash with the named ones.
TEST_F(OrderMergeTest, CheckFindsTargetOrRefuses)
{
    // E1 never sets a customer and E2 sets an empty one; both have to count as having none.
    rows::order("E1").stage("确认订单").add();
    rows::order("E2").customer("").stage("确认订单").add();
    rows::order("L1").customer("li").stage("确认订单").add();
    rows::order("L2").customer("li").stage("确认订单").add();
    // Differs from "li" by case alone, so the customer comparison has to be case-sensitive for the
    // refusal below.
    rows::order("U1").customer("Li").stage("确认订单").add();
    rows::order("W1").customer("wang").stage("确认订单").add();
    struct Case
    {
        QStringList keys;
        QString error;
        QString target;
        int count;
    };
    const Case cases[] = {
        {{"L1", "L2"}, "", "L1", 2},
        {{"E1", "L1", "L2"}, "", "L1", 3},
        {{"E1", "E2"}, "", "E2", 2},
        {{"L1"}, "请选择两个或者两个以上要合并的订单！", "L1", 1},
        {{}, "请选择两个或者两个以上要合并的订单！", "", 0},
        {{"L1", "W1"}, "要合并的订单客户不同，不能合并；操作被取消！", "L1", 1},
        {{"L1", "U1"}, "要合并的订单客户不同，不能合并；操作被取消！", "L1", 1},
        {{"L1", "gone", "L2"}, "订单无效，请重新刷新！", "L1", 1},
    };
    for (const Case &c : cases) {
        const MergeCheck check = CheckOrdersForMerge(c.keys);
        EXPECT_EQ(check.error, c.error) << c.keys.join(u',').toStdString();
        // A refused check promises no target or count, so those two columns bind just the accepted
        // cases.
        if (c.error.isEmpty()) {
            EXPECT_EQ(check.targetKey, c.target) << c.keys.join(u',').toStdString();
            EXPECT_EQ(check.count, c.count) << c.keys.join(u',').toStdString();
        }
    }
}

// Follows one merge through the database: A is the target because it comes first, while the
// address is chosen from B. That mix shows which fields follow the choice and which stay with the
// target.
TEST_F(OrderMergeTest, WritesTargetMovesLinesAndLog)
{
    using namespace mergetest_detail;
    twoOrdersOfOneBuyer();
    // Items keep the order of the keys, so index 1 is B. Remark and needs are already joined in
    // the proposal, before the user decides anything.
    const MergeProposal proposal = CollectMergeProposal({"A", "B"});
    ASSERT_EQ(proposal.items.size(), 2);
    EXPECT_EQ(proposal.items.at(1).receiver, "李四");
    EXPECT_EQ(proposal.items.at(1).postage, "8");
    EXPECT_EQ(proposal.remark, "xy");
    EXPECT_EQ(proposal.customerNeeds, " 快 发顺丰");

    MergeChoice choice;
    choice.receiver = QStringLiteral("李四");
    choice.province = QStringLiteral("江苏");
    choice.city = QStringLiteral("南京");
    choice.area = QStringLiteral("玄武区");
    choice.address = QStringLiteral("中山路2号");
    choice.phone = QStringLiteral("1302");
    choice.zip = QStringLiteral("210000");
    // Equals neither order's postage, so finding 8.5 in the row proves that the chosen value was
    // written.
    choice.postage = 8.5;
    // The quote would end an SQL literal built by pasting text, and the line break could be
    // trimmed. Both have to come back unchanged.
    choice.customerRemark = QStringLiteral("客户'说\r\n");
    choice.serviceRemark = QStringLiteral("xy");
    EXPECT_TRUE(WriteOrderMerge(CheckOrdersForMerge({"A", "B"}), choice).merged);

    const QSqlRecord target = rows::record("zt_Trade", "ID", "A");
    // The shop stays that of the target even though the receiver comes from B.
    EXPECT_EQ(target.value("Shop").toString(), "甲店");
    EXPECT_EQ(target.value("Total").toDouble(), 50);
    EXPECT_EQ(target.value("weight").toDouble(), 150);
    EXPECT_EQ(target.value("PostFee").toDouble(), 8.5);
    // Recomputed from the chosen postage: 50 + 8.5.
    EXPECT_EQ(target.value("TradeValue").toDouble(), 58.5);
    EXPECT_EQ(target.value("sTradeNO").toString(), "P1,P2");
    EXPECT_EQ(target.value("Remark").toString(), "xy");
    EXPECT_EQ(target.value("CustomerNeeds").toString(), "客户'说\r\n");
    EXPECT_EQ(target.value("SndTo").toString(), "李四");
    EXPECT_EQ(target.value("province").toString(), "江苏");
    EXPECT_EQ(target.value("Zip").toString(), "210000");
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);
    EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:1 G2:2 G3:3 G4:4");
    // The entry taken over from B carries a suffix that marks it as older than the merge, and the
    // merge adds its own entry last. Nothing stays behind under B's key.
    EXPECT_EQ(rows::tradeLog("A"), QStringList({"录入订单", "录入订单（合并前）", "合并订单"}));
    EXPECT_TRUE(rows::tradeLog("B").isEmpty());
}

// The merged order still grants the discounts the platform granted on each order: it holds
// their sum and owes its goods and postage less it, merged by hand or automatically.
TEST_F(OrderMergeTest, BothMergesKeepThePlatformDiscounts)
{
    // Both ways run against the same orders and the same expectations, so that manual and
    // automatic merging cannot drift apart in how they treat discounts.
    const struct
    {
        const char *what;
        std::function<void()> merge;
    } ways[] = {
        {"by hand",
         [] {
             MergeChoice choice;
             choice.postage = 8;
             EXPECT_TRUE(WriteOrderMerge(CheckOrdersForMerge({"A", "B"}), choice).merged);
         }},
        {"automatic",
         [] {
             AutoMergeCounts counts;
             // This way is given a stage and no keys, so it has to pair the orders itself. They
             // share customer, receiver, address and stage. One removed order means that B went
             // into A.
             AutoMergeStage(QStringLiteral("确认订单"), counts);
             EXPECT_EQ(counts.removedOrders, 1);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        // Both rounds share one database and reuse the keys A and B, so the order left by the
        // first round has to go.
        Db::exec(MainConnStr, "delete from zt_Trade");
        const auto order = [](const QString &key, double total, double postage, double discount) {
            rows::order(key)
                .customer("li")
                .receiver("李四")
                .address("中山路1号")
                .stage("确认订单")
                .total(total)
                .postage(postage)
                .set("favourableMoney", discount)
                .tradeValue(total + postage - discount)
                .add();
        };
        // The amounts due before the merge are 20 + 5 - 5 = 20 and 30 + 8 - 1.5 = 36.5.
        order("A", 20, 5, 5);
        order("B", 30, 8, 1.5);
        way.merge();
        EXPECT_EQ(rows::countRows("zt_Trade"), 1);
        EXPECT_DOUBLE_EQ(rows::orderValue("A", "favourableMoney").toDouble(), 6.5);
        // 50 goods + 8 postage - 6.5 discount = 51.5. Adding the two old amounts would give 56.5,
        // as it would charge postage twice.
        EXPECT_DOUBLE_EQ(rows::orderValue("A", "TradeValue").toDouble(), 51.5);
    }
}

// A merge that fails halfway must leave no trace: lines, log, totals and address all have to read
// as before.
TEST_F(OrderMergeTest, FailureAfterLinesMovedLeavesEveryOrder)
{
    using namespace mergetest_detail;
    twoOrdersOfOneBuyer();
    // The trigger lets earlier statements through and fails once the merge deletes the absorbed
    // order. SQLite's raise(abort) undoes just the failing statement, so the earlier writes vanish
    // only if the merge rolls back its own transaction.
    Db::exec(MainConnStr, "create trigger fail_merge before delete on zt_Trade "
                          "begin select raise(abort, 'injected'); end");
    MergeChoice choice;
    choice.postage = 1;
    const MergeCheck check = CheckOrdersForMerge({"A", "B"});
    // The SQL error has to reach the caller instead of being turned into a result.
    EXPECT_THROW(WriteOrderMerge(check, choice), Db::SqlError);
    EXPECT_EQ(rows::countRows("zt_Trade"), 2);
    EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:1 G2:2");
    EXPECT_EQ(rows::lineNumbers("B", rows::LineSort::AsWritten), "G3:1 G4:2");
    EXPECT_EQ(rows::tradeLog("B"), QStringList({"录入订单"}));
    EXPECT_EQ(rows::orderValue("A", "Total").toDouble(), 20);
    EXPECT_EQ(rows::orderValue("A", "SndTo").toString(), "张三");
}

// Adds the real review window. Ticks, not the current row, decide which orders take part in a
// merge.
class MergeWindowTest : public review_test::ReviewWindowTest<>
{
protected:
    static void tickAll(TForm_contact &window) { window.ListView2->rows()->tickAll(); }
};

TEST_F(MergeWindowTest, MergesTickedOrdersIntoTheUpperOne)
{
    using namespace mergetest_detail;
    twoOrdersOfOneBuyer();
    auto window = open();
    // The target depends on the list order, so this is settled before anything else is checked.
    ASSERT_EQ(keys(*window), QStringList({"A", "B"}));
    tickAll(*window);
    // A mouse click on a disabled button does nothing, so the test stops here rather than failing
    // later without a clear cause.
    ASSERT_TRUE(window->suiButton1->isEnabled());
    onMergeDialog([](TForm_TradeMerge *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "订单合并");
        // The dialog opens with the upper order's own receiver and postage: 5, not the larger 8
        // that the arithmetic takes when no postage is given.
        EXPECT_EQ(dialog->ComboBox1->currentText(), "张三");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "5");
        EXPECT_EQ(dialog->ComboBox6->count(), 2);
        EXPECT_EQ(dialog->Memo2->toPlainText(), "xy");
        EXPECT_EQ(dialog->Memo1->toPlainText(), " 快 发顺丰");
        dialog->ComboBox2->setEditText(QStringLiteral("8.5"));
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(window->suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"合并成功！"}));
    EXPECT_EQ(keys(*window), QStringList({"A"}));
    // After the reload the cursor stands on the merged order.
    EXPECT_EQ(window->ListView2->currentKey(), "A");
    EXPECT_EQ(rows::orderValue("A", "Shop").toString(), "甲店");
    EXPECT_EQ(rows::orderValue("A", "Total").toDouble(), 50);
    EXPECT_EQ(rows::orderValue("A", "TradeValue").toDouble(), 58.5);
    EXPECT_EQ(rows::orderValue("A", "SndTo").toString(), "张三");
    EXPECT_EQ(rows::orderValue("A", "CustomerNeeds").toString(), " 快 发顺丰");
    EXPECT_FALSE(rows::orderValue("B", "ID").isValid());
}

// An order without a customer may be merged, but it does not survive: L becomes the target
// although E stands above it, and the totals add up to 1 + 2 = 3.
TEST_F(MergeWindowTest, EmptyCustomerAboveMergesWithoutComparison)
{
    rows::order("E").stage("确认订单").total(1).add();
    rows::order("L").customer("li").stage("确认订单").total(2).add();
    auto window = open();
    tickAll(*window);
    mergetest_detail::onMergeDialog(
        [](TForm_TradeMerge *dialog) { QTest::mouseClick(dialog->Button1, Qt::LeftButton); });
    QTest::mouseClick(window->suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"合并成功！"}));
    EXPECT_EQ(keys(*window), QStringList({"L"}));
    EXPECT_EQ(rows::orderValue("L", "Total").toDouble(), 3);
}

// Choosing a receiver switches the whole address to that order, while a postage already typed
// stays.
TEST_F(MergeWindowTest, ReceiverChoiceMovesTheAddressNotThePostage)
{
    mergetest_detail::twoOrdersOfOneBuyer();
    auto window = open();
    tickAll(*window);
    mergetest_detail::onMergeDialog([](TForm_TradeMerge *dialog) {
        // Typed before the receiver changes, so that an overwrite by B's 8 would be noticed.
        dialog->ComboBox2->setEditText(QStringLiteral("7"));
        dialog->ComboBox1->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user, so the signal is sent by hand.
        emit dialog->ComboBox1->activated(1);
        EXPECT_EQ(dialog->ComboBox3->currentText(), "江苏");
        EXPECT_EQ(dialog->ComboBox4->currentText(), "南京");
        EXPECT_EQ(dialog->ComboBox5->currentText(), "玄武区");
        EXPECT_EQ(dialog->ComboBox6->currentText(), "中山路2号");
        EXPECT_EQ(dialog->ComboBox7->currentText(), "1302");
        EXPECT_EQ(dialog->ComboBox8->currentText(), "210000");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "7");
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(window->suiButton1, Qt::LeftButton);
    const QSqlRecord target = rows::record("zt_Trade", "ID", "A");
    EXPECT_EQ(target.value("SndTo").toString(), "李四");
    EXPECT_EQ(target.value("Adr").toString(), "中山路2号");
    EXPECT_EQ(target.value("PostFee").toDouble(), 7);
}

// For each bad input the dialog has to show one message, put the focus on the field at fault and
// stay open, with the orders untouched.
TEST_F(MergeWindowTest, DialogRefusalsKeepItOpenAndChangeNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(TForm_TradeMerge *)> fill;
        QString message;
        const char *focused;
    };
    // Remark length counts bytes, not characters: 251 Chinese characters at two bytes each make
    // 502 and are refused.
    const Case cases[] = {
        {"postage with a unit",
         [](TForm_TradeMerge *d) { d->ComboBox2->setEditText(QStringLiteral("8元")); },
         "请输入正确的邮资信息!", "ComboBox2"},
        {"customer remark of 502 bytes",
         [](TForm_TradeMerge *d) { d->Memo1->setPlainText(QString(251, QChar(0x4e2d))); },
         "客户备注太长，请精简！", "Memo1"},
        {"service remark of 501 bytes",
         [](TForm_TradeMerge *d) { d->Memo2->setPlainText(QString(501, u'x')); },
         "客服备注太长，请精简！", "Memo2"},
    };
    for (const Case &c : cases) {
        // The cases share one database and reuse the same keys, so lines and log entries have to
        // go along with the orders.
        for (const char *table : {"zt_Trade", "zt_TradeGoods", "zt_TradeLog"})
            Db::exec(MainConnStr, QStringLiteral("delete from ") + QLatin1String(table));
        folder.dialogs().clear();
        mergetest_detail::twoOrdersOfOneBuyer();
        auto window = open();
        tickAll(*window);
        // Filled inside the handler and checked after the click, once the dialog is gone.
        // Capturing them by reference works because the handler runs during that click.
        bool stayedOpen = false;
        QString focused;
        mergetest_detail::onMergeDialog([&](TForm_TradeMerge *dialog) {
            c.fill(dialog);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            // Has to be read before the cancel click below closes the dialog.
            stayedOpen = dialog->isVisible();
            // focusWidget() gives the child that last took the focus within the dialog, even if
            // the window is not active on the test desktop. It may be null.
            if (QWidget *focus = dialog->focusWidget())
                focused = focus->objectName();
            EXPECT_EQ(dialog->Confirmed, 0) << c.what;
            QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        });
        QTest::mouseClick(window->suiButton1, Qt::LeftButton);
        EXPECT_TRUE(stayedOpen) << c.what;
        EXPECT_EQ(focused, c.focused) << c.what;
        EXPECT_EQ(folder.dialogs().texts(), QStringList({c.message})) << c.what;
        EXPECT_EQ(rows::countRows("zt_Trade"), 2) << c.what;
        EXPECT_EQ(keys(*window), QStringList({"A", "B"})) << c.what;
    }
}

// These refusals come from the check, before any merge dialog is built.
TEST_F(MergeWindowTest, RefusalsBeforeTheDialog)
{
    mergetest_detail::twoOrdersOfOneBuyer();
    rows::order("C").customer("wang").stage("确认订单").add();
    auto window = open();
    ASSERT_EQ(keys(*window), QStringList({"A", "B", "C"}));
    OrderListModel *list = window->ListView2->rows();
    struct Case
    {
        // Row indexes as asserted above: 0 is A, 1 is B and 2 is C.
        QList<int> ticked;
        QString message;
    };
    const Case cases[] = {
        {{0}, "请选择两个或者两个以上要合并的订单！"},
        {{0, 2}, "要合并的订单客户不同，不能合并；操作被取消！"},
    };
    for (const Case &c : cases) {
        folder.dialogs().clear();
        // Sets each row explicitly, so that ticks from the previous case do not carry over.
        for (int row = 0; row < list->rowCount(); ++row)
            list->setTicked(row, c.ticked.contains(row));
        QTest::mouseClick(window->suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList({c.message}));
    }
    // A ticked order deleted meanwhile.
    folder.dialogs().clear();
    list->setTicked(0, true);
    list->setTicked(1, true);
    // C belongs to another customer and is unticked, so the missing order alone can cause the
    // refusal.
    list->setTicked(2, false);
    Db::exec(MainConnStr, "delete from zt_Trade where ID='B'");
    QTest::mouseClick(window->suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"订单无效，请重新刷新！"}));
    // A refusal does not reload the list: B is still shown although its row is gone.
    EXPECT_EQ(keys(*window), QStringList({"A", "B", "C"}));
}

// Cancelling is silent: no message, no reload that drops a row, and no log entry.
TEST_F(MergeWindowTest, CancelChangesNothing)
{
    mergetest_detail::twoOrdersOfOneBuyer();
    auto window = open();
    tickAll(*window);
    mergetest_detail::onMergeDialog(
        [](TForm_TradeMerge *dialog) { QTest::mouseClick(dialog->Button2, Qt::LeftButton); });
    QTest::mouseClick(window->suiButton1, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(keys(*window), QStringList({"A", "B"}));
    EXPECT_EQ(rows::countRows("zt_Trade"), 2);
    EXPECT_EQ(rows::orderValue("A", "Total").toDouble(), 20);
    EXPECT_EQ(rows::tradeLog("A"), QStringList({"录入订单"}));
}
