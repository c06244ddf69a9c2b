#pragma once

#include "core/MoneyText.h"

#include <QSqlRecord>
#include <QString>

#include <optional>

// Read-only look-ups of goods cost, weight and names. Unknown numbers give 0 or the empty
// text.

// Moving-average cost; the purchase price while the average is exactly 0.
double GetUnitCost(const QString &goodsNO);
// Sum of average cost × count over the bundle's components that have a goods row, each product
// rounded as a product of two currency values is, the sum exact.
MoneyFigure GetKitCost(const QString &kitNO);
// Weight in grams of one goods, or of one bundle from its components.
double GetGoodsOrKitWeight(const QString &goodsNO, bool bundle);
// Weight of a packaging by name; 0 for an empty or unknown name.
double GetPackageWeight(const QString &package);
// Goods weight of all lines of the order `tradeID`, without the packaging.
double GetTradeWeight(const QString &tradeID);

QString GetGoodsName(const QString &goodsNO);
QString GetGoodsSpec(const QString &goodsNO);
QString GetGoodsUnit(const QString &goodsNO);

// The first row of the goods or bundle number in `table` (zt_Goods or zt_GoodsFit) with the
// `columns` named (fixed column names, never outside input); none for an unknown number.
std::optional<QSqlRecord> FirstGoodsRow(const QString &table, const QString &columns,
                                        const QString &goodsNO);
