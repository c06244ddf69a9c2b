/*
 * Builds the grid profile for goods ranked by their sales and adds the reader that fills it.
 * GoodsRankProfile holds the common part, and the ranking's own profile completes it before the
 * constructor passes it to StatisticsLedgerWindow.
 */
#include "statistics/sta_GoodsOrder.h"

#include "statistics/GoodsRanking.h"

// The returned profile has no reader yet, so the caller must set read. With ranking true it has
// six columns and sorts by title click; with false it has five and does not.
StatisticsLedgerProfile GoodsRankProfile(const QString &caption, bool ranking)
{
    StatisticsLedgerProfile p;
    p.frame.caption = caption;
    p.frame.gridName = QStringLiteral("DBGrid1");
    p.frame.columns = {{QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 140},
                       {QStringLiteral("商品名称"), QStringLiteral("Name"), 300},
                       {QStringLiteral("数量"), QStringLiteral("Count"), 80},
                       {QStringLiteral("销售额"), QStringLiteral("Total"), 80}};
    RecordColumn profit{QStringLiteral("利润"), QStringLiteral("Profit"), 80};
    profit.foreground = Qt::red;
    p.frame.columns << profit;
    if (ranking) {
        // The text stays "12.50%"; the rank follows its number.
        RecordColumn margin{QStringLiteral("利润率"), QStringLiteral("ProfitMargin"), 80};
        // Compared as text, "9.00%" would rank above "12.50%"; by number 12.5 is the larger.
        margin.sortsByNumber = true;
        p.frame.columns << margin;
    }
    p.frame.sortByTitle = ranking;
    p.frame.wheelMovesRow = true;
    p.scratch = ranking ? GoodsRankLedger() : UnsalableGoodsLedger();
    p.lastDayCompared = true;
    return p;
}

namespace stagoodsorder_detail {

StatisticsLedgerProfile profile()
{
    StatisticsLedgerProfile p = GoodsRankProfile(QStringLiteral("商品排行"), true);
    p.read = [](const LedgerPeriod &period, const QString &) { return ReadGoodsRanking(period); };
    return p;
}

} // namespace stagoodsorder_detail

TForm_sta_GoodsOrder::TForm_sta_GoodsOrder(QWidget *parent)
    : StatisticsLedgerWindow(stagoodsorder_detail::profile(), parent)
{}
