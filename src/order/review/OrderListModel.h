#pragma once

#include "order/review/OrderListRules.h"
#include "platform/db/Database.h"
#include "ui/GridLayout.h"
#include "ui/ListRowsModel.h"
#include "ui/PackedRows.h"

#include <QIcon>
#include <QSqlRecord>
#include <QStringList>

// One order row as read for a list: a row of a row set, or a record read on its own.
class OrderRecord
{
public:
    OrderRecord(const Db::RowSet &rows, int row)
        : m_rows(&rows)
        , m_row(row)
    {}
    explicit OrderRecord(const QSqlRecord &record)
        : m_record(&record)
    {}
    QVariant value(const QString &field) const
    {
        return m_rows ? m_rows->value(m_row, field) : m_record->value(field);
    }

private:
    const Db::RowSet *m_rows = nullptr;
    int m_row = 0;
    const QSqlRecord *m_record = nullptr;
};

// What sets the order lists of the three windows apart. The rows of every list hold the
// configured cells, then the hidden cells from the order key on; the lists differ in what they
// read, which hidden cells and image a row gets, how it is coloured and how it pages.
struct OrderListSpec
{
    OrderListProfile profile = OrderListProfile::Review;
    QString gridName;      // the layout key: "确认订单", "订单查询" or "收款发货"
    QString stage;         // the stage the window lists; empty: every stage
    QString view;          // what the list reads: "V_Tradef2", "V_Trade" or "zt_Trade"
    QString designerTable; // whose fields the column dialog offers: "V_TradeF2" or "V_Trade"
    QString readFields;    // the select list's fields before the configured ones
    QStringList hiddenCaptions;
    // The hidden cells (counted from the key) that hold figures: yes/no flags as 1 or 0, an
    // amount.
    QList<int> hiddenFigures;
    // A page at a time, newest first (the search list); else the whole stage at once.
    bool paged = false;
    // A configured field the table lacks stays an empty column (and an empty layout takes the
    // built-in one); else such a column is dropped.
    bool keepsUnknownFields = false;
    // "Days" counts from PayTime when it is set; else from TradeTime alone.
    bool ageFromPayTime = true;
    // A title sort counts an empty number cell as 0.
    bool emptyNumberIsZero = false;
    // A refreshed row gets its hidden cells after the key read again too.
    bool refreshRewritesHidden = false;
    // After a saved column layout: every order of the stage, the first page of the condition,
    // or an empty list left to the window.
    enum class AfterLayout { WholeStage, FirstPage, Empty } afterLayout = AfterLayout::Empty;
    // A row's hidden cells (the key first), its image and its colours from those cells.
    QStringList (*hiddenCells)(const OrderRecord &record) = nullptr;
    int (*image)(const OrderRecord &record) = nullptr;
    RowColours (*colours)(const QStringList &hidden, const QList<OrderMark> &marks,
                          bool highlighted) = nullptr;
};

// The list of the review window (订单审核), the search window (订单查询) or the shipping window
// (发货出库).
const OrderListSpec &OrderListSpecOf(OrderListProfile profile);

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
class OrderListModel : public ListRowsModel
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

    OrderListProfile profile() const { return m_spec.profile; }
    const OrderListSpec &spec() const { return m_spec; }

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
    void setRecords(const Db::RowSet &records, const QDateTime &now);
    // Adds the rows of a further part of the same query after those on show.
    void appendRecords(const Db::RowSet &records, const QDateTime &now);
    // Rewrites the configured cells of `row` from `record` and its image; in the search list
    // its hidden cells too, all but the key.
    void refreshRecord(int row, const QSqlRecord &record, const QDateTime &now);
    // Rewrites the hidden cells of `row` after the key from `record`.
    void refreshHidden(int row, const QSqlRecord &record);
    void clear();
    // Removes `row` (an order that left the list) and reports it with orderRowRemoved().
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

    // Whether the cells of `column` hold figures: a configured column of one of `figureFields`
    // (OrderFigureFields of the list's table), or a hidden column of a figure.
    bool holdsFigures(int column, const QStringList &figureFields) const;

    // Every cell of a row, the hidden ones included.
    QStringList cells(int row) const;
    // The hidden cells of a row, from the key on.
    QStringList hiddenCells(int row) const;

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
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    void reorderRows(const QList<int> &order) override;

signals:
    // An order left the list through removeOrderRow (not a new load).
    void orderRowRemoved();

private:
    // A list may hold half a million orders: the cells of the rows read together are kept in one
    // block (m_texts), so the rows go with a release a block.
    struct Row
    {
        PackedRows::Row cells;
        int image = NoPicture;
    };

    QStringList configuredCells(const OrderRecord &record, const QDateTime &now) const;
    void rowChanged(int row);

    const OrderListSpec &m_spec;
    QList<GridColumn> m_columns;
    QList<Row> m_rows;
    PackedRows m_texts;
    QList<OrderMark> m_marks;
    QStringList m_readableFields;
};

// The order a title click on an order list or a goods list puts its rows in, for a model whose
// cells `cell(row, column)` gives.
std::function<bool(int a, int b)> OrderRowsBefore(const OrderSortState &sort,
                                                  std::function<QString(int row, int column)> cell);

// The text of a field as the order lists show it: numbers in their general form.
inline QString OrderFieldText(const QVariant &value)
{
    return ListRowsModel::valueText(value);
}

// The picture of the row image lists (OrderPicture); a null icon for NoPicture.
QIcon OrderPictureIcon(int picture);
