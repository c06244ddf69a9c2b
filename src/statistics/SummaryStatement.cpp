#include "statistics/SummaryStatement.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "core/TextIndexes.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

namespace summarystatement_detail {

// The goods number of a row of a kept table as the lines hold it (the kept empty blob is NULL),
// text as the lines' column is, so that a join on it may use an automatic index.
QString keptGoodsNO(const QString &alias)
{
    return QStringLiteral("CAST(nullif(%1.GoodsNO, x'') AS TEXT) COLLATE NOCASE").arg(alias);
}

// The stretches of `period` read from a day table and its month table `monthTable` (none: the
// days alone).
QList<KeptStretch> stretchesOf(const QString &monthTable, const LedgerPeriod &period)
{
    return monthTable.isEmpty()
               ? QList<KeptStretch>{{QString(), period.startText(), period.endText()}}
               : KeptStretchesOf(period);
}

} // namespace summarystatement_detail

BoundSql NamedGoodsSummary(const BoundSql &grouped, const QStringList &measures, KeptRead read)
{
    // The name is looked up per group, after grouping: a goods number the catalogue holds
    // twice must not count its lines twice.
    QString sql =
        QStringLiteral("SELECT s.GoodsNO AS GoodsNO, coalesce((SELECT g.Name FROM zt_Goods g "
                       "WHERE g.GoodsNO = s.GoodsNO ORDER BY g.RecID LIMIT 1), '') AS Name");
    for (const QString &measure : measures) {
        for (const QString &column : KeptReadColumns(measure, read))
            sql += QStringLiteral(", s.") + column;
    }
    sql += QStringLiteral(" FROM (") + grouped.sql + QStringLiteral(") s ORDER BY s.GoodsNO");
    return {sql, grouped.values};
}

QList<KeptStretch> KeptStretchesOf(const LedgerPeriod &period)
{
    const QDate end = period.to.addDays(1);
    const QString wholePeriodStart = period.startText();
    const QString wholePeriodEnd = period.endText();
    // Month texts are the days' first seven characters only where a day is "yyyy-MM-dd".
    if (!period.from.isValid() || !end.isValid() || end <= period.from ||
        wholePeriodStart.size() != 10 || wholePeriodEnd.size() != 10)
        return {{QString(), wholePeriodStart, wholePeriodEnd}};
    QList<KeptStretch> stretches;
    // Days from `from` up to `to`, joined to the days before when they follow them.
    const auto addDays = [&stretches](const QDate &from, const QDate &to) {
        if (from >= to)
            return;
        if (!stretches.isEmpty() && stretches.last().year.isEmpty() &&
            stretches.last().to == Clock::dateText(from))
            stretches.last().to = Clock::dateText(to);
        else
            stretches.append({QString(), Clock::dateText(from), Clock::dateText(to)});
    };
    for (int year = period.from.year(); year <= period.to.year(); ++year) {
        const QDate yearStart = qMax(period.from, QDate(year, 1, 1));
        const QDate yearEnd = qMin(end, QDate(year + 1, 1, 1));
        const QDate startMonth(yearStart.year(), yearStart.month(), 1);
        const QDate monthsFrom = yearStart == startMonth ? startMonth : startMonth.addMonths(1);
        const QDate monthsTo(yearEnd.year(), yearEnd.month(), 1);
        const int months =
            (monthsTo.year() - monthsFrom.year()) * 12 + monthsTo.month() - monthsFrom.month();
        // One whole month reads fewer rows from the day table than its year from the month table.
        if (months < 2) {
            addDays(yearStart, yearEnd);
            continue;
        }
        addDays(yearStart, monthsFrom);
        stretches.append({QString::number(year), Clock::dateText(monthsFrom).left(7),
                          Clock::dateText(monthsTo).left(7)});
        addDays(monthsTo, yearEnd);
    }
    return stretches;
}

QString KeptMonthTable(const QString &dayTable)
{
    const QString days = QStringLiteral("_days");
    if (!dayTable.endsWith(days))
        return QString();
    const QString months = dayTable.chopped(days.size()) + QStringLiteral("_months");
    return TriggerKeptTables().contains(months, Qt::CaseInsensitive) ? months : QString();
}

