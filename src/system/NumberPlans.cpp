/*
 * Keeps the rows of zt_NOPlan in a list that is edited one row at a time. open() loads them,
 * append() or edit() puts a working copy in m_edited, and post() passes that copy to
 * SaveNumberPlan and takes it into the list once it is saved. While a row is pending, m_current is
 * its index, so moving to another row, appending or removing cancels first. Suffix numbers are
 * text in the list and whole numbers or NULL in the table.
 */
#include "system/NumberPlans.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace numberplans_detail {

// NULL becomes an empty text and not "0", so a plan without a suffix number stays distinct from
// one that holds 0.
QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

// The column value of a suffix field: none when empty; false `ok` when it is no whole number.
QVariant wholeNumber(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    *ok = true;
    // A null int stands for "no number", the counterpart of the empty text numberText gives for
    // NULL.
    if (trimmed.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    // toInt also clears `ok` for a number outside the int range, so such a suffix is refused like
    // letters are.
    const int value = trimmed.toInt(ok);
    return value;
}

} // namespace numberplans_detail

QStringList NumberPlanNames()
{
    return {QStringLiteral("交易"),   QStringLiteral("入库单"), QStringLiteral("出库单"),
            QStringLiteral("报价单"), QStringLiteral("采购单"), QStringLiteral("会员编号")};
}

QList<NumberPlan> ReadNumberPlans()
{
    QList<NumberPlan> plans;
    // The alias gives rowid a fixed field name; the value is the key by which a plan is later
    // updated or deleted.
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT rowid AS planRow, NOName, NOType, sPrefix, sTagfixPos, "
                                   "StartNO, bDay FROM zt_NOPlan ORDER BY rowid"))) {
        NumberPlan plan;
        plan.rowId = row.value(QStringLiteral("planRow")).toLongLong();
        plan.NOName = row.value(QStringLiteral("NOName")).toString();
        plan.NOType = row.value(QStringLiteral("NOType")).toString();
        plan.sPrefix = row.value(QStringLiteral("sPrefix")).toString();
        plan.sTagfixPos = numberplans_detail::numberText(row.value(QStringLiteral("sTagfixPos")));
        plan.StartNO = numberplans_detail::numberText(row.value(QStringLiteral("StartNO")));
        plan.bDay = row.value(QStringLiteral("bDay")).toInt() != 0;
        plans.append(plan);
    }
    return plans;
}

// All checks come before the transaction, so a refused plan touches neither the table nor `plan`.
PlanSaveOutcome SaveNumberPlan(NumberPlan &plan)
{
    if (plan.NOName.isEmpty())
        return {false, QStringLiteral("请选择类别！"), PlanField::NOName};
    if (!plan.bDay && plan.sTagfixPos.isEmpty())
        return {false, QStringLiteral("后缀不能为空！"), PlanField::sTagfixPos};
    if (!plan.bDay && plan.StartNO.isEmpty())
        return {false, QStringLiteral("后缀起始值不能为空！"), PlanField::StartNO};
    // The columns hold whole numbers only.
    bool ok = false;
    const QVariant digits = numberplans_detail::wholeNumber(plan.sTagfixPos, &ok);
    if (!ok)
        return {false, QStringLiteral("后缀位数必须是整数！"), PlanField::sTagfixPos};
    const QVariant start = numberplans_detail::wholeNumber(plan.StartNO, &ok);
    if (!ok)
        return {false, QStringLiteral("后缀起始值必须是整数！"), PlanField::StartNO};

    const QString type = GetPinyinInitials(plan.NOName);
    const Db::Named columns = {{QStringLiteral("NOName"), plan.NOName},
                               {QStringLiteral("NOType"), type},
                               {QStringLiteral("sPrefix"), plan.sPrefix},
                               {QStringLiteral("sTagfixPos"), digits},
                               {QStringLiteral("StartNO"), start},
                               {QStringLiteral("bDay"), int(plan.bDay)}};
    // The row id is a parameter of the UPDATE alone; `columns` stays without it because the insert
    // takes it as the row's values.
    Db::Named byRow = columns;
    byRow.add(QStringLiteral("planRow"), plan.rowId);
    Db::Transaction transaction(MainConnStr);
    // A plan deleted meanwhile is saved as a new one.
    const bool known = plan.rowId != 0
        && Db::exec(MainConnStr,
                    QStringLiteral("UPDATE zt_NOPlan SET NOName = :NOName, NOType = :NOType, "
                                   "sPrefix = :sPrefix, sTagfixPos = :sTagfixPos, "
                                   "StartNO = :StartNO, bDay = :bDay WHERE rowid = :planRow"),
                    byRow)
               > 0;
    // A plan with rowId 7 whose UPDATE changes no row is inserted and gets a new id; rowId 0 goes
    // straight to the insert.
    const qint64 row =
        known ? plan.rowId : Db::insertRow(MainConnStr, QStringLiteral("zt_NOPlan"), columns);
    transaction.commit();
    // `plan` changes only after the commit, so a write that throws leaves it as entered. The
    // suffix texts are rebuilt from the numbers: " 007 " comes back as "7".
    plan.rowId = row;
    plan.NOType = type;
    plan.sTagfixPos = digits.isNull() ? QString() : QString::number(digits.toInt());
    plan.StartNO = start.isNull() ? QString() : QString::number(start.toInt());
    return {true, QString(), PlanField::None};
}

void DeleteNumberPlan(qint64 rowId)
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_NOPlan WHERE rowid = ?"), {rowId});
}

void NumberPlanList::open()
{
    m_rows = ReadNumberPlans();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_pending = false;
}

void NumberPlanList::setCurrentIndex(int index)
{
    if (m_pending)
        cancel();
    // The index is checked after the cancel, which may have shortened the list: with three stored
    // rows and a new one at index 3, asking for 3 ends at -1.
    m_current = index >= 0 && index < m_rows.size() ? index : -1;
}

void NumberPlanList::append()
{
    if (m_pending)
        cancel();
    m_rows.append(NumberPlan());
    m_current = int(m_rows.size()) - 1;
    m_edited = NumberPlan();
    m_pending = true;
    m_pendingIsNew = true;
}

void NumberPlanList::edit()
{
    // Editing again while a row is pending does nothing, as a fresh copy would overwrite the
    // changes in m_edited.
    if (m_pending || m_current < 0)
        return;
    m_edited = m_rows.at(m_current);
    m_pending = true;
    m_pendingIsNew = false;
}

PlanSaveOutcome NumberPlanList::post()
{
    const PlanSaveOutcome outcome = SaveNumberPlan(m_edited);
    if (outcome.saved) {
        // The saved copy brings its row id into the list, so the next edit of a new plan updates
        // it instead of inserting it twice.
        m_rows[m_current] = m_edited;
        m_pending = false;
    }
    return outcome;
}

void NumberPlanList::cancel()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (m_pendingIsNew) {
        m_rows.removeAt(m_current);
        // A new row sat at the end, so the last remaining row becomes current.
        m_current = m_rows.isEmpty() ? -1 : std::min(m_current, int(m_rows.size()) - 1);
    }
}

void NumberPlanList::remove()
{
    if (m_pending)
        cancel();
    if (m_current < 0)
        return;
    DeleteNumberPlan(m_rows.at(m_current).rowId);
    m_rows.removeAt(m_current);
    // The row after the deleted one moves into its index and becomes current; when the last went,
    // the one before it does: index 2 of three rows becomes 1.
    m_current = m_rows.isEmpty() ? -1 : std::min(m_current, int(m_rows.size()) - 1);
}
