#pragma once

#include <QString>

// Every stock movement: stock-in with moving-average cost, stock-out, the bills that
// document them and the log of reversals. Each function does its one step; callers
// combine them (inside their own transaction when they post a whole bill).

// Shelf place of the goods; empty when there is no row.
QString LookupStockPlace(const QString &goodsNO);

bool GoodsExists(const QString &goodsNO);

// Appends a zt_Goods row for a goods number that is new at stock-in, with the initial
// stock and the price as both purchase and average cost. Does not check that the number
// is free.
void CreateGoodsRecord(const QString &goodsNO, const QString &name, const QString &spec,
                       const QString &unit, const QString &provider, const QString &classPath,
                       double stock, double price, bool unusedFlag = false);

// Raises Stock and re-averages Price_aver (two decimals). A zero price leaves the average
// alone when `skipZeroPrice` is set; a negative price always does. Unknown goods: nothing
// happens. An average that no currency column keeps as it is throws std::domain_error with a
// text for the user, before anything is written.
void PostStockIn(const QString &goodsNO, const QString &name, const QString &spec, double quantity,
                 double price, bool skipZeroPrice);

// Lowers Stock (it may go below 0) and stamps Chg and Chg0 with today. Unknown goods:
// nothing happens.
void PostStockOut(const QString &goodsNO, const QString &spec, double quantity);

// Bill headers; each returns the new hidden bill key (a new unique id followed by the bill
// number) that the bill's lines carry. The spare texts are accepted and not stored.
QString AddStockInBill(const QString &billID, const QString &provider, const QString &spare,
                       const QString &reason, const QString &remark, double value,
                       const QString &dateText, const QString &operationID,
                       const QString &spare2 = QString());
QString AddStockOutBill(const QString &billID, const QString &tradeID, const QString &reason,
                        const QString &remark, const QString &spare = QString());

// A line's amount (money, Total) is quantity × price as given, before either is taken to four
// places, worked out exactly; one that no currency column keeps as it is throws
// std::domain_error with a text for the user, and nothing is written.
void AddStockInLine(const QString &billKey, const QString &goodsNO, const QString &name,
                    const QString &spec, const QString &unit, double quantity, double price,
                    const QString &remark, const QString &place);
void AddStockOutLine(const QString &billKey, const QString &goodsNO, const QString &name,
                     const QString &spec, const QString &unit, double quantity, double price,
                     const QString &place, const QString &remark);

// One zt_StockChgLog row dated today: "增加" for flag 0, "减少" for any other flag.
void LogStockChange(const QString &goodsNO, const QString &spec, double quantity,
                    const QString &summary, int decreaseFlag);
