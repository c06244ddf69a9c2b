/*
 * Exercises the functions that read and write order rows and their goods lines. Many of them act
 * under a condition, such as a stage or a guard, and report whether a row was changed, so a caller
 * learns that another program was faster. The tests therefore put a second order beside the first,
 * or change the row between a read and a write, and check that only the named columns of the one
 * order move. They also cover the rounding of amounts, the joint removal of an order with its
 * lines, and keys shared by several rows.
 */
#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace orderrow_test {

// The other program (or another window) adding a remark entry to order args[0].
const OtherProgramDeed addRemark("add-remark", [](const QStringList &args) {
    // Calls the same function as the test itself does, so both sides stack their entries by the
    // same rule. The name given here is the one RunOtherProgram asks for.
    AppendOrderRemark(args.at(0), args.at(1));
});

// Reads the column back as text, so flags compare as "1" and "0" and amounts show exactly the
// decimals that were stored.
QString orderText(const QString &id, const char *column)
{
    return rows::orderValue(id, QString::fromLatin1(column)).toString();
}

class OrderRowTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(OrderRowTest, StageChangesOnlyFromTheStageNamed)
{
    const struct
    {
        const char *what;
        const char *stage;
        bool paid;
        bool shipped;
        const char *from;
        // When set, the order must be neither paid nor shipped; either one alone blocks the
        // change. When not set, a paid order moves as long as its stage matches.
        bool unsettledOnly;
        bool moved;
    } cases[] = {
        {"from its stage", "确认订单", false, false, "确认订单", false, true},
        {"from another stage", "收款发货", false, false, "确认订单", false, false},
        {"moved on to the end", "交易完成", true, true, "收款发货", false, false},
        {"unsettled, as asked", "确认订单", false, false, "确认订单", true, true},
        {"paid while unsettled is asked", "确认订单", true, false, "确认订单", true, false},
        {"shipped while unsettled is asked", "确认订单", false, true, "确认订单", true, false},
        {"paid, nothing asked of it", "确认订单", true, false, "确认订单", false, true},
    };
    for (const auto &c : cases) {
        // The keys A and B are used again in every case, so the rows of the case before have to
        // go.
        Db::exec(MainConnStr, "DELETE FROM zt_Trade");
        rows::order("A").stage(c.stage).paid(c.paid).shipped(c.shipped).remark("原").add();
        rows::order("B").stage(c.stage).remark("原").add();
        // The extra fields travel with the stage change. A caller that gets false can rely on them
        // being unwritten too, which the Remark check below confirms.
        const bool moved = ChangeOrderStage(
            "A", c.from, "交易取消",
            {{QStringLiteral("Remark"), QStringLiteral("改")}, {QStringLiteral("RcvTime"), {}}},
            c.unsettledOnly);
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_EQ(orderText("A", "TradeStatus"), c.moved ? "交易取消" : c.stage) << c.what;
        EXPECT_EQ(orderText("A", "Remark"), c.moved ? "改" : "原") << c.what;
        // Other orders never move.
        EXPECT_EQ(orderText("B", "TradeStatus"), c.stage) << c.what;
        EXPECT_EQ(orderText("B", "Remark"), "原") << c.what;
    }
    // An order that does not exist gives the same answer as one in another stage: false, and no
    // exception.
    EXPECT_FALSE(ChangeOrderStage("NONE", "确认订单", "交易取消"));
}

