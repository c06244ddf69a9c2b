/*
 * Finds, adds, changes and deletes customer rows, and moves the rows of other tables when a
 * nickname changes. columnsOf turns a CustomerValues into matching lists of column names and bound
 * values, and both inserts and updates start from it, so a new column has to be added there to be
 * written at all. Inserts keep their statement while the set of columns stays the same; updates
 * build theirs on each call. FindOrCreateOrderCustomer joins lookup, creation and the blacklist
 * check for imported orders.
 */
#include "operations/CustomerRow.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/OrderRow.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QStringList>

#include <cstring>

namespace customerrow_detail {

// The set values as bound columns, in table order. `filledOnly` drops empty texts.
class Columns
{
public:
    explicit Columns(bool filledOnly)
        : m_filledOnly(filledOnly)
    {}

    void text(const char *column, const std::optional<QString> &value)
    {
        // isEmpty() is true for null and empty texts alike, so `filledOnly` drops both; without it
        // a set but empty text is written.
        if (value && !(m_filledOnly && value->isEmpty()))
            add(column, *value);
    }
    // Flags, numbers and amounts ignore m_filledOnly: false, 0 and an amount without a value are
    // written even by UpdateFilledCustomerValues.
    void flag(const char *column, const std::optional<bool> &value)
    {
        if (value)
            add(column, *value ? 1 : 0);
    }
    void number(const char *column, const std::optional<int> &value)
    {
        if (value)
            add(column, *value);
    }
    void amount(const char *column, const std::optional<CustomerAmount> &value)
    {
        // The outer optional says whether the column is written, the inner one whether it gets a
        // figure. CustomerAmount(12.5) binds 12.5; a set member holding nullopt binds NULL.
        if (value)
            add(column, value->has_value() ? QVariant(Db::CheckedCurrency(**value)) : QVariant());
    }

    const QList<const char *> &names() const { return m_names; }
    // Whether these are the columns `names`, compared without making texts.
    bool hasNames(const QList<const char *> &names) const
    {
        if (names.size() != m_names.size())
            return false;
        for (qsizetype i = 0; i < names.size(); ++i) {
            // The pointer test is a shortcut. Equal literals need not share an address, so strcmp
            // decides when the pointers differ. Position counts: the same names in another order
            // do not match.
            if (names.at(i) != m_names.at(i) && std::strcmp(names.at(i), m_names.at(i)) != 0)
                return false;
        }
        return true;
    }
    const QVariantList &values() const { return m_values; }
    QStringList nameTexts() const
    {
        QStringList texts;
        for (const char *name : m_names)
            texts << QString::fromLatin1(name);
        return texts;
    }
    Db::Named named() const
    {
        Db::Named named;
        for (qsizetype i = 0; i < m_names.size(); ++i)
            named.add(QString::fromLatin1(m_names.at(i)), m_values.at(i));
        return named;
    }

private:
    // Appending to both lists here keeps them parallel; named() and the inserter pair name and
    // value by position alone.
    void add(const char *column, const QVariant &value)
    {
        m_names.append(column);
        m_values.append(value);
    }

    bool m_filledOnly;
    QList<const char *> m_names;
    QVariantList m_values;
};

// The calls run in a fixed order, so two values with the same members set give the same name list,
// which hasNames relies on. Names must be string literals: CustomerInserter keeps the pointers
// after the Columns object is gone.
Columns columnsOf(const CustomerValues &v, bool filledOnly)
{
    Columns c(filledOnly);
    c.text("customerID", v.customerID);
    c.text("Name", v.Name);
    c.text("py", v.py);
    c.text("memberID", v.memberID);
    c.text("Class", v.Class);
    c.text("memberGrade", v.memberGrade);
    c.text("Country", v.Country);
    c.text("province", v.province);
    c.text("City", v.City);
    c.text("Area", v.Area);
    c.text("Adr", v.Adr);
    c.text("Zip", v.Zip);
    c.text("Tel", v.Tel);
    c.text("cellphone", v.cellphone);
    c.text("eMail", v.eMail);
    c.text("QQ", v.QQ);
    c.text("style", v.style);
    c.text("purchasing_power", v.purchasing_power);
    c.text("price_sensitive", v.price_sensitive);
    c.text("feelings", v.feelings);
    c.text("Remark", v.Remark);
    c.text("Reserved1", v.Reserved1);
    c.text("Reserved2", v.Reserved2);
    c.text("Reserved3", v.Reserved3);
    c.flag("HintRemark", v.HintRemark);
    c.flag("blacklist", v.blacklist);
    c.flag("flag", v.flag);
    c.amount("score", v.score);
    c.amount("preDeposit", v.preDeposit);
    c.number("times", v.times);
    c.amount("amount", v.amount);
    c.amount("amount_include_ship", v.amount_include_ship);
    c.amount("Profit", v.Profit);
    c.text("LastTradeDate", v.LastTradeDate);
    c.amount("ArrearageValue", v.ArrearageValue);
    c.text("RegTime", v.RegTime);
    c.text("LastEditDate", v.LastEditDate);
    c.text("Operator", v.Operator);
    c.text("FX_uID", v.FX_uID);
    return c;
}

void update(qint64 recId, const CustomerValues &values, bool filledOnly)
{
    Db::Named columns = columnsOf(values, filledOnly).named();
    // With nothing set the SET list would be empty and the statement invalid, so no statement is
    // run.
    if (columns.isEmpty())
        return;
    QStringList assignments;
    // Each column name serves twice, quoted as the column and bare as its bind marker, as in City
    // = :City.
    for (const auto &[name, value] : columns.values)
        assignments.append(Db::quoteName(name) + QStringLiteral(" = :") + name);
    // Added after the loop so that it is bound but not assigned. Its name must differ from every
    // column name in columnsOf, or two values would claim one marker.
    columns.add(QStringLiteral("customerRecId"), recId);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Customer SET ") + assignments.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE RecID = :customerRecId"),
             columns);
}

} // namespace customerrow_detail

