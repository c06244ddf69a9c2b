#pragma once

#include <QStringList>

class LayoutList;
class PicturePane;
class QHBoxLayout;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QWidget;

// What the windows built around a goods list share (the goods catalogue, current stock): the
// class tree at the left, the list with its bar in the middle and the goods panel at the right
// (a two-column data grid of the selected goods, its pictures, remark and description).

// The class tree at the left, named "TreeView1".
QTreeWidget *NewGoodsClassTreeView(QWidget *parent);
// Lays `window` out: `topBar` above the class tree, `list` over its `listBar`, and `panel`
// (with the stretch `panelStretch` against the tree's 1 and the list's 4).
void LayOutGoodsWindow(QWidget *window, QWidget *topBar, QTreeWidget *tree, QWidget *list,
                       QWidget *listBar, QWidget *panel, int panelStretch);

// The picture page of the goods panel: the goods pictures (plain file names only; their
// label named "Label15") above a row for the page's buttons.
struct GoodsPicturePage
{
    QWidget *page = nullptr;
    PicturePane *pictures = nullptr;
    QHBoxLayout *buttons = nullptr;
};
GoodsPicturePage NewGoodsPicturePage();

// Column 0 of `grid` shows `captions` (one a row, GoodsDetailRows of them); both columns get
// the panel's widths.
void FillGoodsDetailCaptions(QTableWidget *grid, const QStringList &captions);
// Column 1 shows the data of goods `goodsNo`; the grid stays as it is when no goods has it.
void FillGoodsDetailValues(QTableWidget *grid, const QString &goodsNo);
// The remark and description of the first selected goods of `list` (by its hidden RecID); both
// memos are emptied first, and stay empty when no row is selected or the goods is gone.
void FillGoodsMemos(const LayoutList &list, QPlainTextEdit *remark, QPlainTextEdit *description);
