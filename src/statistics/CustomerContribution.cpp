#include "statistics/CustomerContribution.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/CurrencySum.h"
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
    // order's. Both sums are exact: whole millions and the rest in ten-thousandths.
    const QString statement =
        QStringLiteral("WITH b(CustomerID, m, r) AS MATERIALIZED (SELECT t.CustomerID, %2 "
                       "FROM zt_Trade t WHERE t.TradeStatus = ? GROUP BY t.CustomerID), "
                       "s AS MATERIALIZED (SELECT %1 AS k, sum(b.m) AS m, sum(b.r) AS r FROM b "
                       "JOIN zt_Customer c ON c.customerID = b.CustomerID GROUP BY %1), "
                       "l AS (%3) "
                       "SELECT l.k, s.m, s.r FROM l LEFT JOIN s ON l.k = s.k ORDER BY l.o")
            .arg(key, Db::CurrencySumTerms(figure), categories);
    QList<ChartCategory> sums;
    for (const QSqlRecord &row : Db::select(MainConnStr, statement, {QStringLiteral("交易完成")})) {
        const QString label = row.value(0).toString();
        if (grouping == CustomerGrouping::Region && label.isEmpty())
            continue;
        sums.append({label, MoneyFigure::fromSums(row.value(1), row.value(2)).value()});
    }
    return sums;
}
