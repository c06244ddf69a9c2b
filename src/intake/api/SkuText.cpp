/*
 * Reduces the sku text of a goods line to its bare values when the bAutoSpecDel setting is on, and
 * passes it through unchanged otherwise.
 */
#include "intake/api/SkuText.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"

QString ExtractSkuValues(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QString trimmed = Text::trim(text);
    const qsizetype colon = trimmed.indexOf(u':');
    if (colon < 0)
        return trimmed;
    const QString values = Text::trim(Text::gbkLeft(trimmed.mid(colon + 1), 100));
    const qsizetype semicolon = values.indexOf(u';');
    const qsizetype nextColon = values.indexOf(u':');
    // "颜色:红色;尺码:XL" arrives here as "红色;尺码:XL" and leaves as "红色XL". When the first colon is
    // missing or stands before the semicolon, the values stay whole.
    if (semicolon < 0 || nextColon < semicolon)
        return values;
    // ";尺码:" of the second pair; a third pair keeps its key.
    return ReplaceAllText(values, values.mid(semicolon, nextColon - semicolon + 1), QString());
}

QString SpecFromSkuText(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return BaseSettings.bAutoSpecDel ? ExtractSkuValues(text) : text;
}
