#pragma once

#include <QComboBox>
#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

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
