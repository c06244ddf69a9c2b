/*
 * Ties the menu's command names to small functions that each create one statistics window. Nothing
 * is built at registration; a window comes into being when its function is run, and each run makes
 * a new one. Plain windows are created without a parent, two get the main window as theirs, and
 * two ledgers are wrapped in a StatisticsLedgerDialog. The chart windows are bound at the end by a
 * function of their own.
 */
#include "statistics/StatisticsCommands.h"

#include "shell/Main.h"
#include "statistics/ChartCommands.h"
#include "statistics/Sta_StockIN_OUT.h"
#include "statistics/StatisticsLedgerDialog.h"
#include "statistics/sndGoosProclaim.h"
#include "statistics/sta.h"
#include "statistics/staPostageProfit.h"
#include "statistics/staProvider.h"
#include "statistics/staSell.h"
#include "statistics/sta_GoodsOrder.h"
#include "statistics/sta_OrderPrice.h"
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

// Some of the bound functions still use main after this call has returned, so main must outlive
// them. Capturing it by reference is enough, as the parameter is itself a reference to the window.
void RegisterStatisticsCommands(TForm_main &main)
{
    // The names in this function are all different; a window added here needs one that is not yet
    // taken.
    main.bindWindow(QStringLiteral("N214"), [] { return new TForm_staSell; });
    main.bindWindow(QStringLiteral("N219"), [] { return new TForm_sta_StockINSumm; });
    main.bindWindow(QStringLiteral("N221"), [] { return new TForm_sta_StockOUTSumm; });
    main.bindWindow(QStringLiteral("N172"), [] { return new TForm_sta; });
    main.bindWindow(QStringLiteral("N40"), [] { return new TForm_staPostageProfit; });
    main.bindWindow(QStringLiteral("N26"), [] { return new TForm_sta_TradeOrder; });
    // The two shipping texts open centred on the main window.
    main.bindWindow(QStringLiteral("N61"), [&main] { return new TForm_sndGoosProclaim(&main); });
    main.bindWindow(QStringLiteral("N45"), [&main] { return new TForm_sta_StoreSnd(&main); });
    main.bindWindow(QStringLiteral("N39"), [] { return new TForm_sta_TurnOver; });
    main.bindWindow(QStringLiteral("N174"), [] { return new TForm_Sta_StockIN_OUT; });
    main.bindWindow(QStringLiteral("N213"), [] { return new TForm_sta_SellDetail; });
    main.bindWindow(QStringLiteral("N38"), [] { return new TForm_sta_customerorder; });
    main.bindWindow(QStringLiteral("N242"), [] { return new TForm_sta_customer_Score; });
    main.bindWindow(QStringLiteral("N250"), [] { return new TForm_sta_customer_predeposit; });
    main.bindWindow(QStringLiteral("N49"), [] { return new TForm_sta_customerLose; });
    // 分析 > 货品库存: the ranking closes the other windows first, the slow sellers run modally.
    TForm_main *owner = &main;
    main.bindWindow(QStringLiteral("N180"), [] { return new TForm_sta_GoodsOrder; });
    // The pointer is captured by value because owner is a local variable, and a reference to it
    // would dangle after registration. The ledger is created without a parent, since the dialog's
    // layout gives it one.
    main.bindWindow(QStringLiteral("N264"), [owner] {
        return new StatisticsLedgerDialog(new TForm_sta_unsalableGoods,
                                          StatisticsLedgerDialog::Frame::Sizable, owner);
    });
    // 分析 > 数据挖掘 > 供应商分析 closes the other windows first.
    main.bindWindow(QStringLiteral("N187"), [] { return new TForm_staProvider; });
    // 统计 > 店铺业绩, a tab window; 分析 > 客户统计 > 客单价分析, a small modal window.
    main.bindWindow(QStringLiteral("N127"), [] { return new TForm_sta_Shop; });
    // Frame::Fixed ties the dialog to its layout's size, while the Sizable one above can be
    // resized.
    main.bindWindow(QStringLiteral("N229"), [owner] {
        return new StatisticsLedgerDialog(new TForm_sta_OrderPrice,
                                          StatisticsLedgerDialog::Frame::Fixed, owner);
    });
    RegisterStatisticsChartCommands(main);
}
