#include "intake/staging/SkuText.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"

namespace skutext_detail {

// The values of pairs key:value joined by `separator`: the text after the first ":" (at most
// 100 GBK bytes, trimmed) without every copy of the piece from the first separator up to and
// including the ":" after it (the second key).
QString extractValues(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return QString();
    const QString trimmed = Text::trim(text);
    const qsizetype colon = trimmed.indexOf(u':');
    if (colon < 0)
        return trimmed;
    const QString values = Text::trim(Text::gbkLeft(trimmed.mid(colon + 1), 100));
    const qsizetype cut = values.indexOf(separator);
    const qsizetype nextColon = values.indexOf(u':');
    if (cut < 0 || nextColon < cut)
        return values;
    // ";尺码:" of the second pair; a third pair keeps its key.
    return ReplaceAllText(values, values.mid(cut, nextColon - cut + 1), QString());
}

// The values when the setting bAutoSpecDel is on, else the text as it stands.
QString specFrom(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return QString();
    return BaseSettings.bAutoSpecDel ? extractValues(text, separator) : text;
}

} // namespace skutext_detail

QString ExtractSkuValues(const QString &text)
{
    return skutext_detail::extractValues(text, u';');
}

QString SpecFromSkuText(const QString &text)
{
    return skutext_detail::specFrom(text, u';');
}

QString ExtractStockAttrValues(const QString &text)
{
    return skutext_detail::extractValues(text, u'|');
}

QString SpecFromStockAttr(const QString &text)
{
    return skutext_detail::specFrom(text, u'|');
}
