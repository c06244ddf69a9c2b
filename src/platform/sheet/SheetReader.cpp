/*
 * Turns one sheet of a workbook or text file into a table of texts. openSource picks a reader by
 * the file's first bytes, the reader fills a sparse grid, and buildTable crops that grid to its
 * used area and splits it into column names and data rows. Numbers that their text does not fully
 * show, and cells without a value, travel beside the texts in maps keyed by row and column,
 * shifted by the same offsets as the cells. Failures come back as messages for the user.
 */
#include "platform/sheet/SheetReader.h"

#include "platform/db/LiveFiles.h"
#include "platform/sheet/SheetSource.h"
#include "platform/text/TextUtil.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Sheet {

namespace detail {

void setCell(CellGrid *grid, int row, int column, const QString &text)
{
    // An empty text neither creates a cell nor clears an earlier one. buildTable counts on this
    // when it takes the first and last cell of a row as the edges of the used area.
    if (text.isEmpty())
        return;
    // A new text replaces all that was known of the place, or the cell would still report the
    // number of its earlier value. Written digits are only stored along with a held number, so
    // this one test covers both maps.
    if (!grid->heldNumbers.empty()) {
        grid->heldNumbers.erase({row, column});
        grid->writtenNumbers.erase({row, column});
    }
    if (!grid->valueless.empty())
        grid->valueless.erase({row, column});
    RowCells &cells = grid->rows[row];
    // Readers give the cells of a row from left to right, so this appends as a rule.
    auto at = cells.end();
    // Keeps the row sorted, as the binary search in Rows::cell needs. With cells at 0, 2 and 5,
    // column 2 stops on the existing cell and overwrites it, while column 3 goes in before the 5.
    while (at != cells.begin() && std::prev(at)->first >= column)
        --at;
    if (at != cells.end() && at->first == column)
        at->second = text;
    else
        cells.insert(at, {column, text});
}

void setNumberCell(CellGrid *grid, int row, int column, double value, const QString &written)
{
    const QString text = numberText(value);
    // Has to come before the number is stored, because setCell erases the held number of the
    // place.
    setCell(grid, row, column, text);
    // Reading the text back shows whether it lost digits: 0.1 returns as the same double and is
    // not held, while 0.30000000000000004 reads "0.3", which is another double, and is held.
    bool read = false;
    // From 10^15 on the text is the whole number in all its digits (309 of them for 1e308): the
    // number is held too, so that a refusal can quote it as a spreadsheet writes it.
    if (std::isfinite(value) &&
        (text.toDouble(&read) != value || !read || std::fabs(value) >= 1e15)) {
        grid->heldNumbers[{row, column}] = value;
        if (!written.isEmpty())
            grid->writtenNumbers[{row, column}] = written;
    }
}

// Counterpart of setCell: each of the two removes what the other stored, so a place has either a
// text or a valueless mark. The row may stay behind without cells, which buildTable skips.
void setValuelessCell(CellGrid *grid, int row, int column, const QString &shown)
{
    const auto found = grid->rows.find(row);
    if (found != grid->rows.end())
        found->second.removeIf([column](const auto &cell) { return cell.first == column; });
    grid->heldNumbers.erase({row, column});
    grid->writtenNumbers.erase({row, column});
    grid->valueless[{row, column}] = shown;
}

QString errorValueText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    // A code without a case of its own still yields an error text, so the result is never empty.
    default:
        return QStringLiteral("#N/A");
    }
}

QString numberText(double value)
{
    // Not 0: a cell that holds no number must not read as one.
    if (!std::isfinite(value))
        return QString::number(value);
    return Text::fifteenDigitNumber(value);
}

