#include "statistics/OperatingHistory.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

#include <QDate>
#include <QHash>

namespace operatinghistory_detail {

// The completed orders from `start` up to `end`: per finish day its turnover and gross profit
// from the kept order totals, in their whole units (completedUnits).
Db::Rows completedOrders(const QString &start, const QString &end)
{
    const BoundSql completed = OrderDaysRows(DateBasis::FinishDate, start, end);
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT k.\"Day\", sum(k.RateNet), sum(k.Profit) "
                                     "FROM zt_Trade_days k WHERE ") +
                          completed.sql + QStringLiteral(" GROUP BY k.\"Day\""),
                      completed.values);
}

// What a unit of each figure of completedOrders stands for.
QList<double> completedUnits()
{
    return {OrderDaysUnit(QStringLiteral("RateNet")), OrderDaysUnit(QStringLiteral("Profit"))};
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

// Sums of each day from rows grouped by their exact date text, each figure in `units` of its
// own (one by default).
void addByDay(const Db::Rows &rows, const QHash<QString, int> &dayOf, QList<QList<double>> &sums,
              const QList<double> &units = {})
{
    for (const QSqlRecord &row : rows) {
        const auto day = dayOf.constFind(row.value(0).toString());
        if (day == dayOf.cend())
            continue;
        for (int f = 0; f < sums.size(); ++f)
            sums[f][*day] += Db::ToCurrency(row.value(f + 1).toDouble() / units.value(f, 1.0));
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
    addByDay(completedOrders(span.start, span.end), dayOf, sums, completedUnits());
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
    const QList<double> units = completedUnits();
    QList<QList<double>> figures(2, QList<double>(periods.size(), 0.0));
    for (int f = 0; f < 2; ++f) {
        for (qsizetype i = 0; i < periods.size(); ++i)
            figures[f][i] = Db::ToCurrency(orders.at(f).at(i) / units.at(f)) +
                            Db::ToCurrency(exchanges.at(f).at(i));
    }
    return figures;
}
