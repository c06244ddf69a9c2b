#pragma once

#include "order/review/OrderListRules.h"
#include "ui/ListRowsModel.h"

#include <QSqlRecord>
#include <QStringList>

// The goods lines of the current order, as the goods list under an order list shows them.
// Review lines (V_TradeGoods): 序, 编号, 名称, 规格, 单位, 数量, 单价, 折扣, 合计, 备注, 库存,
// 订货量, 赠品 and the caption-less average cost, with an image each and red when sold below
// cost. Search lines (zt_TradeGoods): 序, 编号, 名称, 规格, 单位, 数量, 单价, 折扣, 合计, 组合装,
// 赠品, 备注, 退货, without images or colours. Shipping lines (zt_TradeGoods with the goods'
// stock): the review columns without the average cost, with the short-of-stock image.
class OrderGoodsModel : public ListRowsModel
{
    Q_OBJECT

public:
    enum Column {
        NumberColumn = 0,
        GoodsNoColumn = 1,
        PriceColumn = 6,
        DiscountColumn = 7,
        CostColumn = 13, // review
    };

    explicit OrderGoodsModel(OrderListProfile profile, QObject *parent = nullptr);

    OrderListProfile profile() const { return m_profile; }
    // Captions and design widths of the columns.
    const QStringList &captions() const { return m_captions; }
    QList<int> designWidths() const;
    // Whether the cells of `column` hold figures: the line number, 数量, 单价, 折扣, 合计, and
    // 库存, 订货量 and the average cost, or 退货, where the list has them.
    bool holdsFigures(int column) const;

    // Replaces the lines by the records of the profile's line query.
    void setRecords(const QList<QSqlRecord> &records);
    void clear();

    QString cell(int row, int column) const;
    int image(int row) const;
    // RecID of the line at each position.
    QList<qint64> lineIds() const;
    // A review line sold below its average cost.
    bool belowCost(int row) const;

    // Sorts the lines as a title click asks (review list).
    void sortRows(const OrderSortState &sort);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    void reorderRows(const QList<int> &order) override;

private:
    struct Line
    {
        QStringList cells;
        int image = NoPicture;
        qint64 recId = 0;
    };

    Line lineOf(const QSqlRecord &record) const;

    OrderListProfile m_profile;
    QStringList m_captions;
    QList<Line> m_lines;
};
