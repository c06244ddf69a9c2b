#pragma once

#include "core/MoneyText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Sheet {
struct Table;
}

// Counted quantities taken from files into zt_Goods.StockCheck, the counted quantity of the
// stock count in progress (the empty text: not counted). The Excel sheet and the counting-device
// file wizards share the row check and the writing; they differ only in how a file row becomes
// a CountLine.

// One row of an import file: the barcode and quantity texts as the file gives them, the label
// that names the row in a refusal, and the row's number in messages.
struct CountLine
{
    QString barcode;
    QString quantity;
    QString label;
    int number = 0;
};

// A row that passed the check: its barcode, its quantity as the file wrote it, and that
// quantity as a number.
struct CountEntry
{
    QString barcode;
    QString quantity;
    double value = 0;
    int number = 0; // the file row it came from
};

// What the check made of the rows, in file order. When a quantity is no count kept as written
// (`stopFault`: no number, beyond the range, more digits than are kept), the check stops
// there: `stoppedAt` is that row's number and the lists hold the rows before it.
struct CountCheck
{
    QList<CountEntry> accepted;
    QStringList refused;
    int stoppedAt = 0;
    MoneyTextFault stopFault = MoneyTextFault::None;

    bool complete() const { return stoppedAt == 0; }
};

// Checks the rows in order against the goods catalogue: an empty barcode is refused with
// `emptyBarcodeRefusal` + "(" + label + ")" (a label cut short when it runs long), then an
// empty quantity, a quantity that is no count kept as written (stops the check), a negative
// one ("-0" included), a barcode no goods carries and a barcode two or more goods carry; the
// rest is accepted. A count is kept to four places, as an amount is, so a quantity is read by
// the amount rule (ReadTypedMoney). `step` runs after each row that was looked at to the end.
CountCheck CheckCountLines(const QList<CountLine> &lines, const QString &emptyBarcodeRefusal,
                           const std::function<void()> &step = {});

// The message of a check stopped at row `number` by a quantity that is no number.
QString NotNumericCountMessage(int number);
// The message of a check that stopped, naming the row and what is wrong with its quantity.
QString CountCheckStopMessage(const CountCheck &check);

enum class CountImportMode { Replace, Add };

// "Cover" replaces the counted quantities; any other mode text adds to them.
CountImportMode CountImportModeOf(const QString &importMode);

// The result of writing the counts. Nothing is written when adding meets a goods whose stored
// count is not a number (`brokenBarcode` and `brokenCount` then name it), or a sum no count
// keeps (`overflowRow` names the row, `brokenBarcode` its barcode, `overflowFault` says why).
struct CountImportOutcome
{
    bool written = false;
    QString brokenBarcode;
    QString brokenCount;
    int overflowRow = 0;
    MoneyTextFault overflowFault = MoneyTextFault::None;
};

// Writes the accepted rows in order into StockCheck of the goods carrying their barcodes, as
// text of the count kept to four places (trailing zeros dropped): replacing stores the row's
// quantity, adding stores the count so far (empty or NULL as 0) plus the row's quantity, summed
// exactly, so a barcode on two rows gets the later quantity or the sum of both. All rows go in
// one transaction: a database failure throws and leaves every count as it was. `step` runs
// after each row written.
CountImportOutcome ImportCounts(const QList<CountEntry> &entries, CountImportMode mode,
                                const std::function<void()> &step = {});

// The message for an import stopped by a stored count that is not a number, or by a sum
// beyond the range.
QString BrokenCountMessage(const CountImportOutcome &outcome);

// The rows of a count sheet: barcode from column `barcodeColumn`, quantity from column
// `quantityColumn` (indexes into table.columns; the quantity as AmountCellText reads it). The
// barcode loses the blanks around it, the label is "barcode,quantity" and the first data row is
// row 2, under the title row.
QList<CountLine> CountLinesFromSheet(const Sheet::Table &table, int barcodeColumn,
                                     int quantityColumn);

// A counting device's line cut at every `separator`: field `barcodeField` gives the barcode,
// field `quantityField` the quantity (both counted from 1), texts kept as they stand; a field
// the line lacks is empty. An empty separator leaves the line one field. The label is the
// whole line.
CountLine CutCountLine(const QString &line, int number, const QString &separator, int barcodeField,
                       int quantityField);

// The largest counting device's file read.
inline constexpr qint64 CountFileSizeLimit = 16 * 1024 * 1024;

// Reads the counting device's file `path` into `bytes`; the message when it cannot be read or
// is larger than CountFileSizeLimit (nothing is read then), else the empty text.
QString ReadCountDeviceFile(const QString &path, QByteArray *bytes);

// The text of a counting device's file, decoded as GBK, or as UTF-8 when it begins with the
// UTF-8 byte-order mark, split into lines at CR LF, LF or CR. A line break at the very end
// makes no further line.
QStringList CountFileLines(const QByteArray &bytes);
