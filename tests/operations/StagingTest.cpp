/*
 * Exercises the staging area on a real database: orders and their lines are written, looked up,
 * counted, listed and cancelled, and log rows are added. Starting rows come either from the write
 * functions themselves or from the row builders, and results are read back through the look-ups or
 * by plain SQL, so that stored NULLs can be told from empty values. Loops over cases clear their
 * table first, because rows left by one case would be found by the next. Dates are compared with
 * the test clock, not the real one.
 */
#include "core/AppGlobals.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace staging_test {

// A staged order with a value in every column, texts that SQL would trip over included.
StagedOrder fullOrder()
{
    // RecID is left at its default here; the caller takes it from the first write.
    StagedOrder o;
    o.OrderID = "k3Xy9aBcDeF0Z11332151200";
    o.TradeNO = "188812345678";
    o.TradeStatus = "买家已付款";
    o.ShopName = "O'Neil 小店";
    o.ChargeType = "快递代收";
    o.CustomerID = "买家'一号";
    o.CustomerName = "张三";
    o.Province = "浙江省";
    o.City = "杭州市";
    o.Town = "西湖区";
    // The percent sign, like the quotes in the shop and customer names, must come back unchanged.
    o.Adr = "浙江省 杭州市 西湖区 文一路1号 100%";
    o.Zip = "310000";
    o.Phone = "0571-88888888 13900000001";
    o.Email = "a_b@example.cn";
    o.QQ = "12345";
    o.Remark = "请发\"顺丰\"";
    o.TradeFlag = "自己的备注";
    o.GoodsList = "G1*2";
    o.TradeName = "连衣裙";
    o.TradeTime = "2012-03-18 09:30:00";
    o.TradeGetTime = "2012-03-19 10:00:00";
    o.GetTime = "2012-03-19 10:00:01";
    o.DownloadTime = "2012-03-19 10:00:02";
    o.PayTime = "2012-03-18";
    o.PayID = "2012031800001";
    o.GoodsFee = 80.1234;
    o.PostFee = 10;
    o.TotalPrice = 90.1234;
    o.SndStyle = "快递";
    o.SndStyle2 = "圆通";
    o.SndID = "W123";
    // Zero is a value, not a gap: the column check in the round trip test fails on NULL only.
    o.SndStatus = 0;
    o.TradeURL = "JY-120319-001";
    o.GetStatus = GetStatusCode::Complete;
    o.PostStatus = PostStatusCode::NotPosted;
    o.sFlag = FlagCode::Held;
    o.GetStyle = GetStyleCode::Paipai;
    o.dTimeStamp = 1332122400;
    o.Country = "中国";
    o.PayAccount = "pay@example.cn";
    o.Seller = "小王";
    return o;
}

class StagingTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(StagingTest, AStagedOrderWrittenAndReadBackKeepsEveryColumn)
{
    StagedOrder written = fullOrder();
    // The returned RecID is kept because the raw SELECT and the rewrite check below identify the
    // row by it.
    written.RecID = WriteStagedOrder(written);
    ASSERT_GT(written.RecID, 0);

    const std::optional<StagedOrder> read = FindStagedOrder(written.OrderID);
    // Stops the test here if nothing was found, since the lines below dereference the optional.
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == written);
    EXPECT_EQ(read->CustomerID, "买家'一号");
    EXPECT_EQ(read->GoodsFee, 80.1234);
    EXPECT_EQ(read->sFlag, FlagCode::Held);
    EXPECT_EQ(read->dTimeStamp, 1332122400.0);

    // No column of the table is left out: every one holds a value.
    const QSqlRecord stored =
        Db::select(MainConnStr, "SELECT * FROM qv_TradeLog WHERE RecID = ?", {written.RecID})
            .value(0);
    // The loop runs over whatever columns the table has. A column added later fails here until
    // fullOrder() fills it and the write stores it.
    for (int i = 0; i < stored.count(); ++i)
        EXPECT_FALSE(stored.isNull(i)) << stored.fieldName(i).toStdString();

    // Rewriting the row changes it in place; empty codes stay empty.
    StagedOrder changed = *read;
    // Clearing values that were set before shows that a rewrite also removes old content instead
    // of skipping empty fields.
    changed.sFlag.reset();
    changed.GetStyle.reset();
    changed.PostStatus = PostStatusCode::Posted;
    changed.Remark.clear();
    EXPECT_EQ(WriteStagedOrder(changed), written.RecID);
    const StagedOrder again = *FindStagedOrder(written.OrderID);
    EXPECT_TRUE(again == changed);
    EXPECT_FALSE(again.sFlag.has_value());
    // Reads the raw column, because the optional alone cannot tell a stored NULL from an empty
    // text; both read as no code.
    EXPECT_TRUE(rows::valueOf("qv_TradeLog", "RecID", written.RecID, "sFlag").isNull());
    // A count of one proves that the second write updated the row and did not insert another.
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 1);

    // A row that is gone is not written again.
    Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
    // The record still carries its old RecID, so the write looks for that row, finds none and
    // returns 0. It must not fall back to inserting, or a deleted order would return.
    EXPECT_EQ(WriteStagedOrder(changed), 0);
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 0);
}

