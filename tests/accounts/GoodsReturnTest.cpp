/*
 * Books goods returns for orders in a test database and compares the stored rows, the wording and
 * the outcome with literal expectations. The usual path is to seed goods and an order, read the
 * order's lines into an entry with typed counts and amounts, pass it to BookGoodsReturn with a
 * scripted answer, and read the tables back. Refused and failed returns are checked by comparing
 * everything() before and after the call, so the snapshot has to follow the last setup write. The
 * last tests call the count check, the totals and the line reading directly, without booking.
 */
#include "ReturnsFixture.h"

#include "accounts/GoodsReturn.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace goodsreturntest_detail {

// Builds what the user would hand in: counts, postage and refund stay as typed text, so a test can
// pass "", "-" or "1,5" and reach the number checks. The counts go with the order's lines by
// position. The pre-deposit fields keep their defaults, and a test that needs them sets them
// afterwards.
GoodsReturnEntry entryFor(const QString &tradeId, const QStringList &counts,
                          const QString &postage, const QString &refund,
                          const QString &remark = QString())
{
    GoodsReturnEntry entry;
    entry.TradeID = tradeId;
    entry.TradeNO = "NO-" + tradeId;
    // The order's rows must be in the database before this call. Changes made to them later do not
    // reach the entry, which lets a test book from lines that are out of date.
    entry.lines = returns_test::linesWithCounts(tradeId, counts);
    entry.postage = postage;
    entry.refund = refund;
    entry.remark = remark;
    return entry;
}

} // namespace goodsreturntest_detail

class GoodsReturnTest : public ::testing::Test
{
protected:
    // googletest constructs a new fixture object for each test, so this member is set up before
    // the test body and torn down after it. Cases looping inside one test share it and have to
    // clear their own data.
    TestProgramFolder folder;
};

TEST_F(GoodsReturnTest, AReturnBooksTheBillStockLinesOrderAndLog)
{
    using namespace returns_test;
    struct Case
    {
        const char *what;
        double sold, price, cost;
        const char *count, *postage, *refund;
        const char *question;
        QStringList bill, lines;
        const char *stock;
        // Goods, returned count and the profit left on the line. The profit is worked out from the
        // pieces the customer keeps: (4 - 2) * (20 - 12) = 16 in the first case, (3 - 1) * (50 -
        // 30) = 40 in the second.
        QStringList orderLine;
        const char *order; // drawbackValue goodsCost Profit, from 100 200 50
        const char *log;
        // The customer's part alone: with postage 10 and refund 50 the order's drawback grows by
        // 60, yet the outcome reports 50.
        double refunded;
    };
    // The profit loss is refund plus postage minus the cost of the returned goods. First case: 30
    // + 0 - 2 * 12 = 6, so the order goes from 100 200 50 to 130 176 44. Second case: 50 + 10 - 30
    // = 30, giving 160 170 20. The bill carries the sale value of the goods and not the refund: 2
    // * 20 = 40 although only 30 is paid back.
    const Case cases[] = {
        {"refund lowered",
         4, 20, 12, "2", "0", "30",
         "确定退给客户款: 30元？ \r\n并且原订单毛利将减少: 6元？",
         {"TH-120319-001 2012-03-19 退货入库  40 坏了 A 已审核"},
         {"G1 G1品名 红 件 2 20 40 退货 A-3"},
         "G1 12 12",
         {"G1 2 16"},
         "130 176 44",
         "退货入库,单号:TH-120319-001, 补偿退款增加:30 其中:(邮资或其他费用:0,退客户款:30),"
         "货品成本减少:24,毛利减少:6 。",
         30},
        {"postage borne, refund as proposed",
         3, 50, 30, "1", "10", "50",
         "确定退给客户款: 50元？ \r\n并且原订单毛利将减少: 30元？",
         {"TH-120319-001 2012-03-19 退货入库  50 坏了 A 已审核"},
         {"G1 G1品名 红 件 1 50 50 退货 A-3"},
         "G1 11 30",
         {"G1 1 40"},
         "160 170 20",
         "退货入库,单号:TH-120319-001, 补偿退款增加:60 其中:(邮资或其他费用:10,退客户款:50),"
         "货品成本减少:30,毛利减少:30 。",
         50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases expect bill number 001 and a single bill, so nothing from the case before may
        // remain.
        clearShop();
        rows::goods("G1").stock(10).averageCost(c.cost).place("A-3").add();
        rows::order("A")
            .refunded(100)
            .set("goodsCost", 200)
            .profit(50)
            .line(rows::line("G1", c.sold).price(c.price).spec("红"))
            .add();
        AskScript ask{true};
        const GoodsReturnOutcome outcome = BookGoodsReturn(
            goodsreturntest_detail::entryFor("A", {c.count}, c.postage, c.refund, "坏了"),
            ask.ask());
        EXPECT_EQ(ask.texts(), QStringList{c.question});
        EXPECT_EQ(ask.asked().first().buttons, Question::Buttons::OkCancel);
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.message, "退货入库操作成功！");
        EXPECT_EQ(outcome.billNo, "TH-120319-001");
        EXPECT_EQ(outcome.refund, c.refunded);
        EXPECT_EQ(bills(), c.bill);
        EXPECT_EQ(billLines(), c.lines);
        // Stock rises by the returned count while the average cost stays put. Taking the two
        // pieces in at their sale price of 20 would have moved it from 12 to (10 * 12 + 2 * 20) /
        // 12 = 13.33.
        EXPECT_EQ(rowsOf("select GoodsNO,Stock,Price_aver from zt_Goods"), QStringList{c.stock});
        EXPECT_EQ(orderLines(), c.orderLine);
        EXPECT_EQ(orderAmounts("A"), c.order);
        EXPECT_EQ(rows::tradeLog("A"), QStringList{c.log});
        // The average is kept by the posting itself, not by a setting left switched on.
        EXPECT_FALSE(BaseSettings.bSkipZeroPrice);
    }
}

