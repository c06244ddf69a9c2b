/*
 * Takes captured orders through staging: numbers are checked for duplicates, a list row is
 * inserted, the row is looked up again, its details and goods lines are written, and completion
 * closes it. The row is found by its trade number, while its lines are read back under the OrderID
 * that the details bring. The tests share a CaptureTask, whose shop name heads the log entries and
 * whose import timestamp stamps the rows. Refusals show in the return values, and the log is read
 * to see which of them also leave a message.
 */
#include "core/AppGlobals.h"
#include "intake/MatchingCatalogue.h"
#include "intake/staging/CapturedOrderStaging.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace capturedorderstaging_test {

class CapturedOrderStagingTest : public ::testing::Test
{
protected:
    // The details tests expect this charge type on their rows, except where the normalised status
    // is 货到付款, which gives 快递代收 instead.
    CapturedOrderStagingTest()
    {
        task.TaskShopName = "拍拍小店";
        task.ShopChargeType = "在线支付";
    }

    // The download log as "shop|event", oldest first.
    static QStringList logLines()
    {
        return rows::cellTexts(Db::select(
            MainConnStr, QStringLiteral("SELECT Shop, Event FROM Log ORDER BY rowid")));
    }

    // The one staged row of the number.
    static StagedOrder staged(const QString &tradeNo)
    {
        const QList<StagedOrder> found = StagedOrdersOfTradeNo(tradeNo);
        EXPECT_EQ(found.size(), 1) << tradeNo.toStdString();
        // value(0) gives an empty row when nothing was found, so a failed count is reported and
        // the test goes on instead of reading past the end of the list.
        return found.value(0);
    }

    // A listed row of the number, as a list page gives it.
    void list(const QString &tradeNo, const QString &status = QStringLiteral("买家已付款"))
    {
        InsertListRow(task, {tradeNo, status, task.TaskShopName, "连衣裙 两件",
                             QDateTime(QDate(2012, 3, 18), QTime(9, 30)), "buyer", "张三"});
    }

    // Details of the number that a page gives.
    static CapturedOrderDetail detailOf(const QString &tradeNo, const QString &status)
    {
        // The blanks around the buyer and the address are there to show that both are trimmed when
        // written. The OrderID is built from the number, so a test can find the lines of T1 under
        // KEY-T1.
        CapturedOrderDetail detail;
        detail.OrderID = "KEY-" + tradeNo;
        detail.TradeNO = tradeNo;
        detail.CustomerID = " buyer ";
        detail.CustomerName = "张三";
        detail.Adr = " 浙江省 杭州市 西湖区 文一路1号 ";
        detail.Phone = "13900000001";
        detail.City = "杭州市";
        detail.Zip = "310000";
        detail.Province = "浙江省";
        detail.Town = "西湖区";
        detail.TotalPrice = 100;
        detail.PostFee = 12.5;
        detail.Remark = "请发顺丰";
        detail.SndStyle = "快递";
        detail.PayID = "PAY1";
        detail.TradeStatus = status;
        detail.QQ = "12345";
        detail.TradeFlag = "自己备注";
        detail.PayTime = "2012-03-18 10:00:00";
        return detail;
    }

    TestProgramFolder folder;
    CaptureTask task;
};

TEST_F(CapturedOrderStagingTest, NumbersAreCheckedAgainstTheStagedRowsAndTheTask)
{
    // The row belongs to another shop than the task's, to show that the duplicate check looks at
    // the number across shops.
    rows::stagedOrder("T100").shop("淘宝小店").add();

    // An unusable number is refused without a word.
    EXPECT_FALSE(IsNotYetStaged(task, "未知"));
    EXPECT_FALSE(IsNotYetStaged(task, ""));
    // 200 characters is the longest number accepted; 201 is refused as unusable, like the empty
    // one, and is not logged.
    EXPECT_FALSE(IsNotYetStaged(task, QString(201, u'9')));
    EXPECT_TRUE(IsNotYetStaged(task, QString(200, u'9')));
    EXPECT_TRUE(logLines().isEmpty());

    // Another shop's row counts, and is logged under the task's shop.
    EXPECT_FALSE(IsNotYetStaged(task, "T100"));
    EXPECT_TRUE(IsNotYetStaged(task, "T101"));
    EXPECT_EQ(logLines(), QStringList{"拍拍小店|重复订单：T100"});

    // This check reads the task's own deal list, not the staged rows: T200 is staged nowhere and
    // is still refused. Its message says 重复订单2, which tells it apart from the staged duplicate.
    task.DealList.append({"T200", "买家已付款", "标题", QDateTime(), "buyer", QString()});
    EXPECT_FALSE(IsNewInTask(task, "未知"));
    EXPECT_TRUE(IsNewInTask(task, "T201"));
    EXPECT_FALSE(IsNewInTask(task, "T200"));
    EXPECT_EQ(logLines().last(), "拍拍小店|重复订单2：T200");
    // A new task starts with no deals.
    task.startTask();
    // Once the deals are gone T200 counts as new again. Accepting a number logs nothing, so the
    // log still holds the two earlier refusals.
    EXPECT_TRUE(IsNewInTask(task, "T200"));
    EXPECT_EQ(logLines().size(), 2);
}

