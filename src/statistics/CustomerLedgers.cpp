#include "statistics/CustomerLedgers.h"

#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"

BoundSql CustomerLedgerStatement(CustomerLedgerKind kind, const LedgerPeriod &period)
{
    // The entries in customer order (from the index that holds their columns), each finding
    // its customer next to the one before: in the order entered, each looked its customer up
    // anywhere in the customers' index, which cost more than the reading and grew faster than
    // the shop. ReadCustomerLedger puts them back newest first.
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
        QStringLiteral("WHERE l.\"Date\" >= ? AND l.\"Date\" < ? ORDER BY l.Customer");
    statement.values << period.startText() << period.endText();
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
    const QVariant sum =
        Db::scalar(MainConnStr, QStringLiteral("SELECT sum(preDeposit) FROM zt_Customer"));
    const QString total = sum.isNull() || sum.toString().isEmpty()
                              ? QString()
                              : Text::generalNumber(Db::ToCurrency(sum.toDouble()));
    return QStringLiteral("预存余额合计：") + total + QStringLiteral("元");
}
