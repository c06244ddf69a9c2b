#include "statistics/OperatingHistory.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

#include <QDate>
#include <QHash>

#include <functional>

namespace operatinghistory_detail {

// The figures of the kept order totals the charts show: turnover and gross profit.
const char *const CompletedFigures[] = {"RateNet", "Profit"};

// The completed orders from `start` up to `end`: per finish day the three sums of each of
// CompletedFigures.
Db::Rows completedOrders(const QString &start, const QString &end)
{
    const BoundSql completed = OrderDaysRows(DateBasis::FinishDate, start, end);
    QString sums;
    for (const char *figure : CompletedFigures)
        sums += QStringLiteral(", ") + OrderDaysSums(QLatin1String(figure));
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT k.\"Day\"") + sums +
                          QStringLiteral(" FROM zt_Trade_days k WHERE ") + completed.sql +
                          QStringLiteral(" GROUP BY k.\"Day\""),
                      completed.values);
}

QStringList completedFigureNames()
{
    QStringList names;
    for (const char *figure : CompletedFigures)
        names.append(QLatin1String(figure));
    return names;
}

// The figures of CompletedFigures of a row of completedOrders.
QList<double> completedFigures(const QSqlRecord &row)
{
    QList<double> figures;
    for (const QString &figure : completedFigureNames())
        figures << OrderDaysFigure(row, figure).money().value();
    return figures;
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

// Sums of each day from rows grouped by their exact date text, each row's figures made by
// `figuresOf` from its columns after the date.
void addByDay(const Db::Rows &rows, const QHash<QString, int> &dayOf, QList<QList<double>> &sums,
              const std::function<QList<double>(const QSqlRecord &)> &figuresOf)
{
    for (const QSqlRecord &row : rows) {
        const auto day = dayOf.constFind(row.value(0).toString());
        if (day == dayOf.cend())
            continue;
        const QList<double> figures = figuresOf(row);
        for (int f = 0; f < sums.size(); ++f)
            sums[f][*day] += figures.at(f);
    }
}

// Figures read as the currency columns hold them, from the columns after the date.
QList<double> asCurrency(const QSqlRecord &row)
{
    QList<double> figures;
    for (int c = 1; c < row.count(); ++c)
        figures << Db::ToCurrency(row.value(c).toDouble());
    return figures;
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
    addByDay(completedOrders(span.start, span.end), dayOf, sums, completedFigures);
    addByDay(settledExchanges(span.start, span.end), dayOf, sums, asCurrency);
    return sums;
}

QList<QList<double>> ReadMonthFigures(const QList<MonthSpan> &periods)
{
    using namespace operatinghistory_detail;
    if (periods.isEmpty())
        return {{}, {}};
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    const QList<QList<KeptSum>> orders =
        SumKeptIntoPeriods(completedOrders(first, end), periods, completedFigureNames());
    const QList<QList<double>> exchanges = SumIntoPeriods(settledExchanges(first, end), periods, 2);
    QList<QList<double>> figures(2, QList<double>(periods.size(), 0.0));
    for (qsizetype i = 0; i < periods.size(); ++i) {
        for (int f = 0; f < 2; ++f)
            figures[f][i] =
                orders.at(f).at(i).money().value() + Db::ToCurrency(exchanges.at(f).at(i));
    }
    return figures;
}
