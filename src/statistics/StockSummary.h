#pragma once

#include "core/DataHelpers.h"
#include "core/KeptForm.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"
#include "stock/StockBills.h"

#include <QString>
#include <QStringList>

#include <functional>

// The stock-in and stock-out summaries: per goods number, the quantity and money of the lines
// of the approved bills ("已审核") dated in the period, of one reason or of every reason
// ("所有"). The money is the stock-in lines' Money, the stock-out lines' Total.

// The table of the kind's bill lines summed per goods number and day (zt_StockIN_Detail_days,
// zt_StockOut_Detail_days), with the stock-in lines' money as Total.
QString KeptBillLineSums(StockBillKind kind);

// One grouped statement, values bound: GoodsNO, Name (empty for a number the catalogue lacks),
// Count and Total, by goods number.
BoundSql StockSummaryStatement(StockBillKind kind, const LedgerPeriod &period,
                               const QString &reason, KeptRead read = KeptRead::Whole);
Db::RowSet ReadStockSummary(StockBillKind kind, const LedgerPeriod &period, const QString &reason);

// The whole run without a window: the summary written to sta_SellGoods with its total row.
void RunStockSummary(StockBillKind kind, const LedgerPeriod &period, const QString &reason,
                     const std::function<void()> &step = {});

// The reasons to choose from: the reason table's causes in the order read, then "所有"; the
// stock-out summary adds "出售" (the bills of shipped orders), "现款销售" (counter sales) and
// "换货增货" after it.
QStringList StockSummaryReasons(StockBillKind kind);
