#include "statistics/StatisticsCommands.h"

#include "shell/Main.h"
#include "statistics/ChartCommands.h"
#include "statistics/StatisticsLedgerDialog.h"
#include "statistics/staProvider.h"
#include "statistics/staSell.h"
#include "statistics/sta_GoodsOrder.h"
#include "statistics/sta_OrderPrice.h"
#include "statistics/sta_Shop.h"
#include "statistics/sta_StockINSumm.h"
#include "statistics/sta_StockOUTSumm.h"
#include "statistics/sta_unsalableGoods.h"

void RegisterStatisticsCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N214"), [] { return new TForm_staSell; });
    main.bindWindow(QStringLiteral("N219"), [] { return new TForm_sta_StockINSumm; });
    main.bindWindow(QStringLiteral("N221"), [] { return new TForm_sta_StockOUTSumm; });
    // 分析 > 货品库存: the ranking closes the other windows first, the slow sellers run modally.
    TForm_main *owner = &main;
    main.bindWindow(QStringLiteral("N180"), [] { return new TForm_sta_GoodsOrder; });
    main.bindWindow(QStringLiteral("N264"), [owner] {
        return new StatisticsLedgerDialog(new TForm_sta_unsalableGoods,
                                          StatisticsLedgerDialog::Frame::Sizable, owner);
    });
    // 分析 > 数据挖掘 > 供应商分析 closes the other windows first.
    main.bindWindow(QStringLiteral("N187"), [] { return new TForm_staProvider; });
    // 统计 > 店铺业绩, a tab window; 分析 > 客户统计 > 客单价分析, a small modal window.
    main.bindWindow(QStringLiteral("N127"), [] { return new TForm_sta_Shop; });
    main.bindWindow(QStringLiteral("N229"), [owner] {
        return new StatisticsLedgerDialog(new TForm_sta_OrderPrice,
                                          StatisticsLedgerDialog::Frame::Fixed, owner);
    });
    RegisterStatisticsChartCommands(main);
}
