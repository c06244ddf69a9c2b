#pragma once

#include "operations/OrderRow.h"
#include "order/review/OrderListRules.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the order lists read besides their rows: the order marks and the customer of an order.
// Every statement runs on MainConnStr with its values bound; the order row itself is written
// through operations/OrderRow.h.

// The marks of zt_TradeFlag in table order: the first six rows fill the colour entries (a row
// without a name too, though it never matches). `offered` receives the names the mark box
// offers: every row's name that is not empty, then "无".
QList<OrderMark> ReadTradeMarks(QStringList *offered);

// The customer of order `key`: the buyer's nickname (CustomerID); empty when there is no such
// order.
QString CustomerOfOrder(const QString &key);
// Whether order `key` carries the platform's order number (sTradeNO): an order typed in by the
// seller may have none, and then nothing of it is on the platform's pages.
bool OrderHasPlatformNumber(const QString &key);

// The earlier trades (`times`) of the customer of order `key`; 0 without such a customer.
int CustomerHistoryCount(const QString &key);

// The fields of `table` (the table or view an order list reads) that hold figures: those
// declared as numbers (amounts, quantities, weights, counts, yes/no flags) and the review
// view's counts worked out in it (declared as nothing), but the row key RecID. Texts that
// merely look like numbers (order, phone and waybill numbers) are not among them.
QStringList OrderFigureFields(const QString &table);
