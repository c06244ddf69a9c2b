/*
 * Turns the lines of an order into named column values and hands them to the shared writers
 * AddOrderRow and AddOrderLine. An ordinary line gets its columns from TypedLineColumns, and an
 * imported one is brought into the same form first; a bundle line is split by BundlePartRows into
 * parts, each with columns from BundlePartColumns. BundleLinesRefusal works out the figures of
 * those parts without writing anything, so it can be asked before the first insert.
 */
#include "order/registration/OrderLineWriting.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "platform/text/TextUtil.h"

#include <stdexcept>

// ParseMoneyText decides what counts as a number; a text it rejects ends in a std::runtime_error
// quoting that text, so no zero is passed on in its place.
double CheckedCellNumber(const QString &text)
{
    double value = 0;
    if (!ParseMoneyText(text, &value))
        throw std::runtime_error(QStringLiteral("“%1”不是有效的数字。").arg(text).toStdString());
    return value;
}

bool IsOrderBundleNumber(const QString &goodsNO)
{
    if (goodsNO.isEmpty() || goodsNO == QStringLiteral("未知"))
        return false;
    const auto rowsOf = [&goodsNO](const QString &sql) {
        return Db::scalar(MainConnStr, sql, {goodsNO}).toInt();
    };
    // Goods win over bundles: the bundle table is asked only when no goods row has the number. A
    // number held by two bundles counts 2, not 1, and so is not taken as a bundle.
    return rowsOf(QStringLiteral("SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?")) == 0 &&
           rowsOf(QStringLiteral("SELECT count(*) FROM zt_GoodsFit WHERE GoodsNO = ?")) == 1;
}

Db::Rows BundlePartRows(const QString &bundleNO)
{
    // The functions below read these columns by position, such as 0 for GoodsNO, 4 for Price and 5
    // for Count, so the SELECT list cannot be reordered without changing them.
    return Db::select(
        MainConnStr,
        QStringLiteral("SELECT GoodsNO, Name, Spec, Unit, Price, \"Count\" FROM zt_GoodsFit_Detail "
                       "WHERE ID IN (SELECT ID FROM zt_GoodsFit WHERE GoodsNO = ?) ORDER BY RecID"),
        {bundleNO});
}

void InsertNewOrderRow(const Db::Named &columns)
{
    const QString empty = QStringLiteral("");
    Db::Named all = columns;
    // Appended behind the caller's columns without looking for names already there, so `columns`
    // should not bring one of these itself.
    all.values.append({{QStringLiteral("bSnd"), 0},
                       {QStringLiteral("bRcv"), 0},
                       {QStringLiteral("bNotify"), 0},
                       {QStringLiteral("bNOConfirm"), 1},
                       {QStringLiteral("bWarning_Cancel"), 0},
                       {QStringLiteral("bWarning"), 0},
                       {QStringLiteral("TradeStyle"), empty},
                       {QStringLiteral("priceSpec"), empty},
                       {QStringLiteral("flag"), empty},
                       {QStringLiteral("packaging"), empty},
                       {QStringLiteral("PriceDis"), 1},
                       {QStringLiteral("RcvValue"), 0},
                       {QStringLiteral("drawbackValue"), 0},
                       {QStringLiteral("Days"), QStringLiteral("0")}});
    AddOrderRow(all);
}

void InsertOrderLine(const QString &tradeId, const QVariant &recNo, const Db::Named &columns)
{
    Db::Named all = columns;
    all.add(QStringLiteral("TradeNO"), QString());
    AddOrderLine(tradeId, recNo, all);
}

Db::Named TypedLineColumns(const CheckedDraftLine &line)
{
    const OrderDraftLine &cells = line.cells;
    // Total is the line's own checked figure, not price × count × discount worked out anew, so an
    // amount that differs from that product is stored as it stands.
    return {{QStringLiteral("GoodsNO"), cells.goodsNO},
            {QStringLiteral("GoodsName"), cells.name},
            {QStringLiteral("Stock_Place"), LookupStockPlace(cells.goodsNO)},
            {QStringLiteral("Spec"), cells.spec},
            {QStringLiteral("Unit"), cells.unit},
            {QStringLiteral("Price"), Db::ToCurrency(line.numbers.price)},
            {QStringLiteral("Count"), Db::ToCurrency(line.numbers.count)},
            {QStringLiteral("Dis"), Db::ToCurrency(line.numbers.dis)},
            {QStringLiteral("Total"), Db::ToCurrency(line.numbers.total)},
            {QStringLiteral("bGift"), cells.gift ? 1 : 0},
            {QStringLiteral("Remark"), cells.remark}};
}

