#pragma once

#include "core/MoneyText.h"

#include <QString>

namespace Sheet {
class Rows;
struct Table;
} // namespace Sheet

// The text of a sheet's cell that an import reads an amount or a count from, by the rule of
// every amount typed (ReadTypedMoney). A spreadsheet shows a number in fifteen digits, which
// may be another amount than the cell holds: the cell holding 123456789012.3456 shows
// "123456789012.346", the one holding 99999999999999.984375 (99999999999999.99 as typed)
// "100000000000000". A number cell is therefore read by the number it holds (ReadHeldMoney):
// an amount a currency column keeps gives that amount in its four places, trailing zeros
// dropped ("123456789012.3456", "0.3" for 0.30000000000000004); any other gives the digits the
// workbook wrote for it ("99999999999999.99") where they are plain decimals no more than the
// fewest that read back as the number, else those fewest ("99999999999999.98" for a file that
// wrote "99999999999999.984", "1E+308" for "1e+308"): the rule refuses that text again wherever it
// is read, and a refusal quotes it as the seller reads it. A cell the file keeps no value for gives
// what the sheet shows of it ("#DIV/0!", "=B2*C2"), which is no number: every import refuses it as
// it refuses a text, where an empty cell might count as 0. Every other cell gives its text as
// it stands.
QString AmountCellText(const Sheet::Rows &rows, qsizetype row, int column);
// The same for data row `row` of the named column; "" when the table has no such column.
QString AmountCellText(const Sheet::Table &table, int row, const QString &column);

// What is wrong with an imported amount or count, in words that follow the name of its cell:
// MoneyFaultWords beyond the range ("超出了可记的范围（-922337203685477到922337203685477）") and
// with more digits than are kept ("位数太多，无法准确记下"), and `notANumber` for a text that is
// no number, "nan" or "inf".
QString AmountFaultWords(MoneyTextFault fault, const QString &notANumber);
