#include "customer/CustomerLedgers.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"

namespace CustomerLedgers_detail {

// The first customer row of the nickname, as the other balance writers take it.
std::optional<std::pair<QVariant, double>> ledgerCustomer(const QString &customerId,
                                                          const QString &column)
{
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID, %1 FROM zt_Customer WHERE customerID = ? ORDER BY RecID "
                       "LIMIT 1")
            .arg(column),
        {customerId});
    if (rows.isEmpty())
        return std::nullopt;
    return std::make_pair(rows.first().value(0), rows.first().value(1).toDouble());
}

} // namespace CustomerLedgers_detail

std::optional<double> BookScoreChange(const QString &customerId, double change, const QString &date,
                                      const QString &remark)
{
    Db::Transaction tx(MainConnStr);
    const auto customer =
        CustomerLedgers_detail::ledgerCustomer(customerId, QStringLiteral("score"));
    if (!customer)
        return std::nullopt;
    const double score = Db::ToCurrency(customer->second + change);
    if (score < 0)
        return std::nullopt;
    Db::insertRow(MainConnStr, QStringLiteral("zt_CustomerScore"),
                  {{QStringLiteral("Customer"), customerId},
                   {QStringLiteral("Date"), date},
                   {QStringLiteral("Score"), Db::ToCurrency(change)},
                   {QStringLiteral("Remark"), remark}});
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Customer SET score = ? WHERE RecID = ?"),
             {score, customer->first});
    tx.commit();
    return score;
}

std::optional<double> BookPreDepositEntry(const QString &customerId, const QString &type,
                                          double amount, const QString &date, const QString &remark)
{
    Db::Transaction tx(MainConnStr);
    const auto customer =
        CustomerLedgers_detail::ledgerCustomer(customerId, QStringLiteral("preDeposit"));
    if (!customer)
        return std::nullopt;
    const double value = Db::ToCurrency(amount);
    const double remaining = Db::ToCurrency(
        type == QStringLiteral("取") ? customer->second - value : customer->second + value);
    Db::insertRow(MainConnStr, QStringLiteral("zt_preDeposit"),
                  {{QStringLiteral("Date"), date},
                   {QStringLiteral("Type"), type},
                   {QStringLiteral("Value"), value},
                   {QStringLiteral("Remaining"), remaining},
                   {QStringLiteral("remark"), remark},
                   {QStringLiteral("Customer"), customerId},
                   {QStringLiteral("TradeID"), NewUniqueId()}});
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Customer SET preDeposit = ? WHERE RecID = ?"),
             {remaining, customer->first});
    tx.commit();
    return remaining;
}
