/*
 * Holds the cutting, cleaning and number reading that the page parsers share. A parser cuts raw
 * texts with PageCutter, CutBetween or PiecesAfterEach, turns numbers and addresses into their
 * parts, and passes the finished ParsedPage through ValuesAsTheReaderSees. A cut that fails yields
 * NotFoundText rather than an error, so callers test for that text or turn it into an empty
 * string.
 */
#include "companion/ParsedPage.h"

#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/PageText.h"
#include "order/registration/OrderTextValues.h"
#include "platform/text/TextUtil.h"

QString OldFormPage(const QString &page)
{
    OldFormOptions options;
    options.colSpanSpelt = true;
    // Some markers span two elements with the line break between them, such as "<TR>\r\n<TD><B>"
    // in JapanOrderPage, and depend on this form.
    options.crLfBetweenElements = true;
    return NormaliseBodyHtml(page, options);
}

QString CleanCellText(const QString &cell)
{
    return CutCellText(WithoutTags(cell), CellMarkup::AlsoLowerCase);
}

QString PageTimeText(const QString &cut)
{
    return TrimSpacesAndFullWidth(cut);
}

namespace parsedpage_detail {

QString readerText(const QString &value)
{
    // Tags go before character references are decoded, so "&lt;b&gt;" ends up as the visible text
    // "<b>" instead of being removed as a tag. Trimming comes last and also acts on what decoding
    // produced.
    return Text::trim(DecodeCharacterReferences(WithoutTags(value)));
}

void readerText(std::optional<QString> &value)
{
    // An unset value stays unset, so it remains distinct from one that was read as empty.
    if (value)
        value = readerText(*value);
}

} // namespace parsedpage_detail

ParsedPage ValuesAsTheReaderSees(ParsedPage page)
{
    using parsedpage_detail::readerText;
    for (std::optional<QString> *value :
         {&page.orderNo, &page.payNo, &page.time, &page.nickname, &page.postage, &page.name,
          &page.phone, &page.email, &page.province, &page.city, &page.area, &page.address,
          &page.postcode, &page.shipText, &page.message, &page.memo})
        readerText(*value);
    for (ParsedGoodsLine &line : page.lines) {
        line.goodsNO = readerText(line.goodsNO);
        line.tradeName = readerText(line.tradeName);
        line.spec = readerText(line.spec);
    }
    for (QString &notice : page.notices)
        notice = readerText(notice);
    return page;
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
    // Text that is no whole number, such as "" or "2.0", counts as 1, while a readable "0" stays
    // 0.
    return ok ? value : 1;
}

QString PageAmountText(const QString &text)
{
    const QString trimmed = text.trimmed();
    double value = 0;
    if (!Text::parseNumber(trimmed, &value))
        return QStringLiteral("0");
    // Read from its digits: a double would drop some of a large amount's.
    const std::optional<MoneyFigure> amount = MoneyFigure::fromText(trimmed);
    if (amount && !amount->beyondReach())
        return amount->text();
    // An exponent form, or a number no amount comes near, which the box then refuses.
    return Text::generalNumber(value);
}

double DiscountFactor(double amount, int quantity, double price)
{
    // The amount is what was taken off the whole line: 20 off 2 pieces at 50 gives 1 - 20 / 100 =
    // 0.8. A total of 0 or less gives 1, which also avoids a division by zero.
    const double total = quantity * price;
    return total > 0 ? 1 - amount / total : 1.0;
}

AddressParts SplitAddressAt(const QString &address, const QString &separator)
{
    // With blanks as separator, "上海市 上海市 浦东新区 X路" gives province "上海市", then city "上海市" between
    // the first two blanks. The area is searched in "上海市 浦东新区 X路" behind "上海市 " and comes out as
    // "浦东新区". The area needs a separator behind it to be found.
    AddressParts parts;
    const qsizetype first = address.indexOf(separator);
    if (first >= 0)
        parts.province = CleanCellText(address.left(first));
    parts.city = CleanCellText(ExtractBetweenMarkers(0, address, separator, 0, separator));
    // Behind the province: where province and city are one name, the first "上海市 " is the
    // province's.
    const QString behindProvince = first < 0 ? address : address.mid(first + separator.size());
    parts.area = CleanCellText(
        ExtractBetweenMarkers(0, behindProvince, parts.city + separator, 0, separator));
    return parts;
}

AddressParts SplitAddressByBlanks(const QString &address)
{
    return SplitAddressAt(address, QStringLiteral(" "));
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
    // The list gets one entry for each start marker found, with NotFoundText where no end follows
    // or the piece is too long, so callers can match entries to starts by index. Pieces may
    // overlap: with start "S" and end "E", "S a S b E" gives "a S b" and "b".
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
        // A new end is searched for when the known one lies before this piece. Once a search
        // fails, no later start can have an end either, so searching stops.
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
        pieces.append(IsOverCutLimit(piece) ? NotFoundText : Text::trim(piece));
    }
    return pieces;
}

QString CutBetween(const QString &text, const QString &start, const QString &end, int n)
{
    // n is the number of start markers passed over: 0 cuts behind the first one, 1 behind the
    // second.
    return ExtractBetweenMarkers(n, text, start, 0, end);
}

QString EmptyWhenNotFound(const QString &value)
{
    return value == NotFoundText ? QString() : value;
}

QString PageCutter::operator()(const QString &start, const QString &end, int n) const
{
    const QString value = CutBetween(older, start, end, n);
    // An empty cut counts as found and is returned as it is. The second cut's result is returned
    // even when it fails too, so callers can still receive NotFoundText.
    return value.contains(NotFoundText) ? CutBetween(given, start, end, n) : value;
}

QString SpecValues(const QString &spec, const QString &spanOpen, const QString &spanClose)
{
    if (spec == NotFoundText)
        return QString();
    const QString blank = QStringLiteral(" ");
    // The span tags become blanks instead of vanishing, so that neighbouring values do not run
    // together: "A</SPAN><SPAN>B" turns into "A  B" before the values are extracted.
    return ExtractPropValues(ReplaceAllText(ReplaceAllText(spec, spanClose, blank), spanOpen, blank));
}
