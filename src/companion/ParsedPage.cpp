#include "companion/ParsedPage.h"

#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/PageText.h"
#include "order/registration/OrderTextValues.h"
#include "platform/text/TextUtil.h"

QString OldFormPage(const QString &page)
{
    OldFormOptions options;
    options.colSpanSpelt = true;
    options.crLfBetweenElements = true;
    return NormaliseBodyHtml(page, options);
}

QString CleanCellText(const QString &cell)
{
    return CutCellText(cell, CellMarkup::AlsoLowerCase);
}

double PageAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

int PageQuantity(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 1;
}

QString ShortestDecimalText(double amount)
{
    return QString::number(amount, 'g', 15);
}

double DiscountFactor(double amount, int quantity, double price)
{
    const double total = quantity * price;
    return total > 0 ? 1 - amount / total : 1.0;
}

AddressParts SplitAddressByBlanks(const QString &address)
{
    const QString blank = QStringLiteral(" ");
    AddressParts parts;
    const qsizetype firstBlank = address.indexOf(blank);
    if (firstBlank >= 0)
        parts.province = CleanCellText(address.left(firstBlank));
    parts.city = CleanCellText(ExtractBetweenMarkers(0, address, blank, 0, blank));
    parts.area = CleanCellText(ExtractBetweenMarkers(0, address, parts.city + blank, 0, blank));
    return parts;
}

QString JoinPhones(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + u' ' + second;
}

QString PackageNoticeOf(const QString &row)
{
    const QString package = ExtractBetweenMarkers(0, row, QStringLiteral("套餐："), 0,
                                                  QStringLiteral("<"));
    if (package == NotFoundText || package.isEmpty())
        return QString();
    return QStringLiteral("注意套餐信息：") + package;
}

QStringList PiecesAfterEach(const QString &page, const QString &startMarker,
                            const QString &endMarker)
{
    QStringList pieces;
    if (startMarker.isEmpty())
        return pieces;
    // The end found for one piece serves every later start before it, so a page full of
    // starts is still read once.
    qsizetype end = -1;
    bool endsLeft = !endMarker.isEmpty();
    for (qsizetype at = page.indexOf(startMarker); at >= 0;
         at = page.indexOf(startMarker, at + startMarker.size())) {
        const qsizetype from = at + startMarker.size();
        if (endsLeft && end < from) {
            end = page.indexOf(endMarker, from);
            endsLeft = end >= 0;
        }
        // A character is at least one byte: a longer stretch is over the limit uncopied.
        if (!endsLeft || end - from > 100000) {
            pieces.append(NotFoundText);
            continue;
        }
        const QString piece = page.mid(from, end - from);
        pieces.append(Text::gbkLength(piece) > 100000 ? NotFoundText : Text::trim(piece));
    }
    return pieces;
}

QString CutBetween(const QString &text, const QString &start, const QString &end, int n)
{
    return ExtractBetweenMarkers(n, text, start, 0, end);
}

QString EmptyWhenNotFound(const QString &value)
{
    return value == NotFoundText ? QString() : value;
}

QString PageCutter::operator()(const QString &start, const QString &end, int n) const
{
    const QString value = CutBetween(older, start, end, n);
    return value.contains(NotFoundText) ? CutBetween(given, start, end, n) : value;
}

QString SpecValues(const QString &spec, const QString &spanOpen, const QString &spanClose)
{
    if (spec == NotFoundText)
        return QString();
    const QString blank = QStringLiteral(" ");
    return ExtractPropValues(ReplaceAllText(ReplaceAllText(spec, spanClose, blank), spanOpen, blank));
}
