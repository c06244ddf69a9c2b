#pragma once

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

// The named data sets a printout reads ("D1", "D2", ...), bound by the printing window.
// Names and field names are matched without regard to letter case.
namespace Report {

class ReportData
{
public:
    using Rows = QList<QSqlRecord>;
    // Rows of a detail data set for the current row of the master band.
    using DetailLoader = std::function<Rows(const QSqlRecord &master)>;

    // Fixed rows (a master data set, or detail rows that are the same under every master row).
    void setRows(const QString &name, const Rows &rows);
    // Rows read again for every master row, like a master-detail link.
    void setDetail(const QString &name, DetailLoader loader);

    bool has(const QString &name) const;
    // The rows of `name`; for a detail data set the rows under `master`.
    Rows rows(const QString &name, const QSqlRecord &master = QSqlRecord()) const;

private:
    struct Set
    {
        Rows rows;
        DetailLoader loader;
    };
    QHash<QString, Set> m_sets;
};

} // namespace Report