TEST_F(CapturedOrderStagingTest, AListedOrderStartsInTheStateOfItsStatus)
{
    struct Case
    {
        const char *status;
        int getStatus;
    };
    const Case cases[] = {
        {"买家已付款", GetStatusCode::Listed},
        {"等待卖家发货", GetStatusCode::Listed},
        {"货到付款", GetStatusCode::Listed},
        {"交易成功", GetStatusCode::Listed},
        {"等待买家确认收货", GetStatusCode::Listed},
        // A refund is tested before a close.
        {"退款中，交易关闭", GetStatusCode::Listed},
        {"交易关闭", GetStatusCode::Closed},
        {"交易取消", GetStatusCode::Closed},
        {"等待买家付款", GetStatusCode::Unpaid},
        {"", GetStatusCode::Unpaid},
    };
    // The state decides between three starts. 退款中，交易关闭 holds both a refund and a close and must
    // come out as Listed, so swapping the two tests would turn it into Closed. An empty status
    // counts as unpaid.
    for (const Case &c : cases)
        EXPECT_EQ(ListedGetStatus(c.status), c.getStatus) << c.status;

    task.ImportTimestamp = 1332108000;
    list("T1", "退款中，交易关闭");
    const StagedOrder row = staged("T1");
    EXPECT_EQ(row.TradeStatus, "退款中，交易关闭");
    EXPECT_EQ(row.ShopName, "拍拍小店");
    EXPECT_EQ(row.TradeName, "连衣裙 两件");
    EXPECT_EQ(row.TradeTime, "2012-03-18 09:30:00");
    EXPECT_EQ(row.TradeGetTime, "2012-03-19 10:00:00");
    EXPECT_EQ(row.CustomerID, "buyer");
    EXPECT_EQ(row.CustomerName, "张三");
    EXPECT_EQ(row.GetStatus, GetStatusCode::Listed);
    EXPECT_EQ(row.PostStatus, PostStatusCode::NotPosted);
    EXPECT_EQ(row.SndStatus, 0.0);
    EXPECT_EQ(row.dTimeStamp, 1332108000.0);
    EXPECT_EQ(row.PayID, "");
    // The list row has no details yet, so the order key, the class flag and the capture style stay
    // empty. Code that reads sFlag has to allow for a missing value here.
    EXPECT_TRUE(row.OrderID.isEmpty());
    EXPECT_FALSE(row.sFlag.has_value());
    EXPECT_FALSE(row.GetStyle.has_value());
}

TEST_F(CapturedOrderStagingTest, TheLookUpStampsTheRowAndTellsWhetherItsDetailsAreWritten)
{
    // T1 has capture state 1 and an old stamp of 5, T2 is partly posted, and T3 has no capture
    // state at all.
    rows::stagedOrder("T1").getStatus(1).status("买家已付款").stamp(5).add();
    rows::stagedOrder("T2").status("交易成功").postStatus(PostStatusCode::Partial).add();
    rows::stagedOrder("T3").status("买家已付款").without("GetStatus").add();
    task.ImportTimestamp = 77;

    // The stored status is 买家已付款, but a row whose details are still to come is answered with
    // 等待买家付款. The caller thus gets a signal, not the stored text; T2 below gets its own status
    // back.
    EXPECT_EQ(FindStagedByTradeNo(task, "T1"), "等待买家付款");
    EXPECT_EQ(staged("T1").dTimeStamp, 77.0);
    EXPECT_EQ(FindStagedByTradeNo(task, "T2"), "交易成功");
    // Looking up a partly posted row also changes it: Partial becomes PartialHandled and the goods
    // list is set to 部分成功. The look-up is therefore not a plain read.
    EXPECT_EQ(staged("T2").PostStatus, PostStatusCode::PartialHandled);
    EXPECT_EQ(staged("T2").GoodsList, "部分成功");
    // An empty capture state counts as listed.
    EXPECT_EQ(FindStagedByTradeNo(task, "T3"), "等待买家付款");

    EXPECT_EQ(FindStagedByTradeNo(task, "T9"), "");
    EXPECT_EQ(FindStagedByTradeNo(task, "未知"), "");
    // The look-up moves the stamp but not the capture state.
    EXPECT_EQ(staged("T1").GetStatus, 1);
}

