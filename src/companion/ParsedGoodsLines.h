#pragma once

#include "operations/GoodsTitleCut.h"

#include <QString>

class OrderGoodsGridModel;

// The goods lines the page parsers read into the registration window's grid. A line always
// reaches the grid, also when the catalogue does not know its goods: every look-up falls back
// (name to the trade name, unit and spec to empty, stock 0) and none shows a message. Numbers
// and titles are bound values of the look-ups, never part of a statement.

// One goods line of a platform page. A number or trade name the page did not yield is empty or
// "未知".
struct ParsedGoodsLine
{
    QString goodsNO;
    QString tradeName; // the platform's item title
    QString spec;      // the page's spec; empty when it gave none
    QString price = QStringLiteral("0"); // the unit price as PageAmountText gives it
    double count = 0;
    double discount = 1; // 1: full price
};
// Moved as bytes when a page's list of lines grows: a page can hold hundreds of thousands.
Q_DECLARE_TYPEINFO(ParsedGoodsLine, Q_RELOCATABLE_TYPE);

// The name a line shows: the trade name for a missing number or when `tags` ask for trade
// names; else the name of the one goods, or of the one bundle, of that number; else the trade
// name.
QString GoodsNameForLine(const QString &goodsNO, const QString &tradeName, const GoodsNoTags &tags);

// Writes `line` into the first row whose 名称 is empty. A missing number is looked for by the
// trade name without blanks (the number tagged in it, as `tags` say, else the one goods or
// bundle of that name). 编号 (trimmed), 名称, 规格 (the page's, else that of the one goods of
// the number), 单位, 数量, 单价, 折扣 and 赠品 "×" are written; 组合装 becomes "×" for the one
// goods of the number, "√" for the one bundle, and keeps its text otherwise; 库存 is the goods'
// available stock. Then the line's amount and the totals. False, after the grid's "full"
// message and with nothing written, when every row has a name.
bool AddParsedGoodsLine(OrderGoodsGridModel &lines, const ParsedGoodsLine &line,
                        const GoodsNoTags &tags);
