#pragma once

#include "core/MoneyText.h"
#include "platform/sheet/SheetWriter.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <limits>

#include <zip.h>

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
    // What an import says of a refused case after the name of its cell
    // ("…的数量超出了可记的范围（…）"): `notANumber` (the import's own words) for a text that is
    // no number, "nan" or "inf".
    QString faultWords(const QString &notANumber) const
    {
        if (fault == MoneyTextFault::BeyondRange)
            return QStringLiteral("超出了可记的范围（-922337203685477到922337203685477）");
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

// A cell a spreadsheet keeps no value for, as other programs write them: an error value, or a
// formula saved without its result (a program that leaves working formulas out to the
// spreadsheet writes none). An import reads each as what the sheet shows of it, no number.
struct ValuelessCell
{
    QString what;   // how a test names it
    QByteArray xml; // the cell's attributes and content after "<c r=…"
    QString shown;  // what the sheet shows of it, as a refusal quotes it
};

inline const QList<ValuelessCell> &valuelessCells()
{
    static const QList<ValuelessCell> cells = {
        {QStringLiteral("error value"), " t=\"e\"><v>#DIV/0!</v>", QStringLiteral("#DIV/0!")},
        {QStringLiteral("formula without its result"), "><f>B2*C2</f>", QStringLiteral("=B2*C2")},
    };
    return cells;
}

// A number cell with the digits as a program wrote them ("99999999999999.99", "1e308"), where a
// double is written in seventeen digits.
struct WrittenNumber
{
    QByteArray digits;
};

// Writes a workbook of the one sheet `sheet` as another program writes it, part by part:
// `titles` on its first row and `row` under them, a double as a number cell, a text as a text
// cell, a ValuelessCell or a WrittenNumber (QVariant::fromValue) as that cell; an invalid value
// leaves the cell out.
inline bool writeHandMadeBook(const QString &path, const QString &sheet, const QStringList &titles,
                              const QVariantList &row)
{
    const auto reference = [](int column, int line) {
        return QByteArray(1, char('A' + column)) + QByteArray::number(line);
    };
    const auto text = [](const QString &value) {
        return "t=\"inlineStr\"><is><t>" + value.toHtmlEscaped().toUtf8() + "</t></is>";
    };
    QByteArray rows = "<row r=\"1\">";
    for (int column = 0; column < titles.size(); ++column)
        rows += "<c r=\"" + reference(column, 1) + "\" " + text(titles.at(column)) + "</c>";
    rows += "</row><row r=\"2\">";
    for (int column = 0; column < row.size(); ++column) {
        const QVariant &cell = row.at(column);
        if (!cell.isValid())
            continue;
        rows += "<c r=\"" + reference(column, 2) + '"';
        if (cell.metaType() == QMetaType::fromType<ValuelessCell>())
            rows += cell.value<ValuelessCell>().xml;
        else if (cell.metaType() == QMetaType::fromType<WrittenNumber>())
            rows += "><v>" + cell.value<WrittenNumber>().digits + "</v>";
        else if (cell.typeId() == QMetaType::Double)
            rows += "><v>" + QByteArray::number(cell.toDouble(), 'g', 17) + "</v>";
        else
            rows += ' ' + text(cell.toString());
        rows += "</c>";
    }
    rows += "</row>";

    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray relationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const QList<QPair<QByteArray, QByteArray>> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/"
         "vnd.openxmlformats-package.relationships+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {"_rels/.rels", relationships + "<Relationship Id=\"rId1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + main + " xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"" + sheet.toHtmlEscaped().toUtf8() +
                                "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         relationships + "<Relationship Id=\"rId1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + main + "><sheetData>" + rows + "</sheetData></worksheet>"},
    };
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const auto &[name, data] : parts) {
        written = written &&
                  zipOpenNewFileInZip(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0,
                                      nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK &&
                  zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK &&
                  zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

} // namespace hostile
