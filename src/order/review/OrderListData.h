#pragma once

#include "order/review/OrderListRules.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the order lists read and write besides their rows: the order marks, the manual
// confirmation flag and the customer of an order. Every statement runs on MainConnStr with its
// values bound.

// The marks of zt_TradeFlag in table order: the first six rows fill the colour entries (a row
// without a name too, though it never matches). `offered` receives the names the mark box
// offers: every row's name that is not empty, then "无".
QList<OrderMark> ReadTradeMarks(QStringList *offered);

// Gives the orders `keys` the mark `mark`, stored as typed (one transaction).
void StoreTradeMark(const QStringList &keys, const QString &mark);

// Sets or clears 未人工确认 (bNOConfirm) of one order.
void StoreNotConfirmed(const QString &key, bool notConfirmed);

// The customer of order `key`: the buyer's nickname (CustomerID); empty when there is no such
// order.
QString CustomerOfOrder(const QString &key);

// The earlier trades (`times`) of the customer of order `key`; 0 without such a customer.
int CustomerHistoryCount(const QString &key);
