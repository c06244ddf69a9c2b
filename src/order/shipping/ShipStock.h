#pragma once

#include <QList>
#include <QString>

// The stock checks before a shipment. An order may hold one goods on several lines, plain and
// as a bundle part, so the quantities of each goods number are added up first and each total
// is checked once against the stock (CheckGoodsStock: short stock passes when negative stock
// is allowed; a goods number that is not in the catalogue fails). With stock management off
// every check passes.

struct GoodsNeed
{
    QString goodsNo;
    QString spec;
    double count = 0.0;
};

// One goods an order's lines take out: a plain line as it is, or a part of a bundle line
// (line count times part count) with that line's remark.
struct OrderGoodsItem
{
    QString goodsNo;
    QString name;
    QString spec;
    QString unit;
    double count = 0.0;
    QString remark;
};

// The goods of order `tradeId` in line order, a bundle line as its parts in their order; a
// bundle line whose bundle is gone gives none.
QList<OrderGoodsItem> OrderGoodsItems(const QString &tradeId);

// The goods order `tradeId` takes out of stock: plain lines by their goods number, bundle
// lines by their parts (line count times part count), added up per goods number in the order
// the numbers first appear.
QList<GoodsNeed> TradeGoodsNeeds(const QString &tradeId);

// Adds `need` to the total of its goods number in `needs` (goods numbers compare without
// regard to case, as the catalogue does), or appends it.
void AddGoodsNeed(QList<GoodsNeed> &needs, const GoodsNeed &need);

// The first goods number whose total cannot be taken out of stock; empty when all can or
// stock management is off.
QString FirstShortGoods(const QList<GoodsNeed> &needs);

// The message for a goods that is short or not in the catalogue.
QString StockShortText(const QString &goodsNo);

// The stock check of one batch order: passed when its goods can be taken out of stock; else
// the message of the first short goods, for the window to show.
struct TradeStockCheck
{
    bool passed = true;
    QString message;
};
TradeStockCheck CheckTradeStockForShip(const QString &tradeId);
