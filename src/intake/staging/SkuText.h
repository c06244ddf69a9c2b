#pragma once

#include <QString>

// Platform property texts ("颜色分类:红色;尺码:XL", "颜色:红色|尺码:XL") reduced to spec texts for
// the download. Lengths count GBK bytes and never split a character.

// The values of a property text of the form key:value;key:value: the text after the first
// ":" (at most 100 bytes, trimmed) without the piece from the first ";" up to and including
// the ":" after it. 颜色分类:红色;尺码:XL gives 红色XL; a:1;b:2;c:3 gives 12;c:3 (only the
// second key goes). A text without ":" comes back trimmed; an empty text gives empty.
QString ExtractSkuValues(const QString &text);

// The spec text of a platform property text: its values when the setting bAutoSpecDel is on,
// else the text as it stands.
QString SpecFromSkuText(const QString &text);

// The same for a Paipai stock-attribute text, whose pairs are separated by "|": 颜色:红色|尺码:XL
// gives 红色XL, 颜色:红色|XL gives 红色|XL.
QString ExtractStockAttrValues(const QString &text);
QString SpecFromStockAttr(const QString &text);
