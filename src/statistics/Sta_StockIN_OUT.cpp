/*
 * Describes the report by a profile alone: seven columns, a goods-class box and one function that
 * does the whole run. The base window finds runShown set, calls it on its own thread and shows the
 * rows it returns; the profile's scratch table stays empty.
 */
#include "statistics/Sta_StockIN_OUT.h"

#include "statistics/StockMovement.h"

namespace stastockinout_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p;
    p.frame.caption = QStringLiteral("进出库报表");
    p.frame.gridName = QStringLiteral("DBGrid1");
    const auto column = [&p](const char *field, const char *title, int width) {
        p.frame.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    column("GoodsNO", "商品编号", 100);
    column("Name", "名称", 328);
    column("StockIn", "入库数量", 80);
    column("StockOut", "出库数量", 72);
    column("Stock", "当前库存", 58);
    column("Sales_mon", "本期销售", 60);
    column("Sales_total", "累计销售", 60);
    p.frame.wheelMovesRow = true;
    p.choiceLabel = QStringLiteral("类别：");
    p.classChoice = true;
    // The class box is used as it stands: its path must match a goods item's class exactly.
    p.runShown = [](const LedgerPeriod &period, const QString &classPath) {
        // The write has to come first: the read takes StockIn, StockOut and both sales figures
        // from zt_Goods, where this call stores them for the period.
        RunStockMovement(period, classPath);
        return ReadStockMovement(period, classPath);
    };
    return p;
}

} // namespace stastockinout_detail

TForm_Sta_StockIN_OUT::TForm_Sta_StockIN_OUT(QWidget *parent)
    : StatisticsLedgerWindow(stastockinout_detail::profile(), parent)
{}
