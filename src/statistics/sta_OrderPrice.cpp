#include "statistics/sta_OrderPrice.h"

#include "statistics/ShopPerformance.h"

namespace staorderprice_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p;
    p.frame.caption = QStringLiteral("客单价分析");
    p.frame.gridName = QStringLiteral("DBGrid2");
    p.frame.columns = {{QStringLiteral("店铺"), QStringLiteral("Name"), 181},
                       {QStringLiteral("交易额"), QStringLiteral("Turnover"), 78},
                       {QStringLiteral("业务量"), QStringLiteral("Order"), 76},
                       {QStringLiteral("客单价"), QStringLiteral("Profit"), 75}};
    p.frame.sortByTitle = false;
    // The note says what the window was meant to count; it counts every order not cancelled,
    // by the day it was registered.
    p.frame.statusNote = QStringLiteral("以已完成订单为统计对象，以订单成交日期为统计时间点");
    p.scratch = OrderPriceLedger();
    p.lastDayCompared = true;
    p.read = [](const LedgerPeriod &period, const QString &) { return ReadOrderPrice(period); };
    return p;
}

} // namespace staorderprice_detail

TForm_sta_OrderPrice::TForm_sta_OrderPrice(QWidget *parent)
    : StatisticsLedgerWindow(staorderprice_detail::profile(), parent)
    , DBGrid2(DBGrid1)
{
    // The window keeps its size: room for the four columns and a dozen shops.
    setMinimumSize(480, 400);
}