BoundSql KeptDaySums(const QString &table, const QStringList &measures, const LedgerPeriod &period,
                     const BoundSql &condition, KeptRead read)
{
    using namespace summarystatement_detail;
    const QString monthTable = KeptMonthTable(table);
    // The rows of one stretch: a day table's rows as they are (summed in the statement itself
    // when it is the only stretch), a year's whole months summed per goods number in the order
    // they lie. Goods numbers compare as the kept tables' own column does, letter case aside.
    const auto stretchRows = [&](const KeptStretch &stretch, const QString &goodsNO, bool sum) {
        const bool months = !stretch.year.isEmpty();
        QString sql = QStringLiteral("SELECT ") + goodsNO + QStringLiteral(" AS GoodsNO");
        for (const QString &measure : measures) {
            if (sum) {
                sql += QStringLiteral(", ") + KeptSums(measure, QStringLiteral("k"), {}, read);
                continue;
            }
            for (const QString &column : KeptReadColumns(measure, read))
                sql += QStringLiteral(", k.") + column;
        }
        BoundSql rows{sql + QStringLiteral(" FROM "), {}};
        if (months) {
            rows.sql += Db::quoteName(monthTable) +
                        QStringLiteral(" k WHERE k.\"Year\" = ? AND k.\"Month\" >= ? "
                                       "AND k.\"Month\" < ?");
            rows.values << stretch.year << stretch.from << stretch.to;
        } else {
            rows.sql +=
                Db::quoteName(table) + QStringLiteral(" k WHERE k.\"Day\" >= ? AND k.\"Day\" < ?");
            rows.values << stretch.from << stretch.to;
        }
        if (!condition.isEmpty()) {
            rows.sql += QStringLiteral(" AND ") + condition.sql;
            rows.values += condition.values;
        }
        if (sum)
            rows.sql += QStringLiteral(" GROUP BY k.GoodsNO");
        return rows;
    };
    const QList<KeptStretch> stretches = stretchesOf(monthTable, period);
    if (stretches.size() == 1)
        return stretchRows(stretches.first(), keptGoodsNO(QStringLiteral("k")), true);
    // Several stretches: their rows together, summed per goods number. SQLite orders them for
    // that: a day stretch's rows lie by day, and no index orders the stretches as one.
    BoundSql all{QStringLiteral("SELECT ") + keptGoodsNO(QStringLiteral("u")) +
                     QStringLiteral(" AS GoodsNO"),
                 {}};
    for (const QString &measure : measures)
        all.sql += QStringLiteral(", ") + KeptSums(measure, QStringLiteral("u"), {}, read);
    all.sql += QStringLiteral(" FROM (");
    for (int i = 0; i < stretches.size(); ++i) {
        const KeptStretch &stretch = stretches.at(i);
        const BoundSql rows =
            stretchRows(stretch, QStringLiteral("k.GoodsNO"), !stretch.year.isEmpty());
        all.sql += (i > 0 ? QStringLiteral(" UNION ALL ") : QString()) + rows.sql;
        all.values += rows.values;
    }
    all.sql += QStringLiteral(") u GROUP BY u.GoodsNO");
    return all;
}

KeptRead KeptDaysRead(const QString &table, const LedgerPeriod &period)
{
    using namespace summarystatement_detail;
    const QString monthTable = KeptMonthTable(table);
    // Any row of a stretch will do, whatever else the read asks of it: such rows are few.
    QStringList probes;
    QVariantList values;
    for (const KeptStretch &stretch : stretchesOf(monthTable, period)) {
        const bool months = !stretch.year.isEmpty();
        const QString kept = months ? monthTable : table;
        const QString wide = KeptWideCondition(kept);
        if (wide.isEmpty())
            return KeptRead::Whole;
        const QString rows =
            QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 WHERE %3 AND ")
                .arg(Db::quoteName(kept), Db::quoteName(kept + QStringLiteral("_wide")), wide);
        if (months) {
            probes << rows + QStringLiteral("\"Year\" = ? AND \"Month\" >= ? AND \"Month\" < ?");
            values << stretch.year;
        } else {
            probes << rows + QStringLiteral("\"Day\" >= ? AND \"Day\" < ?");
        }
        values << stretch.from << stretch.to;
    }
    const bool wide =
        Db::exists(MainConnStr,
                   probes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1"), values);
    return wide ? KeptRead::Whole : KeptRead::Narrow;
}

Db::RowSet ReadKeptDaySums(const QString &table, const LedgerPeriod &period,
                           const QStringList &figures,
                           const std::function<BoundSql(KeptRead)> &statement)
{
    // The look into the index and the read see one state of the data.
    const Db::ReadTransaction together(MainConnStr);
    const BoundSql read = statement(KeptDaysRead(table, period));
    return WithKeptFigures(Db::selectRows(MainConnStr, read.sql, read.values), figures);
}
