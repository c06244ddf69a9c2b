#pragma once

#include "order/review/OrderListRules.h"
#include "ui/GridLayout.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QSqlRecord>
#include <QStringList>

// The rows of an order list. Each row holds its configured cells, then the hidden cells behind
// them: the order key in cell columnCount(), the mark in columnCount() + 1, then the flags of
// its profile. The six hidden cells after the configured ones are zero-width columns of the
// list (so an export writes them); a review row carries three more cells without a column.
//
// Review row, after the configured cells: ID, 标记, 通知客户 ("0"), 建议警告 (related bundle),
// 未人工确认, 已收款, then shipping style fits, goods fine, single open order ("1" or "0").
// Search row: ID, flag, bDrawback ("1" or "0"), drawbackValue, TradeStatus, TradeStyle.
// Shipping row: ID, 标记, 已收款, 已发货, 已配货 ("1" or "0"), 结算方式, 货运单, 配货单 (printed:
// "1" or "0"), all eight in zero-width columns.
//
// Rows carry a tick each (in the first column) and, in the review and shipping lists, an
// image. Rows are coloured by their flags and the window's marks (OrderListRules); a ticked
// row turns yellow.
class OrderListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Hidden cells, counted from the key cell.
    enum HiddenCell {
        KeyCell = 0,
        MarkCell = 1,
        NoticeCell = 2,       // review
        BundleCell = 3,       // review
        NotConfirmedCell = 4, // review
        PaidCell = 5,         // review
        StyleFitsCell = 6,    // review, no column
        GoodsFineCell = 7,    // review, no column
        SingleOrderCell = 8,  // review, no column
        ReturnedCell = 2,     // search
        RefundCell = 3,       // search
        StageCell = 4,        // search
        TradeStyleCell = 5,   // search

        ReceivedCell = 2,            // shipping: bRcv
        ShippedCell = 3,             // shipping: bSnd
        PickedCell = 4,              // shipping: bPackage
        ChargeTypeCell = 5,          // shipping
        WaybillPrintedCell = 6,      // shipping: PrintExpressCHK not 0
        DeliveryNotePrintedCell = 7, // shipping: PrintSndBillCHK not 0
    };

    explicit OrderListModel(OrderListProfile profile, QObject *parent = nullptr);

    OrderListProfile profile() const { return m_profile; }

    // The configured columns; the hidden ones follow. Removes every row.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    int configuredCount() const { return int(m_columns.size()); }
    // Captions of the hidden columns of the profile (six; eight for the shipping list).
    static QStringList hiddenCaptions(OrderListProfile profile);
    // The fields the list's rows can be read from (the columns of its table); when set, a
    // configured column of another field (but "Remark2" and "Days") is not read and shows
    // empty cells. Empty: every configured field is read.
    void setReadableFields(const QStringList &fields) { m_readableFields = fields; }

    // The select list of the list queries for the configured columns: the fields the profile
    // always reads, then each column's field ("Remark2" and "Days" read what they are worked
    // out from).
    QString fieldList() const;

    // Replaces the rows by those of a query of fieldList(), cells worked out at `now`.
    void setRecords(const QList<QSqlRecord> &records, const QDateTime &now);
    // Rewrites the configured cells of `row` from `record` and, in the review and shipping
    // lists, its image; in the search list its hidden cells too, all but the key.
    void refreshRecord(int row, const QSqlRecord &record, const QDateTime &now);
    // Rewrites the hidden cells of `row` after the key from `record`.
    void refreshHidden(int row, const QSqlRecord &record);
    void clear();
    // Removes `row` (an order that left the list).
    void removeOrderRow(int row);

    QString cell(int row, int cell) const;
    void setCell(int row, int cell, const QString &text);
    QString hidden(int row, HiddenCell cell) const
    {
        return this->cell(row, configuredCount() + cell);
    }
    void setHidden(int row, HiddenCell cell, const QString &text)
    {
        setCell(row, configuredCount() + cell, text);
    }
    QString key(int row) const { return hidden(row, KeyCell); }
    // The row of order `key`, or -1.
    int rowOfKey(const QString &key) const;
    int image(int row) const;

    // Every cell of a row, the hidden ones included.
    QStringList cells(int row) const;

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void tickAll();
    void invertTicks();
    QList<int> tickedRows() const;

    // The marks that colour the rows.
    void setMarks(const QList<OrderMark> &marks);
    const QList<OrderMark> &marks() const { return m_marks; }
    // Colours of a row, `highlighted` when it is ticked or selected.
    RowColours rowColours(int row, bool highlighted) const;

    // Sorts the rows as a title click asks; ticks move with their rows, and views keep their
    // current and selected rows where those went.
    void sortRows(const OrderSortState &sort);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QStringList cells;
        bool ticked = false;
        int image = NoPicture;
    };

    QStringList configuredCells(const QSqlRecord &record, const QDateTime &now) const;
    QStringList hiddenCells(const QSqlRecord &record) const;
    int rowImage(const QSqlRecord &record) const;
    void rowChanged(int row);

    OrderListProfile m_profile;
    QList<GridColumn> m_columns;
    QList<Row> m_rows;
    QList<OrderMark> m_marks;
    QStringList m_readableFields;
};

// The text of a field as the order lists show it: numbers in their general form.
QString OrderFieldText(const QVariant &value);

// The picture of the row image lists (OrderPicture); a null icon for NoPicture.
QIcon OrderPictureIcon(int picture);
