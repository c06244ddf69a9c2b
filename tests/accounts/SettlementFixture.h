#pragma once

#include "accounts/MoneySettlement.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QSqlRecord>
#include <QStringList>

// Orders waiting for a courier's settlement and what the settlement tests read back.
namespace settlement_test {

// A cash-on-delivery order to be collected, shipped on `shipped` by `courier`.
inline rows::Order codOrder(const QString &id, double amount,
                            const QString &shipped = QStringLiteral("2012-03-10"),
                            const QString &courier = QStringLiteral("顺丰"))
{
    rows::Order order = rows::order(id);
    order.chargeType(QStringLiteral("快递代收"))
        .set(QStringLiteral("CashStatus"), QStringLiteral("待收款"))
        .received(amount)
        .set(QStringLiteral("sndTime"), shipped)
        .shippingStyle(courier);
    return order;
}

// An order whose postage is owed on a courier's monthly account.
inline rows::Order postageOrder(const QString &id, double postage,
                                const QString &shipped = QStringLiteral("2012-03-10"),
                                const QString &courier = QStringLiteral("圆通"))
{
    rows::Order order = rows::order(id);
    order.chargeType(QStringLiteral("担保交易"))
        .set(QStringLiteral("PostStatus"), QStringLiteral("邮资待付"))
        .actualPostage(postage)
        .set(QStringLiteral("sndTime"), shipped)
        .shippingStyle(courier);
    return order;
}

inline QString state(const SettlementKind &kind, const QString &id)
{
    return rows::orderValue(id, kind.statusColumn).toString();
}

// The IDs of list rows, in their order.
inline QStringList idsOf(const Db::RowSet &rows)
{
    QStringList ids;
    for (int row = 0; row < rows.rowCount(); ++row)
        ids << rows.value(row, QStringLiteral("ID")).toString();
    return ids;
}

// Every bill of the kind as "number|due|paid|courier|date|remark", oldest first.
inline QStringList bills(const SettlementKind &kind)
{
    return rows::cellTexts(Db::select(
        MainConnStr, QStringLiteral("select ") + kind.billNoColumn + QStringLiteral(",") +
                         kind.billDueColumn + QStringLiteral(",CashMoney,FreightCorp,") +
                         kind.billDateColumn + QStringLiteral(",Remark from ") + kind.billTable +
                         QStringLiteral(" where ") + kind.billNoColumn +
                         QStringLiteral(" is not null order by RecID")));
}

// Numbers registered as issued.
inline qint64 issuedNumbers()
{
    return Db::scalar(MainConnStr, QStringLiteral("select count(*) from zt_NO")).toLongLong();
}

// Makes the update that marks orders settled fail.
inline void breakSettledUpdate(const SettlementKind &kind)
{
    Db::exec(MainConnStr, QStringLiteral("create trigger settle_broken before update of ") +
                              kind.statusColumn + QStringLiteral(" on zt_Trade when new.") +
                              kind.statusColumn + QStringLiteral("='") + kind.done +
                              QStringLiteral("' begin select raise(abort, 'disk gone'); end"));
}

// Empties the orders, bills, logs and issued numbers, for the next case of a table.
inline void clearSettlements()
{
    for (const char *table : {"zt_Trade", "zt_COD", "zt_PostageCharge", "zt_TradeLog", "zt_NO"})
        Db::exec(MainConnStr, QStringLiteral("delete from ") + QLatin1String(table));
}

inline void mendSettledUpdate()
{
    Db::exec(MainConnStr, QStringLiteral("drop trigger settle_broken"));
}

} // namespace settlement_test
