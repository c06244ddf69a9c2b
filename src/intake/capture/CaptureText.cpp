/*
 * Reduces raw page and report texts to short values by finding, cutting and deleting substrings.
 * CleanSpecText runs ExtractPropValues when the setting asks for it, then deletes the configured
 * words; ExtractPropValues cuts at the first colon and leaves the second key to dropSecondKey.
 * CutCellText and CountOccurrences stand alone.
 */
#include "intake/capture/CaptureText.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"

namespace capturetext_detail {

// The second pair's key and colon, and then every separator, removed from the values that
// follow the first colon. `separator` parts the pairs and comes before the second key.
QString dropSecondKey(QString values, QChar separator, QChar colon)
{
    // The second key lies between the first separator and the first colon. "红 尺码:XL" has them at 1
    // and 4, so "尺码:" goes, then the blank, leaving 红XL. With either missing, or the colon first,
    // the values come back with their separators.
    const qsizetype separatorAt = values.indexOf(separator);
    const qsizetype colonAt = values.indexOf(colon);
    if (separatorAt < 0 || colonAt < 0 || separatorAt > colonAt)
        return values;
    const QString key =
        ExtractBetweenMarkers(0, values, QString(separator), 0, QString(colon)) + colon;
    values = ReplaceAllText(values, key, QString());
    return ReplaceAllText(values, QString(separator), QString());
}

} // namespace capturetext_detail

QString ExtractPropValues(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QString trimmed = Text::trim(text);
    const qsizetype colon = trimmed.indexOf(u':');
    if (colon >= 0) {
        // Trimmed again after the cut: in "颜色: 红 尺码:XL" the blank after the colon would otherwise
        // pass for the separator, and 红 would go with the key.
        const QString values = Text::trim(Text::gbkLeft(trimmed.mid(colon + 1), 100));
        return capturetext_detail::dropSecondKey(values, u' ', u':');
    }
    const qsizetype wideColon = trimmed.indexOf(u'：');
    if (wideColon >= 0) {
        const QString values = Text::gbkLeft(trimmed.mid(wideColon + 1), 100);
        return capturetext_detail::dropSecondKey(values, u';', u'：');
    }
    return trimmed;
}

QString CleanSpecText(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString spec = BaseSettings.bAutoSpecDel ? ExtractPropValues(text) : text;
    // Words go before blanks, so a configured word that contains a blank can still match.
    for (const QString &word : BaseSettings.sSpecDel)
        spec = ReplaceAllText(spec, word, QString());
    return spec.remove(u' ');
}

QString CutCellText(const QString &piece, CellMarkup markup)
{
    struct Removal
    {
        const char16_t *text;
        bool companionOnly; // a form of the cell only the companion's pages write
    };
    // Whole tags come before single characters: with "<" and "=" removed first, "<TD
    // class=fontSize14>" would no longer be found and its letters would stay.
    static const Removal removals[] = {
        {u"td classfontSize14", true},
        {u"<td class=\"fontSize14\">", true},
        {u"<TD class=fontSize14>", false},
        {u"</td>", true},
        {u"</TD>", false},
        {u"<SPAN class=priceText>", false},
        {u"</SPAN>", false},
        {u"<A href=\"", false},
        {u"'", false},
        {u"=", false},
        {u"http://", false},
        {u"<", false},
        {u">", false},
        {u"\"", false},
        {u"\\", false},
        {u"/", false},
    };
    QString text = piece;
    for (const Removal &removal : removals) {
        if (!removal.companionOnly || markup == CellMarkup::AlsoLowerCase)
            text = ReplaceAllText(text, QString::fromUtf16(removal.text), QString());
    }
    return TrimSpacesAndFullWidth(text);
}

int CountOccurrences(const QString &text, const QString &piece)
{
    // An empty piece is found at every position and never moves the search on, so the loop would
    // not end.
    if (piece.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(piece); at >= 0; at = text.indexOf(piece, at + piece.size()))
        ++count;
    return count;
}
