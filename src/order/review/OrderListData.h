#pragma once

#include "operations/OrderRow.h"
#include "order/review/OrderListRules.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the order lists read and write besides their rows: the order marks, the manual
// confirmation flag, the buyer's history count and the goods lists' column widths. Every
// statement runs on MainConnStr with its values bound.

// The marks of zt_TradeFlag in table order: the first six rows fill the colour entries (a row
// without a name too, though it never matches). `offered` receives the names the mark box
// offers: every row's name that is not empty, then "无".
QList<OrderMark> ReadTradeMarks(QStringList *offered);

// The earlier trades (`times`) of the buyer of order `key`; 0 without such a customer.
int CustomerHistoryCount(const QString &key);

// The buyer's nickname of order `key`; empty when there is no such order.
QString OrderBuyerNick(const QString &key);

// The remembered widths of a goods list (zt_GridDetail of `grid`) by column caption.
QHash<QString, int> LoadGoodsWidths(const QString &grid);
// Stores the widths of a goods list's columns (caption, width) under `grid`: the row of each
// caption is rewritten, or added when there is none; a width of 0 is stored as 6. One
// transaction.
void SaveGoodsWidths(const QString &grid, const QList<QPair<QString, int>> &columns);
