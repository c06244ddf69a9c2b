#pragma once

#include "order/shipping/TradePackage.h"

#include <QAbstractTableModel>

// The packing list (TradePackage) as the ship dialog's grid shows it: 商品编号 (read-only),
// 名称, 规格, 单位, 数量, 校验量 and 备注. An edited cell is stored at once; a quantity that
// is not a number is refused with a message.
class PackingListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        NoColumn,
        NameColumn,
        SpecColumn,
        UnitColumn,
        CountColumn,
        CheckColumn,
        RemarkColumn,
        ColumnCount
    };

    explicit PackingListModel(QObject *parent = nullptr);

    // Reads the list again.
    void reload();
    // Reads the list again and tells which row holds `recId` (-1 when none).
    int reloadAndFind(qint64 recId);
    const QList<PackingRow> &packingRows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QList<PackingRow> m_rows;
};
