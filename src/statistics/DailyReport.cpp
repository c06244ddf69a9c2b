#include "statistics/DailyReport.h"

#include "core/AppGlobals.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"

namespace dailyreport_detail {

// One figure of a day of the calendar: `figure` over the orders `orders` selects whose `column`
// falls on the day (from days.d to days.e, the next day). Each day reads its own range of the
// date's covering index, in the index's order: grouping the period's orders by day instead
// sorted them all, which cost more than reading them and grew faster than the shop.
QString dayFigure(const QString &figure, const QString &orders, const QString &column,
                  const QString &name, bool oneShop)
{
    return QStringLiteral("(SELECT ") + figure + QStringLiteral(" FROM zt_Trade WHERE ") + orders +
           QStringLiteral(" AND ") + column + QStringLiteral(" >= days.d AND ") + column +
           QStringLiteral(" < days.e") + (oneShop ? QStringLiteral(" AND Shop = ?") : QString()) +
           QStringLiteral(") AS ") + name;
}

} // namespace dailyreport_detail

BoundSql DailyReportStatement(const LedgerPeriod &period, const QString &shop)
{
    using namespace dailyreport_detail;
    const bool oneShop = shop != EveryOne;
    const QString cancelled = QStringLiteral("交易取消");
    const struct
    {
        const char *figure;
        const char *orders;
        const char *column;
        const char *name;
        bool bindsStage; // `orders` compares the stage with the cancelled one
    } figures[] = {
        {"count(*)", "TradeStatus <> ?", "TradeTime", "Trade", true},
        {"coalesce(sum(RcvValue - drawbackValue), 0)", "bSnd = 1", "sndTime", "Turnover", false},
        {"coalesce(sum(Profit), 0)", "bSnd = 1", "sndTime", "Profit", false},
        {"count(*)", "bRcv = 1", "RcvTime", "Rcv", false},
        {"coalesce(sum(RcvValue), 0)", "bRcv = 1", "RcvTime", "RcvValue", false},
        {"count(*)", "bSnd = 1", "sndTime", "Snd", false},
        {"coalesce(sum(PostFee2), 0)", "bSnd = 1", "sndTime", "PostFee", false},
    };
    BoundSql statement;
    // The calendar gives every day its row, from the first day to the last.
    statement.sql = QStringLiteral(
        "WITH RECURSIVE days(d, e) AS (SELECT ?, date(?, '+1 day') UNION ALL "
        "SELECT e, date(e, '+1 day') FROM days WHERE e <= ?) SELECT days.d AS \"Date\"");
    const QString first = period.startText();
    statement.values << first << first << period.to.toString(QStringLiteral("yyyy-MM-dd"));
    for (const auto &f : figures) {
        statement.sql += QStringLiteral(", ") +
                         dayFigure(QString::fromLatin1(f.figure), QString::fromLatin1(f.orders),
                                   QString::fromLatin1(f.column), QString::fromLatin1(f.name),
                                   oneShop);
        if (f.bindsStage)
            statement.values << cancelled;
        if (oneShop)
            statement.values << shop;
    }
    statement.sql += QStringLiteral(" FROM days ORDER BY days.d");
    return statement;
}

Db::RowSet ReadDailyReport(const LedgerPeriod &period, const QString &shop)
{
    // A period ending before it starts has no day (the window refuses it before).
    if (period.to < period.from)
        return {};
    const BoundSql statement = DailyReportStatement(period, shop);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

void RunDailyReport(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step)
{
    WriteScratchRows(OperationLedger(), ReadDailyReport(period, shop), step);
}
