/*
 * Describes the performance figures per shop as a profile, which the constructor hands to
 * StatisticsLedgerWindow to run. The period is the only thing the reader takes.
 */
#include "statistics/sta_Shop.h"

#include "statistics/ShopPerformance.h"
#include "ui/RecordGrid.h"

namespace stashop_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p;
    p.frame.caption = QStringLiteral("店铺业绩统计");
    p.frame.gridName = QStringLiteral("DBGrid1");
    // The constructor hides a column by its index, counted from 0: 4 is "退换单". A column added or
    // moved before it must change that number too, or another one disappears.
    p.frame.columns = {{QStringLiteral("名称"), QStringLiteral("Name"), 200},
                       {QStringLiteral("营业额"), QStringLiteral("Turnover"), 90},
                       {QStringLiteral("毛利"), QStringLiteral("Profit"), 90},
                       {QStringLiteral("订单量"), QStringLiteral("Order"), 90},
                       {QStringLiteral("退换单"), QStringLiteral("Exchange"), 90}};
    p.frame.wheelMovesRow = true;
    p.scratch = ShopPerformanceLedger();
    p.periodLabel = QStringLiteral("发货确认日期：");
    p.read = [](const LedgerPeriod &period, const QString &) { return ReadShopPerformance(period); };
    return p;
}

} // namespace stashop_detail

TForm_sta_Shop::TForm_sta_Shop(QWidget *parent)
    : StatisticsLedgerWindow(stashop_detail::profile(), parent)
{
    // Kept in the layout, written by no run.
    DBGrid1->setColumnHidden(4, true);
}
