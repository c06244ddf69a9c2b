#pragma once

#include "core/DataHelpers.h"
#include "ui/LayoutList.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the goods catalogue window reads and writes, without the window: its list set-up, the
// search modes with their conditions and suggestions, the row colours, the detail panel, the
// memos and the marks. Everything runs on MainConnStr with its values bound.

// The search modes, in the order of the mode box.
enum GoodsSearchMode {
    GoodsShowAll,
    GoodsByName,
    GoodsByNumber,
    GoodsBySpec,
    GoodsByPlace,
    GoodsByStatus,
    GoodsByProvider,
    GoodsFuzzy,
};
QStringList GoodsSearchModes();

// The goods a search in `mode` finds for `text` (already trimmed): the text anywhere in the
// mode's column, letter case of A to Z ignored; for GoodsFuzzy in any of fourteen columns;
// GoodsShowAll every goods. The text is bound, its % and _ are plain characters.
BoundSql GoodsSearchCondition(int mode, const QString &text);
// What the search box offers in `mode`: up to 50 names, numbers, places or providers (every
// distinct variant), empty values left out, in the order read; the fixed statuses for
// GoodsByStatus; nothing for the other modes.
QStringList GoodsSearchSuggestions(int mode);

// The goods of class path `classPath` and of its subclasses, not of a sibling whose name
// merely begins the same way; and the goods without a class (empty or none).
BoundSql GoodsClassFilter(const QString &classPath);
BoundSql UnclassifiedGoodsFilter();

// The list of the window: layout "商品目录" of zt_Goods, the hidden values RecID, GoodsNO,
// flag, Status, bOutSnd and bEdit (each with a zero-width column), pages by goods number with
// RecID as tie-breaker, the money and quantity columns sorted as numbers.
LayoutListSpec GoodsListSpec();

// The colour of a goods row from its hidden values: marked teal, consignment green, being
// edited elsewhere red, out of stock blue, else discontinued maroon; a later rule wins.
struct GoodsRowFlags
{
    QString flag;
    QString bOutSnd;
    QString bEdit;
    QString Status;
};
LayoutRowColours GoodsRowColours(const GoodsRowFlags &flags);

// The 28 rows of the detail panel: their captions (the custom prices as the user named them),
// and the values of the goods numbered `goodsNo` (nullopt when there is none).
inline constexpr int GoodsDetailRows = 28;
QStringList GoodsDetailCaptions();
std::optional<QStringList> ReadGoodsDetail(const QString &goodsNo);

// Remark and description of the goods `recId`; nullopt when it is gone.
struct GoodsMemos
{
    QString Remark;
    QString Description;
};
std::optional<GoodsMemos> ReadGoodsMemos(qint64 recId);

// The stored mark of the goods `recId` (nullopt when it is gone), and marking or unmarking it.
std::optional<bool> ReadGoodsMark(qint64 recId);
void SetGoodsMark(qint64 recId, bool marked);

// The text columns of zt_Goods: an export writes their cells as text.
QStringList GoodsTextFields();

// The detail tab the window opens on (MyStyle "GoodsList_Index"; -1 when none is stored).
int LoadGoodsListTab();
void SaveGoodsListTab(int index);
