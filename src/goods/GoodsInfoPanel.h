#pragma once

#include <QStringList>

class LayoutList;
class QPlainTextEdit;
class QTableWidget;

// The goods panel beside a goods list (the goods catalogue, current stock): a two-column data
// grid of the selected goods, and its remark and description.

// Column 0 of `grid` shows `captions` (one a row, GoodsDetailRows of them); both columns get
// the panel's widths.
void FillGoodsDetailCaptions(QTableWidget *grid, const QStringList &captions);
// Column 1 shows the data of goods `goodsNo`; the grid stays as it is when no goods has it.
void FillGoodsDetailValues(QTableWidget *grid, const QString &goodsNo);
// The remark and description of the first selected goods of `list` (by its hidden RecID); both
// memos are emptied first, and stay empty when no row is selected or the goods is gone.
void FillGoodsMemos(const LayoutList &list, QPlainTextEdit *remark, QPlainTextEdit *description);
