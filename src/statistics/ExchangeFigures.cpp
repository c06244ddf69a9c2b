/*
 * Turns selected exchange records into exact sums, per date or as one total. The amounts of a
 * record are read as doubles, made into MoneyFigures and combined before they are added to other
 * records, so the summing happens here and not in SQL. Both entry points share the same read and
 * the same step per record; they differ in the column read first and in whether the rows are split
 * by it.
 */
#include "statistics/ExchangeFigures.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <optional>

namespace exchangefigures_detail {

// The columns read after the date, in this order.
enum Column { MoneyIn = 1, MoneyOut, PostageIn, Rate, Profit, PostFee, PostFee2 };

// Only the condition's values are bound; dateColumn goes into the text as it stands, so it has to
// be a column name the program chose. Sorting by it puts equal dates next to each other, which
// ReadExchangeSums relies on.
Db::RowSet readRecords(const QString &dateColumn, const BoundSql &condition)
{
    return Db::selectRows(MainConnStr,
                          QStringLiteral("SELECT ") + dateColumn +
                              QStringLiteral(", Money_IN, Money_OUT, Postage_IN, Rate, Profit, "
                                             "PostFee, PostFee2 FROM zt_ExchangePurchase WHERE ") +
                              condition.sql + QStringLiteral(" ORDER BY ") + dateColumn,
                          condition.values);
}

// What one record adds to each figure: nothing to a figure one of whose values is missing.
ExchangeSums sumsOf(const Db::RowSet &rows, int row)
{
    const auto value = [&rows, row](int column) -> std::optional<MoneyFigure> {
        if (rows.isNull(row, column))
            return std::nullopt;
        return MoneyFigure::of(rows.value(row, column).toDouble());
    };
    ExchangeSums sums;
    const auto in = value(MoneyIn);
    const auto out = value(MoneyOut);
    const auto postageIn = value(PostageIn);
    if (in && out && postageIn) {
        sums.intake = *in - *out + *postageIn;
        // Without a Rate the record still counts in intake but not here. 100 in, 20 out and 5
        // postage give an intake of 85, and at a rate of 6.5 they give 552.5.
        if (const auto rate = value(Rate))
            sums.intakeAtRate = sums.intake.times(*rate);
    }
    if (const auto profit = value(Profit))
        sums.profit = *profit;
    const auto postFee = value(PostFee);
    if (postFee)
        sums.postFee = *postFee;
    // PostFee alone is enough for postFee, while postage needs both values.
    if (const auto postFee2 = value(PostFee2); postFee && postFee2)
        sums.postage = *postFee + *postFee2;
    return sums;
}

} // namespace exchangefigures_detail

ExchangeSums &ExchangeSums::operator+=(const ExchangeSums &other)
{
    intake = intake + other.intake;
    intakeAtRate = intakeAtRate + other.intakeAtRate;
    profit = profit + other.profit;
    postage = postage + other.postage;
    postFee = postFee + other.postFee;
    return *this;
}

QList<std::pair<QString, ExchangeSums>> ReadExchangeSums(const QString &dateColumn,
                                                         const BoundSql &condition)
{
    using namespace exchangefigures_detail;
    const Db::RowSet rows = readRecords(dateColumn, condition);
    QList<std::pair<QString, ExchangeSums>> dates;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString date = rows.value(row, 0).toString();
        // Only the last entry is compared, so a date gets a single entry only as long as the rows
        // arrive sorted by it.
        if (dates.isEmpty() || dates.last().first != date)
            dates.append({date, ExchangeSums()});
        dates.last().second += sumsOf(rows, row);
    }
    return dates;
}

ExchangeSums ReadExchangeTotal(const BoundSql &condition)
{
    using namespace exchangefigures_detail;
    // The rowid fills column 0, which is not read here, so the amounts stay at the places the
    // Column enum gives them.
    const Db::RowSet rows = readRecords(QStringLiteral("rowid"), condition);
    ExchangeSums total;
    for (int row = 0; row < rows.rowCount(); ++row)
        total += sumsOf(rows, row);
    return total;
}
