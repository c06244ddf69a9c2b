#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Barcode symbols drawn by zint, as filled rectangles that the report places and scales.
namespace Report {

struct BarcodeSymbol
{
    bool ok = false;
    QString error;
    QSizeF size;         // whole symbol with its quiet zones, in zint's units
    QList<QRectF> bars;  // dark rectangles in the same units
    bool square = false; // two-dimensional: keep its proportions
};

// `type`: "code128", "code39", "ean13" or "qrcode". Data that the type cannot carry gives a
// symbol with ok false and zint's message.
BarcodeSymbol encodeBarcode(const QString &type, const QString &data);

bool isBarcodeType(const QString &type);

} // namespace Report
