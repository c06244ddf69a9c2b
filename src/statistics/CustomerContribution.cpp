#include "statistics/CustomerContribution.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

QList<ChartCategory> ReadCustomerContribution(CustomerGrouping grouping,
                                              ContributionMeasure measure)
{
    const QString figure = measure == ContributionMeasure::Profit ? QStringLiteral("t.Profit")
                                                                  : QStringLiteral("t.RcvValue");
    // The customer's class, grade or city now; the categories come in their list's order.
    QString key;
    QString categories;
    switch (grouping) {
    case CustomerGrouping::Class:
        key = QStringLiteral("c.Class");
        categories = QStringLiteral("SELECT Class AS k, rowid AS o FROM zt_CustomerClass");
        break;
    case CustomerGrouping::Grade:
        key = QStringLiteral("c.memberGrade");
        categories = QStringLiteral("SELECT Grade AS k, RecID AS o FROM zt_member_Grade");
        break;
    case CustomerGrouping::Region:
        key = QStringLiteral("c.City");
        categories = QStringLiteral("SELECT DISTINCT City AS k, City AS o FROM zt_Customer");
        break;
    }
    // The complete orders summed per buyer first (in the buyers' order of the stage's index),
    // then each customer row of the buyer gives its group the buyer's sum, as it would each
    // order's.
    const QString statement =
        QStringLiteral("WITH b AS MATERIALIZED (SELECT t.CustomerID AS CustomerID, sum(%2) AS v "
                       "FROM zt_Trade t WHERE t.TradeStatus = ? GROUP BY t.CustomerID), "
                       "s AS MATERIALIZED (SELECT %1 AS k, sum(b.v) AS v FROM b "
                       "JOIN zt_Customer c ON c.customerID = b.CustomerID GROUP BY %1), "
                       "l AS (%3) "
                       "SELECT l.k, s.v FROM l LEFT JOIN s ON l.k = s.k ORDER BY l.o")
            .arg(key, figure, categories);
    QList<ChartCategory> sums;
    for (const QSqlRecord &row : Db::select(MainConnStr, statement, {QStringLiteral("交易完成")})) {
        const QString label = row.value(0).toString();
        if (grouping == CustomerGrouping::Region && label.isEmpty())
            continue;
        sums.append({label, row.value(1).isNull() ? 0.0 : Db::ToCurrency(row.value(1).toDouble())});
    }
    return sums;
}
