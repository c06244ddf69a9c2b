/*
 * Counts the customers per class, grade or province for a pie chart. One statement per grouping
 * gives label and count in display order, and the reader turns its rows into categories beside a
 * total counted on its own. The categories need not add up to that total: a customer whose class
 * or grade is not in its list table counts in the total alone.
 */
#include "statistics/CustomerDistribution.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

QString CustomerDistributionStatement(CustomerGrouping grouping)
{
    // Each grouping column has an index of its own, so the counts are taken in its order.
    QString statement;
    switch (grouping) {
    case CustomerGrouping::Class:
        statement = QStringLiteral(
            "WITH t AS MATERIALIZED (SELECT Class AS k, count(*) AS n FROM zt_Customer "
            "GROUP BY Class) "
            "SELECT c.Class, t.n FROM zt_CustomerClass c LEFT JOIN t ON c.Class = t.k "
            "ORDER BY c.rowid");
        break;
    case CustomerGrouping::Grade:
        statement = QStringLiteral(
            "WITH t AS MATERIALIZED (SELECT memberGrade AS k, count(*) AS n FROM zt_Customer "
            "GROUP BY memberGrade) "
            "SELECT g.Grade, t.n FROM zt_member_Grade g LEFT JOIN t "
            "ON g.Grade = t.k ORDER BY g.RecID");
        break;
    case CustomerGrouping::Region:
        statement = QStringLiteral(
            "SELECT province, count(*) FROM zt_Customer GROUP BY province ORDER BY province");
        break;
    }
    return statement;
}

CustomerDistribution ReadCustomerDistribution(CustomerGrouping grouping)
{
    CustomerDistribution distribution;
    distribution.total =
        Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Customer")).toLongLong();
    const Db::Rows rows = Db::select(MainConnStr, CustomerDistributionStatement(grouping));
    // Taken before the loop drops empty provinces: rows "", A and B give 3 here but two
    // categories.
    distribution.categoryRows = rows.size();
    for (const QSqlRecord &row : rows) {
        const QString label = row.value(0).toString();
        if (grouping == CustomerGrouping::Region && label.isEmpty())
            continue;
        distribution.categories.append({label, row.value(1).toDouble()});
    }
    return distribution;
}
