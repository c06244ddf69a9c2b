/*
 * Writes the rows of a table view to a workbook, with a progress window, and opens the saved file.
 * ExportGridToExcel works from the model's values and picks each cell's kind by what it holds;
 * ExportListViewToExcel works from the texts the view shows and picks the kind by the caller's
 * style. Both follow the header's visual order, complete a list still filling in parts before
 * counting its rows, and stop when no path is chosen. Titles go to sheet row 0, so model row r
 * lands in sheet row r + 1.
 */
#include "ui/ExportGridToExcel.h"

#include "core/DataHelpers.h"
#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/sheet/SheetWriter.h"
#include "platform/text/TextUtil.h"
#include "ui/Importprocess.h"
#include "ui/ListRowsModel.h"

#include <QAbstractProxyModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QProgressBar>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>

#include <cmath>

namespace exportgrid_detail {

// One column of the sheet: its place in the list is the sheet column, while `column` says where
// its values lie in the model. A hidden column keeps its place and title and only its cells stay
// blank; `asText` keeps digits from being written as a number.
struct ExportColumn
{
    int column = 0; // in the model
    QString title;
    bool hidden = false;
    bool asText = false;
};

// Finds the field behind a column: first by asking the model under GridFieldNameRole, then by
// following the proxies down to an SQL query model. An empty answer means the field is unknown,
// and gridColumns() then does not treat the column as text.
QString fieldNameOf(const QAbstractItemModel *model, int column)
{
    const QVariant named = model->headerData(column, Qt::Horizontal, GridFieldNameRole);
    if (named.isValid())
        return named.toString();
    // Sorting and filtering proxies sit between a grid and its query.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
        // mapToSource() translates indexes, not bare column numbers, so a cell of row 0 serves as
        // the probe. A proxy without rows has no such cell and gives no name.
        if (!proxy->sourceModel() || proxy->rowCount() == 0)
            return QString();
        // The column number can differ at each layer, so it is translated before stepping down to
        // the source.
        column = proxy->mapToSource(proxy->index(0, column)).column();
        model = proxy->sourceModel();
        if (column < 0)
            return QString();
    }
    if (const auto *query = qobject_cast<const QSqlQueryModel *>(model))
        return query->record().fieldName(column);
    return QString();
}

// Logical indexes found in the grid's header are used on `dataSet` too, so both must number their
// columns alike. If the user dragged model column 2 to the front, the first entry has column 2 and
// its values fill sheet column 0.
QList<ExportColumn> gridColumns(const QAbstractItemModel *dataSet, const QTableView *grid)
{
    QList<ExportColumn> columns;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        ExportColumn column;
        column.column = header->logicalIndex(visual);
        column.title = dataSet->headerData(column.column, Qt::Horizontal).toString();
        // A column narrowed to nothing counts as hidden, just like one hidden by a call.
        column.hidden = grid->isColumnHidden(column.column) || grid->columnWidth(column.column) < 1;
        const QString field = fieldNameOf(dataSet, column.column);
        column.asText = field.compare(u"GoodsNO", Qt::CaseInsensitive) == 0 ||
                        field.compare(u"PostID", Qt::CaseInsensitive) == 0;
        columns.append(column);
    }
    return columns;
}

// A null gives an empty text, so an empty field does not turn into 0. Whole numbers have no case
// of their own and take the default branch.
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Text::generalNumber(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return Clock::dateText(value.toDate());
    case QMetaType::QDateTime:
        return Clock::dateTimeText(value.toDateTime());
    default:
        return value.toString(); // a MoneyFigure: its exact text
    }
}

// A figure (`exact` as the program shows it, `number` its double) in a number cell where the
// sheet keeps it: the spreadsheet programs keep fifteen significant digits of a number, so a
// longer figure (1038311268169.9301, a sum such as 42395556300748.4414) would be held and shown
// as another. Such a figure goes in as its exact text, at the right of its cell as figures stand.
void writeFigure(Sheet::WorkbookWriter &book, int row, int column, const QString &exact,
                 double number, const Sheet::CellFormat &format)
{
    // NaN and the infinities fail the first test and go in as text too, however short they are.
    if (std::isfinite(number) && Text::significantDigits(exact) <= 15) {
        book.writeNumber(row, column, number, format);
        return;
    }
    // A copy of the caller's format, so the figure keeps its font and border and differs only in
    // alignment.
    Sheet::CellFormat figure = format;
    figure.right = true;
    book.writeText(row, column, exact, figure);
}

