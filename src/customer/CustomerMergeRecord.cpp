#include "customer/CustomerMergeRecord.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "operations/CustomerRow.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace customermergerecord_detail {

// A number field as stored: empty stores no value; any other text must be a number, and in a
// box of money (`moneyBox` its caption) an amount a currency column holds.
CustomerAmount numberOf(const QString &text, const QString &moneyBox = QString())
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!moneyBox.isEmpty()) {
        const TypedMoney typed = ReadTypedMoney(trimmed);
        if (!typed.ok())
            throw std::runtime_error(MoneyBoxRefusal(moneyBox, typed.fault).toStdString());
        return typed.value;
    }
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("“%1”不是有效的数值").arg(text).toStdString());
    return number;
}

// A number field: the sum as it is now while the field still shows the sum offered, else the
// field's own value. A sum its column cannot keep as it is is refused, naming `box`.
CustomerAmount totalOf(const QString &text, const MoneyFigure &shown, const MoneyFigure &now,
                       const QString &box, bool money = true)
{
    if (MoneyFigure::fromText(text) != shown)
        return numberOf(text, money ? box : QString());
    if (!now.kept())
        throw std::runtime_error(MoneyBoxRefusal(box, now.fault()).toStdString());
    return now.value();
}

CustomerValues mergedValues(const CustomerMergeEntry &e, const CustomerMergeSums &now)
{
    const CustomerMergeSums &shown = e.shownSums;
    CustomerValues v;
    v.customerID = e.customerID;
    v.Name = e.Name;
    v.Class = e.Class;
    v.province = e.province;
    v.City = e.City;
    v.Area = e.Area;
    v.Adr = e.Adr;
    v.Zip = e.Zip;
    v.Tel = e.Tel;
    v.cellphone = e.cellphone;
    v.eMail = e.eMail;
    v.QQ = e.QQ;
    v.memberGrade = e.memberGrade;
    v.memberID = e.memberID;
    v.score = totalOf(e.score, shown.score, now.score, QStringLiteral("消费积分"), false);
    v.style = e.style;
    v.purchasing_power = e.purchasing_power;
    v.price_sensitive = e.price_sensitive;
    v.feelings = e.feelings;
    v.preDeposit =
        totalOf(e.preDeposit, shown.preDeposit, now.preDeposit, QStringLiteral("预存余额"));
    const CustomerAmount times = numberOf(e.times);
    v.times = times && *times == double(shown.times) ? int(now.times) : qRound(times.value_or(0));
    v.amount = totalOf(e.amount, shown.amount, now.amount, QStringLiteral("交易额"));
    v.amount_include_ship = totalOf(e.amount_include_ship, shown.amountInclShip, now.amountInclShip,
                                    QStringLiteral("交易额(含邮资)"));
    v.Reserved1 = e.Reserved1;
    v.Reserved2 = e.Reserved2;
    v.Reserved3 = e.Reserved3;
    v.Remark = e.Remark;
    v.FX_uID = e.FX_uID;
    v.RegTime = Clock::dateText(Clock::today());
    v.blacklist = e.blacklist;
    // Not shown, but summed as the other totals are.
    if (!now.profit.kept())
        throw std::runtime_error(
            MoneyBoxRefusal(QStringLiteral("合并后的毛利"), now.profit.fault()).toStdString());
    v.Profit = CustomerAmount(now.profit.value());
    v.py = GetPinyinInitials(e.Name);
    return v;
}

CustomerMergeResult refused(CustomerMergeResult::Status status, const QString &message)
{
    CustomerMergeResult result;
    result.status = status;
    result.message = message;
    return result;
}

} // namespace customermergerecord_detail

std::optional<QSqlRecord> ReadCustomerRow(qint64 recId)
{
    return Db::selectFirst(MainConnStr, QStringLiteral("SELECT * FROM zt_Customer WHERE RecID = ?"),
                           {recId});
}

CustomerMergeSums SumCustomerTotals(const QList<qint64> &recIds)
{
    CustomerMergeSums sums;
    for (qint64 recId : recIds) {
        const std::optional<QSqlRecord> row = Db::selectFirst(
            MainConnStr,
            QStringLiteral("SELECT amount, score, times, amount_include_ship, preDeposit, Profit "
                           "FROM zt_Customer WHERE RecID = ?"),
            {recId});
        if (!row)
            continue;
        const auto figure = [&row](int column) {
            return MoneyFigure::of(row->value(column).toDouble());
        };
        sums.amount = sums.amount + figure(0);
        sums.score = sums.score + figure(1);
        sums.times += row->value(2).toLongLong();
        sums.amountInclShip = sums.amountInclShip + figure(3);
        sums.preDeposit = sums.preDeposit + figure(4);
        sums.profit = sums.profit + figure(5);
    }
    return sums;
}

CustomerMergeResult MergeCustomers(const CustomerMergeEntry &entry)
{
    using namespace customermergerecord_detail;
    using Status = CustomerMergeResult::Status;
    const QString nickname = entry.customerID;
    if (nickname.isEmpty())
        return refused(Status::EmptyNickname, QStringLiteral("客户网名不能为空！"));

    Db::Transaction tx(MainConnStr);
    // Keeping one of the two old nicknames needs no check: both old rows go.
    if (nickname != entry.FirstCustomerID && nickname != entry.SecondCustomerID &&
        FindCustomerByNickname(nickname))
        return refused(Status::DuplicateNickname, QStringLiteral("客户网名重复，请重新选择！"));

    CustomerValues values = mergedValues(entry, SumCustomerTotals({entry.FirstRecID, entry.SecondRecID}));
    // Carried over from both old rows: the later last trade and the remark hint when either
    // had it.
    const std::optional<QSqlRecord> olds = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT max(LastTradeDate), max(HintRemark) FROM zt_Customer WHERE RecID "
                       "IN (?, ?)"),
        {entry.FirstRecID, entry.SecondRecID});
    if (olds && !olds->value(0).isNull())
        values.LastTradeDate = olds->value(0).toString();
    values.HintRemark = olds && olds->value(1).toInt() != 0;

    CustomerMergeResult result;
    result.recId = InsertCustomer(values);
    for (const QString &old : {entry.FirstCustomerID, entry.SecondCustomerID}) {
        // A customer gone before the dialog showed has no nickname: moving "" would take every
        // order without a buyer.
        if (!old.isEmpty())
            RenameCustomerID(old, nickname);
    }
    DeleteCustomerRecords({entry.FirstRecID, entry.SecondRecID});
    tx.commit();
    return result;
}