QString dateSerialText(double serial, bool dateBase1904)
{
    // The last day the spreadsheet programs know is 9999-12-31.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return numberText(serial);
    // The whole part counts days and the fraction is the time of day: 45000.5 gives 45000 days and
    // 43200 seconds, read as "2023-03-15 12:00:00" with the 1900 base.
    double days = std::floor(serial);
    qint64 seconds = qRound64((serial - days) * 86400.0);
    // Rounding can fill up the day: 1.999999 leaves 86399.91 seconds, which round to 86400. QTime
    // would wrap that to midnight of the same day, so the day is carried here.
    if (seconds >= 86400) {
        days += 1;
        seconds = 0;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    // A fraction alone is a time without a date, so 0.5 reads "12:00:00". Exactly 0 goes on and
    // reads as the base date.
    if (days == 0 && seconds > 0)
        return time.toString(QStringLiteral("HH:mm:ss"));

    // With the 1900 base, 59 gives 28 February 1900 and 61 gives 1 March. Serial 60 gives 1 March
    // as well, since the day it counts does not exist.
    QDate date;
    if (dateBase1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(qint64(days));
    else
        // Before March 1900 the day count is off by one (it counts a 29 February 1900).
        date = QDate(1899, 12, 31).addDays(qint64(days));
    const QString dateText = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (seconds == 0)
        return dateText;
    return dateText + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

QString damagedFileMessage(const QString &path, const QString &detail)
{
    QString text = QStringLiteral("文件“%1”已损坏，或不是有效的Excel工作簿，无法读取。")
                       .arg(QDir::toNativeSeparators(path));
    if (!detail.isEmpty())
        text += QStringLiteral("\n（%1）").arg(detail);
    return text;
}

} // namespace detail

namespace sheetreader_detail {

using detail::CellGrid;
using detail::SheetSource;

// Returns null when no reader can be had. `error` must not be null here; the public functions pass
// a local string and copy it out only if their caller wants it.
std::unique_ptr<SheetSource> openSource(const QString &path, QString *error)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // Before the file is opened: closing a descriptor of a live data file drops SQLite's locks.
    if (Db::isLiveDataFile(path)) {
        *error = Db::liveDataFileMessage(path);
        return nullptr;
    }
    QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        *error = QStringLiteral("找不到文件“%1”。").arg(shownPath);
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件“%1”：%2").arg(shownPath, file.errorString());
        return nullptr;
    }
    // Eight bytes are enough for the longer signature below. The file is closed again because the
    // readers are given the path and not this handle.
    const QByteArray head = file.read(8);
    file.close();

    // The content decides: a workbook saved under the other extension still opens.
    if (head.startsWith("PK\x03\x04"))
        return detail::openXlsx(path, error);
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return detail::openXls(path, error);
    // Plain text has no signature, so here the name decides. A file named as a workbook that got
    // this far lacks a workbook's first bytes and is reported as damaged.
    const QString suffix = info.suffix().toLower();
    if (suffix == u"csv" || suffix == u"txt")
        return detail::openTextSheet(path, error);
    if (suffix == u"xls" || suffix == u"xlsx")
        *error = detail::damagedFileMessage(path, QString());
    else
        *error = QStringLiteral("文件“%1”不是Excel工作簿（.xls、.xlsx）或文本文件（.csv、.txt），"
                                "无法读取。")
                     .arg(shownPath);
    return nullptr;
}

// The old provider listed sheets as "Sheet1$", quoted when the name holds blanks.
QString plainSheetName(QString name)
{
    // The quotes go first because they enclose the dollar sign: 'My sheet$' becomes My sheet$,
    // then My sheet. The size test keeps a single quote from counting as both ends.
    if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
        name = name.mid(1, name.size() - 2);
    if (name.endsWith(u'$'))
        name.chop(1);
    return name;
}

int findSheet(const QStringList &names, const QString &wanted)
{
    if (wanted.isEmpty())
        return names.isEmpty() ? -1 : 0;
    int index = int(names.indexOf(wanted));
    if (index >= 0)
        return index;
    // The name as given is tried before its stripped form, so "data$" finds a sheet "Data$" even
    // when a sheet "Data" stands before it.
    const QString plain = plainSheetName(wanted);
    for (const QString &candidate : {wanted, plain}) {
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(candidate, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

// The used part of the sheet: from its first non-empty row and column to its last ones.
void buildTable(const CellGrid &grid, Table *table)
{
    int firstRow = -1;
    int lastRow = -1;
    int firstColumn = detail::MaxSheetColumns;
    int lastColumn = -1;
    for (const auto &[row, cells] : grid.rows) {
        if (cells.isEmpty())
            continue;
        // Rows come in ascending order, so the first one with cells is the top; within a row the
        // sorted cells give the left and right edges directly.
        if (firstRow < 0)
            firstRow = row;
        lastRow = row;
        firstColumn = qMin(firstColumn, cells.first().first);
        lastColumn = qMax(lastColumn, cells.last().first);
    }
    // A cell without a value is a used cell too: a row of nothing else is still a data row.
    for (const auto &[at, shown] : grid.valueless) {
        firstRow = firstRow < 0 ? at.first : qMin(firstRow, at.first);
        lastRow = qMax(lastRow, at.first);
        firstColumn = qMin(firstColumn, at.second);
        lastColumn = qMax(lastColumn, at.second);
    }
    // A sheet without used cells leaves the table without columns or rows, and readTable still
    // reports success.
    if (firstRow < 0)
        return;
    table->headerRow = firstRow;
    const int width = lastColumn - firstColumn + 1;

    auto shifted = [&](const detail::RowCells &cells) {
        Rows::Cells out = cells;
        for (auto &cell : out)
            cell.first -= firstColumn;
        return out;
    };

    const auto headerCells = grid.rows.find(firstRow);
    const Rows::Cells header =
        headerCells != grid.rows.end() ? shifted(headerCells->second) : Rows::Cells();
    auto title = header.cbegin();
    // Walks the columns and the sorted titles side by side: titles at 0 and 2 in a width of 4 give
    // the first title, F2, the second title, F4.
    for (int c = 0; c < width; ++c) {
        if (title != header.cend() && title->first == c)
            table->columns.append((title++)->second);
        else
            table->columns.append(QStringLiteral("F%1").arg(c + 1));
    }

    table->rows.setWidth(width);
    auto next = grid.rows.upper_bound(firstRow);
    // Row numbers missing from the grid are appended as blank rows. Without them the data rows
    // would move up and Table::sheetRowNumber would name the wrong sheet row.
    for (int row = firstRow + 1; row <= lastRow; ++row) {
        if (next != grid.rows.end() && next->first == row) {
            table->rows.append(shifted(next->second));
            ++next;
        } else {
            table->rows.append({});
        }
    }
    // Numbers in the header row have no data row to belong to and are left out. With the header in
    // row 5 and the first column 2, sheet cell (7, 4) becomes data row 1, column 2.
    for (const auto &[at, number] : grid.heldNumbers) {
        if (at.first > firstRow)
            table->rows.holdNumber(at.first - firstRow - 1, at.second - firstColumn, number,
                                   grid.writtenNumbers.count(at) ? grid.writtenNumbers.at(at)
                                                                 : QString());
    }
    for (const auto &[at, shown] : grid.valueless) {
        if (at.first > firstRow)
            table->rows.markValueless(at.first - firstRow - 1, at.second - firstColumn, shown);
    }
}

} // namespace sheetreader_detail

Rows::Rows(const QList<QStringList> &rows)
{
    // The width is taken over all rows, and empty texts are not stored; shorter rows are filled up
    // with "" only when they are read.
    for (const QStringList &row : rows)
        m_width = qMax(m_width, int(row.size()));
    for (const QStringList &row : rows) {
        Cells cells;
        for (int c = 0; c < row.size(); ++c) {
            if (!row.at(c).isEmpty())
                cells.append({c, row.at(c)});
        }
        append(std::move(cells));
    }
}

// Unlike cell, this needs a row that exists. Cells beyond the width are dropped, since setWidth
// and append do not check each other.
QStringList Rows::at(qsizetype row) const
{
    QStringList cells(m_width);
    for (const auto &[column, text] : m_rows.at(row)) {
        if (column < m_width)
            cells[column] = text;
    }
    return cells;
}

QString Rows::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_width)
        return QString();
    const Cells &cells = m_rows.at(row);
    // The search relies on column order within the row, which append takes on trust from its
    // caller.
    const auto found = std::lower_bound(
        cells.cbegin(), cells.cend(), column,
        [](const QPair<int, QString> &cell, int wanted) { return cell.first < wanted; });
    return found != cells.cend() && found->first == column ? found->second : QString();
}

std::optional<double> Rows::heldNumber(qsizetype row, int column) const
{
    const auto found = m_heldNumbers.find({row, column});
    if (found == m_heldNumbers.end())
        return std::nullopt;
    return found->second.value;
}

std::optional<QString> Rows::writtenNumber(qsizetype row, int column) const
{
    const auto found = m_heldNumbers.find({row, column});
    // holdNumber stores an empty text when no digits were given, so empty stands for none here.
    if (found == m_heldNumbers.end() || found->second.written.isEmpty())
        return std::nullopt;
    return found->second.written;
}

void Rows::holdNumber(qsizetype row, int column, double value, const QString &written)
{
    m_heldNumbers[{row, column}] = {value, written};
}

std::optional<QString> Rows::valuelessCell(qsizetype row, int column) const
{
    const auto found = m_valueless.find({row, column});
    if (found == m_valueless.end())
        return std::nullopt;
    return found->second;
}

void Rows::markValueless(qsizetype row, int column, const QString &shown)
{
    m_valueless[{row, column}] = shown;
}

void Rows::append(Cells cells)
{
    // Counted before the move, which takes the content out of `cells`.
    m_cellCount += cells.size();
    m_rows.append(std::move(cells));
}

// Compares rows filled up to their width, so tables of different width differ once they have a
// row, and are equal without any. Held numbers and valueless marks do not count.
bool operator==(const Rows &a, const Rows &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype row = 0; row < a.size(); ++row) {
        if (a.at(row) != b.at(row))
            return false;
    }
    return true;
}

