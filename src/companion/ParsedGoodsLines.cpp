/*
 * Puts one parsed goods line into the order grid and completes it from the catalogue.
 * AddParsedGoodsLine settles the goods number first, because the name, spec, unit, bundle mark and
 * stock are all looked up with it, then finds a free row and fills its cells. The row's amount is
 * recalculated last, when count, price and discount are in place.
 */
#include "companion/ParsedGoodsLines.h"

#include "core/AppGlobals.h"
#include "intake/staging/GoodsMatching.h"
#include "operations/StockReservations.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <optional>

namespace parsedgoodslines_detail {

using Grid = OrderGoodsGridModel;

// A page marks what it did not yield "未知".
bool isMissing(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral("未知");
}

int freeRowByName(const Grid &lines)
{
    // Line rows are numbered from 1, which leaves 0 free to report that no row is available.
    for (int row = 1; row <= lines.lineRows(); ++row) {
        if (lines.cell(row, Grid::NameColumn).isEmpty())
            return row;
    }
    return 0;
}

// Gives 0, 1 or 2, where 2 stands for several. The table name becomes part of the statement, as a
// placeholder cannot stand for one, so callers must pass a fixed name; the number itself is bound.
int rowsOfNumber(const char *table, const QString &goodsNO)
{
    // At most two rows tell the one row of a number from several.
    return int(Db::select(MainConnStr,
                          QStringLiteral("SELECT RecID FROM %1 WHERE GoodsNO = ? LIMIT 2")
                              .arg(QLatin1String(table)),
                          {goodsNO})
                   .size());
}

// "×" for the one goods of the number, "√" for the one bundle; nothing otherwise.
std::optional<QString> bundleMark(const QString &goodsNO)
{
    // Goods are asked before bundles, so a number with one goods and one bundle gets "×". With two
    // goods and one bundle it gets "√".
    const int goods = rowsOfNumber("zt_Goods", goodsNO);
    if (goods == 1)
        return Grid::Cross;
    if (rowsOfNumber("zt_GoodsFit", goodsNO) == 1)
        return Grid::Tick;
    return std::nullopt;
}

} // namespace parsedgoodslines_detail

QString GoodsNameForLine(const QString &goodsNO, const QString &tradeName, const GoodsNoTags &tags)
{
    return GoodsOrKitName(goodsNO, tradeName, tags.bTradeNameAsGoodsName);
}

bool AddParsedGoodsLine(OrderGoodsGridModel &lines, const ParsedGoodsLine &line,
                        const GoodsNoTags &tags)
{
    using namespace parsedgoodslines_detail;
    QString goodsNO = line.goodsNO;
    if (isMissing(goodsNO) && !isMissing(line.tradeName))
        goodsNO = FindGoodsNoByTradeName(line.tradeName, TitleCutPolicy::WindowCopy, tags);

    // A full grid keeps its lines: the first one is never overwritten.
    const int row = freeRowByName(lines);
    // Tested before the first cell is written, so a refused line leaves the rows untouched.
    if (row == 0) {
        lines.reportFull();
        return false;
    }
    lines.setCell(row, Grid::GoodsNOColumn, Text::trim(goodsNO));
    lines.setCell(row, Grid::NameColumn, GoodsNameForLine(goodsNO, line.tradeName, tags));
    lines.setCell(row, Grid::SpecColumn, LookupGoodsSpec(goodsNO, line.spec, CatalogueHit::OnlyRow));
    lines.setCell(row, Grid::UnitColumn, LookupGoodsUnit(goodsNO));
    lines.setCell(row, Grid::CountColumn, Text::generalNumber(line.count));
    lines.setCell(row, Grid::PriceColumn, line.price);
    lines.setCell(row, Grid::DisColumn, Text::generalNumber(line.discount));
    const OrderGridTraits &traits = lines.traits();
    lines.setCell(row, traits.giftColumn, Grid::Cross);
    if (const std::optional<QString> mark = bundleMark(goodsNO))
        lines.setCell(row, traits.fitColumn, *mark);
    // Reads number and spec back from the grid, so the stock is asked for the trimmed number and
    // the spec that was finally chosen. Both cells must be written before this step.
    lines.setCell(row, traits.stockColumn,
                  Text::generalNumber(GetAvailableStock(false,
                                                        lines.cell(row, Grid::GoodsNOColumn),
                                                        lines.cell(row, Grid::SpecColumn))));
    lines.RecalcLine(row);
    return true;
}
