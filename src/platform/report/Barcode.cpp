/*
 * Turns a type name and a text into dark rectangles with zint's help. The name is mapped to a
 * symbology, zint encodes the UTF-8 text into a vector symbol, and its size and rectangles are
 * copied out before the symbol is freed. Refused input comes back with ok false and the reason in
 * error.
 */
#include "platform/report/Barcode.h"

#include <zint.h>

#include <memory>

namespace Report {

namespace barcode_detail {

// Gives 0 for a name outside these four, which both callers take as unknown. Letter case counts,
// so "EAN13" is not known.
int symbology(const QString &type)
{
    if (type == QLatin1String("code128"))
        return BARCODE_CODE128;
    if (type == QLatin1String("code39"))
        return BARCODE_CODE39;
    if (type == QLatin1String("ean13"))
        return BARCODE_EANX;
    if (type == QLatin1String("qrcode"))
        return BARCODE_QRCODE;
    return 0;
}

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace barcode_detail

bool isBarcodeType(const QString &type)
{
    return barcode_detail::symbology(type) != 0;
}

BarcodeSymbol encodeBarcode(const QString &type, const QString &data)
{
    BarcodeSymbol result;
    const int symbology = barcode_detail::symbology(type);
    if (symbology == 0) {
        result.error = QStringLiteral("unknown barcode type \"%1\"").arg(type);
        return result;
    }
    if (data.isEmpty()) {
        result.error = QStringLiteral("no data");
        return result;
    }
    std::unique_ptr<zint_symbol, barcode_detail::SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0; // the report prints the text in its own font
    // Scanners need the quiet zones; the template's box includes them.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()),
        0);
    // Codes below ZINT_ERROR are warnings that still come with a symbol.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        result.error = QString::fromUtf8(symbol->errtxt);
        return result;
    }
    result.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (auto *rect = symbol->vector->rectangles; rect; rect = rect->next)
        result.bars.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    result.square = symbology == BARCODE_QRCODE;
    // The renderer divides by the width and the height, so neither may be zero.
    result.ok = !result.bars.isEmpty() && result.size.width() > 0 && result.size.height() > 0;
    return result;
}

} // namespace Report
