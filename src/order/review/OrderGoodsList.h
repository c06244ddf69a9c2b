#pragma once

#include "order/review/OrderGoodsModel.h"
#include "ui/ListTable.h"

// The goods list under an order list: the lines of the current order, their column widths
// remembered per window in zt_GridDetail (grid "确认订单", "订单查询" or "收款发货", by caption).
// The review list sorts by a title click and draws its images and red lines; the search list
// does neither; the shipping list sorts and draws its short-of-stock images. The review
// list's average-cost column is never wider than 1 pixel (kept hidden).
class OrderGoodsList : public ListTable
{
    Q_OBJECT

public:
    explicit OrderGoodsList(OrderListProfile profile, QWidget *parent = nullptr);

    OrderGoodsModel *lines() const { return m_model; }
    OrderListProfile profile() const { return m_model->profile(); }

    // The key of the remembered widths.
    const QString &GridName() const;
    // RecID of the line at each position, from the last load.
    QList<qint64> GoodsLineIds() const { return m_model->lineIds(); }

    // Fills the list with the lines of order `key`, in line-number order.
    void LoadGoodsLines(const QString &key);
    void clearLines() { m_model->clear(); }

    // Applies the remembered widths; columns without one keep theirs.
    void LoadGoodsColumnWidths();
    // Stores every column's width under its caption (0 as 6) and says so.
    void SaveGoodsColumnWidths();

    // The first selected line, or -1; its goods number.
    int selectedLine() const { return firstSelectedRow(); }
    QString selectedGoodsNo() const;

    // A title click on the review list: numbers for 数量 to 合计 and 库存 to 赠品, text
    // otherwise (shipping: 赠品 as text, an empty number as 0); descending first, then the
    // other way at each further click.
    void ColumnClick(int column);

private:
    OrderGoodsModel *m_model = nullptr;
};
