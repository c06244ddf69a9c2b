/*
 * Fills the panel in steps that can be repeated: captions go in column 0, values in column 1, and
 * both use one helper that reuses the grid's cells. The memos are loaded separately, from the row
 * selected in the list.
 */
#include "goods/GoodsInfoPanel.h"

#include "goods/GoodsListData.h"
#include "ui/LayoutList.h"

#include <QPlainTextEdit>
#include <QTableWidget>

namespace goodsinfopanel_detail {

void setColumnTexts(QTableWidget *grid, int column, const QStringList &texts)
{
    // Texts are matched to rows by position. A list shorter than GoodsDetailRows blanks the
    // remaining rows, because value() returns an empty string past the end, so no text of an
    // earlier goods stays behind.
    for (int row = 0; row < GoodsDetailRows; ++row) {
        auto *item = grid->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, column, item);
        }
        item->setText(texts.value(row));
    }
}

} // namespace goodsinfopanel_detail

void FillGoodsDetailCaptions(QTableWidget *grid, const QStringList &captions)
{
    goodsinfopanel_detail::setColumnTexts(grid, 0, captions);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 230);
}

void FillGoodsDetailValues(QTableWidget *grid, const QString &goodsNo)
{
    if (const std::optional<QStringList> values = ReadGoodsDetail(goodsNo))
        goodsinfopanel_detail::setColumnTexts(grid, 1, *values);
}

void FillGoodsMemos(const LayoutList &list, QPlainTextEdit *remark, QPlainTextEdit *description)
{
    remark->clear();
    description->clear();
    const int row = list.firstSelectedRow();
    if (row < 0)
        return;
    const std::optional<GoodsMemos> memos =
        ReadGoodsMemos(list.hiddenValue(row, QStringLiteral("RecID")).toLongLong());
    if (!memos)
        return;
    remark->setPlainText(memos->Remark);
    description->setPlainText(memos->Description);
}
