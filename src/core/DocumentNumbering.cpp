#include "core/DocumentNumbering.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace documentnumbering_detail {

// The plan is looked up by the type code as it is written ("jy" finds no plan of "JY").
const QString PlanOfType =
    QStringLiteral("SELECT rowid AS planRow, bDay, sPrefix, sTagfixPos, StartNO FROM zt_NOPlan "
                   "WHERE NOType = ? COLLATE BINARY ORDER BY rowid LIMIT 1");

// "NONE" without a plan, "DEF" for a running-number plan, else the daily plan's prefix.
QString GetNumberPlanKind(const QString &typeCode)
{
    const Db::Rows rows = Db::select(MainConnStr, PlanOfType, {typeCode});
    if (rows.isEmpty())
        return QStringLiteral("NONE");
    if (!rows.first().value("bDay").toBool())
        return QStringLiteral("DEF");
    return rows.first().value("sPrefix").toString();
}

// The next running number of the type's plan that zt_NO does not hold yet. Values found
// taken are written back to StartNO so later calls start behind them.
QString NextPlanRunningNumber(const QString &typeCode)
{
    const Db::Rows rows = Db::select(MainConnStr, PlanOfType, {typeCode});
    if (rows.isEmpty())
        return QString();
    const QSqlRecord plan = rows.first();
    const QVariant planRow = plan.value("planRow");
    const QString prefix = plan.value("sPrefix").toString();
    const int width = plan.value("sTagfixPos").toInt();
    qint64 value = plan.value("StartNO").toLongLong();
    while (true) {
        ++value;
        const QString candidate = prefix + QString::number(value).rightJustified(width, u'0');
        const int taken = Db::scalar(MainConnStr,
                                     "SELECT count(*) FROM zt_NO "
                                     "WHERE NOType = ? AND OperationNO = ?",
                                     {typeCode, candidate})
                              .toInt();
        if (taken == 0)
            return candidate;
        Db::exec(MainConnStr, "UPDATE zt_NOPlan SET StartNO = ? WHERE rowid = ?", {value, planRow});
    }
}

// The first day count from `start` on that no number of the type and day carries.
int FindFreeDailyPointer(const QString &typeCode, const QString &day, int start)
{
    for (int pointer = start;; ++pointer) {
        const int taken = Db::scalar(MainConnStr,
                                     "SELECT count(*) FROM zt_NO WHERE NOType = ? "
                                     "AND \"Date\" = ? AND Pointer = ?",
                                     {typeCode, day, pointer})
                              .toInt();
        if (taken == 0)
            return pointer;
    }
}

void recordNumber(const QString &number, const QString &day, const QString &typeCode, int pointer)
{
    Db::insertRow(
        MainConnStr, "zt_NO",
        {{"OperationNO", number}, {"Date", day}, {"NOType", typeCode}, {"Pointer", pointer}});
}

} // namespace documentnumbering_detail

QString GetNextDocumentNo(const QString &typeCode, bool save)
{
    namespace detail = documentnumbering_detail;

    // Reading the highest number and recording the next one must not interleave with the
    // other program doing the same.
    Db::Transaction tx(MainConnStr);
    const QDate today = Clock::today();
    const QString day = Clock::dateText(today);
    const QString kind = detail::GetNumberPlanKind(typeCode);

    QString number;
    if (kind == QLatin1String("DEF")) {
        number = detail::NextPlanRunningNumber(typeCode);
        if (save)
            detail::recordNumber(number, day, typeCode, 0);
    } else {
        const QString prefix = kind == QLatin1String("NONE") ? typeCode : kind;
        const QString d6 = Clock::yymmdd(today);
        const QVariant top = Db::scalar(MainConnStr,
                                        "SELECT Pointer FROM zt_NO WHERE \"Date\" = ? "
                                        "AND NOType = ? ORDER BY Pointer DESC LIMIT 1",
                                        {day, typeCode});
        const int count =
            top.isValid() ? detail::FindFreeDailyPointer(typeCode, day, top.toInt() + 1) : 1;
        // At least three digits; the thousandth number of a day ends in -1000.
        number = prefix + u'-' + d6 + u'-' + QString::number(count).rightJustified(3, u'0');
        if (save)
            detail::recordNumber(number, day, typeCode, count);
    }
    tx.commit();
    return number;
}
