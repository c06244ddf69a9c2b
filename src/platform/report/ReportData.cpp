/*
 * Keeps each data set under its lower-cased name, either as fixed rows or as a loader called anew
 * on every read. Binding a name again replaces what it held; an unbound name reads as no rows.
 */
#include "platform/report/ReportData.h"

namespace Report {

void ReportData::setRows(const QString &name, const Rows &rows)
{
    m_sets[name.toLower()] = Set{rows, {}};
}

void ReportData::setDetail(const QString &name, DetailLoader loader)
{
    m_sets[name.toLower()] = Set{{}, std::move(loader)};
}

bool ReportData::has(const QString &name) const
{
    return m_sets.contains(name.toLower());
}

ReportData::Rows ReportData::rows(const QString &name, const QSqlRecord &master) const
{
    const auto found = m_sets.constFind(name.toLower());
    if (found == m_sets.constEnd())
        return {};
    if (found->loader)
        return found->loader(master);
    return found->rows;
}

} // namespace Report
