#pragma once

#include "SettlementFixture.h"
#include "accounts/MoneyBills.h"

#include <QSqlRecord>
#include <QStringList>

// Settled bills and their orders, as the bill search tests find and delete them.
namespace billsearch_test {

// A bill of the kind numbered `number` with the key `number` + "#K".
struct Bill
{
    QString number;
    QString date = QStringLiteral("2012-03-10");
    QString courier = QStringLiteral("顺丰");
    QString remark;
    QString account;
    double due = 100;
    double paid = 90;
};

inline QString keyOf(const QString &number)
{
    return number + QStringLiteral("#K");
}

inline qint64 addBill(const MoneyBillKind &kind, const Bill &bill)
{
    const SettlementKind &bills = *kind.settlement;
    return Db::insertRow(MainConnStr, bills.billTable,
                         {{bills.billNoColumn, bill.number},
                          {bills.billKeyColumn, keyOf(bill.number)},
                          {bills.billDateColumn, bill.date},
                          {bills.billDueColumn, bill.due},
                          {QStringLiteral("CashMoney"), bill.paid},
                          {QStringLiteral("FreightCorp"), bill.courier},
                          {QStringLiteral("Remark"), bill.remark},
                          {QStringLiteral("AccountName"), bill.account}});
}

// Bills numbered `prefix` + 1 … n, written oldest first.
inline void addBills(const MoneyBillKind &kind, const QString &prefix, int count)
{
    for (int i = 1; i <= count; ++i)
        addBill(kind, {prefix + QString::number(i)});
}

// The per-order record the packing check keeps in zt_COD: no bill key, number or amounts.
inline qint64 addCodRecord(const QString &courier, const QString &remark)
{
    return Db::insertRow(MainConnStr, QStringLiteral("zt_COD"),
                         {{QStringLiteral("TradeID"), QStringLiteral("JY-R")},
                          {QStringLiteral("FreightCorp"), courier},
                          {QStringLiteral("Remark"), remark}});
}

// A cash-on-delivery order collected by the bill numbered `number`.
inline void collectedOrder(const QString &id, const QString &number, double amount,
                           const QString &waybill = QString())
{
    settlement_test::codOrder(id, amount)
        .set(QStringLiteral("CashStatus"), QStringLiteral("收款完毕"))
        .set(QStringLiteral("CashMoney"), amount)
        .set(QStringLiteral("CodID"), keyOf(number))
        .waybill(waybill)
        .add();
}

// An order whose postage the bill numbered `number` paid.
inline void postagePaidOrder(const QString &id, const QString &number, double postage,
                             const QString &waybill = QString())
{
    settlement_test::postageOrder(id, postage)
        .set(QStringLiteral("PostStatus"), QStringLiteral("邮资已付"))
        .set(QStringLiteral("Cash_PostFee"), postage)
        .set(QStringLiteral("PostChargeID"), keyOf(number))
        .waybill(waybill)
        .add();
}

// "CashStatus|CashMoney|CodID" or "PostStatus|Cash_PostFee|PostChargeID" of the order.
inline QString moneyState(const MoneyBillKind &kind, const QString &id)
{
    const SettlementKind &bills = *kind.settlement;
    return rows::cellTexts(
               Db::select(MainConnStr,
                          QStringLiteral("select ") + bills.statusColumn + u',' +
                              bills.paidColumn + u',' + bills.keyColumn +
                              QStringLiteral(" from zt_Trade where ID=?"),
                          {id}))
        .value(0);
}

// The bill numbers of the kind, oldest first.
inline QStringList billNumbers(const MoneyBillKind &kind)
{
    const SettlementKind &bills = *kind.settlement;
    return rows::keysFound(bills.billTable, bills.billNoColumn, {});
}

} // namespace billsearch_test
