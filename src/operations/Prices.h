#pragma once

#include <QString>

// Read-only look-ups for pricing and describing goods on orders and waybills.

// The zt_Goods price column a price name means ("批发价" -> Price_wholesale, ...; any other
// name Price_detail). A user caption of a price (zt_MyField) is first turned back into its
// built-in name.
QString GetPriceField(const QString &priceName);

// The price of a goods item (or of a bundle from zt_GoodsFit when `isKit`) under a price
// name; 0 when the number is unknown. A price never set (Null or empty) gives the retail
// price instead, a price set to 0 stays 0. The purchase price is never given out here.
double GetGoodsPrice(bool isKit, const QString &priceName, const QString &goodsNo);

// True for the price columns of zt_Goods and zt_GoodsFit that GetGoodsPrice replaces by the
// retail price while they hold no value (批发价, 会员价 and the three custom prices). An editor
// stores an empty box of these as no value, so the retail price applies; 0 would sell at 0.
bool FallsBackToRetailPrice(const QString &column);

// One goods item of the waybill text: the template with its six goods placeholders filled.
QString FillGoodsDescLine(const QString &templateText, const QString &goodsNo,
                          const QString &goodsName, const QString &count, const QString &spec,
                          const QString &remark, const QString &stockPlace);

// The waybill goods text of an order: the goods-item template filled for each line, joined
// without separator; empty when the template is not in use or the order has no lines.
QString BuildGoodsDescText(const QString &tradeKey);

// The cost of a packaging material; 0 for an unknown name or a missing cost.
double GetPackageCost(const QString &package);

// The goods number marked inside an item title by the configured head and tail marks, when
// the settings ask for it; empty otherwise.
QString CutGoodsNoFromName(const QString &title);

// The goods number for a platform item title: the one goods whose name or one of its trade
// names equals the title, else the number marked inside the title.
QString FindGoodsNoByName(const QString &title);

// The waybill layout of a shipping style; empty when the style is unknown.
QString GetWaybillTemplate(const QString &style);
