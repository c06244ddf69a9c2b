#include "core/SheetAmounts.h"

#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"

#include <QLocale>

#include <cmath>

namespace sheetamounts_detail {

// The fewest digits that read back as the number, in plain decimals below 10^15 and from there
// on as a spreadsheet writes a large number: "99999999999999.98", "1E+308",
// "1.7976931348623157E+308".
QString shortestText(double number)
{
    if (std::fabs(number) < 1e15)
        return QString::number(number, 'f', QLocale::FloatingPointShortest);
    return QString::number(number, 'E', QLocale::FloatingPointShortest);
}

} // namespace sheetamounts_detail

QString AmountCellText(const Sheet::Rows &rows, qsizetype row, int column)
{
    // An error value or a formula without its result: what the sheet shows, which is no number.
    if (const std::optional<QString> shown = rows.valuelessCell(row, column))
        return *shown;
    const std::optional<double> held = rows.heldNumber(row, column);
    if (!held)
        return rows.cell(row, column);
    const TypedMoney amount = ReadHeldMoney(*held);
    if (amount.ok())
        return MoneyFigure::of(amount.value).text();
    // Refused: below 10^15 quoted in the decimals the workbook wrote for it, where they are no
    // more than the fewest that read back as the number (a program that writes every number in
    // seventeen digits wrote none the seller typed); a larger one as a spreadsheet shows it.
    const QString shortest = sheetamounts_detail::shortestText(*held);
    const std::optional<QString> written = rows.writtenNumber(row, column);
    if (written && std::fabs(*held) < 1e15 && !written->contains(u'e', Qt::CaseInsensitive) &&
        Text::significantDigits(*written) <= Text::significantDigits(shortest))
        return *written;
    return shortest;
}

QString AmountCellText(const Sheet::Table &table, int row, const QString &column)
{
    const int index = table.columnIndex(column);
    return index < 0 ? QString() : AmountCellText(table.rows, row, index);
}

QString AmountFaultWords(MoneyTextFault fault, const QString &notANumber)
{
    if (fault == MoneyTextFault::BeyondRange || fault == MoneyTextFault::TooManyDigits)
        return MoneyFaultWords(fault);
    return notANumber;
}
