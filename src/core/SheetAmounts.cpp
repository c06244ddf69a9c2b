#include "core/SheetAmounts.h"

#include "platform/sheet/SheetReader.h"

#include <QLocale>

QString AmountCellText(const Sheet::Rows &rows, qsizetype row, int column)
{
    const std::optional<double> held = rows.heldNumber(row, column);
    if (!held)
        return rows.cell(row, column);
    const TypedMoney amount = ReadHeldMoney(*held);
    if (amount.ok())
        return MoneyFigure::of(amount.value).text();
    return QString::number(*held, 'g', QLocale::FloatingPointShortest);
}

QString AmountCellText(const Sheet::Table &table, int row, const QString &column)
{
    const int index = table.columnIndex(column);
    return index < 0 ? QString() : AmountCellText(table.rows, row, index);
}

QString AmountFaultWords(MoneyTextFault fault, const QString &notANumber)
{
    switch (fault) {
    case MoneyTextFault::BeyondRange:
        return QStringLiteral("超出范围");
    case MoneyTextFault::TooManyDigits:
        return QStringLiteral("位数太多，无法准确记下");
    default:
        return notANumber;
    }
}
