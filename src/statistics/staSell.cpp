/*
 * Describes the sales summary per goods item as a profile, which the constructor hands to
 * StatisticsLedgerWindow to run. The user narrows it by shop and by shipping confirmation date.
 */
#include "statistics/staSell.h"

#include "statistics/SellSummary.h"
#include "statistics/StatisticsChoices.h"

namespace stasell_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p;
    p.frame.caption = QStringLiteral("销售汇总账");
    p.frame.gridName = QStringLiteral("DBGrid1");
    // Titles are Chinese and need UTF-8; field names are plain ASCII, for which Latin-1 is enough.
    const auto column = [&p](const char *field, const char *title, int width) {
        p.frame.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    column("GoodsNO", "商品编号", 126);
    column("Name", "名称", 335);
    column("Count", "数量", 90);
    column("Total", "合计金额", 90);
    column("Profit", "毛利", 69);
    column("Count_sellback", "退货量", 69);
    column("Value_sellback", "退货额", 69);
    column("Net_Count", "净销量", 69);
    column("Net_Value", "净销售额", 69);
    p.frame.wheelMovesRow = true;
    p.scratch = SellGoodsLedger();
    p.choiceLabel = QStringLiteral("店铺：");
    p.periodLabel = QStringLiteral("发货确认日期：");
    p.choices = StatisticsShopChoices;
    // Assigned without a lambda, as the reader takes the chosen shop as well as the period.
    p.read = ReadSellSummary;
    return p;
}

} // namespace stasell_detail

TForm_staSell::TForm_staSell(QWidget *parent)
    : StatisticsLedgerWindow(stasell_detail::profile(), parent)
{}