int Table::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Table::text(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        return QString();
    return rows.cell(row, c);
}

QStringList sheetNames(const QString &path, QString *error)
{
    QString message;
    const auto source = sheetreader_detail::openSource(path, &message);
    if (error)
        *error = message;
    return source ? source->sheetNames() : QStringList();
}

// The table is emptied at the start and filled only after the last step that can fail, so a false
// return leaves nothing half read in it.
bool readTable(const QString &path, const QString &sheetName, Table *table, QString *error)
{
    *table = Table();
    QString message;
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const auto source = sheetreader_detail::openSource(path, &message);
    if (!source)
        return fail(message);
    const int index = sheetreader_detail::findSheet(source->sheetNames(), sheetName);
    if (index < 0) {
        // findSheet takes the first sheet for an empty name, so failing with one means that the
        // workbook has no sheets at all.
        if (sheetName.isEmpty())
            return fail(
                QStringLiteral("文件“%1”中没有工作表。").arg(QDir::toNativeSeparators(path)));
        return fail(QStringLiteral("文件“%1”中没有名为“%2”的工作表。")
                        .arg(QDir::toNativeSeparators(path), sheetName));
    }
    detail::CellGrid grid;
    if (!source->readSheet(index, &grid, &message))
        return fail(message);
    sheetreader_detail::buildTable(grid, table);
    // Clears a message the caller's string may still hold from an earlier call.
    if (error)
        error->clear();
    return true;
}

} // namespace Sheet
