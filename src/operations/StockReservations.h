#pragma once

#include <QString>

// Stock questions and order-count reservations of goods and bundles.
//
// Goods and bundles are found by their number alone; the colour/size spec text
// arguments never take part in a look-up. A bundle reservation is booked on the
// bundle and, times each component's count, on its components. OrderCount never goes
// below 0 through these functions.
//
// Release flags: 0 reserves (adds the quantity), any other value releases (subtracts it).

// Stored stock: Stock of the zt_GoodsFit row (bundle) or of the zt_Goods row; 0 when there
// is no row.
double GetGoodsStock(bool bundle, const QString &goodsNO, const QString &spec);

// Stock less reserved for a goods. For a bundle, the smallest (available ÷ count) over its
// components: fractional or negative results are real answers. 0 for an unknown number
// and for a bundle without components.
double GetAvailableStock(bool bundle, const QString &goodsNO, const QString &spec);

// Whether a reservation marks the rows it changes (bOrderChg): the companion marks every goods
// and bundle whose OrderCount it raised.
enum class OrderCountMark { None, Changed };

// Raises or lowers OrderCount of a goods; returns the new value, 0 for an empty or unknown
// goods number.
double AdjustGoodsOrderCount(int releaseFlag, const QString &goodsNO, const QString &spec,
                             const QString &name, double quantity,
                             OrderCountMark mark = OrderCountMark::None);

// Raises or lowers OrderCount of a bundle and of its components (component count ×
// quantity); returns the bundle's new value, 0 when the number is no bundle.
double AdjustKitOrderCount(int releaseFlag, const QString &kitNO, double quantity,
                           OrderCountMark mark = OrderCountMark::None);

// Releases the reservations of every line of the order `tradeID` (zt_Trade.ID).
void ReleaseTradeReservations(const QString &tradeID);

// 0: the quantity can be taken (enough on hand, or negative stock allowed); 1: short;
// 2: unknown number. Compares with the quantity on hand, not with the available stock.
int CheckGoodsStock(const QString &goodsNO, const QString &spec, double quantity);
// The same for a bundle, against its stored stock taken as a whole number.
int CheckKitStock(const QString &kitNO, double quantity);

// ID of the bundle with that number; empty when the number is no bundle.
QString GetKitId(const QString &goodsNO);