Db::Named ImportedLineColumns(const QString &goodsNO, const QString &name, const QString &spec,
                              const QString &unit, const QString &remark,
                              const DraftLineNumbers &numbers)
{
    CheckedDraftLine typed;
    typed.cells.goodsNO = goodsNO;
    typed.cells.name = name;
    typed.cells.spec = spec;
    typed.cells.unit = unit;
    typed.cells.remark = remark;
    typed.numbers = numbers;
    return TypedLineColumns(typed);
}

// The total is partCount × price × discount with no factor for the line's 数量, so partCount must
// already include it: 2 per bundle on a line of 3 is passed as 6.
Db::Named BundlePartColumns(const QSqlRecord &part, const OrderDraftLine &line, double partCount,
                            double dis)
{
    const QString goodsNO = part.value(0).toString();
    const double partPrice = part.value(4).toDouble();
    const MoneyFigure total =
        MoneyFigure::of(partCount).times(MoneyFigure::of(partPrice), MoneyFigure::of(dis));
    return {{QStringLiteral("GoodsNO"), goodsNO},
            {QStringLiteral("GoodsName"), part.value(1).toString()},
            {QStringLiteral("Stock_Place"), LookupStockPlace(goodsNO)},
            {QStringLiteral("Spec"), part.value(2).toString()},
            {QStringLiteral("Unit"), part.value(3).toString()},
            {QStringLiteral("Price"), Db::ToCurrency(partPrice)},
            {QStringLiteral("Count"), partCount},
            {QStringLiteral("Dis"), Db::ToCurrency(dis)},
            {QStringLiteral("Total"), total.value()},
            {QStringLiteral("bGift"), line.gift ? 1 : 0},
            {QStringLiteral("Remark"), line.remark}};
}

// Here partCount is the count in one bundle. With 2 per bundle, price 5, a line count of 3 and
// discount 0.9, count is 6 and total is 6 × 5 × 0.9 = 27.
BundlePartFigures BundlePartFiguresOf(double partCount, double partPrice, double lineCount,
                                      double dis)
{
    BundlePartFigures figures;
    figures.count = MoneyFigure::of(partCount).times(MoneyFigure::of(lineCount));
    figures.total = figures.count.times(MoneyFigure::of(partPrice), MoneyFigure::of(dis));
    return figures;
}

std::optional<QString> BundlePartRefusal(int row, const QString &partNO,
                                         const BundlePartFigures &figures)
{
    const QString source = QStringLiteral("第【%1】行货品的数量").arg(row);
    // The count is tested first, so when neither figure can be kept the message names 数量, from
    // which the amount follows.
    for (const auto &[figure, name] : {std::pair{figures.count, QStringLiteral("数量")},
                                       std::pair{figures.total, QStringLiteral("金额")}}) {
        if (!figure.kept())
            return FigureRefusal(source, QStringLiteral("配件“%1”的%2").arg(partNO, name), figure);
    }
    return std::nullopt;
}

std::optional<QString> BundleLinesRefusal(const QList<CheckedDraftLine> &lines)
{
    for (const CheckedDraftLine &line : lines) {
        if (!line.cells.bundle || line.cells.goodsNO.isEmpty())
            continue;
        // One query per bundle line, its parts in RecID order; the first part that cannot be kept
        // ends the search, and a bundle without parts brings no refusal.
        for (const QSqlRecord &part : BundlePartRows(line.cells.goodsNO)) {
            const BundlePartFigures figures =
                BundlePartFiguresOf(part.value(5).toDouble(), part.value(4).toDouble(),
                                    line.numbers.count, line.numbers.dis);
            if (std::optional<QString> refusal =
                    BundlePartRefusal(line.cells.row, part.value(0).toString(), figures))
                return refusal;
        }
    }
    return std::nullopt;
}
