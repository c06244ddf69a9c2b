#pragma once

#include <QString>

// The order as a plain-text block, one labelled value a line (CR LF), that the user copies
// elsewhere; the pasted-order analysis reads the labels above the "以下不可识别" line.

// One line of the goods table: the goods number, name, quantity and price brought to 13, 82, 5
// and 10 GBK bytes (padded with blanks, or cut where no character is split, a blank making up
// the byte), then CR LF.
QString FormatGoodsLine(const QString &goodsNo, const QString &goodsName, const QString &count,
                        const QString &price);

// The text block of the order `tradeId`; the empty text when there is no such order. The first
// goods line fills the 物品 lines; the others, when there are any, form the goods table at the
// end.
QString BuildTradeCodeText(const QString &tradeId);