TEST_F(OrderRowTest, RemarkEntryGoesInFrontOfTheStoredRemark)
{
    const QDateTime at(QDate(2012, 3, 19), QTime(10, 20, 30));
    // AppendOrderRemark stamps its entry with the current time, so the clock has to stand still
    // for an exact comparison.
    Clock::pin(at);
    rows::order("A").stage("确认订单").remark("老客户").add();
    rows::order("E").stage("确认订单").add();
    // The new entry goes on top, parted from the older text by a carriage return and line feed.
    // The returned text is the whole remark as now stored, so a window can show it without reading
    // again.
    EXPECT_EQ(AppendOrderRemark("A", "已电话确认"), "已电话确认(  2012-03-19 10:20:30)\r\n老客户");
    // With no earlier remark there is no line break at the end.
    EXPECT_EQ(AppendOrderRemark("E", "it's"), "it's(  2012-03-19 10:20:30)");
    EXPECT_EQ(orderText("E", "Remark"), "it's(  2012-03-19 10:20:30)");
    // The entry keeps what was typed, blanks too; the time has two digits to each part.
    EXPECT_EQ(OrderRemarkEntry(" 已发", QDateTime(QDate(2012, 3, 9), QTime(9, 5, 7))),
              " 已发(  2012-03-09 09:05:07)");
}

TEST_F(OrderRowTest, RemarkEntryKeepsWhatTheOtherProgramAddedMeanwhile)
{
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 20, 30)));
    rows::order("A").stage("收款发货").remark("老客户").add();
    // A window read the order, then the other program added its entry.
    ASSERT_EQ(orderText("A", "Remark"), "老客户");
    // The other program works on the same database file but stamps 10:05:00, as the clock pinned
    // above applies to this program only. An empty answer means that it went well.
    ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "add-remark", {"A", "已改地址"}), "");

    // The middle line would be lost if the entry were put in front of the remark read earlier. The
    // text has to be built from what is stored at the moment of writing.
    const QString stored = "已电话确认(  2012-03-19 10:20:30)\r\n"
                           "已改地址(  2012-03-19 10:05:00)\r\n"
                           "老客户";
    EXPECT_EQ(AppendOrderRemark("A", "已电话确认"), stored);
    EXPECT_EQ(orderText("A", "Remark"), stored);
}

TEST_F(OrderRowTest, FlagsSetAndClearTheirOwnColumnOfOneOrder)
{
    const struct
    {
        // The names of the flags and of the columns differ in places, for example Returned and
        // bDrawback, so this table is where the mapping is pinned down.
        OrderFlag flag;
        const char *column;
    } cases[] = {
        {OrderFlag::Arrived, "bReach"},
        {OrderFlag::PraiseReceived, "bEvaluate_Get"},
        {OrderFlag::PraiseGiven, "bEvaluate_Post"},
        {OrderFlag::Returned, "bDrawback"},
        {OrderFlag::Dispute, "bTrouble"},
        {OrderFlag::NotConfirmed, "bNOConfirm"},
        {OrderFlag::Notified, "bNotify"},
        {OrderFlag::SortedByHand, "bEditSort"},
    };
    rows::order("A").add();
    rows::order("B").add();
    for (const auto &c : cases) {
        // Setting comes first and clearing second, so both directions are seen to write, and B
        // shows that the key limits the change.
        StoreOrderFlag("A", c.flag, true);
        EXPECT_EQ(orderText("A", c.column), "1") << c.column;
        EXPECT_EQ(orderText("B", c.column), "0") << c.column;
        StoreOrderFlag("A", c.flag, false);
        EXPECT_EQ(orderText("A", c.column), "0") << c.column;
    }
}

