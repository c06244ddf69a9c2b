#include "statistics/CustomerLedgers.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/CurrencySum.h"

#include <QSqlRecord>

BoundSql CustomerLedgerStatement(CustomerLedgerKind kind, const LedgerPeriod &period)
{
    // The entries of each month of the period in customer order, from the index that holds
    // their columns, each finding its customer next to the one before: in the order entered,
    // each looked its customer up anywhere in the customers' index, which cost more than the
    // reading and grew faster than the shop. ReadCustomerLedger puts them back newest first. A
    // date in the period lies in a month from the first day's up to that of the day after the
    // last (the first seven characters of a text in the range lie in that range), so the months'
    // ranges hold every entry of the period.
    BoundSql statement;
    if (kind == CustomerLedgerKind::PreDeposit)
        statement.sql = QStringLiteral(
            "SELECT c.customerID AS customerID, c.Name AS Name, l.\"Date\" AS \"Date\", "
            "l.\"Type\" AS \"Type\", l.\"Value\" AS \"Value\", l.remark AS Remark, "
            "l.Remaining AS Remaining, l.RecID AS RecID "
            "FROM zt_preDeposit l CROSS JOIN zt_Customer c ON l.Customer = c.customerID ");
    else
        statement.sql = QStringLiteral(
            "SELECT c.customerID AS customerID, c.Name AS Name, l.\"Date\" AS \"Date\", "
            "l.Score AS Score, l.Remark AS Remark, l.RecID AS RecID "
            "FROM zt_CustomerScore l CROSS JOIN zt_Customer c ON l.Customer = c.customerID ");
    statement.sql +=
        QStringLiteral("WHERE substr(l.\"Date\", 1, 7) >= ? AND substr(l.\"Date\", 1, 7) <= ? "
                       "AND l.\"Date\" >= ? AND l.\"Date\" < ?");
    statement.values << period.startText().left(7) << period.endText().left(7) << period.startText()
                     << period.endText();
    return statement;
}

Db::RowSet ReadCustomerLedger(CustomerLedgerKind kind, const LedgerPeriod &period)
{
    const BoundSql statement = CustomerLedgerStatement(kind, period);
    const Db::RowSet rows = Db::selectRows(MainConnStr, statement.sql, statement.values);
    return rows.sorted({{rows.columnIndex(QStringLiteral("RecID")), true}});
}

QString PreDepositTotalText()
{
    const QSqlRecord sums =
        Db::selectFirst(MainConnStr, QStringLiteral("SELECT ") +
                                         Db::CurrencySumTerms(QStringLiteral("preDeposit")) +
                                         QStringLiteral(" FROM zt_Customer"))
            .value_or(QSqlRecord());
    // No customer with a balance at all sums to nothing, not to 0.
    const QString total =
        sums.value(0).isNull()
            ? QString()
            : QVariant::fromValue(MoneyFigure::fromSums(sums.value(0), sums.value(1))).toString();
    return QStringLiteral("预存余额合计：") + total + QStringLiteral("元");
}
