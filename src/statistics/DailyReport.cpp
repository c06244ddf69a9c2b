#include "statistics/DailyReport.h"

#include "core/AppGlobals.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"

namespace dailyreport_detail {

// One grouped statement over the orders `orders` selects whose `column` lies in the period,
// grouped by its day, its figures named as `figures` says.
BoundSql byDay(const QString &figures, const QString &orders, const QString &column,
               const LedgerPeriod &period, const QString &shop, QVariantList values)
{
    BoundSql grouped;
    grouped.sql = QStringLiteral("SELECT substr(") + column + QStringLiteral(", 1, 10) AS d, ") +
                  figures + QStringLiteral(" FROM zt_Trade WHERE ") + orders +
                  QStringLiteral(" AND ") + column + QStringLiteral(" >= ? AND ") + column +
                  QStringLiteral(" < ?");
    grouped.values = values << period.startText() << period.endText();
    if (shop != EveryOne) {
        grouped.sql += QStringLiteral(" AND Shop = ?");
        grouped.values << shop;
    }
    grouped.sql += QStringLiteral(" GROUP BY 1");
    return grouped;
}

} // namespace dailyreport_detail

BoundSql DailyReportStatement(const LedgerPeriod &period, const QString &shop)
{
    using namespace dailyreport_detail;
    const BoundSql registered =
        byDay(QStringLiteral("count(*) AS n"), QStringLiteral("TradeStatus <> ?"),
              QStringLiteral("TradeTime"), period, shop, {QStringLiteral("交易取消")});
    const BoundSql shipped =
        byDay(QStringLiteral("sum(RcvValue - drawbackValue) AS turnover, sum(Profit) AS profit, "
                             "count(*) AS n, sum(PostFee2) AS postage"),
              QStringLiteral("bSnd = 1"), QStringLiteral("sndTime"), period, shop, {});
    const BoundSql paid = byDay(QStringLiteral("count(*) AS n, sum(RcvValue) AS amount"),
                                QStringLiteral("bRcv = 1"), QStringLiteral("RcvTime"), period,
                                shop, {});
    BoundSql statement;
    // The calendar gives every day its row; the grouped figures join it by day.
    statement.sql =
        QStringLiteral(
            "WITH RECURSIVE days(d) AS (SELECT ? UNION ALL SELECT date(d, '+1 day') FROM days "
            "WHERE d < ?) "
            "SELECT days.d AS \"Date\", coalesce(r.n, 0) AS Trade, "
            "coalesce(s.turnover, 0) AS Turnover, coalesce(s.profit, 0) AS Profit, "
            "coalesce(p.n, 0) AS Rcv, coalesce(p.amount, 0) AS RcvValue, "
            "coalesce(s.n, 0) AS Snd, coalesce(s.postage, 0) AS PostFee FROM days "
            "LEFT JOIN (") +
        registered.sql + QStringLiteral(") r ON r.d = days.d LEFT JOIN (") + shipped.sql +
        QStringLiteral(") s ON s.d = days.d LEFT JOIN (") + paid.sql +
        QStringLiteral(") p ON p.d = days.d ORDER BY days.d");
    statement.values << period.startText() << period.to.toString(QStringLiteral("yyyy-MM-dd"));
    statement.values << registered.values << shipped.values << paid.values;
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
