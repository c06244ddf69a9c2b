#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <memory>
#include <optional>

namespace Db {
class RowInserter;
}

// The one writer of customer rows (zt_Customer). A customer is known to every other table by
// its nickname (customerID), compared without regard to letter case; registration, the cash
// sale, the imports of platform orders, the customer editor and the merge all create and
// change customers here.

// An amount of a customer row; nullopt stores no value, as an empty box does.
using CustomerAmount = std::optional<double>;

// Values of a customer row by column. A member left unset is not written: an insert leaves
// the column at its default, an update leaves the stored value. A null text (QString()) stores
// no value.
struct CustomerValues
{
    std::optional<QString> customerID, Name, py, memberID, Class, memberGrade;
    std::optional<QString> Country, province, City, Area, Adr, Zip, Tel, cellphone, eMail, QQ;
    std::optional<QString> style, purchasing_power, price_sensitive, feelings;
    std::optional<QString> Remark, Reserved1, Reserved2, Reserved3, FX_uID, Operator;
    std::optional<QString> RegTime, LastEditDate, LastTradeDate; // "yyyy-MM-dd"
    std::optional<bool> HintRemark, blacklist, flag;
    std::optional<int> times;
    std::optional<CustomerAmount> score, preDeposit, amount, amount_include_ship, Profit,
        ArrearageValue;
};

// The first row (by RecID) carrying `nickname`, all columns; nullopt when there is none.
std::optional<QSqlRecord> FindCustomerByNickname(const QString &nickname);

// Adds a row of the set values (amounts rounded as currency) and answers its RecID.
qint64 InsertCustomer(const CustomerValues &values);

// Adds rows as InsertCustomer does, many in a row, as an import adds them: the statement is
// made for the columns a row sets and serves every following row that sets the same ones.
class CustomerInserter
{
public:
    CustomerInserter();
    ~CustomerInserter();
    CustomerInserter(const CustomerInserter &) = delete;
    CustomerInserter &operator=(const CustomerInserter &) = delete;

    qint64 insert(const CustomerValues &values);

private:
    QList<const char *> m_columns;
    std::unique_ptr<Db::RowInserter> m_inserter;
};

// Writes every set value into the row `recId`, an empty text included.
void UpdateCustomer(qint64 recId, const CustomerValues &values);

// Writes the set values into the row `recId` except empty texts: a field left empty never
// erases what the row holds.
void UpdateFilledCustomerValues(qint64 recId, const CustomerValues &values);

// Points every order, points-ledger and pre-deposit-ledger row of `oldId` at `newId`. Runs in
// one transaction (or inside the caller's); a failure leaves all three tables unchanged and
// throws. The customer row itself is the caller's to rewrite.
void RenameCustomerID(const QString &oldId, const QString &newId);

// Gives every customer of class `oldClass` the class `newClass`.
void MoveCustomersToClass(const QString &oldClass, const QString &newClass);

// Deletes the customer rows `recIds`, or every row carrying `nickname`; their orders and ledger
// rows stay.
void DeleteCustomerRecords(const QList<qint64> &recIds);
void DeleteCustomersByNickname(const QString &nickname);

// A customer for the buyer of an order that came from outside (an import, a platform order):
// the nickname, the receiver's name with its pinyin initials, address and contact, registered
// today by `operatorName`.
CustomerValues NewBuyerValues(const QString &nickname, const QString &name, const QString &city,
                              const QString &email, const QString &tel, const QString &adr,
                              const QString &zip, const QString &province, const QString &area,
                              const QString &operatorName);

// What FindOrCreateOrderCustomer did with the buyer of an imported order.
struct OrderBuyerOutcome
{
    enum class Kind {
        Found,   // an existing customer, left as it is
        Created, // a new customer (operator "蜘蛛", registered today)
        Refused, // black-listed while the settings refuse such buyers
    };
    Kind kind = Kind::Found;
    QString message; // "黑名单客户，被阻止！" when refused, for the caller to show

    // 1 when the order may go ahead, 0 when the buyer is refused.
    int result() const { return kind == Kind::Refused ? 0 : 1; }
};

// Makes sure the buyer of an imported order exists as a customer: a new nickname is added with
// the order's name and address; an existing customer is never changed, and refused when it
// is black-listed and GetRefuseBlackList() is on.
OrderBuyerOutcome FindOrCreateOrderCustomer(const QString &nickname, const QString &name,
                                            const QString &city, const QString &email,
                                            const QString &tel, const QString &adr,
                                            const QString &zip, const QString &province,
                                            const QString &area);
