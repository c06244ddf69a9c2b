#pragma once

#include "core/MoneyText.h"
#include "platform/sheet/SheetWriter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <limits>

// The amounts an import is handed that no currency column keeps as written, and the largest
// that it does, as a sheet holds them: in number cells (a double, whatever the fifteen digits a
// spreadsheet shows of it) and in text cells or text files (the text as typed). Every importer
// of amounts and counts keeps each as `kept` or refuses it for `fault`.
namespace hostile {

struct SheetAmount
{
    QVariant cell; // a double: a number cell; a text: a text cell, or a field of a text file
    QString kept;  // the amount kept, in its four places; empty when refused
    MoneyTextFault fault = MoneyTextFault::None;

    bool numberCell() const { return cell.typeId() == QMetaType::Double; }
    // What an import says of a refused case after the name of its cell ("…的数量超出范围"):
    // `notANumber` (the import's own words) for a text that is no number, "nan" or "inf".
    QString faultWords(const QString &notANumber) const
    {
        if (fault == MoneyTextFault::BeyondRange)
            return QStringLiteral("超出范围");
        if (fault == MoneyTextFault::TooManyDigits)
            return QStringLiteral("位数太多，无法准确记下");
        return notANumber;
    }
    // The cell as a test names it: "number 1e+308", "text 1e308".
    QString describe() const
    {
        return numberCell() ? QStringLiteral("number %1").arg(cell.toDouble(), 0, 'g', 17)
                            : QStringLiteral("text %1").arg(cell.toString());
    }
};

inline const QList<SheetAmount> &sheetAmounts()
{
    using F = MoneyTextFault;
    static const QList<SheetAmount> cases = {
        // Held as 99999999999999.984375, which fifteen digits show as 100000000000000.
        {99999999999999.99, {}, F::TooManyDigits},
        {QStringLiteral("99999999999999.99"), {}, F::TooManyDigits},
        // Fifteen digits show 123456789012.346.
        {123456789012.3456, QStringLiteral("123456789012.3456")},
        {QStringLiteral("123456789012.3456"), QStringLiteral("123456789012.3456")},
        {922337203685477.0, QStringLiteral("922337203685477")},
        {QStringLiteral("922337203685477"), QStringLiteral("922337203685477")},
        // No number cell holds one cent beyond: its nearest double is the largest amount.
        {922337203685477.01, QStringLiteral("922337203685477")},
        {QStringLiteral("922337203685477.01"), {}, F::BeyondRange},
        {std::numeric_limits<double>::quiet_NaN(), {}, F::NotFinite},
        {QStringLiteral("NaN"), {}, F::NotFinite},
        {std::numeric_limits<double>::infinity(), {}, F::NotFinite},
        {QStringLiteral("inf"), {}, F::NotFinite},
        {1e308, {}, F::BeyondRange},
        {QStringLiteral("1e308"), {}, F::BeyondRange},
        // A worked-out cell (=0.1+0.2) holds 0.30000000000000004 and shows 0.3.
        {0.1 + 0.2, QStringLiteral("0.3")},
    };
    return cases;
}

// The cases as a text file holds them: the text cells only.
inline QList<SheetAmount> textAmounts()
{
    QList<SheetAmount> texts;
    for (const SheetAmount &amount : sheetAmounts()) {
        if (!amount.numberCell())
            texts.append(amount);
    }
    return texts;
}

// Writes a workbook of the one sheet `sheet`: `titles` on its first row and `row` under them,
// each cell as a spreadsheet keeps it (a double as a number, a text as a text; an invalid value
// leaves the cell empty).
inline bool writeBook(const QString &path, const QString &sheet, const QStringList &titles,
                      const QVariantList &row)
{
    Sheet::WorkbookWriter book(path);
    book.addSheet(sheet);
    for (int column = 0; column < titles.size(); ++column)
        book.writeText(0, column, titles.at(column));
    for (int column = 0; column < row.size(); ++column) {
        const QVariant &cell = row.at(column);
        if (cell.typeId() == QMetaType::Double)
            book.writeNumber(1, column, cell.toDouble());
        else if (cell.isValid())
            book.writeText(1, column, cell.toString());
    }
    return book.save();
}

} // namespace hostile
