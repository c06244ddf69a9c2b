#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>

// Internals shared by the format readers behind Sheet::sheetNames and Sheet::readTable.
namespace Sheet::detail {

// The cells of one row that hold text: (column number from 0, text), in column order. Only
// filled cells are kept, so memory follows the cells and not the widest row.
using RowCells = QList<QPair<int, QString>>;

// Cells of one sheet as found in the file.
struct CellGrid
{
    // Row number (from 0) -> the filled cells of that row. Rows that hold nothing need not be
    // present.
    std::map<int, RowCells> rows;
    // (row, column) -> the number a number cell holds, where its text does not give it back or
    // gives it only as a long whole number.
    std::map<std::pair<int, int>, double> heldNumbers;
    // (row, column) -> the digits a workbook writes for such a number ("99999999999999.99",
    // "1e308"), where the format keeps the number as text.
    std::map<std::pair<int, int>, QString> writtenNumbers;
    // (row, column) -> what a spreadsheet shows of a cell the file keeps no value for: an error
    // value ("#DIV/0!") or a formula saved without its result ("=B2*C2"). Such a cell has no
    // text.
    std::map<std::pair<int, int>, QString> valueless;
};

// Limits of the largest sheets a spreadsheet program writes; anything beyond is damage.
inline constexpr int MaxSheetRows = 1048576;
inline constexpr int MaxSheetColumns = 16384;

// One opened workbook or text file.
class SheetSource
{
public:
    virtual ~SheetSource() = default;
    virtual QStringList sheetNames() const = 0;
    // Reads sheet `index` of sheetNames(); false with *error set on damage.
    virtual bool readSheet(int index, CellGrid *grid, QString *error) = 0;
};

// Puts `text` into `grid` at (row, column); an empty text is no cell.
void setCell(CellGrid *grid, int row, int column, const QString &text);

// Puts a number cell into `grid` at (row, column): its text (numberText), and the number
// itself where that text does not read back as it, with the digits the file wrote for it
// (`written`, empty for a format that keeps the number in binary).
void setNumberCell(CellGrid *grid, int row, int column, double value,
                   const QString &written = QString());

// Puts a cell the file keeps no value for into `grid` at (row, column), in place of anything
// read there before: `shown` is what a spreadsheet shows of it ("#DIV/0!", "=B2*C2").
void setValuelessCell(CellGrid *grid, int row, int column, const QString &shown);

// What a spreadsheet shows of an error value of the binary formats, by its code: "#DIV/0!" for
// 0x07; "#N/A" for a code it does not know.
QString errorValueText(int code);

// The error values of sheet `sheetName` of the .xls workbook at `path`, which freexl reads as
// empty cells or as the number 1, into `grid` as valueless cells. A workbook whose records
// cannot be followed leaves the grid as it is.
void markXlsErrorCells(const QString &path, const QString &sheetName, CellGrid *grid);

// The text of a number as a cell gives it: up to 15 significant digits, no trailing zeros, as
// spreadsheets show a number; "nan", "inf" or "-inf" for a number that is not finite.
QString numberText(double value);

// The text of a date serial of the spreadsheet's day count: "yyyy-MM-dd" for a whole day,
// "yyyy-MM-dd HH:mm:ss" with a time, "HH:mm:ss" for a time of day alone. Serials out of the
// calendar's range give the number's text.
QString dateSerialText(double serial, bool dateBase1904);

// Messages for the user.
QString damagedFileMessage(const QString &path, const QString &detail);

std::unique_ptr<SheetSource> openXlsx(const QString &path, QString *error);
std::unique_ptr<SheetSource> openXls(const QString &path, QString *error);
std::unique_ptr<SheetSource> openTextSheet(const QString &path, QString *error);

} // namespace Sheet::detail
