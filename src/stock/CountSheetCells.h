#pragma once

#include "stock/CountSheet.h"
#include "ui/StringGridCells.h"

#include <QHash>
#include <QSet>

// The cells of the count sheet: one line per listed goods, the book quantity and the counted
// quantity beside it, and the goods' RecID and barcode in two hidden columns. Only 实际库存,
// 仓位 and 成本价 take typing. The cells remember which row a key was typed into last
// (EditedRow) and which of its cells were typed into, for the write-back.
class CountSheetCells : public StringGridCells
{
    Q_OBJECT

public:
    enum Column {
        GoodsNOColumn = 1,
        NameColumn,
        SpecColumn,
        StockColumn,
        CountColumn,
        PlaceColumn,
        CostColumn,
        RecIDColumn,
        BarcodeColumn
    };

    explicit CountSheetCells(QObject *parent = nullptr);

    // The listed goods; one empty line when there are none. The current cell goes to row 1
    // in 实际库存 and no row is marked as edited.
    void setRows(const QList<CountSheetRow> &rows);
    // More listed goods after the others (a sheet listed in parts); what was typed stays.
    void appendRows(const QList<CountSheetRow> &rows);
    // The listed goods as the cells hold them now (the goods number without its leading
    // blank); the empty line of an empty sheet is left out.
    QList<CountSheetRow> rows() const;
    int listedCount() const { return m_listed; }

    // The row typed into and not yet written back; 0 for none.
    int EditedRow = 0;
    // What was typed into the edited row: its RecID with the typed cells.
    CountRowEdit typedEdit() const;
    // Marks `row` as edited with the cell `column` typed into (a scan, a refused count).
    void markTyped(int row, int column);
    // The edited row was written back.
    void clearEdited();

    // The seven shown texts of each line, as the sheet's workbook takes them.
    QList<QStringList> shownRows() const;
    QStringList shownTitles() const;

    void selectCell(int row, int column) override;
    void editText(int row, int column, const QString &text) override;
    void keyPress(QChar key) override;
    void doubleClick() override {}
    QColor cellBackground(int row, int column) const override;

signals:
    // A cell became current by the user or the program; the sheet writes back then.
    void cellSelected(int row);

private:
    int m_listed = 0;
    QHash<int, QSet<int>> m_typed;
};