// The text a cell of `list` shows, as its delegate writes it; with `raw` a text as the list
// holds it (a delegate shows its line breaks as line separators).
QString shownText(const QTableView *list, const QModelIndex &index, bool raw)
{
    const QVariant value = index.data();
    if (!value.isValid() && index.data(GridCellTextRole).isValid())
        return index.data(GridCellTextRole).toString();
    if (raw && value.typeId() == QMetaType::QString)
        return value.toString();
    if (const auto *delegate =
            qobject_cast<const QStyledItemDelegate *>(list->itemDelegateForIndex(index)))
        return delegate->displayText(value, list->locale());
    return value.toString();
}

// A list of the kit still filling in parts reads the rest first.
void completeRows(QAbstractItemModel *model)
{
    // Walks down through any stack of proxies. A proxy without a source ends the walk at null,
    // which the cast below turns into null as well.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    if (auto *rows = qobject_cast<ListRowsModel *>(model))
        rows->completeRows();
}

} // namespace exportgrid_detail

ExportCellFormats GridExportFormats(const QString &fontName, double fontSize)
{
    ExportCellFormats formats;
    formats.plain.fontName = fontName;
    formats.plain.fontSize = fontSize;
    formats.plain.border = true;
    // Copied only after font and border are set, so the title and text looks share them; a change
    // to `plain` further down would not reach them.
    formats.caption = formats.plain;
    formats.caption.centred = true;
    formats.caption.fill = QColor(0x80, 0x80, 0x80);
    formats.text = formats.plain;
    formats.text.numberFormat = QStringLiteral("@");
    return formats;
}

QString ChooseExportFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QString path = dialogs().saveFileName(QStringLiteral("导出到Excel"),
                                          QDir(folder).filePath(QStringLiteral("导出资料.xlsx")),
                                          QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // "a" becomes "a.xlsx" and "a.XLSX" stays as it is. An empty path is left empty, since the
    // callers read it as a cancel.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QLatin1String(".xlsx");
    return path;
}

void ShowExportResult(bool saved, const QString &error, const QString &path)
{
    if (!saved) {
        dialogs().message(QStringLiteral("导出到Excel文件出错，文件没有写成！\n%1").arg(error));
        return;
    }
    // With the workbook written but no program to open it, the user is told where it lies.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        dialogs().info(QStringLiteral("资料已导出到：%1\n没有找到打开该文件的程序。")
                           .arg(QDir::toNativeSeparators(path)));
}

// Confirms, loads all rows, asks for the file, then writes and saves. A refusal, a missing model
// or an empty one ends it without a message and before any file is chosen.
void ExportGridToExcel(QAbstractItemModel *dataSet, QTableView *grid)
{
    using namespace exportgrid_detail;
    if (!dialogs().confirm(QStringLiteral("导出需要一些时间，确定导出当前数据吗？")))
        return;
    if (!dataSet)
        dataSet = grid->model();
    if (!dataSet)
        return;
    // A query model hands its rows over in blocks, and a list may still be filling in parts;
    // the export takes all of them.
    while (dataSet->canFetchMore(QModelIndex()))
        dataSet->fetchMore(QModelIndex());
    exportgrid_detail::completeRows(dataSet);
    // Counted only after all rows are loaded; an earlier count would cut the sheet short and give
    // the progress bar too small a range.
    const int rowCount = dataSet->rowCount();
    if (rowCount == 0)
        return;
    QCoreApplication::processEvents();

    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;

    const QList<ExportColumn> columns = gridColumns(dataSet, grid);
    TForm_Importprocess progress(grid->window());
    progress.ProgressBar1->setRange(0, rowCount);
    progress.show();

    // Every cell of the sheet's range is in 9-point 宋体 with thin lines.
    const auto [plain, caption, text] = GridExportFormats(QStringLiteral("宋体"), 9);

    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("导出资料"));
    for (int c = 0; c < columns.size(); ++c)
        book.writeText(0, c, columns.at(c).title, caption);
    for (int row = 0; row < rowCount; ++row) {
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            const QModelIndex cell = dataSet->index(row, column.column);
            // A hidden column gives a null value, which valueText() turns into an empty cell
            // beneath its title.
            QVariant value = column.hidden ? QVariant() : cell.data();
            // A cell that shows only a tick has no display value; its text comes from the other
            // role.
            if (!column.hidden && !value.isValid())
                value = cell.data(GridCellTextRole);
            // Text columns are decided before any number test, so a goods number held as a number
            // is still written as text. The rest go by the type of the value, not by how its text
            // looks.
            if (column.asText)
                book.writeText(row + 1, c, valueText(value), text);
            else if (IsNumberValue(value) || HoldsMoneyFigure(value))
                writeFigure(book, row + 1, c, valueText(value), value.toDouble(), plain);
            else
                book.writeText(row + 1, c, valueText(value), plain);
        }
        progress.step();
    }
    QString error;
    const bool saved = book.save(&error);
    // Closed before the result is shown, so the progress window does not stay up beside a message.
    progress.close();
    // The grid ends on the last exported row, in the column that was current. Without a current
    // cell that column is -1, and qMax makes it 0. A grid showing another model is left alone, as
    // the index would not belong to it.
    if (grid->model() == dataSet && grid->selectionModel())
        grid->setCurrentIndex(dataSet->index(rowCount - 1, qMax(0, grid->currentIndex().column())));
    ShowExportResult(saved, error, path);
}