std::optional<QSqlRecord> FindCustomerByNickname(const QString &nickname)
{
    return Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT * FROM zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1"),
        {nickname});
}

qint64 InsertCustomer(const CustomerValues &values)
{
    // The inserter lives for this one row, so its statement is not reused; a loop over many rows
    // should hold a CustomerInserter instead.
    return CustomerInserter().insert(values);
}

// Constructor and destructor are defined here because the header only forward-declares
// Db::RowInserter, and unique_ptr needs the complete type to delete it.
CustomerInserter::CustomerInserter() = default;
CustomerInserter::~CustomerInserter() = default;

qint64 CustomerInserter::insert(const CustomerValues &values)
{
    // Empty texts are kept, so the column set depends on which members are set and not on their
    // content. Rows with some blank fields can still share a statement.
    const customerrow_detail::Columns columns = customerrow_detail::columnsOf(values, false);
    // The first call finds no inserter and makes one. Rows alternating between two column sets
    // rebuild it on each call, so rows of the same shape are best added together.
    if (!m_inserter || !columns.hasNames(m_columns)) {
        m_columns = columns.names();
        m_inserter = std::make_unique<Db::RowInserter>(MainConnStr, QStringLiteral("zt_Customer"),
                                                       columns.nameTexts());
    }
    return m_inserter->insert(columns.values());
}

void UpdateCustomer(qint64 recId, const CustomerValues &values)
{
    customerrow_detail::update(recId, values, false);
}

void UpdateFilledCustomerValues(qint64 recId, const CustomerValues &values)
{
    customerrow_detail::update(recId, values, true);
}

void RenameCustomerID(const QString &oldId, const QString &newId)
{
    Db::Transaction tx(MainConnStr);
    MoveOrdersToCustomer(oldId, newId);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_CustomerScore SET Customer = ? WHERE Customer = ?"),
             {newId, oldId});
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_preDeposit SET Customer = ? WHERE Customer = ?"),
             {newId, oldId});
    tx.commit();
}

void MoveCustomersToClass(const QString &oldClass, const QString &newClass)
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Customer SET Class = ? WHERE Class = ?"),
             {newClass, oldClass});
}

void DeleteCustomersByNickname(const QString &nickname)
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Customer WHERE customerID = ?"),
             {nickname});
}

void DeleteCustomerRecords(const QList<qint64> &recIds)
{
    // The deletions are committed together rather than row by row; an empty list runs no DELETE.
    Db::Transaction tx(MainConnStr);
    for (qint64 recId : recIds)
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Customer WHERE RecID = ?"), {recId});
    tx.commit();
}

CustomerValues NewBuyerValues(const QString &nickname, const QString &name, const QString &city,
                              const QString &email, const QString &tel, const QString &adr,
                              const QString &zip, const QString &province, const QString &area,
                              const QString &operatorName)
{
    // The same twelve members are set on each call, empty arguments included, so rows made here
    // fit one CustomerInserter statement. All other columns keep their defaults.
    CustomerValues values;
    values.customerID = nickname;
    values.py = GetPinyinInitials(name);
    values.Name = name;
    values.City = city;
    values.eMail = email;
    values.Tel = tel;
    values.Adr = adr;
    values.Zip = zip;
    values.RegTime = Clock::dateText(Clock::today());
    values.province = province;
    values.Area = area;
    values.Operator = operatorName;
    return values;
}

OrderBuyerOutcome FindOrCreateOrderCustomer(const QString &nickname, const QString &name,
                                            const QString &city, const QString &email,
                                            const QString &tel, const QString &adr,
                                            const QString &zip, const QString &province,
                                            const QString &area)
{
    OrderBuyerOutcome outcome;
    const std::optional<QSqlRecord> stored = FindCustomerByNickname(nickname);
    if (!stored) {
        InsertCustomer(NewBuyerValues(nickname, name, city, email, tel, adr, zip, province, area,
                                      QStringLiteral("蜘蛛")));
        outcome.kind = OrderBuyerOutcome::Kind::Created;
        return outcome;
    }
    // A NULL blacklist reads as 0 and lets the buyer through. The setting is asked for only when
    // the customer is black-listed; otherwise `outcome` keeps its default kind, Found.
    if (stored->value(QStringLiteral("blacklist")).toInt() != 0 && GetRefuseBlackList()) {
        outcome.kind = OrderBuyerOutcome::Kind::Refused;
        outcome.message = QStringLiteral("黑名单客户，被阻止！");
    }
    return outcome;
}