// Two lines share G1, one line gets no count and one names goods without a catalogue row. The
// refund of 71 equals the full sale value: 2 * 20 + 1 * 15 + 2 * 8.
TEST_F(GoodsReturnTest, OnlyReturnedRowsGetLinesAndOnlyCatalogueGoodsGetStock)
{
    using namespace returns_test;
    rows::goods("G1").stock(5).averageCost(10).add();
    rows::goods("G2").stock(5).averageCost(10).add();
    rows::order("A")
        .line(rows::line("G1", 3).price(20).recNo(1))
        .line(rows::line("G2", 3).price(20).recNo(2))
        .line(rows::line("G1", 4).price(15).recNo(3))
        .line(rows::line("GONE", 2).price(8).recNo(4))
        .add();
    AskScript ask{true};
    const GoodsReturnOutcome outcome = BookGoodsReturn(
        goodsreturntest_detail::entryFor("A", {"2", "", "1", "2"}, "0", "71"), ask.ask());
    // Has to stop the test on failure, because bills().first() below needs a bill to exist.
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(billLines(), (QStringList{"G1 G1品名  件 2 20 40 退货 ", "G1 G1品名  件 1 15 15 退货 ",
                                        "GONE GONE品名  件 2 8 16 退货 "}));
    // Field 4 is the bill's value. The two adjacent spaces in a bill's text enclose an empty
    // field, which section() counts too.
    EXPECT_EQ(bills().first().section(u' ', 4, 4), "71");
    // Two rows of one goods raise it twice; a goods gone from the catalogue is not made again.
    EXPECT_EQ(rows::goodsColumn("Stock"), (QStringList{"G1=8", "G2=5"}));
    // Profit is recomputed on returned rows only: (3 - 2) * (20 - 10) = 10 and (4 - 1) * (15 - 10)
    // = 15. G2 keeps its 0, and GONE has no pieces left to earn on.
    EXPECT_EQ(orderLines(), (QStringList{"G1 2 10", "G2 0 0", "G1 1 15", "GONE 2 0"}));
}

