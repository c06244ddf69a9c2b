#include "statistics/DailyReport.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "statistics/OrderDayTotals.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"

BoundSql DailyReportStatement(const LedgerPeriod &period, const QString &shop)
{
    BoundSql statement;
    // The calendar gives every day its row, from the first day to the last.
    statement.sql =
        QStringLiteral("WITH RECURSIVE days(d, e) AS (SELECT ?, date(?, '+1 day') UNION ALL "
                       "SELECT e, date(e, '+1 day') FROM days WHERE e <= ?) SELECT d AS \"Date\"");
    const QString first = period.startText();
    statement.values << first << first << period.to.toString(QStringLiteral("yyyy-MM-dd"));
    const QString registered = OrderDaysBasis(DateBasis::OrderDate);
    const QString shipped = OrderDaysBasis(DateBasis::ShippingDate);
    const QString paid = OrderDaysBasis(DateBasis::SettlementDate);
    const struct
    {
        const char *name;
        QString basis;
        const char *column;
    } figures[] = {
        {"Trade", registered, "Orders"},  {"Turnover", shipped, "Net"},
        {"Profit", shipped, "Profit"},    {"Rcv", paid, "Orders"},
        {"RcvValue", paid, "Received"},   {"Snd", shipped, "Orders"},
        {"PostFee", shipped, "PostFee2"},
    };
    // Each day's sums of its date's kept columns, the figures' three sums each.
    QString sums;
    for (const auto &f : figures) {
        const QString name = QString::fromLatin1(f.name);
        const QString column = QString::fromLatin1(f.column);
        if (column == QLatin1String("Orders")) {
            statement.sql += QStringLiteral(", coalesce(%1, 0) AS %1").arg(name);
            sums +=
                QStringLiteral(", sum(CASE WHEN k.Basis = ? THEN k.Orders END) AS %1").arg(name);
            statement.values << f.basis;
            continue;
        }
        const QStringList kept = KeptColumns(column);
        const QStringList shown = KeptColumns(name);
        for (int part = 0; part < 3; ++part) {
            statement.sql += QStringLiteral(", %1").arg(shown.at(part));
            sums += QStringLiteral(", sum(CASE WHEN k.Basis = ? THEN k.%1 END) AS %2")
                        .arg(kept.at(part), shown.at(part));
            statement.values << f.basis;
        }
    }
    // Each day's kept rows of the counted orders of the three dates, read from the day's range
    // of each date, as the orders' dates compare with the day and the next.
    statement.sql += QStringLiteral(" FROM (SELECT days.d AS d") + sums +
                     QStringLiteral(" FROM days LEFT JOIN zt_Trade_days k ON k.Basis IN (?, ?, ?) "
                                    "AND k.\"Day\" >= days.d AND k.\"Day\" < days.e "
                                    "AND k.State = 1");
    statement.values << registered << shipped << paid;
    if (shop != EveryOne) {
        statement.sql += QStringLiteral(" AND k.Shop = ?");
        statement.values << shop;
    }
    statement.sql += QStringLiteral(" GROUP BY days.d) ORDER BY d");
    return statement;
}

Db::RowSet ReadDailyReport(const LedgerPeriod &period, const QString &shop)
{
    // A period ending before it starts has no day (the window refuses it before).
    if (period.to < period.from)
        return {};
    const BoundSql statement = DailyReportStatement(period, shop);
    return WithKeptFigures(Db::selectRows(MainConnStr, statement.sql, statement.values),
                           {QStringLiteral("Turnover"), QStringLiteral("Profit"),
                            QStringLiteral("RcvValue"), QStringLiteral("PostFee")});
}

void RunDailyReport(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step)
{
    WriteScratchRows(OperationLedger(), ReadDailyReport(period, shop), step);
}
