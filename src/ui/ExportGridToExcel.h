#pragma once

#include "platform/sheet/SheetWriter.h"

#include <QString>
#include <Qt>

#include <functional>

class QAbstractItemModel;
class QTableView;

// Header-data role under which a model can give the field name behind a column, for models
// that are not SQL query models (those give their record's field names themselves).
inline constexpr int GridFieldNameRole = Qt::UserRole + 0x464E;

// Data role under which a cell that shows no text (a yes/no value shown as a tick) gives the
// text it stands for; the exports write that text.
inline constexpr int GridCellTextRole = Qt::UserRole + 0x4354;

// The cell looks of the exports to a workbook: every cell in `fontName` at `fontSize` points
// with thin lines, the title row centred on grey (the old spreadsheet palette's colour 16), and
// text cells formatted as text ("@").
struct ExportCellFormats
{
    Sheet::CellFormat plain;
    Sheet::CellFormat caption;
    Sheet::CellFormat text;
};
ExportCellFormats GridExportFormats(const QString &fontName, double fontSize);

// The two steps every export to a workbook shares. ChooseExportFile asks where to save
// ("导出到Excel", "导出资料.xlsx" in the documents folder); the answer ends in ".xlsx", and is
// empty when the user cancelled. ShowExportResult tells the user when the workbook could not be
// written (with the reason), else opens it with the desktop's program for it.
QString ChooseExportFile();
void ShowExportResult(bool saved, const QString &error, const QString &path);

// Exports the rows of `dataSet` in the column layout of `grid` (its column order, titles and
// hidden columns) to a new .xlsx workbook with the sheet "导出资料", after asking whether to
// go ahead and where to save; the saved file is then opened with the desktop's program for
// it. `dataSet` may be null for the grid's own model. Goods numbers and waybill numbers are
// written as text, so leading zeros stay. Failures are shown to the user; nothing is thrown.
void ExportGridToExcel(QAbstractItemModel *dataSet, QTableView *grid);

// Exports a list as it shows it, as the list windows with tick boxes do: no question first, the
// user chooses the file; row 1 holds every column's title (also for an empty list), then one
// row per list row in the list's order with the texts its cells show, trimmed, line breaks as
// blanks. Each sheet column is as wide as the list column (pixels / 10 + 2 characters); cells
// in 10-point 宋体 with lines, the title row centred on grey. The saved file is then opened
// with the desktop's program for it. Failures are shown to the user; nothing is thrown.
void ExportListViewToExcel(QTableView *list);

// How a list window's export writes its sheet. The defaults are those of
// ExportListViewToExcel(list).
struct ListExportStyle
{
    QString fontName = QStringLiteral("宋体");
    double fontSize = 10; // points
    // The sheet columns as wide as the list's (pixels / 10 + 2 characters); else the sheet's
    // own width.
    bool listWidths = true;
    // Cells trimmed of leading and trailing blanks, line breaks as blanks.
    bool tidyTexts = true;
    // Which list columns (logical index) are text columns: their cells are text formatted as
    // text ("@"), so goods numbers such as "00123" keep their zeros; in the other columns a
    // number is written as a number, unless `numbersAsText`. Unset: every cell is written as
    // plain text.
    std::function<bool(int column)> textColumn;
    bool numbersAsText = false;
    // Which list columns hold figures (amounts, quantities, counts): when set, only their cells
    // are written as numbers, and every other cell as plain text, however much it looks like a
    // number (an order number, a phone number). Unset: as `textColumn` says.
    std::function<bool(int column)> numberColumn;
    // The progress window's caption while the rows are written; empty: its own.
    QString progressCaption = QStringLiteral("正在导出数据，请稍候");
    // The exported texts are also left on the clipboard, replacing what it held: the titles,
    // then one line per row, each cell followed by a tab.
    bool leaveOnClipboard = false;
};

// The same with the window's own style: its font, text columns and width rule. Every column
// of the list is exported, zero-width and hidden ones included. Texts not tidied are written as
// the list holds them, line breaks included.
void ExportListViewToExcel(QTableView *list, const ListExportStyle &style);