TEST_F(StagingTest, AStagedLineWrittenAndReadBackKeepsEveryColumn)
{
    StagedLine line;
    // No order row with this key exists; lines are written and found by the key alone.
    line.OrderID = "K1";
    line.RecNO = 2;
    line.GoodsNO = "G'1";
    line.GoodsName = "连衣裙";
    line.TradeName = "夏季连衣裙";
    line.Spec = "红,XL";
    line.Unit = "件";
    line.Price = 30;
    line.GoodsCount = 3;
    line.Dis = 0.8888;
    // The total is a value of its own, not a product of the other fields: 30 × 3 × 0.8888 would be
    // 79.992.
    line.TotalPrice = 80;
    line.Remark = "礼品";
    line.OtherGoods = "套餐一";
    line.RecID = WriteStagedLine(line);
    ASSERT_GT(line.RecID, 0);

    const QList<StagedLine> read = StagedLinesOf("K1");
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read.first() == line);
    const QSqlRecord stored =
        Db::select(MainConnStr, "SELECT * FROM qv_OrderDetail WHERE RecID = ?", {line.RecID})
            .value(0);
    for (int i = 0; i < stored.count(); ++i)
        EXPECT_FALSE(stored.isNull(i)) << stored.fieldName(i).toStdString();

    // RecID is set by now, so the second write must change the same row and return the same
    // number.
    line.GoodsNO = "G2";
    EXPECT_EQ(WriteStagedLine(line), line.RecID);
    EXPECT_EQ(StagedLinesOf("K1").value(0).GoodsNO, "G2");
}

TEST_F(StagingTest, AnEmptyCodeIsFoundByNoCode)
{
    const struct
    {
        QVariant stored;
        // NULL and empty text both read as no code, while a stored 0 is a real code, Unclassed.
        // Text "1" and the floating point 3.0 are converted to their whole numbers.
        std::optional<int> read;
    } cases[] = {
        {QVariant(), std::nullopt},      {QString(""), std::nullopt}, {0, FlagCode::Unclassed},
        {QString("1"), FlagCode::Ready}, // some writers set the class through a text
        {3.0, FlagCode::History},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        rows::stagedOrder("T1").set("sFlag", c.stored).add();
        // The builder gives an order the key "T1-K" when only the number "T1" is named; other
        // tests here rely on the same pattern.
        const StagedOrder order = *FindStagedOrder("T1-K");
        EXPECT_EQ(order.sFlag, c.read) << c.stored.toString().toStdString();
        // Each stored value is tried against all five codes. With no code, c.read == code is false
        // every time, so IsCode must not treat an empty class as Unclassed.
        for (int code : {FlagCode::Unclassed, FlagCode::Ready, FlagCode::Held, FlagCode::History,
                         FlagCode::Refunded})
            EXPECT_EQ(IsCode(order.sFlag, code), c.read == code)
                << c.stored.toString().toStdString() << " / " << code;
    }
}

TEST_F(StagingTest, LookUpsByNumberAndKey)
{
    // Two orders share the number T1 under different keys, so a look-up by number returns a list
    // and a look-up by key a single order.
    rows::stagedOrder("T1").key("K1").shop("甲店").add();
    rows::stagedOrder("T2").unpaid().add();
    rows::stagedOrder("T1").key("K2").shop("乙店").add();
    // This row could match an empty search text; the checks below demand that empty arguments
    // still find nothing.
    rows::stagedOrder("").key("").add();

    QStringList shops;
    for (const StagedOrder &order : StagedOrdersOfTradeNo("T1"))
        shops << order.ShopName;
    // Both orders come back in the order in which they were added.
    EXPECT_EQ(shops, QStringList({"甲店", "乙店"}));
    EXPECT_EQ(StagedOrdersOfTradeNo("t1").size(), 2); // numbers compare without letter case
    EXPECT_TRUE(StagedOrdersOfTradeNo("T9").isEmpty());
    EXPECT_TRUE(StagedOrdersOfTradeNo("").isEmpty());

    EXPECT_EQ(FindStagedOrder("K2")->ShopName, "乙店");
    EXPECT_FALSE(FindStagedOrder("K9").has_value());
    // A placeholder has no key, and an empty key finds neither it nor a row with an empty key.
    EXPECT_FALSE(FindStagedOrder("").has_value());
    EXPECT_TRUE(StagedOrdersOfTradeNo("T2").first().OrderID.isEmpty());
    EXPECT_EQ(StagedOrdersOfTradeNo("T2").first().GetStatus, GetStatusCode::Unpaid);
}

