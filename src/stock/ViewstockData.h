#pragma once

#include "core/DataHelpers.h"
#include "core/MoneyText.h"
#include "ui/LayoutList.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the current stock window reads and decides, without the window: its list set-up, the
// query modes with their conditions and suggestions, the row colours, the totals and the
// goods panel's captions and memory. Everything runs on MainConnStr with its values bound.

// The query modes, in the order of the mode box.
enum StockQueryMode {
    StockShowAll,
    StockByName,
    StockByNumber,
    StockBySpec,
    StockByStock,
    StockByProvider,
    StockByOrderCount,
    StockByWarning,
    StockByDescription,
    StockByPlace,
    StockByStatus,
    StockByRemark,
    StockFuzzy,
    StockBelowWarning,
};
QStringList StockQueryModes();

// What choosing `mode` lists at once: every goods for 显示全部, 按备注查询 and 模糊查询, the
// goods below their warning level for 低于警戒库存商品; nullopt when the mode only waits for a
// search text.
std::optional<BoundSql> StockModeListing(int mode);
// What the search box offers in `mode`: up to 50 suppliers or shelf places (empty ones left
// out, highest first), or the fixed goods states; nothing for the other modes.
QStringList StockModeSuggestions(int mode);

// The outcome of 查询 in `mode` for the search text `text` as typed.
struct StockQuery
{
    enum class Outcome {
        List,      // list `condition`
        Nothing,   // the mode takes no search text: nothing changes
        EmptyText, // "请输入查询内容后再查询！"
        NotNumber, // "请输入数字！"
    };
    Outcome outcome = Outcome::Nothing;
    BoundSql condition;
};
// The text is trimmed; text modes find it anywhere in their column (the fuzzy mode in any of
// eleven columns), blanks standing for any run of characters, % and _ plain; the quantity
// modes take a whole number and find that exact quantity.
StockQuery BuildStockQuery(int mode, const QString &text);
// The message of a refused query; empty for the others.
QString StockQueryMessage(StockQuery::Outcome outcome);

// The list: layout "库存查询" of zt_Goods, the eleven hidden values (each with a zero-width
// column), pages by goods number with RecID as tie-breaker, the price and quantity columns
// sorted as numbers (ascending at the first click), ticked and selected rows navy.
LayoutListSpec StockListSpec();

// A quantity or price of the list as a number; an empty text or no number counts as 0.
double StockNumber(const QString &text);

// The colour of a stock row from its hidden values, in this order, a later rule winning: out
// of stock silver, stock below the order count light blue, stock below the warning level
// light yellow, marked teal with white text.
struct StockRowValues
{
    QString Stock;
    QString OrderCount;
    QString Stocks_warning;
    QString Status;
    QString flag;
};
LayoutRowColours StockRowColours(const StockRowValues &values);

// The number of goods of `condition` (every goods when it is empty), their stock value
// (average cost × stock, summed exactly and rounded once) and their quantity, read in one pass;
// an empty cost or stock counts as 0.
struct StockTotals
{
    MoneyFigure value;
    double quantity = 0;
};
struct StockFigures
{
    int count = 0;
    StockTotals totals;
};
StockFigures ReadStockFigures(const BoundSql &condition);
// The statement ReadStockFigures runs (one row: the count, the value, the quantity), for a
// window that reads it in the background, and the figures of its row.
BoundSql StockFiguresSql(const BoundSql &condition);
StockFigures StockFiguresOf(const QVariantList &row);
// "当前货品价值：" of a row: stock × average cost as the row holds them, exactly, empty values
// counting as 0.
MoneyFigure StockRowValue(const QVariant &stock, const QVariant &averageCost);

// The 28 captions of the goods panel's data grid (the custom prices as the user named them).
QStringList StockPanelCaptions();

// The remembered tab of the goods panel and height of its data grid; -1 when none is stored.
int LoadStockPanelTab();
void SaveStockPanelTab(int index);
int LoadStockPanelHeight();
void SaveStockPanelHeight(int height);
