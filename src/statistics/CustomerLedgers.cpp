#include "statistics/CustomerLedgers.h"

#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"

BoundSql CustomerLedgerStatement(CustomerLedgerKind kind, const LedgerPeriod &period)
{
    BoundSql statement;
    if (kind == CustomerLedgerKind::PreDeposit)
        statement.sql = QStringLiteral(
            "SELECT c.customerID AS customerID, c.Name AS Name, l.\"Date\" AS \"Date\", "
            "l.\"Type\" AS \"Type\", l.\"Value\" AS \"Value\", l.remark AS Remark, "
            "l.Remaining AS Remaining "
            "FROM zt_preDeposit l JOIN zt_Customer c ON l.Customer = c.customerID ");
    else
        statement.sql = QStringLiteral(
            "SELECT c.customerID AS customerID, c.Name AS Name, l.\"Date\" AS \"Date\", "
            "l.Score AS Score, l.Remark AS Remark "
            "FROM zt_CustomerScore l JOIN zt_Customer c ON l.Customer = c.customerID ");
    statement.sql +=
        QStringLiteral("WHERE l.\"Date\" >= ? AND l.\"Date\" < ? ORDER BY l.RecID DESC");
    statement.values << period.startText() << period.endText();
    return statement;
}

Db::RowSet ReadCustomerLedger(CustomerLedgerKind kind, const LedgerPeriod &period)
{
    const BoundSql statement = CustomerLedgerStatement(kind, period);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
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