// The default style sets no `textColumn`, so every cell, numbers included, goes in as plain text.
void ExportListViewToExcel(QTableView *list)
{
    ExportListViewToExcel(list, ListExportStyle());
}

void ExportListViewToExcel(QTableView *list, const ListExportStyle &style)
{
    using namespace exportgrid_detail;
    // The menu or button that started the export is drawn again first.
    QCoreApplication::processEvents();
    QAbstractItemModel *rows = list->model();
    if (!rows)
        return;
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;
    // Done after the file is chosen, so a cancel costs no reading, and before the count, which
    // needs the full list.
    exportgrid_detail::completeRows(rows);

    const int rowCount = rows->rowCount();
    TForm_Importprocess progress(list->window());
    if (!style.progressCaption.isEmpty())
        progress.setWindowTitle(style.progressCaption);
    // An empty list is still exported: the sheet then holds just the title row.
    progress.ProgressBar1->setRange(0, rowCount);
    progress.show();

    const auto [plain, caption, text] = GridExportFormats(style.fontName, style.fontSize);

    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("导出资料"));
    const QHeaderView *header = list->horizontalHeader();
    QList<bool> textColumns;
    QStringList clipboardLines;
    QString line;
    // The style is asked by logical column, while its answers and the sheet columns go by visual
    // position. Both loops walk the header alike, so the two stay matched.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const QString title = rows->headerData(column, Qt::Horizontal).toString();
        book.writeText(0, visual, title, caption);
        line += title + u'\t';
        // Whole-number division: a column 128 pixels wide gives 12 + 2 = 14 characters.
        if (style.listWidths)
            book.setColumnWidth(visual, list->columnWidth(column) / 10 + 2);
        textColumns.append(style.textColumn && style.textColumn(column));
    }
    if (style.leaveOnClipboard)
        clipboardLines.append(line);
    for (int row = 0; row < rowCount; ++row) {
        line.clear();
        for (int visual = 0; visual < header->count(); ++visual) {
            const QModelIndex cell = rows->index(row, header->logicalIndex(visual));
            QString shown = shownText(list, cell, !style.tidyTexts);
            if (style.tidyTexts) {
                // One list row stays one sheet row. (Delegates show a line feed as a line
                // separator.)
                shown = Text::trim(shown);
                // Trimming came first, so only breaks inside the text are left. Each character
                // gives its own blank: "a", CR, LF, "b" becomes "a", two blanks, "b".
                shown.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar::LineSeparator, u' ');
            }
            // Added before the branches below, two of which leave the cell with `continue`; later,
            // those cells would be missing from the clipboard line.
            line += shown + u'\t';
            if (textColumns.value(visual)) {
                book.writeText(row + 1, visual, shown, text);
                continue;
            }
            // Without a text column rule nothing says which texts may be read as numbers, so none
            // are.
            if (!style.textColumn || style.numbersAsText) {
                book.writeText(row + 1, visual, shown, plain);
                continue;
            }
            bool isNumberText = false;
            // Reads the text in the C locale: "12.50" parses and is written as the number 12.5,
            // while "1,234" does not. Such a text falls to the tests below, which take the number
            // from the cell's own value instead.
            const double number = shown.toDouble(&isNumberText);
            if (isNumberText)
                writeFigure(book, row + 1, visual, shown, number, plain);
            else if (HoldsMoneyFigure(cell.data()))
                writeFigure(book, row + 1, visual, shown, cell.data().toDouble(), plain);
            else if (IsNumberValue(cell.data()))
                book.writeNumber(row + 1, visual, cell.data().toDouble(), plain);
            else
                book.writeText(row + 1, visual, shown, plain);
        }
        if (style.leaveOnClipboard)
            clipboardLines.append(line);
        progress.step();
    }
    // Set once, after all rows, and before saving, so the texts are on the clipboard even when the
    // file cannot be written.
    if (style.leaveOnClipboard)
        QGuiApplication::clipboard()->setText(clipboardLines.join(u'\n'));
    if (!style.progressCaption.isEmpty())
        progress.setWindowTitle(QStringLiteral("正在打开Excel表格，请稍候"));
    QString error;
    const bool saved = book.save(&error);
    progress.close();
    ShowExportResult(saved, error, path);
}
