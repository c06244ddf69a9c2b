/*
 * Describes either stock summary to the general ledger window, which is driven by this profile
 * alone. Both kinds share grid columns and scratch ledger; kind picks the captions, the reasons
 * offered, the table read and whether events run during the run.
 */
#include "statistics/StockSummaryWindow.h"

#include "statistics/StockSummary.h"

namespace stocksummarywindow_detail {

StatisticsLedgerProfile profile(StockBillKind kind)
{
    const bool in = kind == StockBillKind::In;
    StatisticsLedgerProfile p;
    p.frame.caption = in ? QStringLiteral("入库汇总账") : QStringLiteral("出库汇总账");
    p.frame.gridName = QStringLiteral("DBGrid1");
    // The second entry of each column is the name StockSummaryStatement gives it in its result, so
    // the two must change together.
    p.frame.columns = {{QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 126},
                       {QStringLiteral("名称"), QStringLiteral("Name"), 335},
                       {QStringLiteral("数量"), QStringLiteral("Count"), 90},
                       {QStringLiteral("合计金额"), QStringLiteral("Total"), 90}};
    p.scratch = StockSummaryLedger();
    p.choiceLabel = in ? QStringLiteral("入库原因：") : QStringLiteral("出库原因：");
    p.periodLabel = QStringLiteral("日期：");
    // Both lambdas copy kind, since they outlive this function's parameter.
    p.choices = [kind] { return StockSummaryReasons(kind); };
    p.choicesAtShow = false;
    p.read = [kind](const LedgerPeriod &period, const QString &reason) {
        return ReadStockSummary(kind, period, reason);
    };
    // The stock-in summary runs through without letting anything in between its rows.
    p.eventsDuringRun = !in;
    return p;
}

} // namespace stocksummarywindow_detail

StockSummaryWindow::StockSummaryWindow(StockBillKind kind, QWidget *parent)
    : StatisticsLedgerWindow(stocksummarywindow_detail::profile(kind), parent)
{}