TEST_F(OrderRowTest, MarksCountersPlaceStyleAndRemark)
{
    rows::order("A").mark("旧").add();
    rows::order("B").mark("旧").add();
    rows::order("C").mark("旧").add();

    // One call marks a whole list of orders; C is not on the list and keeps its old mark.
    StoreTradeMark({"A", "B"}, "加急");
    EXPECT_EQ(orderText("A", "flag"), "加急");
    EXPECT_EQ(orderText("B", "flag"), "加急");
    EXPECT_EQ(orderText("C", "flag"), "旧");

    // Two delivery notes and one waybill: each kind has its own counter, which ends at 2 and 1.
    // bPackage stands at 1 after the three prints, so it does not count them all.
    CountOrderPrint("A", OrderPrint::DeliveryNote);
    CountOrderPrint("A", OrderPrint::DeliveryNote);
    CountOrderPrint("A", OrderPrint::Waybill);
    EXPECT_EQ(orderText("A", "PrintSndBillCHK"), "2");
    EXPECT_EQ(orderText("A", "bPackage"), "1");
    EXPECT_EQ(orderText("A", "PrintExpressCHK"), "1");
    EXPECT_EQ(orderText("B", "bPackage"), "0");

    StoreOrderPrintPlace("B", 3);
    EXPECT_EQ(orderText("B", "PrintOrder"), "3");

    StoreOrderShippingStyle("C", "E'MS");
    EXPECT_EQ(orderText("C", "sndStyle"), "E'MS");
    // Changing the shipping style leaves a log entry. It is read before the remark is stored, so
    // the single entry belongs to the style.
    EXPECT_EQ(rows::tradeLog("C"), QStringList{"修改订单"});
    StoreOrderRemark("C", "it's");
    EXPECT_EQ(orderText("C", "Remark"), "it's");
}

// Counts by the order key alone, whether or not the order row still exists, so lines left behind
// by a removed order would show.
int linesOf(const QString &key)
{
    return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeGoods WHERE TradeID = ?", {key})
        .toInt();
}

TEST_F(OrderRowTest, ChangesWriteOnlyTheirColumnsOfTheOneOrder)
{
    rows::order("A").stage("确认订单").total(10).tradeValue(15).remark("原").add();
    rows::order("B").stage("确认订单").total(10).remark("原").add();
    const std::optional<QSqlRecord> read = ReadOrder("A");
    // Must stop the test when nothing was read, since the next line dereferences the optional.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value("Remark").toString(), "原");
    // The other program changes the remark after this one read the order.
    Db::exec(MainConnStr, "UPDATE zt_Trade SET Remark = '别人写的' WHERE ID = 'A'");

    // The result is the number of rows changed. Total is rounded to four decimals, 12.34567 to
    // 12.3457, because its column holds an amount; weight is not in that group.
    EXPECT_EQ(WriteOrderChanges("A", {{"Total", 12.34567}, {"weight", 1.23456}}), 1);
    EXPECT_EQ(orderText("A", "Total"), "12.3457"); // an amount, rounded as currency
    EXPECT_EQ(orderText("A", "weight"), "1.23456"); // no amount: as given
    // Would be 原 again if the write put back the whole row as it was read.
    EXPECT_EQ(orderText("A", "Remark"), "别人写的");
    EXPECT_EQ(orderText("A", "TradeValue"), "15");
    EXPECT_EQ(orderText("B", "Total"), "10");
    // An order that is gone counts as 0 rows, so the caller has to look at the result to notice
    // it.
    EXPECT_EQ(WriteOrderChanges("GONE", {{"Total", 1.0}}), 0);
    EXPECT_FALSE(ReadOrder("GONE"));
}

TEST_F(OrderRowTest, GuardedChangesRefuseAnOrderThatMovedOn)
{
    const struct
    {
        const char *what;
        const char *stage;
        bool paid;
        bool shipped;
        // The fields are the stage, then unpaid, then unshipped. An empty stage accepts any stage
        // and false asks nothing, so a default guard lets every order through. The unshipped
        // condition does not look at payment: a paid order passes it.
        OrderGuard guard;
        bool written;
    } cases[] = {
        {"in the stage asked", "收款发货", false, false, {"收款发货", false, false}, true},
        {"in another stage", "交易完成", false, false, {"收款发货", false, false}, false},
        {"unpaid, as asked", "确认订单", false, false, {"", true, false}, true},
        {"paid meanwhile", "确认订单", true, false, {"", true, false}, false},
        {"unshipped, as asked", "收款发货", true, false, {"", false, true}, true},
        {"shipped meanwhile", "收款发货", true, true, {"", false, true}, false},
        {"no guard", "交易完成", true, true, {}, true},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM zt_Trade");
        rows::order("A").stage(c.stage).paid(c.paid).shipped(c.shipped).waybill("旧").add();
        // A refused change shows only as 0 changed rows, and the waybill number in PostID stays as
        // it was.
        EXPECT_EQ(WriteOrderChanges("A", {{"PostID", "新"}}, c.guard), c.written ? 1 : 0) << c.what;
        EXPECT_EQ(orderText("A", "PostID"), c.written ? "新" : "旧") << c.what;
    }
}

