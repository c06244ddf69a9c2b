#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The stock history of one goods as the records window lists it: its stock-in, stock-out and
// count lines, each read page by page from a view of the bill lines (newest line first), and its
// stock adjustments. Everything runs on MainConnStr with its values bound.

enum class StockRecordKind { In, Out, Check };

// One paged list of the window: the view, the fields its rows carry (those shown, then the keys
// the double clicks need) and the condition of the goods.
struct StockRecordListSpec
{
    QString view;
    QString fields;
};
StockRecordListSpec StockRecordListOf(StockRecordKind kind);
BoundSql StockRecordCondition(const QString &goodsNo);

// The adjustments of the goods in zt_StockChgLog, newest first.
Db::Rows ReadStockChangeLog(const QString &goodsNo);

// The order behind the stock-out bill `billKey` (zt_StockOut.ID) numbered `billNo`: the order
// the bill carries in TradeID when it still exists, else the order whose number is the bill
// number; empty for a bill of no order (a manual stock-out).
QString StockOutOrderKey(const QString &billKey, const QString &billNo);
