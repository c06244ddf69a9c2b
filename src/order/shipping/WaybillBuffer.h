#pragma once

#include <QString>

class QWidget;

// The waybill buffer: table Express of Local.db holds the rows of the last waybill print (a
// run over ticked orders, or the one row of the overprint window), and the courier templates
// of the report "货运单" print it as the data set D3, one waybill per row.

// Older Local.db files lack the column GoodsValue_Small; it is added the first time a print
// finds it missing.
void EnsureExpressGoodsValueSmall();

// One order of a print run: reads the order (not found: nothing written, 1), asks the reprint
// question when its waybill was printed before (declined: nothing written, 0), appends its
// Express row (LocalConnStr, inside the caller's transaction) and counts the print
// (PrintExpressCHK + 1 and the log event "打印货运单", one transaction); 1. The caller empties
// the buffer before the first order.
int AddOrderToWaybillBatch(const QString &tradeId);

// The overprint window's row: the texts of its boxes by the Express column they fill.
struct OverprintRow
{
    QString SndMan, SndTel, SndProvince, SndCity, SndArea, SndAdr, SndZip;
    QString RcvMan, RcvTel, RcvProvince, RcvCity, RcvArea, RcvAdr, RcvZip;
    QString Goods, GoodsValue, GoodsValue_Small, CustomerID, Remark, TradeNO, Shop;
    QString Reserved2, sTradeNO, RcvID;
};

// Replaces the whole buffer with the one row (one transaction), the postcodes also digit by
// digit when they have six characters.
void WriteOverprintRow(const OverprintRow &row);

// Prints the buffer with the waybill template of `style`: the rows newest first for a run,
// in table order for the overprint. Empty when the report came out; otherwise what to tell the
// user: "该模板不存在" without the style's template row or file (nothing prints), or why the
// template could not be read.
QString PrintWaybillBuffer(QWidget *owner, const QString &style, bool newestFirst);