TEST_F(OrderRowTest, OrdersAndTheirLinesGoInAndOutTogether)
{
    AddOrderRow({{"ID", "N"}, {"TradeNO", "N1"}, {"Total", 3.33333}});
    EXPECT_EQ(orderText("N", "Total"), "3.3333");
    // Only a few columns are given. The figures not named, such as Profit and Count_sellback, have
    // to read as zero afterwards, and bFitGoods as 0 unless the caller sets it.
    AddOrderLine("N", 1, {{"GoodsNO", "G1"}, {"Count", 2}});
    AddOrderLine("N", 2, {{"GoodsNO", "K1"}, {"bFitGoods", 1}});
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT RecNO, bFitGoods, bOver, Profit, Count_sellback FROM "
                                "zt_TradeGoods WHERE TradeID = 'N' ORDER BY RecNO");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(1).toInt(), 0);
    EXPECT_EQ(lines[1].value(1).toInt(), 1); // a bundle line stays one
    for (const QSqlRecord &line : lines) {
        EXPECT_EQ(line.value(2).toInt(), 0);
        EXPECT_EQ(line.value(3).toDouble(), 0);
        EXPECT_EQ(line.value(4).toDouble(), 0);
    }

    rows::order("O").line(rows::line("G2", 1)).add();
    // The line of O moves over to N, 2 + 1 = 3, and the emptied order row disappears.
    FoldOrderInto("O", "N");
    EXPECT_FALSE(ReadOrder("O"));
    EXPECT_EQ(linesOf("N"), 3);
    RenumberOrderLines("N");
    // The inner query sorts by RecID, the sequence in which the lines were added, so the joined
    // numbers show that renumbering follows it and leaves no gap or duplicate.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT group_concat(RecNO) FROM (SELECT RecNO FROM "
                                      "zt_TradeGoods WHERE TradeID = 'N' ORDER BY RecID)")
                  .toString(),
              "1,2,3");

    // A delete that fails on the order row leaves its lines too.
    rows::order("K").line(rows::line("G3", 1)).add();
    // The trigger refuses the delete for N alone, which gives a failure in the middle of the work,
    // while K can still be deleted by the same function.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_n BEFORE DELETE ON zt_Trade WHEN OLD.ID = 'N' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(DeleteOrderWithLines("N"), Db::SqlError);
    EXPECT_TRUE(ReadOrder("N"));
    // The caller gets the exception and still has the complete order, never one stripped of its
    // lines.
    EXPECT_EQ(linesOf("N"), 3);
    DeleteOrderWithLines("K");
    EXPECT_FALSE(ReadOrder("K"));
    EXPECT_EQ(linesOf("K"), 0);
    // Deleting K took only its own line; those of N are untouched.
    EXPECT_EQ(linesOf("N"), 3);
}

