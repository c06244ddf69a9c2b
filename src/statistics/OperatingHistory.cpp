#include "statistics/OperatingHistory.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"

#include <QDate>
#include <QHash>

namespace operatinghistory_detail {

// The completed orders from `start` up to `end`: per finish date its turnover and gross profit.
Db::Rows completedOrders(const QString &start, const QString &end)
{
    // The stage is kept out of the index choice (+): the finish date's index reads the
    // period alone, the stage's every complete order.
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT overTime, sum((RcvValue - drawbackValue) * Rate), "
                                     "sum(Profit) FROM zt_Trade WHERE +TradeStatus = ? "
                                     "AND overTime >= ? AND overTime < ? GROUP BY overTime"),
                      {QStringLiteral("交易完成"), start, end});
}

// The settled exchange records from `start` up to `end`: per settlement date its turnover and
// gross profit.
Db::Rows settledExchanges(const QString &start, const QString &end)
{
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT ChargeDate, sum((Money_IN - Money_OUT + Postage_IN) "
                                     "* Rate), sum(Profit) FROM zt_ExchangePurchase "
                                     "WHERE curStatus = ? AND ChargeDate >= ? "
                                     "AND ChargeDate < ? GROUP BY ChargeDate"),
                      {QStringLiteral("已结算"), start, end});
}

// Sums of each day from rows grouped by their exact date text.
void addByDay(const Db::Rows &rows, const QHash<QString, int> &dayOf, QList<QList<double>> &sums)
{
    for (const QSqlRecord &row : rows) {
        const auto day = dayOf.constFind(row.value(0).toString());
        if (day == dayOf.cend())
            continue;
        for (int f = 0; f < sums.size(); ++f)
            sums[f][*day] += Db::ToCurrency(row.value(f + 1).toDouble());
    }
}

} // namespace operatinghistory_detail

int DaysOfMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

QList<QList<double>> ReadDayFigures(int year, int month)
{
    using namespace operatinghistory_detail;
    const int days = DaysOfMonth(year, month);
    QHash<QString, int> dayOf;
    for (int d = 1; d <= days; ++d)
        dayOf.insert(Clock::dateText(QDate(year, month, d)), d - 1);
    const MonthSpan span = MonthSpanOf(year, month);
    QList<QList<double>> sums(2, QList<double>(days, 0.0));
    addByDay(completedOrders(span.start, span.end), dayOf, sums);
    addByDay(settledExchanges(span.start, span.end), dayOf, sums);
    return sums;
}

QList<QList<double>> ReadMonthFigures(const QList<MonthSpan> &periods)
{
    using namespace operatinghistory_detail;
    if (periods.isEmpty())
        return {{}, {}};
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    const QList<QList<double>> orders = SumIntoPeriods(completedOrders(first, end), periods, 2);
    const QList<QList<double>> exchanges = SumIntoPeriods(settledExchanges(first, end), periods, 2);
    QList<QList<double>> figures(2, QList<double>(periods.size(), 0.0));
    for (int f = 0; f < 2; ++f) {
        for (qsizetype i = 0; i < periods.size(); ++i)
            figures[f][i] =
                Db::ToCurrency(orders.at(f).at(i)) + Db::ToCurrency(exchanges.at(f).at(i));
    }
    return figures;
}
