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
// dropped ("123456789012.3456", "0.3" for 0.30000000000000004); any other gives the shortest
// text of the number, which the rule refuses again wherever the text is read. Every other cell
// gives its text as it stands.
QString AmountCellText(const Sheet::Rows &rows, qsizetype row, int column);
// The same for data row `row` of the named column; "" when the table has no such column.
QString AmountCellText(const Sheet::Table &table, int row, const QString &column);

// What is wrong with an imported amount or count, in words that follow the name of its cell:
// "超出范围" beyond the range, "位数太多，无法准确记下" with more digits than are kept, and
// `notANumber` for a text that is no number, "nan" or "inf".
QString AmountFaultWords(MoneyTextFault fault, const QString &notANumber);