TEST_F(CapturedOrderStagingTest, DetailsNormaliseTheStatusAndClassTheRow)
{
    struct Case
    {
        const char *status;
        const char *staged;
        int flag;
        const char *chargeType;
    };
    // A text with several phrases is cut down to one. 卖家已发货 wins over 货到付款 and 交易成功, and the
    // charge type follows the result, so 货到付款，卖家已发货 stays 在线支付. A refund that ends in 交易关闭 is
    // stored as closed here, though the list state tests the refund first.
    const Case cases[] = {
        {"买家已付款", "买家已付款", FlagCode::Unclassed, "在线支付"},
        {"货到付款", "货到付款", FlagCode::Unclassed, "快递代收"},
        {"货到付款，卖家已发货", "卖家已发货", FlagCode::History, "在线支付"},
        {"交易成功，卖家已发货", "卖家已发货", FlagCode::History, "在线支付"},
        {"交易成功", "交易成功", FlagCode::History, "在线支付"},
        {"买家申请退款，交易关闭", "交易关闭", FlagCode::History, "在线支付"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString tradeNo = QStringLiteral("T%1").arg(++n);
        // Details update a row that the list page made, so each case lists its own number first,
        // T1 to T6.
        list(tradeNo, "买家已付款");
        EXPECT_EQ(WriteStagedOrderDetail(task, detailOf(tradeNo, c.status), {}),
                  DetailWrite::Written);
        const StagedOrder row = staged(tradeNo);
        EXPECT_EQ(row.TradeStatus, c.staged) << c.status;
        EXPECT_EQ(row.sFlag, c.flag) << c.status;
        EXPECT_EQ(row.ChargeType, c.chargeType) << c.status;
    }

    const StagedOrder row = staged("T1");
    EXPECT_EQ(row.OrderID, "KEY-T1");
    EXPECT_EQ(row.GetStatus, GetStatusCode::DetailsWritten);
    EXPECT_EQ(row.CustomerID, "buyer");
    EXPECT_EQ(row.Adr, "浙江省 杭州市 西湖区 文一路1号");
    EXPECT_EQ(row.TotalPrice, 100.0);
    EXPECT_EQ(row.PostFee, 12.5);
    // The goods fee is derived, not captured: total 100 less postage 12.5 gives 87.5.
    EXPECT_EQ(row.GoodsFee, 87.5);
    EXPECT_EQ(row.PayID, "PAY1");
    EXPECT_EQ(row.QQ, "12345");
    EXPECT_EQ(row.TradeFlag, "自己备注");
    EXPECT_EQ(row.PayTime, "2012-03-18 10:00:00");
    EXPECT_EQ(row.DownloadTime, "2012-03-19 10:00:00");
    EXPECT_EQ(row.SndStatus, 0.0);
    // What the list page gave stays.
    EXPECT_EQ(row.TradeName, "连衣裙 两件");
    EXPECT_EQ(row.TradeTime, "2012-03-18 09:30:00");
}

TEST_F(CapturedOrderStagingTest, AnEmptyPaymentTimeKeepsTheOldOneWhileTheDownloadTimeMoves)
{
    rows::stagedOrder("T1")
        .getStatus(1)
        .payTime("2012-03-01 08:00:00")
        .set("DownloadTime", "2012-03-01 08:00:00")
        .add();
    CapturedOrderDetail detail = detailOf("T1", "买家已付款");
    // An empty payment time means none was given, so the stored one must survive, while the
    // download time is set anew at each write.
    detail.PayTime.clear();
    ASSERT_EQ(WriteStagedOrderDetail(task, detail, {}), DetailWrite::Written);
    EXPECT_EQ(staged("T1").PayTime, "2012-03-01 08:00:00");
    EXPECT_EQ(staged("T1").DownloadTime, "2012-03-19 10:00:00");

    // A payment time that is no date stops before anything is written.
    detail.PayTime = "昨天";
    // The new OrderID makes a partial write visible: had the row been updated its key would be
    // OTHER, and had the line been written it would be found under OTHER.
    detail.OrderID = "OTHER";
    const QList<CapturedOrderLine> oneLine = {{1, "", "标题", "", 1, 1, 1}};
    EXPECT_THROW(WriteStagedOrderDetail(task, detail, oneLine), std::runtime_error);
    EXPECT_EQ(staged("T1").OrderID, "KEY-T1");
    EXPECT_TRUE(StagedLinesOf("OTHER").isEmpty());
}

TEST_F(CapturedOrderStagingTest, ADetailWithoutBuyerOrRowWritesNoLines)
{
    const QList<CapturedOrderLine> lines = {{1, "", "外套", "红", 10, 1, 1}};
    for (const char *buyer : {"", "未知"}) {
        // The row is listed afresh for each buyer and deleted at the end of the round, because
        // staged() expects exactly one row of the number.
        list("T1");
        CapturedOrderDetail detail = detailOf("T1", "买家已付款");
        detail.CustomerID = buyer;
        EXPECT_EQ(WriteStagedOrderDetail(task, detail, lines), DetailWrite::NoBuyer);
        EXPECT_EQ(staged("T1").GetStatus, GetStatusCode::Listed);
        EXPECT_TRUE(StagedLinesOf("KEY-T1").isEmpty());
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog"));
    }
    // A missing buyer is told only by the return value. A missing row is also logged, as the next
    // call shows.
    EXPECT_TRUE(logLines().isEmpty());

    EXPECT_EQ(WriteStagedOrderDetail(task, detailOf("T9", "买家已付款"), lines),
              DetailWrite::NotFound);
    EXPECT_TRUE(StagedLinesOf("KEY-T9").isEmpty());
    EXPECT_EQ(logLines(), QStringList{"拍拍小店|订单定位失败：T9"});
}

TEST_F(CapturedOrderStagingTest, LinesAreMatchedToTheCatalogueAndGoWithTheirDetail)
{
    // The fixture leaves the catalogue out, so the test that needs matching adds it before any
    // line is written.
    matching_catalogue::add();
    list("T1");
    // Each line reads record number, goods number, title, spec, price, quantity and discount, with
    // a remark and other goods as optional ends. The total is the product of the middle three:
    // 10.5 × 2 × 1 = 21 and 30 × 1 × 0.8 = 24.
    const QList<CapturedOrderLine> lines = {
        // the title names one goods
        {1, "", "连衣裙 XY", "", 10.5, 2, 1, "备注1", "套餐A"},
        // a title of two goods
        {2, "", "韩版 连衣裙", "蓝/L", 30, 1, 0.8},
        // the source's own number
        {3, "XY9", "随便", "", 5, 3, 1},
    };
    ASSERT_EQ(WriteStagedOrderDetail(task, detailOf("T1", "买家已付款"), lines),
              DetailWrite::Written);
    const QList<StagedLine> staged = StagedLinesOf("KEY-T1");
    ASSERT_EQ(staged.size(), 3);

    EXPECT_EQ(staged.at(0).GoodsNO, "XY9");
    EXPECT_EQ(staged.at(0).GoodsName, "连衣裙XY");
    EXPECT_EQ(staged.at(0).Spec, "红/M");
    EXPECT_EQ(staged.at(0).Unit, "件");
    EXPECT_EQ(staged.at(0).TradeName, "连衣裙XY");
    EXPECT_EQ(staged.at(0).TotalPrice, 21.0);
    EXPECT_EQ(staged.at(0).Remark, "备注1");
    EXPECT_EQ(staged.at(0).OtherGoods, "套餐A");
    EXPECT_EQ(staged.at(0).RecNO, 1);

    // With two goods of that name no number is chosen. The goods name falls back to the title as
    // it was given, and the line keeps its own spec.
    EXPECT_EQ(staged.at(1).GoodsNO, "");
    EXPECT_EQ(staged.at(1).GoodsName, "韩版 连衣裙");
    EXPECT_EQ(staged.at(1).Spec, "蓝/L");
    EXPECT_EQ(staged.at(1).Unit, "");
    EXPECT_EQ(staged.at(1).TradeName, "韩版连衣裙");
    EXPECT_EQ(staged.at(1).TotalPrice, 24.0);

    // A number from the source is used as it is, so the title 随便 has no say in the goods and
    // remains only as the trade name.
    EXPECT_EQ(staged.at(2).GoodsNO, "XY9");
    EXPECT_EQ(staged.at(2).GoodsName, "连衣裙XY");
    EXPECT_EQ(staged.at(2).TradeName, "随便");

    // A line on its own is appended, never merged.
    WriteOrderLine("KEY-T1", lines.first());
    EXPECT_EQ(StagedLinesOf("KEY-T1").size(), 4);
}

TEST_F(CapturedOrderStagingTest, CompletionEmptiesTheMemo)
{
    rows::stagedOrder("T1").getStatus(GetStatusCode::DetailsWritten).memo("备忘").add();
    CompleteStagedOrder("T1");
    // Completing a number that has no row is harmless: it raises nothing and adds nothing, so the
    // count below stays at one.
    CompleteStagedOrder("T9");
    EXPECT_EQ(staged("T1").GetStatus, GetStatusCode::Complete);
    EXPECT_EQ(staged("T1").TradeFlag, "");
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 1);
}

} // namespace capturedorderstaging_test
