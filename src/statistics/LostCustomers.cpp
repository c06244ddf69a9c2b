#include "statistics/LostCustomers.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"

QDate LostCustomerCutOff(int days)
{
    return Clock::today().addDays(-days);
}

BoundSql LostCustomersStatement(int days)
{
    BoundSql statement;
    statement.sql = QStringLiteral(
        "SELECT customerID, Name, LastTradeDate, times, memberGrade, City, Adr, Tel, Zip, eMail, "
        "QQ, score, amount, amount_include_ship, memberID, preDeposit, RegTime, cellphone "
        "FROM zt_Customer WHERE LastTradeDate < ? AND LastTradeDate <> '' "
        "ORDER BY times DESC, RecID");
    statement.values << Clock::dateText(LostCustomerCutOff(days));
    return statement;
}

Db::RowSet ReadLostCustomers(int days)
{
    const BoundSql statement = LostCustomersStatement(days);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

QList<CustomerContact> LostCustomerContacts(const Db::RowSet &customers)
{
    const int id = customers.columnIndex(QStringLiteral("customerID"));
    const int name = customers.columnIndex(QStringLiteral("Name"));
    const int mail = customers.columnIndex(QStringLiteral("eMail"));
    const int tel = customers.columnIndex(QStringLiteral("Tel"));
    const int mobile = customers.columnIndex(QStringLiteral("cellphone"));
    QList<CustomerContact> contacts;
    contacts.reserve(customers.rowCount());
    for (int row = 0; row < customers.rowCount(); ++row)
        contacts.append({customers.value(row, id).toString(), customers.value(row, name).toString(),
                         customers.value(row, mail).toString(),
                         customers.value(row, tel).toString(),
                         customers.value(row, mobile).toString()});
    return contacts;
}
