#pragma once

#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

struct ShipGridOrder;
class QPushButton;
class QTableWidget;

// A combo box whose list is filled once, when it is first dropped down while empty; the text
// in the box stays as it was.
class FillOnDropDownBox : public QComboBox
{
    Q_OBJECT

public:
    FillOnDropDownBox(std::function<QStringList()> fill, QWidget *parent = nullptr);

    void showPopup() override;
    // Fills the list now when it is still empty.
    void fillList();

private:
    std::function<QStringList()> m_fill;
};

// The pieces the batch and consignment grids share: one order per row (row numbers in column
// 0, the fixed order columns 1 to 3, the rest edited in place), the order key kept with its
// row, and the yellow in-cell boxes of the courier and package columns.
namespace ShipGrid {

constexpr int RowNumberColumn = 0;
constexpr int TradeNoColumn = 1;
constexpr int FixedColumns = 4;
// Rows the grids offer; more are added when more orders come.
constexpr int OfferedRows = 499;

struct Column
{
    QString title;
    int width = 80;
    // A value as wide as the widest the column shows: the width fits it and the title.
    QString sample = {};
};

// Titles and widths, `rows` numbered rows, the fixed columns read-only, every other cell
// edited as soon as it is current.
void Setup(QTableWidget *grid, const QList<Column> &columns, int rows = OfferedRows);
// The row after the last filled one (rows are added when the grid is full).
int NextFreeRow(QTableWidget *grid);
QString CellText(const QTableWidget *grid, int row, int column);
void SetCellText(QTableWidget *grid, int row, int column, const QString &text);
// The order key a row was filled with; the number in column 1 is only shown.
QString RowKey(const QTableWidget *grid, int row);
void SetRowKey(QTableWidget *grid, int row, const QString &key);
// The row as the user counts it (from 1).
inline int ShownRow(int row)
{
    return row + 1;
}
// Makes (row, column) the current cell and gives the grid the focus.
void SelectCell(QTableWidget *grid, int row, int column);

} // namespace ShipGrid

// The in-cell box of a grid column (courier or package): a yellow combo box named `boxName`,
// whose list is read once; the text chosen or typed goes into the cell of a row that holds an
// order as soon as it changes and is not empty.
class ShipChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ShipChoiceDelegate(const QString &boxName, std::function<QStringList()> fill,
                       QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    QString m_boxName;
    std::function<QStringList()> m_fill;
    // The list read once, shared by the boxes the column opens one after the other.
    mutable std::optional<QStringList> m_items;
};

// What the batch and consignment shipping dialogs share: the grid StringGrid1 (one order per
// row from column 1, the date, courier and waybill columns after the fixed ones), 确认
// SpeedButton2 and 取消 suiButton1 under it, and the row last made current.
class ShipGridDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        NumberColumn = 0,
        TradeNoColumn = 1,
        CustomerColumn = 2,
        ReceiverColumn = 3,
        DateColumn = 4,
        CourierColumn = 5,
        WaybillColumn = 6,
    };

    int CurrentRow = 0;

    QTableWidget *StringGrid1 = nullptr;
    QPushButton *SpeedButton2 = nullptr; // 确认
    QPushButton *suiButton1 = nullptr;   // 取消

    void StringGrid1SelectCell(int row, int column);

protected:
    // The grid with the shared columns (the waybill column `waybillWidth` wide), then
    // `moreColumns`, the in-cell courier box `courierBoxName`, the buttons under it (the
    // caller connects them), `width` wide.
    ShipGridDialog(QWidget *owner, const QString &objectName, int waybillWidth,
                   const QList<ShipGrid::Column> &moreColumns, const QString &courierBoxName,
                   int width);

    // Fills the next free row with `order` up to the waybill column, dated today; returns
    // the row.
    int addOrderRow(const ShipGridOrder &order);
    // A value still in its cell box counts as typed.
    void commitCellBox();
};
