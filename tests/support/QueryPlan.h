#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The steps of SQLite's plan for `sql` with `values` on `connName`, one per line: what a test
// reads to see which index a statement takes and whether it sorts.
inline QString QueryPlan(const QString &connName, const QString &sql,
                         const QVariantList &values = {})
{
    QStringList steps;
    for (const QSqlRecord &step : Db::select(connName, "EXPLAIN QUERY PLAN " + sql, values))
        steps << step.value("detail").toString();
    return steps.join(u'\n');
}

inline QString QueryPlan(const QString &connName, const BoundSql &statement)
{
    return QueryPlan(connName, statement.sql, statement.values);
}