TEST_F(StagingTest, LinesComeInTheirLineOrder)
{
    // The lines are added as 3, 1, 2, so reading them as 1, 2, 3 shows sorting by RecNO and not by
    // insertion.
    rows::stagedOrder("T1")
        .line(rows::stagedLine("G3", 1).recNo(3))
        .line(rows::stagedLine("G1", 1).recNo(1))
        .line(rows::stagedLine("G2", 1).recNo(2))
        .add();
    // A line with an empty key exists, yet StagedLinesOf("") must return nothing.
    rows::stagedLine("X", 1).addTo("");
    rows::stagedLine("Y", 1).addTo("T9-K");

    QStringList numbers;
    for (const StagedLine &line : StagedLinesOf("T1-K"))
        numbers << QString("%1:%2").arg(line.GoodsNO).arg(line.RecNO);
    EXPECT_EQ(numbers, QStringList({"G1:1", "G2:2", "G3:3"}));
    EXPECT_TRUE(StagedLinesOf("").isEmpty());
    EXPECT_EQ(StagedLinesOf("T9-K").size(), 1);
}

TEST_F(StagingTest, OnlyUnpaidOrdersDatedAfterTodayHoldABuyer)
{
    // The clock stands at 2012-03-19 10:00:00.
    const struct
    {
        const char *what;
        QString status;
        QString time;
        QVariant postStatus;
        QString buyer;
        QString receiver;
        // The limit is the calendar day, not the moment: 2012-03-19 23:59:59 is still today and
        // counts 0, while 2012-03-20 00:00:00 counts 1. An order also needs the unpaid status, a
        // PostStatus of 0 or NULL, and both the buyer and the receiver to match.
        int count;
    } cases[] = {
        {"tomorrow", "等待买家付款", "2012-03-20 00:00:00", 0, "买家", "张三", 1},
        {"tomorrow, date only", "等待买家付款", "2012-03-20", 0, "买家", "张三", 1},
        {"later today", "等待买家付款", "2012-03-19 23:59:59", 0, "买家", "张三", 0},
        {"yesterday", "等待买家付款", "2012-03-18 12:00:00", 0, "买家", "张三", 0},
        {"no time", "等待买家付款", QString(), 0, "买家", "张三", 0},
        {"empty PostStatus counts as not posted", "等待买家付款", "2012-03-21", QVariant(), "买家",
         "张三", 1},
        {"already an order", "等待买家付款", "2012-03-21", 1, "买家", "张三", 0},
        {"paid", "买家已付款", "2012-03-21", 0, "买家", "张三", 0},
        {"other receiver", "等待买家付款", "2012-03-21", 0, "买家", "李四", 0},
        {"other buyer", "等待买家付款", "2012-03-21", 0, "别人", "张三", 0},
        {"buyer in other letter case", "等待买家付款", "2012-03-21", 0, "BUYER", "张三", 0},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        // The case values are set after unpaid(), so each case can replace what that preset filled
        // in.
        rows::stagedOrder("U1")
            .unpaid()
            .status(c.status)
            .buyer(c.buyer)
            .receiver(c.receiver)
            .set("TradeTime", c.time.isNull() ? QVariant() : QVariant(c.time))
            .set("PostStatus", c.postStatus)
            .add();
        EXPECT_EQ(CountBuyerLaterUnpaid("买家", "张三", Clock::today()), c.count) << c.what;
    }
    // Reuses the row left by the last case, whose receiver is 张三 and whose PostStatus is 0. Only
    // the buyer, time and status need setting to show that "Buyer" finds "buyer".
    Db::exec(MainConnStr, "UPDATE qv_TradeLog SET CustomerID = 'buyer', "
                          "TradeTime = '2012-03-21', TradeStatus = '等待买家付款'");
    EXPECT_EQ(CountBuyerLaterUnpaid("Buyer", "张三", Clock::today()), 1);
}

