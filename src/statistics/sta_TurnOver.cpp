/*
 * Describes the day-by-day business report for the shared ledger window, which does the work. The
 * profile supplies the columns, the scratch ledger, the shop choices and ReadDailyReport as the
 * reading function; the constructor merely passes it on.
 */
#include "statistics/sta_TurnOver.h"

#include "statistics/DailyReport.h"
#include "statistics/StatisticsChoices.h"

namespace staturnover_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p;
    p.frame.caption = QStringLiteral("业务分日统计");
    p.frame.gridName = QStringLiteral("DBGrid1");
    // Takes the field before the title, while the column itself stores the title first. Titles
    // hold Chinese text and are decoded as UTF-8; field names are plain ASCII.
    const auto column = [&p](const char *field, const char *title, int width) {
        p.frame.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    column("Date", "日期", 109);
    column("Trade", "成交（笔）", 90);
    column("Turnover", "营业额", 90);
    column("Profit", "毛利", 90);
    column("Rcv", "结算（笔）", 90);
    column("RcvValue", "结算金额", 90);
    column("Snd", "发货（笔）", 90);
    column("PostFee", "邮资支出", 90);
    p.frame.wheelMovesRow = true;
    p.scratch = OperationLedger();
    p.choiceLabel = QStringLiteral("店铺：");
    p.periodLabel = QStringLiteral("发货确认日期：");
    p.periodHint = QStringLiteral("关系 营业额 毛利");
    p.lastDayCompared = true;
    p.choices = StatisticsShopChoices;
    p.read = ReadDailyReport;
    // The days are written one after another without letting anything in between.
    p.eventsDuringRun = false;
    return p;
}

} // namespace staturnover_detail

TForm_sta_TurnOver::TForm_sta_TurnOver(QWidget *parent)
    : StatisticsLedgerWindow(staturnover_detail::profile(), parent)
{}
