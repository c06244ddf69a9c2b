#pragma once

#include "accounts/GoodsReturn.h"
#include "ui/StringGridView.h"

#include <QPalette>

#include <functional>

// The goods grid of the return dialog: one row per order line under a caption row, without a
// row-number column; only 本次退 can be typed in, with the editor open there. The row last
// selected is the current row and is drawn highlighted.
class ReturnGridCells : public StringGridCells
{
    Q_OBJECT

public:
    // The grid's columns (货品编号 ... recid) sit from column 1; column 0, the kit's row numbers,
    // has no width.
    enum Column {
        GoodsNOColumn = 1,
        GoodsNameColumn,
        SpecColumn,
        UnitColumn,
        CountColumn,
        ReturnedColumn,
        CanReturnColumn,
        ReturnColumn, // 本次退
        PriceColumn,
        CostColumn,
        RecIDColumn,
    };

    explicit ReturnGridCells(const QList<ReturnLine> &lines, QObject *parent = nullptr);

    // The lines with the counts as they stand in the grid.
    QList<ReturnLine> lines() const;
    // What a data cell is filled with: the button face outside 本次退, the tooltip background
    // across the current row, the grid's own colour in 本次退 of the other rows.
    QPalette::ColorRole background(int row, int column) const;

    void selectCell(int row, int column) override;
    void editText(int row, int column, const QString &text) override;
    void keyPress(QChar key) override;
    void doubleClick() override {}

    // A count was changed by typing, on grid row `row`.
    std::function<void(int row)> countEdited;
    // Enter on the last row.
    std::function<void()> enterOnLastRow;

private:
    QList<ReturnLine> m_lines;
};

class ReturnGoodsGrid : public StringGridView
{
    Q_OBJECT

public:
    explicit ReturnGoodsGrid(const QList<ReturnLine> &lines, QWidget *parent = nullptr);

    ReturnGridCells *cells() const { return m_cells; }

private:
    ReturnGridCells *m_cells;
};
