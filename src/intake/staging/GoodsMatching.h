#pragma once

#include "operations/GoodsTitleCut.h"

#include <QString>

#include <functional>

// Matching of platform goods lines to the catalogue: which goods or bundle a line names, and
// the goods number, spec, name, title and unit it is staged with. The platform download and
// the web collector share these look-ups; where they differ, the caller says which catalogue
// row it accepts. Every value is bound, never pasted into SQL.

// Which catalogue row a barcode or spec look-up accepts.
enum class CatalogueHit {
    // The platform download: the first row found.
    FirstRow,
    // The web collector and the staging window: a row only when it is the only one.
    OnlyRow,
};

// The goods number and spec of the goods a barcode names.
struct BarcodeGoods
{
    QString goodsNO;
    QString spec;
};

// The goods whose barCode is `code`; both texts empty when no row is accepted.
BarcodeGoods FindGoodsByBarcode(const QString &code, CatalogueHit hit);

// A seller code taken as a barcode when the setting TaobaoCode2GoodsSpec asks (and the code is
// not empty): the number and the spec found replace `code` and `spec`, each only when it is
// not empty.
void MatchSellerCodeAsBarcode(QString &code, QString &spec, CatalogueHit hit);

// The goods or bundle number for a platform item title: the number tagged in the title when
// the settings ask for one; else the one goods whose name or trade name equals the title
// without blanks; else, when no goods has that name, the one bundle that has. Empty when none
// or several answer (several goods are never settled by a bundle of that name). The tags are
// read as `policy` says (`windowCopy` for TitleCutPolicy::WindowCopy).
QString FindGoodsNoByTradeName(const QString &title,
                               TitleCutPolicy policy = TitleCutPolicy::PlatformTitles,
                               const GoodsNoTags &windowCopy = {});

// `spec` when it is not empty or the goods number is empty; else the catalogue spec of the
// goods, or empty when no row is accepted.
QString LookupGoodsSpec(const QString &goodsNO, const QString &spec, CatalogueHit hit);

// The unit of the one goods of that number; empty for an empty number, "未知", no goods or
// several.
QString LookupGoodsUnit(const QString &goodsNO);

// The name of the one goods of that number, else of the one bundle of it; `name` (the item
// title) for an empty number, "未知", several goods, no goods or bundle, or when the setting
// bTradeNameAsGoodsName is on (of BaseSettings, or as given).
QString GoodsOrKitName(const QString &goodsNO, const QString &name);
QString GoodsOrKitName(const QString &goodsNO, const QString &name, bool tradeNameAsGoodsName);

// What a goods line is staged with (the qv_OrderDetail columns of the same names). A number
// that names no catalogue goods is staged as it came.
struct MatchedGoods
{
    QString GoodsNO;
    QString Spec;
    QString GoodsName;
    QString TradeName;
    QString Unit;
};

// The last steps every staged line takes: a number still empty or "未知" is looked for by the
// title (when the title is neither empty nor "未知"); then the spec, the name, the title
// without blanks and the unit follow from the number.
MatchedGoods CompleteGoodsMatch(const QString &goodsNO, const QString &spec, const QString &title,
                                CatalogueHit hit);

// A goods line of a downloaded platform order, its texts as the platform gives them.
struct DownloadedGoodsLine
{
    QString variantCode;  // the seller's code of the chosen variant (outer_sku_id, stockLocalCode)
    QString itemCode;     // the seller's code of the item (outer_iid, itemLocalCode)
    QString propertyText; // 颜色分类:红色;尺码:XL
    QString title;
};

// Turns a platform's property text into a spec text (SpecFromSkuText for Taobao).
using SpecReducer = std::function<QString(const QString &propertyText)>;

// Matches one downloaded goods line: the variant's code, else the item's (none with the
// setting bSkipTaobaoCode); the spec by `reduceSpec`; MatchSellerCodeAsBarcode; then the steps
// of CompleteGoodsMatch, taking the first row a barcode or spec look-up finds.
MatchedGoods MatchOrderLine(const DownloadedGoodsLine &line, const SpecReducer &reduceSpec);
