#include "statistics/ChartCommands.h"

#include "shell/Main.h"
#include "statistics/StaChart.h"
#include "statistics/StaCustomer.h"
#include "statistics/StaCustomer_contribute.h"
#include "statistics/StaCustomerIncrease.h"
#include "statistics/StaDay.h"
#include "statistics/StaGoods.h"
#include "statistics/StaMonth.h"
#include "statistics/StaOrderLife.h"
#include "statistics/StaSndFee.h"
#include "statistics/StaStock.h"
#include "statistics/Stacustomer_times.h"
#include "statistics/Stastockin.h"
#include "statistics/sta_PostageMonth.h"
#include "ui/Guarded.h"

void RegisterStatisticsChartCommands(TForm_main &main)
{
    // 分析 > 数据挖掘 > 店铺情况统计: computed for the current month before it shows; a failing
    // run is shown and the window still opens.
    main.bindWindow(QStringLiteral("N118"), [] {
        auto *window = new TForm_staChart;
        window->StatMode = QStringLiteral("SHOP");
        RunGuarded([window] { window->RunForCurrentMonth(); });
        return window;
    });
    // 统计 > 发货统计 > 配送费用(邮资): a child window with its tab.
    main.bindWindow(QStringLiteral("N92"), [] { return new TForm_staSndFee; });
    // 分析 > 货品库存 > 单品进价分析, 售出商品分布, 在库货品分布.
    main.bindWindow(QStringLiteral("N184"), [] { return new TForm_stastockin; });
    main.bindWindow(QStringLiteral("N182"), [] { return new TForm_staGoods; });
    main.bindWindow(QStringLiteral("N183"), [] { return new TForm_staStock; });
    // 分析 > 综合统计 > 日经营历程, 月经营历程; 数据挖掘 > 定单处理周期, 邮资月度统计; 客户统计 >
    // 客户增长情况: each computes at its first show.
    main.bindWindow(QStringLiteral("N97"), [] { return new TForm_staDay; });
    main.bindWindow(QStringLiteral("N176"), [] { return new TForm_staMonth; });
    main.bindWindow(QStringLiteral("N188"), [] { return new TForm_staOrderLife; });
    main.bindWindow(QStringLiteral("N251"), [] { return new TForm_sta_PostageMonth; });
    main.bindWindow(QStringLiteral("N114"), [] { return new TForm_staCustomerIncrease; });
    // 分析 > 客户统计 > 客户分布统计, 客户贡献分析, 重复购买统计.
    main.bindWindow(QStringLiteral("N17"), [] { return new TForm_staCustomer; });
    main.bindWindow(QStringLiteral("N186"), [] { return new TForm_staCustomer_contribute; });
    main.bindWindow(QStringLiteral("N28"), [] { return new TForm_Stacustomer_times; });
}