TEST_F(StagingTest, ListRowsReadTheColumnsBothStagingListsShow)
{
    rows::stagedOrder("T1")
        .buyer("买家")
        .receiver("张三")
        .tradeTime("2012-03-18 09:30:00")
        .goodsList("G1*2")
        .goodsFee(100)
        .shop("小店")
        .flag(FlagCode::Held)
        .add();
    // The select list is built from fields(), so the reader gets its columns in the names and
    // order that the class itself declares.
    const QString sql = "SELECT " + StagedListRow::fields().join(", ") + " FROM qv_TradeLog";
    const StagedListRow row = ReadStagedListRow(Db::select(MainConnStr, sql).value(0));
    EXPECT_EQ(row.TradeTime, "2012-03-18 09:30:00");
    EXPECT_EQ(row.CustomerID, "买家");
    EXPECT_EQ(row.GoodsList, "G1*2");
    EXPECT_EQ(row.GoodsFee, 100);
    EXPECT_EQ(row.ShopName, "小店");
    EXPECT_EQ(row.OrderID, "T1-K");
    EXPECT_EQ(row.sFlag, FlagCode::Held);
    EXPECT_GT(row.RecID, 0);
    // Every shown field has its title; the key and the class are not shown.
    EXPECT_EQ(StagedListRow::titles().size() + 3, StagedListRow::fields().size());
    EXPECT_EQ(StagedListRow::titles().first(), "成交时间");
    EXPECT_EQ(StagedListRow::titles().last(), "所在店铺");
}

TEST_F(StagingTest, ACancelAsksFirstForPaidAndUnpaidOrders)
{
    const struct
    {
        const char *status;
        bool asked;
        bool agree;
        // Finished and shipped orders are cancelled without a question. Paid and unpaid ones ask
        // first, and a refusal gives Kept.
        StagedCancel outcome;
    } cases[] = {
        {"交易成功", false, false, StagedCancel::Cancelled},
        {"卖家已发货", false, false, StagedCancel::Cancelled},
        {"买家已付款", true, true, StagedCancel::Cancelled},
        {"买家已付款", true, false, StagedCancel::Kept},
        {"等待买家付款", true, false, StagedCancel::Kept},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        rows::stagedOrder("T1").status(c.status).add();
        // A second row under the same key, with a status that alone needs no question, shows that
        // the answer covers both rows.
        rows::stagedOrder("T2").key("T1-K").status("交易成功").add();
        QStringList questions;
        // The callback records each question and returns the case's answer, so both the wording
        // and the number of questions can be checked.
        const StagedCancel outcome = CancelStagedOrder("T1-K", [&](const QString &question) {
            questions << question;
            return c.agree;
        });
        EXPECT_EQ(outcome, c.outcome) << c.status;
        // The question names the trade number T1, although the cancel was called with the key
        // T1-K.
        EXPECT_EQ(questions, c.asked ? QStringList{"订单:T1不建议取消!"} : QStringList())
            << c.status;
        // Every row of the key goes, or none.
        const int closed = c.outcome == StagedCancel::Cancelled ? GetStatusCode::Closed
                                                                : GetStatusCode::Complete;
        EXPECT_EQ(StagedOrdersOfTradeNo("T1").first().GetStatus, closed) << c.status;
        EXPECT_EQ(StagedOrdersOfTradeNo("T2").first().GetStatus, closed) << c.status;
    }
    // The callbacks agree to everything, so Missing here comes from the key finding no order and
    // not from a refusal.
    EXPECT_EQ(CancelStagedOrder("NONE", [](const QString &) { return true; }),
              StagedCancel::Missing);
    EXPECT_EQ(CancelStagedOrder("", [](const QString &) { return true; }),
              StagedCancel::Missing);
}

TEST_F(StagingTest, LogRowsCarryTheMomentShopEventAndError)
{
    const struct
    {
        QDateTime now;
        // An error that is present but null is stored as empty text; only nullopt becomes NULL.
        std::optional<QString> error;
        // A moment at exactly midnight is written as the date alone, "2012-03-20"; one second
        // later the time part is back.
        QString time;
        QVariant storedError;
    } cases[] = {
        {QDateTime(QDate(2012, 3, 19), QTime(10, 0, 5)), QString("连接失败"), "2012-03-19 10:00:05",
         QString("连接失败")},
        {QDateTime(QDate(2012, 3, 20), QTime(0, 0, 0)), QString(), "2012-03-20", QString("")},
        {QDateTime(QDate(2012, 3, 20), QTime(0, 0, 1)), std::nullopt, "2012-03-20 00:00:01",
         QVariant()},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        // Pins the clock before the write, because WriteLogRow takes no time argument.
        Clock::pin(c.now);
        WriteLogRow("开始抓单", "小店", c.error);
        const Db::Rows rows =
            Db::select(MainConnStr, "SELECT \"Time\", Shop, Event, Error FROM Log");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().value(0).toString(), c.time);
        EXPECT_EQ(rows.first().value(1).toString(), "小店");
        EXPECT_EQ(rows.first().value(2).toString(), "开始抓单");
        // NULL and empty text both turn into "" in toString(), so this separate test is what tells
        // them apart.
        EXPECT_EQ(rows.first().isNull(3), c.storedError.isNull()) << c.time.toStdString();
        EXPECT_EQ(rows.first().value(3).toString(), c.storedError.toString());
    }
}

} // namespace staging_test