TEST_F(GoodsReturnTest, RefusalsWriteNothing)
{
    using namespace returns_test;
    rows::goods("G1").stock(5).averageCost(10).add();
    rows::order("A")
        .line(rows::line("G1", 4).price(20).returned(1).recNo(1))
        .line(rows::line("G1", 2).price(20).recNo(2))
        .add();
    struct Case
    {
        QStringList counts;
        const char *postage, *refund;
        const char *message;
        ReturnFocus focus;
        // Zero-based row of the count to correct. A total of zero points at row 0, while postage,
        // refund and a declined question give -1.
        int line;
        bool asked;
    };
    // The first line sold 4 and already has 1 returned, so 3 can still come back and a count of 4
    // is refused. Apart from the last row, the input is refused before the question is put, which
    // the asked flag checks.
    const Case cases[] = {
        {{"", ""}, "0", "0", "退货总数量为零,退货无效,请输入本次退货的数量！", ReturnFocus::Count, 0,
         false},
        {{"0", "0"}, "0", "0", "退货总数量为零,退货无效,请输入本次退货的数量！", ReturnFocus::Count,
         0, false},
        {{"1", "二"}, "0", "0", "本次退货数量必须为数字！请重新输入！", ReturnFocus::Count, 1, false},
        {{"1", "-"}, "0", "0", "本次退货数量必须为数字！请重新输入！", ReturnFocus::Count, 1, false},
        {{"4", ""}, "0", "0", "本次退货数量不能大于可退数量！", ReturnFocus::Count, 0, false},
        {{"1", "-1"}, "0", "0", "本次退货数量不能小于零！", ReturnFocus::Count, 1, false},
        {{"1", ""}, "", "20", "邮资或其他费用必须为数字！请重新输入！", ReturnFocus::Postage, -1,
         false},
        {{"1", ""}, "0", "1,5", "客户退款金额必须为数字！请重新输入！", ReturnFocus::Refund, -1,
         false},
        {{"1", ""}, "0", "20", "", ReturnFocus::None, -1, true}, // the question declined
    };
    // One snapshot serves the whole table: since no case may write, each starts from the state the
    // first one found.
    const QStringList before = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE((c.counts.join(u'|') + u' ' + c.postage + u' ' + c.refund).toStdString());
        AskScript ask{false};
        const GoodsReturnOutcome outcome = BookGoodsReturn(
            goodsreturntest_detail::entryFor("A", c.counts, c.postage, c.refund), ask.ask());
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_EQ(outcome.line, c.line);
        EXPECT_EQ(ask.asked().size(), c.asked ? 1 : 0);
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(GoodsReturnTest, AReturnStoppedInsideLeavesNoTraceAndNoNumberUsed)
{
    using namespace returns_test;
    struct Case
    {
        const char *what;
        const char *meanwhile; // run after the lines were read
        const char *message;   // empty: the statement fails and the failure reaches the caller
    };
    // The first case deletes the line of G2, for which no count was entered, and the return of G1
    // is still stopped. In the third, the entry was read with 4 returnable, but the stored row now
    // leaves 4 - 3 = 1, so a count of 2 is refused against the current data.
    const Case cases[] = {
        {"a line deleted", "delete from zt_TradeGoods where GoodsNO='G2'",
         "出现严重错误，操作被中止！"},
        {"the order deleted", "delete from zt_Trade", "出现严重错误，操作被中止！"},
        {"returned elsewhere", "update zt_TradeGoods set Count_sellback=3 where GoodsNO='G1'",
         "本次退货数量不能大于可退数量！"},
        {"the order update fails",
         "create trigger order_broken before update on zt_Trade "
         "begin select raise(abort, 'order unavailable'); end",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearShop();
        rows::goods("G1").stock(5).averageCost(10).add();
        rows::goods("G2").stock(5).averageCost(10).add();
        rows::order("A")
            .line(rows::line("G1", 4).price(20).recNo(1))
            .line(rows::line("G2", 4).price(20).recNo(2))
            .add();
        // Must come before the statement below: read afterwards, the lines would already show the
        // change and the entry would not be stale.
        GoodsReturnEntry entry = goodsreturntest_detail::entryFor("A", {"2", ""}, "0", "40");
        Db::exec(MainConnStr, QString::fromUtf8(c.meanwhile));
        // Taken after the interfering statement, so its own change belongs to the expected state
        // and only writes by the return itself would show.
        const QStringList before = everything();
        AskScript ask{true};
        if (*c.message) {
            const GoodsReturnOutcome outcome = BookGoodsReturn(entry, ask.ask());
            EXPECT_FALSE(outcome.done);
            EXPECT_EQ(outcome.message, c.message);
        } else {
            EXPECT_THROW(BookGoodsReturn(entry, ask.ask()), Db::SqlError);
        }
        EXPECT_EQ(everything(), before);
        // The bill number is taken in the same unit of work as the rows, so a stopped return must
        // leave no row in zt_NO either, and the next return gets the number instead of a gap.
        EXPECT_EQ(rows::countRows("zt_NO"), 0);
    }
}

// For an order paid from the pre-deposit the refund's fate is asked once the return is
// confirmed, with the refund, and the return and the transfer are written together or not at
// all: a new balance that is not the exact sum within the range refuses both, a failing ledger
// row undoes both, a cancelled amount books nothing; declined, the return goes in alone, and so
// it does, said, when the customer is gone.
TEST_F(GoodsReturnTest, TheRefundGoesToThePreDepositTogetherWithTheReturn)
{
    using namespace returns_test;
    using Choice = RefundTransfer::Choice;
    struct Case
    {
        const char *what;
        bool paidFromPreDeposit;
        const char *balance; // the customer's before; nullptr: no such customer
        Choice choice;
        double amount;
        const char *message; // empty: the return is booked
        const char *note;
        const char *after; // the balance afterwards, at four decimals
        bool throws = false;
    };
    // 922337203685477 is accepted on a balance of 0 because it equals the limit named in the
    // refusal, while 100 more exceeds it. Adding 0.0001 to -563218430956.6563 should give .6562,
    // but at that size doubles lie 1/8192 apart and both figures fall on .65625, so the addition
    // would be lost. Near 10^14 the step is 1/64, too coarse for the 0.01 in the "cents lost"
    // case.
    const Case cases[] = {
        {"not paid from it", false, "100", Choice::ToPreDeposit, 20, "", "", "100.0000"},
        {"declined", true, "100", Choice::ReturnOnly, 0, "", "", "100.0000"},
        {"booked", true, "100", Choice::ToPreDeposit, 20, "", "", "120.0000"},
        {"a balance above 2^37 to the cent", true, "100000000000.01", Choice::ToPreDeposit, 0.02,
         "", "", "100000000000.0300"},
        {"the largest from nothing", true, "0", Choice::ToPreDeposit, 922337203685477, "", "",
         "922337203685477.0000"},
        // From 2^39 on a ten-thousandth shares its double with a neighbour: the sum is the one
        // the column keeps, or refused.
        {"a balance whose cents share a double", true, "1038311268169.9301", Choice::ToPreDeposit,
         0.0001, "", "", "1038311268169.9302"},
        {"a new balance no double keeps", true, "-563218430956.6563", Choice::ToPreDeposit, 0.0001,
         "补偿预存款金额0.0001加上该客户预存款-563218430956.6563后位数太多，无法准确记下，"
         "不能转入预存款！",
         "", "-563218430956.6563"},
        {"beyond the range", true, "100", Choice::ToPreDeposit, 922337203685477,
         "补偿预存款金额922337203685477加上该客户预存款100后超出了可记的范围"
         "（-922337203685477到922337203685477），不能转入预存款！",
         "", "100.0000"},
        {"cents lost", true, "0.01", Choice::ToPreDeposit, 99999999999999,
         "补偿预存款金额99999999999999加上该客户预存款0."
         "01后位数太多，无法准确记下，不能转入预存款！",
         "", "0.0100"},
        {"customer gone", true, nullptr, Choice::ToPreDeposit, 20, "",
         "该客户不存在，退货款未转入预存款！", nullptr},
        {"the ledger row fails", true, "100", Choice::ToPreDeposit, 20, "", "", "100.0000", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearShop();
        // The trigger, the customer and the ledger rows are removed explicitly: a leftover trigger
        // would fail later bookings, and a leftover ledger row would break the comparison at the
        // end of the loop.
        Db::exec(MainConnStr, "drop trigger if exists ledger_broken");
        Db::exec(MainConnStr, "delete from zt_Customer");
        Db::exec(MainConnStr, "delete from zt_preDeposit");
        rows::goods("G1").stock(5).averageCost(10).add();
        rows::order("A").line(rows::line("G1", 4).price(20)).add();
        if (c.balance)
            rows::customer("buyer").preDeposit(QString::fromLatin1(c.balance).toDouble()).add();
        if (c.throws)
            Db::exec(MainConnStr, "create trigger ledger_broken before insert on zt_preDeposit "
                                  "begin select raise(abort, 'ledger unavailable'); end");
        GoodsReturnEntry entry = goodsreturntest_detail::entryFor("A", {"2"}, "0", "30");
        entry.paidFromPreDeposit = c.paidFromPreDeposit;
        entry.customerId = "buyer";
        QList<double> offered;
        // Stands in for the transfer question: it records the refund it was offered and returns
        // the case's choice. The amount transferred is independent of that refund, here 20 or
        // other figures against an offered 30.
        const AskRefundTransfer transfer = [&](double refund) {
            offered << refund;
            return RefundTransfer{c.choice, c.amount};
        };
        const QStringList before = everything();
        AskScript ask{true};
        if (c.throws) {
            EXPECT_THROW(BookGoodsReturn(entry, ask.ask(), transfer), Db::SqlError);
            EXPECT_EQ(everything(), before);
        } else {
            const GoodsReturnOutcome outcome = BookGoodsReturn(entry, ask.ask(), transfer);
            // An empty expected message stands for a booked return, so the outcome's own success
            // text is not compared here; a refusal has its full text checked.
            const bool booked = c.message && !*c.message;
            EXPECT_EQ(outcome.done, booked);
            if (!c.message)
                EXPECT_TRUE(outcome.message.isEmpty());
            else if (*c.message)
                EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
            EXPECT_EQ(outcome.transferNote, QString::fromUtf8(c.note));
            if (booked)
                EXPECT_EQ(bills().size(), 1);
            else
                EXPECT_EQ(everything(), before);
        }
        EXPECT_EQ(ask.asked().size(), 1);
        // The transfer question comes once, with the refund of 30, even when the transfer is then
        // refused or fails. An order not paid from the pre-deposit never raises it.
        EXPECT_EQ(offered, c.paidFromPreDeposit ? QList<double>{30} : QList<double>{});
        if (c.after)
            EXPECT_EQ(amountsOf("select preDeposit from zt_Customer"),
                      QStringList{QString::fromLatin1(c.after)});
        // A ledger row is expected exactly when the balance changes, so declined, refused and
        // failed transfers and a missing customer must leave the ledger empty.
        const bool moved = c.balance && c.after && QString::fromLatin1(c.balance).toDouble() !=
                                                       QString::fromLatin1(c.after).toDouble();
        EXPECT_EQ(amountsOf("select \"Type\",\"Value\",Remaining,remark,TradeID,Customer "
                            "from zt_preDeposit"),
                  moved ? QStringList{QStringLiteral("退 %1 %2 对订单号:NO-A退货入库单号:"
                                                     "TH-120319-001 的退货结算 A buyer")
                                          .arg(QString::number(c.amount, 'f', 4),
                                               QString::fromLatin1(c.after))}
                        : QStringList{});
    }
}

// Amounts whose ten-thousandths share their double with a neighbour are returned as they are,
// in the question, the log and every row written; a figure no column keeps is refused, naming
// it, before anything is written.
TEST_F(GoodsReturnTest, LargeAmountsAreReturnedAsTheyAreOrRefusedByTheirFigure)
{
    using namespace returns_test;
    // With an average cost of 0 nothing offsets the refund, so the profit loss must equal the
    // refund to the last digit.
    rows::goods("G1").stock(10).averageCost(0).add();
    rows::goods("G2").stock(10).averageCost(0).add();
    rows::order("A")
        .line(rows::line("G1", 2).price(26101477941195.9336))
        .line(rows::line("G2", 2).price(16294078359552.5078))
        .add();
    rows::order("B").line(rows::line("G1", 2).price(1038311268169.9301)).add();

    // Each price alone survives as a double, but their sum 42395556300748.4414 does not: doubles
    // there are 1/128 apart and the nearest one ends in .4375. The refusal therefore concerns the
    // total, and the focus goes to the counts that produced it.
    AskScript ask{true};
    const QStringList before = everything();
    const GoodsReturnOutcome refused =
        BookGoodsReturn(goodsreturntest_detail::entryFor("A", {"1", "1"}, "0", "0"), ask.ask());
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, "由本次退货数量算出的原销售货款（42395556300748.4414）位数太多，"
                               "无法准确记下！");
    EXPECT_EQ(refused.focus, ReturnFocus::Count);
    EXPECT_EQ(everything(), before);

    AskScript again{true};
    const GoodsReturnOutcome booked = BookGoodsReturn(
        goodsreturntest_detail::entryFor("B", {"1"}, "0", "1038311268169.9301"), again.ask());
    ASSERT_TRUE(booked.done) << booked.message.toStdString();
    EXPECT_EQ(again.texts(), QStringList{"确定退给客户款: 1038311268169.9301元？ \r\n"
                                         "并且原订单毛利将减少: 1038311268169.9301元？"});
    EXPECT_EQ(rows::tradeLog("B"),
              QStringList{"退货入库,单号:TH-120319-001, 补偿退款增加:1038311268169.9301 "
                          "其中:(邮资或其他费用:0,退客户款:1038311268169.9301),货品成本减少:0,"
                          "毛利减少:1038311268169.9301 。"});
    EXPECT_EQ(amountsOf("select \"Value\" from zt_StockIN"), QStringList{"1038311268169.9301"});
    EXPECT_EQ(amountsOf("select drawbackValue,goodsCost,Profit from zt_Trade where ID='B'"),
              QStringList{"1038311268169.9301 0.0000 -1038311268169.9301"});
    // The order's profit falls by the refund, while the line's profit is that of the one piece
    // still sold at zero cost, hence the same figure with the opposite sign.
    EXPECT_EQ(amountsOf("select Count_sellback,Profit from zt_TradeGoods where TradeID='B'"),
              QStringList{"1.0000 1038311268169.9301"});
}

TEST_F(GoodsReturnTest, CountsAreJudgedAsTypedAndAsUsed)
{
    struct Case
    {
        const char *count;
        const char *typing;
        const char *using_;
    };
    // A lone "-" passes while typing, since a number may follow, but is refused on use.
    // Surrounding spaces are accepted, and the limit is inclusive: 3 of 3 passes and 3.0001 does
    // not. Empty and zero pass here because a single row may stay unreturned; the booking refuses
    // a total of zero.
    const Case cases[] = {
        {"", "", ""},
        {"-", "", "本次退货数量必须为数字！请重新输入！"},
        {"x", "本次退货数量应该为数字！", "本次退货数量必须为数字！请重新输入！"},
        {"1,5", "本次退货数量应该为数字！", "本次退货数量必须为数字！请重新输入！"},
        {" 2 ", "", ""},
        {"0", "", ""},
        {"3", "", ""},
        {"3.0001", "本次退货数量不能大于可退数量！", "本次退货数量不能大于可退数量！"},
        {"-0.5", "本次退货数量不能小于零！", "本次退货数量不能小于零！"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReturnCountRefusal(c.count, "3", ReturnCountCheck::Typing), c.typing) << c.count;
        EXPECT_EQ(ReturnCountRefusal(c.count, "3", ReturnCountCheck::Using), c.using_) << c.count;
    }
}

TEST_F(GoodsReturnTest, TotalsCountOnlyNumbersAndStayAmounts)
{
    const auto line = [](const char *count, const char *price, const char *cost) {
        ReturnLine l;
        l.ReturnCount = count;
        l.DisPrice = price;
        l.Price_aver = cost;
        return l;
    };
    // A count that is no number drops its line, and an unreadable price or cost counts as zero
    // without dropping the quantity. Quantity: 3 + 2 + 1 = 6; sale value: 0.3 + 0 + 12.5 = 12.8;
    // cost: 0.3 + 3 + 0 = 3.3.
    const ReturnTotals totals =
        ComputeReturnTotals({line("3", "0.1", "0.1"), line("", "50", "5"), line("0", "50", "5"),
                             line("abc", "50", "5"), line("2", "x", "1.5"), line("1", "12.5", "")});
    EXPECT_EQ(totals.quantity.text(), "6");
    EXPECT_EQ(totals.saleValue.text(), "12.8");
    EXPECT_EQ(totals.costValue.text(), "3.3");
    // In plain doubles 0.1 + 0.2 - 0.3 leaves a tiny remainder instead of 0.
    EXPECT_EQ(
        ReturnProfitLoss(MoneyFigure::of(0.1), MoneyFigure::of(0.2), MoneyFigure::of(0.3)).text(),
        "0");
    // Worked out on the ten-thousandths, whatever their size: two lines whose sum no double
    // keeps, and a count times a price that shares its double with a neighbour.
    const ReturnTotals large =
        ComputeReturnTotals({line("1", "26101477941195.9336", "0"),
                             line("1", "16294078359552.5078", "1038311268169.9301")});
    EXPECT_EQ(large.saleValue.text(), "42395556300748.4414");
    EXPECT_EQ(large.costValue.text(), "1038311268169.9301");
    // Multiplying the nearest double by 3 would end in .7900 instead of .7903.
    EXPECT_EQ(ComputeReturnTotals({line("3", "1038311268169.9301", "0")}).saleValue.text(),
              "3114933804509.7903");
}

TEST_F(GoodsReturnTest, TheLinesReadShowPricesAfterDiscountAndAverageCost)
{
    // 25 * 0.8 gives the shown price 20, and 5 - 2 leaves 3 returnable. GONE comes first through
    // its lower recNo although it was added second; without a catalogue row its average cost is
    // empty text, not 0. Order B's line checks that only the requested order is read.
    rows::goods("G1").averageCost(12.5).add();
    rows::order("A")
        .line(rows::line("G1", 5).price(25).discount(0.8).returned(2).spec("L").recNo(2))
        .line(rows::line("GONE", 1).price(9).recNo(1))
        .add();
    rows::order("B").line(rows::line("G1", 1)).add();
    QStringList shown;
    for (const ReturnLine &l : ReadReturnLines("A"))
        shown << QStringList({l.GoodsNO, l.GoodsName, l.Spec, l.Unit, l.Count, l.Count_sellback,
                              l.CanReturnCount, l.ReturnCount, l.DisPrice, l.Price_aver})
                     .join(u'|');
    EXPECT_EQ(shown, (QStringList{"GONE|GONE品名||件|1|0|1||9|", "G1|G1品名|L|件|5|2|3||20|12.5"}));
}
