#pragma once

#include <QByteArray>
#include <QString>

// How a written workbook looks, read from its parts, for tests of the exports.
namespace sheetlook {

// One part of an .xlsx file ("xl/worksheets/sheet1.xml"); empty when it is missing.
QByteArray zipPart(const QString &path, const char *name);

struct CellLook
{
    int numberFormat = -1; // 49 is text ("@")
    QString fill;          // "FF808080"; empty without a fill
    QString align;         // "center"; empty when not set
    QString font;
    double fontSize = 0;
    bool bordered = false;
    bool found = false; // the cell was written with a format
};

// The look of cell `reference` ("A1") of the first sheet, from the workbook's style table.
CellLook lookOf(const QString &path, const QString &reference);

} // namespace sheetlook
