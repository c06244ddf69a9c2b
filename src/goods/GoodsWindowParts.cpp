/*
 * Builds the widgets that windows around a goods list have in common and fills the goods panel for
 * a chosen goods. The functions keep no state of their own: a window makes the widgets once, holds
 * on to them and passes them back in whenever the selected goods changes. Captions and values of
 * the detail grid go through one helper that writes a column from row 0 down, so a caption and its
 * value meet in the same row.
 */
#include "goods/GoodsWindowParts.h"

#include "catalogue/PicturePane.h"
#include "goods/GoodsListData.h"
#include "ui/LayoutList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace goodswindowparts_detail {

void setColumnTexts(QTableWidget *grid, int column, const QStringList &texts)
{
    // The loop runs over the rows and not over the texts: value(row) gives an empty string past
    // the end of the list, so a short list blanks the remaining cells.
    for (int row = 0; row < GoodsDetailRows; ++row) {
        auto *item = grid->item(row, column);
        // A cell has no item until one is set. setItem hands the new item to the grid, which owns
        // it from then on, and later calls reuse it.
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, column, item);
        }
        item->setText(texts.value(row));
    }
}

} // namespace goodswindowparts_detail

QTreeWidget *NewGoodsClassTreeView(QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("TreeView1"));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return tree;
}

void LayOutGoodsWindow(QWidget *window, QWidget *topBar, QTreeWidget *tree, QWidget *list,
                       QWidget *listBar, QWidget *panel, int panelStretch)
{
    auto *centre = new QWidget(window);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(list, 1);
    centreLayout->addWidget(listBar);

    auto *splitter = new QSplitter(Qt::Horizontal, window);
    splitter->addWidget(tree);
    splitter->addWidget(centre);
    splitter->addWidget(panel);
    // The indexes follow the order of the addWidget calls above, so a pane that is moved must take
    // its factor along.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    splitter->setStretchFactor(2, panelStretch);

    auto *layout = new QVBoxLayout(window);
    layout->addWidget(topBar);
    layout->addWidget(splitter, 1);
}

GoodsPicturePage NewGoodsPicturePage()
{
    GoodsPicturePage picture;
    // The page has no parent yet; the caller has to place it in a widget that then owns it.
    picture.page = new QWidget;
    PicturePane::Options options;
    options.bareNamesOnly = true;
    picture.pictures = new PicturePane(options, picture.page);
    picture.pictures->PictureLabel->setObjectName(QStringLiteral("Label15"));
    picture.buttons = new QHBoxLayout;
    auto *layout = new QVBoxLayout(picture.page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(picture.pictures, 1);
    layout->addLayout(picture.buttons);
    return picture;
}

void FillGoodsDetailCaptions(QTableWidget *grid, const QStringList &captions)
{
    goodswindowparts_detail::setColumnTexts(grid, 0, captions);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 230);
}

void FillGoodsDetailValues(QTableWidget *grid, const QString &goodsNo)
{
    if (const std::optional<QStringList> values = ReadGoodsDetail(goodsNo))
        goodswindowparts_detail::setColumnTexts(grid, 1, *values);
}

void FillGoodsMemos(const LayoutList &list, QPlainTextEdit *remark, QPlainTextEdit *description)
{
    remark->clear();
    description->clear();
    const int row = list.firstSelectedRow();
    if (row < 0)
        return;
    // A hidden value that is no number becomes 0 here.
    const std::optional<GoodsMemos> memos =
        ReadGoodsMemos(list.hiddenValue(row, QStringLiteral("RecID")).toLongLong());
    if (!memos)
        return;
    remark->setPlainText(memos->Remark);
    description->setPlainText(memos->Description);
}
