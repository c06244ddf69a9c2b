/*
 * Lists the customers whose last trade lies before a cut-off day and reduces such rows to
 * contacts. The calls that take a number of days turn it into a date through the clock; from there
 * on the read depends on that date alone. LostCustomerContacts finds its columns by name, so it
 * needs rows that carry the names selected here.
 */
#include "statistics/LostCustomers.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"

QDate LostCustomerCutOff(int days)
{
    // With 30 days on 31 March the cut-off is 1 March; the comparison is strict, so a trade on 1
    // March itself is not yet lost.
    return Clock::today().addDays(-days);
}

namespace lostcustomers_detail {

BoundSql statementBefore(const QDate &cutOff)
{
    // The dates are compared as texts, and the empty text sorts before any date, so without the
    // second test customers with no trade date would be listed. A NULL date passes neither test.
    BoundSql statement;
    statement.sql = QStringLiteral(
        "SELECT customerID, Name, LastTradeDate, times, memberGrade, City, Adr, Tel, Zip, eMail, "
        "QQ, score, amount, amount_include_ship, memberID, preDeposit, RegTime, cellphone, "
        "RecID FROM zt_Customer WHERE LastTradeDate < ? AND LastTradeDate <> ''");
    statement.values << Clock::dateText(cutOff);
    return statement;
}

} // namespace lostcustomers_detail

BoundSql LostCustomersStatement(int days)
{
    return lostcustomers_detail::statementBefore(LostCustomerCutOff(days));
}

Db::RowSet ReadLostCustomers(int days)
{
    return ReadLostCustomersBefore(LostCustomerCutOff(days));
}

Db::RowSet ReadLostCustomersBefore(const QDate &cutOff)
{
    const BoundSql statement = lostcustomers_detail::statementBefore(cutOff);
    // Ordered here: SQLite's sort of the customers' rows cost as much as reading them.
    const Db::RowSet rows = Db::selectRows(MainConnStr, statement.sql, statement.values);
    // RecID settles ties, so customers with equally many trades keep a fixed order.
    return rows.sorted({{rows.columnIndex(QStringLiteral("times")), true},
                        {rows.columnIndex(QStringLiteral("RecID")), false}});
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