TEST_F(OrderRowTest, ProfitSumIsWrittenWithItsFigures)
{
    rows::order("A").add();
    // The refund is optional and starts unset, so the first sum has no part for it.
    OrderProfitFigures figures;
    figures.received = MoneyFigure::ofWhole(100);
    figures.goodsCost = MoneyFigure::of(40.1235);
    figures.postage = MoneyFigure::ofWhole(10);
    figures.other = MoneyFigure::ofWhole(5);
    figures.packaging = MoneyFigure::ofWhole(1);
    // 100 - 40.1235 - 10 - 5 - 1 = 43.8765. The text names each figure, and the goods cost and the
    // profit go into their columns in the same call.
    EXPECT_EQ(StoreOrderProfit("A", figures),
              "43.8765(毛利)=100(实际收款)-40.1235(货品成本)-10(实际邮资)-5(其它开销)-1(包装成本)");
    EXPECT_EQ(orderText("A", "goodsCost"), "40.1235");
    EXPECT_EQ(orderText("A", "Profit"), "43.8765");
    // Once set, the refund is taken off as well, 43.8765 - 3 = 40.8765, and appears as the last
    // part of the text.
    figures.refunded = MoneyFigure::ofWhole(3);
    EXPECT_TRUE(StoreOrderProfit("A", figures).endsWith("-1(包装成本)-3(退款)"));
    EXPECT_EQ(orderText("A", "Profit"), "40.8765");

    // A goods cost or profit no currency column keeps is refused, and nothing is written.
    figures.received = *MoneyFigure::fromText("922337203685476.75");
    // The profit would be 920948507915636.9494. That lies below the largest amount, but doubles of
    // this size are 0.125 apart, so its four decimals could not survive in one.
    figures.refunded = *MoneyFigure::fromText("1388695769783.6771");
    EXPECT_THROW(StoreOrderProfit("A", figures), OrderProfitRefused);
    figures.refunded.reset();
    // Here the cost alone is over the limit: the profit would be a harmless -17.25, so checking
    // only the profit would miss it.
    figures.goodsCost = *MoneyFigure::fromText("922337203685478");
    EXPECT_THROW(StoreOrderProfit("A", figures), OrderProfitRefused);
    // Both columns still hold the values of the last accepted call, so neither refusal wrote one
    // of them without the other.
    EXPECT_EQ(orderText("A", "Profit"), "40.8765");
    EXPECT_EQ(orderText("A", "goodsCost"), "40.1235");
}

TEST_F(OrderRowTest, ReadersAnswerTheNamedColumnsOfOneOrder)
{
    // Two rows share the key "D" (an old file can hold such), "A" is alone; the key of "Q"
    // carries quote marks and is found as it stands.
    AddOrderRow({{"ID", "A"}, {"TradeNO", "A1"}, {"TradeStatus", "收款发货"}, {"Remark", "甲"}});
    // The first row under D is shipped and the second is not, so a guard can tell the two apart.
    AddOrderRow({{"ID", "D"}, {"TradeNO", "D1"}, {"TradeStatus", "收款发货"}, {"bSnd", 1}});
    AddOrderRow({{"ID", "D"}, {"TradeNO", "D2"}, {"TradeStatus", "收款发货"}});
    AddOrderRow({{"ID", "Q' OR '1'='1"}, {"TradeNO", "Q1"}});

    const std::optional<QSqlRecord> a =
        ReadOrderColumns("A", {QStringLiteral("Remark"), QStringLiteral("TradeNO")});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->count(), 2); // only the columns named, in their order
    EXPECT_EQ(a->value(0).toString(), "甲");
    EXPECT_EQ(a->value(QStringLiteral("TradeNO")).toString(), "A1");
    // The quote marks belong to the key. If they were read as SQL, the condition would be true for
    // all rows and A1 would come first.
    EXPECT_EQ(ReadOrderColumns("Q' OR '1'='1", {QStringLiteral("TradeNO")})->value(0).toString(),
              "Q1");
    // The start of a key is not enough; the whole key has to match.
    EXPECT_FALSE(ReadOrderColumns("Q", {QStringLiteral("TradeNO")}));
    EXPECT_TRUE(OrderExists("Q' OR '1'='1"));
    EXPECT_FALSE(OrderExists("NONE"));

    const OrderGuard any;
    OrderGuard waiting;
    // Fits A and both rows of D, so this guard alone does not make D unique.
    waiting.stage = "收款发货";
    OrderGuard unshipped = waiting;
    unshipped.unshipped = true;
    OrderGuard elsewhere;
    elsewhere.stage = "确认订单";
    const struct
    {
        const char *what;
        const char *key;
        // The guard is applied before the rows are counted. D has two rows, but with the unshipped
        // guard only D2 is left, and ReadSoleOrder then does answer.
        OrderGuard guard;
        const char *first; // TradeNO of ReadOrderColumns, "" for none
        const char *sole;  // TradeNO of ReadSoleOrder, "" for none
    } cases[] = {
        {"one order", "A", any, "A1", "A1"},
        {"one order in its stage", "A", waiting, "A1", "A1"},
        {"one order in another stage", "A", elsewhere, "", ""},
        {"a shared key: the first row, and no sole order", "D", any, "D1", ""},
        {"a shared key, both in the stage", "D", waiting, "D1", ""},
        {"a shared key, one row left by the guard", "D", unshipped, "D2", "D2"},
        {"no such order", "NONE", any, "", ""},
    };
    for (const auto &c : cases) {
        const auto first = ReadOrderColumns(c.key, {QStringLiteral("TradeNO")}, c.guard);
        const auto sole = ReadSoleOrder(c.key, {QStringLiteral("TradeNO")}, c.guard);
        // A null QString equals an empty text in Qt, so "" in the table stands for no answer; the
        // orders read here all have a TradeNO.
        EXPECT_EQ(first ? first->value(0).toString() : QString(), c.first) << c.what;
        EXPECT_EQ(sole ? sole->value(0).toString() : QString(), c.sole) << c.what;
    }
}

