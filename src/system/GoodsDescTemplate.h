#pragma once

#include "messaging/MailPlaceholders.h"

#include <QList>
#include <QString>

// The waybill goods-item template of zt_GoodsDesc (its first row) and whether it is in use.
struct GoodsDescTemplate
{
    QString DefineModal;
    bool bOK = false;
    bool operator==(const GoodsDescTemplate &other) const = default;
};

// The first row; an empty template not in use when the table has none.
GoodsDescTemplate ReadGoodsDesc();
// Writes the first row, making it when the table has none.
void SaveGoodsDesc(const GoodsDescTemplate &values);

// The red runs of a template: each "{." begins one, which runs through the character after
// the next "." (a placeholder's "}"); a "." right behind the "{." ends it after three
// characters, and with no "." behind it runs to the end of the text.
QList<TextSpan> GoodsDescPlaceholderSpans(const QString &text);
