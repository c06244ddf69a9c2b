#include "core/SheetAmounts.h"

#include "platform/sheet/SheetReader.h"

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

// The significant digits of a number's text: "99999999999999.99" 16, "1.0000000000000001e+308"
// 17, "1E+308" 1, "0.0500" 1.
int significantDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c == u'e' || c == u'E')
            break;
        if (c.isDigit())
            digits += c;
    }
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == u'0')
        ++first;
    qsizetype end = digits.size();
    while (end > first && digits.at(end - 1) == u'0')
        --end;
    return int(end - first);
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
        sheetamounts_detail::significantDigits(*written) <=
            sheetamounts_detail::significantDigits(shortest))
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
