#pragma once

#include "ui/GridWidthMemory.h"
#include "ui/StringGridCells.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

class QSqlRecord;

// The entry grid of the stock windows (stock-in, stock-out, the two grids of assembly):
// rows 1 to 499 of text cells, the row numbers in column 0, a column table of its own per
// grid, and the rules the windows share. What differs between the windows comes in through
// the column table, a few switches and the hooks; EntryGrid shows it.
//
// A row takes part exactly when its goods number (column 1) is not empty; rows keep their
// places (a deleted row is emptied, later rows stay).

// One column of an entry grid.
struct EntryGridColumn
{
    QString caption;    // in row 0; none for column 0
    int width = 0;      // default width
    QString layoutKey;  // key of its remembered width; empty when it is not remembered
    QString buttonName; // object name of the "..." over its selected cell; empty for none
    // A value as wide as the widest the column shows (a goods number, an amount): the default
    // width fits it and the caption; a remembered width still wins.
    QString sample = {};
};

// Samples of the columns the stock grids share (EntryGridColumn::sample): a goods number with
// room for the "..." over its cell, a count, a price and an amount.
namespace EntrySamples {
QString goodsNumber();
inline QString count() { return QStringLiteral("99999"); }
inline QString price() { return QStringLiteral("99999.99"); }
inline QString amount() { return QStringLiteral("9999999.99"); }
} // namespace EntrySamples

struct EntryGridShape
{
    QList<EntryGridColumn> columns; // column 0, the row numbers, first
    // The columns a scan matches the spec in and raises the quantity of.
    int specColumn = 0;
    int countColumn = 0;
    bool widthsDraggable = true;
    // The current row follows a selection in any column, or only in the goods-number column.
    bool anyColumnSetsRow = true;
    // A double click offers to empty the current row.
    bool doubleClickDeletes = true;
    // Width memory: the grid name (empty: widths are not remembered), when stored widths
    // apply, and the columns whose width is stored only while above 0.
    QString layoutName;
    GridWidthMemory::Switch layoutSwitch = GridWidthMemory::Switch::Always;
    QSet<int> storedAboveZero;
};

// What a window adds to the grid's own rules; every hook may be left empty.
struct EntryGridHooks
{
    // The cell has taken a new text (at every keystroke).
    std::function<void(int row, int column)> edited;
    // A cell has become current; the current row and the buttons have moved.
    std::function<void(int row, int column)> selected;
    // "..." of the column was pressed; it acts on currentRow().
    std::function<void(int column)> buttonPressed;
    // A delete has emptied the row.
    std::function<void(int row)> rowCleared;
};

// Cells to write into one row: (column, text).
using EntryCells = QList<QPair<int, QString>>;

// A goods or bundle taken from the goods picker.
struct EntryPick
{
    QString goodsNO;
    QString name;
    QString spec;
    QString unit;
    QString priceCost;
    QString classPath;
    QString kind; // "组合装" for a bundle
};

class EntryGridModel : public StringGridCells
{
    Q_OBJECT

public:
    static constexpr int GoodsColumn = 1;
    static constexpr int LastRow = 499;

    enum class ScanOutcome {
        None,     // an empty box: nothing happened
        Unknown,  // no goods, or several, carry the barcode (the message has been shown)
        Raised,   // the goods' line counts one more
        NotWhole, // the goods' line holds a quantity that is no whole number: unchanged
        Added,    // a new line in the first free row
        GridFull  // no free row (the message has been shown): nothing changed
    };
    struct ScanResult
    {
        ScanOutcome outcome = ScanOutcome::None;
        int row = 0; // the line raised, found or added
        // The box is emptied after a scan that found its goods a line.
        bool clearsBox() const
        {
            return outcome == ScanOutcome::Raised || outcome == ScanOutcome::NotWhole ||
                   outcome == ScanOutcome::Added;
        }
    };

    explicit EntryGridModel(const EntryGridShape &shape, QObject *parent = nullptr);

    const EntryGridShape &shape() const { return m_shape; }
    void setHooks(EntryGridHooks hooks) { m_hooks = std::move(hooks); }

    // The rows that take part, in row order.
    QList<int> lineRowNumbers() const;

    // The row the pickers and the delete act on: that of the last cell selected (in the
    // goods-number column only, where the shape says so); 1 at first.
    int CurrentRow() const { return m_currentRow; }
    // Sets it without selecting a cell (the import moves it past its lines); kept within
    // rows 1 to 499.
    void setCurrentRow(int row);
    // Whether the column's "..." stands over the current cell.
    bool buttonShown(int column) const;

    // The table's events.
    void selectCell(int row, int column) override;
    void editText(int row, int column, const QString &text) override;
    // Enter moves to column 1 of the next row (row 499 stays on row 499).
    void keyPress(QChar key) override;
    // Asks "确定删除该行吗？", then empties the current row.
    void doubleClick() override;
    void pressButton(int column);

    // Empties columns 1 on of the row.
    void clearRow(int row);
    void fillRow(int row, const EntryCells &cells);

    // The goods picker's answer: false for a cancel, and for a bundle after the message
    // "不能选择组合装采购！"; true when the pick may go into a row.
    static bool acceptPick(const EntryPick &pick);

    // A barcode scanned into the box. The one goods with that barcode (GoodsNO, Name, Unit,
    // Price_cost, Class, Spec) raises the quantity of its line (the first of its number and
    // spec) by one while that is a whole number, or fills the first free row with the cells
    // `newLine` gives for it. A barcode of no goods or of several shows
    // "该条码的商品不存在，请在商品目录增加！"; a full grid says so and changes nothing.
    ScanResult scanBarcode(const QString &boxText,
                           const std::function<EntryCells(const QSqlRecord &goods)> &newLine);

    // Column widths remembered for the grid (nothing when it remembers none).
    void LoadGridLayout();
    void SaveGridLayout();

private:
    GridWidthMemory widthMemory() const;

    EntryGridShape m_shape;
    EntryGridHooks m_hooks;
    int m_currentRow = 1;
};
