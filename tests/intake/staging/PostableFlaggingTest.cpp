#include "core/AppGlobals.h"
#include "intake/staging/CapturedOrderStaging.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace postableflagging_test {

class PostableFlaggingTest : public ::testing::Test
{
protected:
    PostableFlaggingTest()
    {
        task.TaskShopName = "小店";
        progress.showText = [this](const QString &text) { texts.append(text); };
        progress.showBar = [this](int position, int maximum) {
            bar.append(QStringLiteral("%1/%2").arg(position).arg(maximum));
            busyWhileRunning = busyWhileRunning && task.FilterRunning;
        };
    }

    // "GetStatus,sFlag" of the staged row of the number ("" for an empty code).
    static QString codes(const QString &tradeNo)
    {
        const StagedOrder row = StagedOrdersOfTradeNo(tradeNo).value(0);
        const auto text = [](const std::optional<int> &code) {
            return code ? QString::number(*code) : QString();
        };
        return text(row.GetStatus) + u',' + text(row.sFlag);
    }

    // A paid row of the shop, not yet classed, of the buyer 买家/张三.
    static rows::StagedOrderRow paid(const QString &tradeNo)
    {
        return rows::stagedOrder(tradeNo).shop("小店").buyer("买家").receiver("张三").flag(0);
    }

    TestProgramFolder folder;
    CaptureTask task;
    FlagProgress progress;
    QStringList texts;
    QStringList bar;
    bool busyWhileRunning = true;
};

TEST_F(PostableFlaggingTest, RowsAreHeldByTheBuyersLaterUnpaidOrdersOfAnyShop)
{
    paid("T-READY").add();
    paid("T-COD").status("货到付款").add();
    paid("T-SEND").status("等待卖家发货").flag(2).add();
    // Rows the pass leaves alone.
    paid("T-SENT").status("卖家已发货").add();
    paid("T-HIST").flag(FlagCode::History).add();
    paid("T-REFUND").flag(FlagCode::Refunded).add();
    paid("T-EMPTY").without("sFlag").add();
    paid("T-LISTED").getStatus(GetStatusCode::DetailsWritten).add();
    paid("T-POSTED").postStatus(PostStatusCode::Posted).add();
    paid("T-OTHER").shop("别的店").add();
    // Another buyer, held by an unpaid order of another shop dated tomorrow.
    rows::stagedOrder("T-LATER").shop("小店").buyer("乙").receiver("李四").flag(0).add();
    rows::stagedOrder("U-TOMORROW")
        .unpaid()
        .shop("别的店")
        .buyer("乙")
        .receiver("李四")
        .tradeTime("2012-03-20 08:00:00")
        .add();
    // An unpaid order of today holds nobody.
    rows::stagedOrder("U-TODAY")
        .unpaid()
        .shop("小店")
        .buyer("买家")
        .receiver("张三")
        .tradeTime("2012-03-19 23:00:00")
        .add();

    FlagPostableOrders(task, progress);
    const QStringList before = {codes("T-READY"), codes("T-COD"),   codes("T-SEND"),
                                codes("T-SENT"),  codes("T-HIST"),  codes("T-REFUND"),
                                codes("T-EMPTY"), codes("T-LISTED"), codes("T-POSTED"),
                                codes("T-OTHER"), codes("T-LATER")};
    EXPECT_EQ(before, (QStringList{"4,1", "4,1", "4,1", "4,0", "4,3", "4,4", "4,", "3,0", "4,0",
                                   "4,0", "4,2"}));
    // A second pass over the same data gives the same classes.
    FlagPostableOrders(task, progress);
    const QStringList again = {codes("T-READY"), codes("T-COD"),   codes("T-SEND"),
                               codes("T-SENT"),  codes("T-HIST"),  codes("T-REFUND"),
                               codes("T-EMPTY"), codes("T-LISTED"), codes("T-POSTED"),
                               codes("T-OTHER"), codes("T-LATER")};
    EXPECT_EQ(again, before);

    // The held row is ready once the unpaid order is gone.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = 'U-TOMORROW'"));
    FlagPostableOrders(task, progress);
    EXPECT_EQ(codes("T-LATER"), "4,1");
}

TEST_F(PostableFlaggingTest, NumbersAnOrderCarriesAlreadyAreClosed)
{
    rows::order("JY1").set("sTradeNO", "111122223333,123456789012").add();
    rows::order("JY2").set("sTradeNO", "7654321").add();
    paid("123456789012").add();                       // inside a merged order's list
    paid("7654321").add();                            // 7 characters: never looked for
    paid("98765432").add();                           // in no order
    paid("1234567%").add();                           // a "%" matches only itself
    rows::order("JY3").set("sTradeNO", "12345678").add();

    FlagPostableOrders(task, progress);
    EXPECT_EQ(codes("123456789012"), "5,1");
    EXPECT_EQ(codes("7654321"), "4,1");
    EXPECT_EQ(codes("98765432"), "4,1");
    EXPECT_EQ(codes("1234567%"), "4,1");

    EXPECT_TRUE(IsOrderImported("22223333"));
    EXPECT_FALSE(IsOrderImported("2222333"));
}

TEST_F(PostableFlaggingTest, TheProgressCountsTheRowsAndEndsReady)
{
    paid("T1").add();
    paid("T2").add();
    FlagPostableOrders(task, progress);
    EXPECT_EQ(texts, (QStringList{"过滤可递交订单：1/2", "过滤可递交订单：1/2",
                                  "过滤可递交订单：2/2", "", "就绪"}));
    EXPECT_EQ(bar, (QStringList{"0/2", "1/2", "2/2", "0/2"}));
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_FALSE(task.FilterRunning);

    // A shop without rows to class changes nothing.
    texts.clear();
    task.TaskShopName = "空店";
    RunPostableFilter(task, progress);
    EXPECT_EQ(texts, (QStringList{"过滤可递交订单...", "过滤可递交订单：1/0", "", "就绪"}));
    EXPECT_FALSE(task.FilterRunning);
}

TEST_F(PostableFlaggingTest, AFailingPassClearsTheBusyMark)
{
    paid("T1").add();
    progress.showBar = [](int position, int) {
        if (position == 1)
            throw std::runtime_error("stopped");
    };
    EXPECT_THROW(FlagPostableOrders(task, progress), std::runtime_error);
    EXPECT_FALSE(task.FilterRunning);
    // The row done before the failure keeps its class.
    EXPECT_EQ(codes("T1"), "4,1");
}

} // namespace postableflagging_test
