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

// The completed orders from `start` up to `end`: per finish day the two sums of each of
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

// The figures of CompletedFigures from their two sums each, `parts` in the order read.
QList<double> completedFigures(const QList<double> &parts)
{
    QList<double> figures;
    for (int f = 0; f < 2; ++f)
        figures << Db::ToCurrency(OrderDaysFigure(QLatin1String(CompletedFigures[f]),
                                                  qint64(parts.at(2 * f)),
                                                  qint64(parts.at(2 * f + 1))));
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
              const std::function<QList<double>(const QList<double> &)> &figuresOf)
{
    for (const QSqlRecord &row : rows) {
        const auto day = dayOf.constFind(row.value(0).toString());
        if (day == dayOf.cend())
            continue;
        QList<double> columns;
        for (int c = 1; c < row.count(); ++c)
            columns << row.value(c).toDouble();
        const QList<double> figures = figuresOf(columns);
        for (int f = 0; f < sums.size(); ++f)
            sums[f][*day] += figures.at(f);
    }
}

// Figures read as the currency columns hold them.
QList<double> asCurrency(const QList<double> &columns)
{
    QList<double> figures;
    for (const double value : columns)
        figures << Db::ToCurrency(value);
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
    const QList<QList<double>> orders = SumIntoPeriods(completedOrders(first, end), periods, 4);
    const QList<QList<double>> exchanges = SumIntoPeriods(settledExchanges(first, end), periods, 2);
    QList<QList<double>> figures(2, QList<double>(periods.size(), 0.0));
    for (qsizetype i = 0; i < periods.size(); ++i) {
        QList<double> parts;
        for (const QList<double> &part : orders)
            parts << part.at(i);
        const QList<double> kept = completedFigures(parts);
        for (int f = 0; f < 2; ++f)
            figures[f][i] = kept.at(f) + Db::ToCurrency(exchanges.at(f).at(i));
    }
    return figures;
}