TEST_F(OrderRowTest, LinesReadInTheOrderAskedAndOnlyTheirOwn)
{
    AddOrderRow({{"ID", "N"}});
    AddOrderRow({{"ID", "M"}});
    // Added G1, G2, G3; the order shows them G3, G1, G2.
    AddOrderLine("N", 2, {{"GoodsNO", "G1"}, {"Count", 2}});
    // The second argument is the line's place in the order, RecNO. It differs from the sequence of
    // adding, so the two ways of sorting give different results.
    AddOrderLine("N", 3, {{"GoodsNO", "G2"}, {"Count", 1.5}});
    // A line of another order, added in between; it must not turn up in any list of N.
    AddOrderLine("M", 1, {{"GoodsNO", "M1"}, {"Count", 9}});
    AddOrderLine("N", 1, {{"GoodsNO", "G3"}, {"Count", 4}});

    // Joins the goods numbers, so one comparison covers which lines came back and in which
    // sequence.
    const auto numbers = [](const Db::Rows &lines) {
        QStringList goods;
        for (const QSqlRecord &line : lines)
            goods << line.value(QStringLiteral("GoodsNO")).toString();
        return goods.join(u',');
    };
    // "Count" is an SQL word: the reader quotes the names it is given.
    const Db::Rows added =
        ReadOrderLines("N", {QStringLiteral("GoodsNO"), QStringLiteral("Count")});
    EXPECT_EQ(numbers(added), "G1,G2,G3");
    ASSERT_EQ(added.first().count(), 2);
    // The second line added is G2. Its 1.5 also shows that a count may be a fraction.
    EXPECT_EQ(added.at(1).value(QStringLiteral("Count")).toDouble(), 1.5);
    // Shown sorts by RecNO: G3 has 1, G1 has 2 and G2 has 3.
    EXPECT_EQ(numbers(ReadOrderLines("N", {QStringLiteral("GoodsNO")}, LineOrder::Shown)),
              "G3,G1,G2");
    // Without a list of columns the reader returns them all, still in the sequence of adding.
    const Db::Rows all = ReadOrderLines("N");
    EXPECT_EQ(numbers(all), "G1,G2,G3");
    EXPECT_GT(all.first().count(), 10); // every column
    EXPECT_TRUE(ReadOrderLines("NONE").isEmpty());
}

} // namespace orderrow_test
