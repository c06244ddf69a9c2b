// The keys of the statistics windows: Enter on the focused run button runs the report in every
// one of them.

#include "statistics/StaChart.h"
#include "statistics/StaCustomerIncrease.h"
#include "statistics/StaDay.h"
#include "statistics/StaGoods.h"
#include "statistics/StaMonth.h"
#include "statistics/StaOrderLife.h"
#include "statistics/StaSndFee.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/Stastockin.h"
#include "statistics/StatisticsLedgerDialog.h"
#include "statistics/sndGoosProclaim.h"
#include "statistics/staPostageProfit.h"
#include "statistics/staProvider.h"
#include "statistics/staSell.h"
#include "statistics/sta_GoodsOrder.h"
#include "statistics/sta_OrderPrice.h"
#include "statistics/sta_PostageMonth.h"
#include "statistics/sta_SellDetail.h"
#include "statistics/sta_Shop.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_StockOUTSumm.h"
#include "statistics/sta_StoreSnd.h"
#include "statistics/sta_TradeOrder.h"
#include "statistics/sta_TurnOver.h"
#include "statistics/sta_customerLose.h"
#include "statistics/sta_customer_Score.h"
#include "statistics/sta_customer_predeposit.h"
#include "statistics/sta_customerorder.h"
#include "statistics/sta_unsalableGoods.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace statisticskeystest {

// W cannot be deduced from an argument, so each caller names it, as in make<TForm_staSell>(). The
// result is a factory: no window exists until it is called.
template <typename W> std::function<QWidget *()> make()
{
    // The caller owns the new window; the test below puts it straight into a unique_ptr.
    return [] { return new W; };
}

// The run button "确定" of a window.
QAbstractButton *runButton(QWidget *window)
{
    // findChildren searches the whole tree below the window, so a button inside a child window or
    // a dialog's content is found as well.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // isVisible is false until the window is shown, so call this only after showing it.
        // Mnemonic marks are dropped from a copy of the text before an exact comparison: "&确定"
        // matches, "确定(&O)" does not.
        if (button->isVisible() && QString(button->text()).remove(u'&') == QStringLiteral("确定"))
            return button;
    }
    return nullptr;
}

// Every statistics window with a run button: the focus on 确定 (a flat tool button or a push
// button, in a child window or a dialog), Enter presses it once, and so does Return.
TEST(StatisticsKeysTest, EnterOnTheFocusedRunButtonRunsTheReport)
{
    TestProgramFolder folder;
    // The table holds factories instead of windows, so each window is built in its own turn of the
    // loop and destroyed before the next one.
    const struct
    {
        // Used only to label failures; it is not compared with the window's title.
        const char *name;
        std::function<QWidget *()> make;
    } windows[] = {
        {"销售汇总账", make<TForm_staSell>()},
        {"销售明细账", make<TForm_sta_SellDetail>()},
        {"入库汇总账", make<TForm_sta_StockINSumm>()},
        {"出库汇总账", make<TForm_sta_StockOUTSumm>()},
        {"进出库报表", make<TForm_Sta_StockIN_OUT>()},
        {"业务分日统计", make<TForm_sta_TurnOver>()},
        {"客户排行", make<TForm_sta_customerorder>()},
        {"积分增减报表", make<TForm_sta_customer_Score>()},
        {"预存款进出报表", make<TForm_sta_customer_predeposit>()},
        {"流失客户统计", make<TForm_sta_customerLose>()},
        {"店铺业绩统计", make<TForm_sta_Shop>()},
        {"商品排行", make<TForm_sta_GoodsOrder>()},
        {"滞销商品分析",
         [] {
             return new StatisticsLedgerDialog(new TForm_sta_unsalableGoods,
                                               StatisticsLedgerDialog::Frame::Sizable);
         }},
        {"客单价分析",
         [] {
             return new StatisticsLedgerDialog(new TForm_sta_OrderPrice,
                                               StatisticsLedgerDialog::Frame::Fixed);
         }},
        {"业务排行", make<TForm_sta_TradeOrder>()},
        {"供应商分析", make<TForm_staProvider>()},
        {"发货公告", make<TForm_sndGoosProclaim>()},
        {"店铺发货统计", make<TForm_sta_StoreSnd>()},
        {"邮资收益", make<TForm_staPostageProfit>()},
        {"配送费用统计", make<TForm_staSndFee>()},
        {"统计", make<TForm_staChart>()},
        {"日经营历程", make<TForm_staDay>()},
        {"月经营历程", make<TForm_staMonth>()},
        {"货品进价统计", make<TForm_stastockin>()},
        {"售出商品分布", make<TForm_staGoods>()},
        {"新增客户情况", make<TForm_staCustomerIncrease>()},
        {"订单处理周期", make<TForm_staOrderLife>()},
        {"邮资月度统计", make<TForm_sta_PostageMonth>()},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        auto window = testkit::shownActive(std::unique_ptr<QWidget>(w.make()));
        QAbstractButton *run = runButton(window.get());
        // Stops the whole test, later windows included, because the steps below dereference the
        // button.
        ASSERT_NE(run, nullptr);
        // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Repeated for each key, since the report run by the first press may have moved the
            // focus or the activation.
            run->setFocus();
            QApplication::setActiveWindow(window.get());
            // A fresh spy per key starts at zero, so the second key is not credited with the first
            // one's click.
            QSignalSpy pressed(run, &QAbstractButton::clicked);
            QTest::keyClick(run, key);
            // Exactly one: 0 means the key was ignored, 2 that one press ran the report twice.
            // Only the click is checked here, not the report's rows.
            EXPECT_EQ(pressed.count(), 1) << int(key);
        }
    }
}

} // namespace statisticskeystest
