#pragma once

#include "core/DataHelpers.h"
#include "operations/OrderRow.h"
#include "order/review/TradeSearchRules.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

// What the quick search, the filter trees and the order search window read and write besides
// the list rows. Every statement runs on MainConnStr with its values bound.

// The values of a find-box list query (its first column) in the order returned: empty ones
// left out, repeats kept.
QStringList FindListValues(const BoundSql &query);

// The mark names for the review tree: the marks with a name, in table order.
QStringList FilterTreeMarkNames();

// The order `key` as stored: stage, collection state, charge type and postage state; empty
// texts when there is no such order.
SearchOrderState ReadStoredOrderState(const QString &key);
// The stage of order `key`; empty when there is no such order.
QString ReadOrderStage(const QString &key);

// What the search window's order panel shows of order `key` (V_Trade): nick, platform
// numbers, shipping data, buyer's message, remarks, mark and the five flags. An empty record
// when the order is gone.
QSqlRecord ReadOrderPanel(const QString &key);
// The shipping text of the panel: time, style and waybill number, blanks at either end gone.
QString ShippingText(const QSqlRecord &panel);

// The trade log of order `key`, oldest event first.
Db::Rows ReadTradeLog(const QString &key);

// The five flags the search window keeps per order (Arrived, PraiseReceived, PraiseGiven,
// Returned, Dispute) are stored with StoreOrderFlag of operations/OrderRow.h.

// The goods lines of order `key` as its delivery note lists them (V_TradeGoods, every
// column), in the order the setting SndBillOrder asks for: "货品仓位" by shelf place, "货品编号"
// by goods number, anything else by line number.
Db::Rows DeliveryNoteGoodsLines(const QString &key);
