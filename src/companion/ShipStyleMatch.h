#pragma once

#include "core/SettingsRecord.h"

#include <QString>

// The seller's shipping style for a platform page's shipping text: the text trimmed of blanks
// and control characters, then the three rules of the settings row read at this call (a rule
// saved a moment ago applies), each compared as stored and exactly; the first equal rule's
// style, else the trimmed text itself. An empty text matches a rule left empty.
QString MatchShipStyle(const QString &shippingText);

// What the matching settings window edits of the settings row.
struct MatchingSettings
{
    bool bSearchGoodsNO = false;
    QString GoodsNOTagHead;
    QString GoodsNOTagTail;
    bool bTradeNameAsGoodsName = false;
    QString SndStyleShop[3];
    QString SndStyleType[3];
    QString SndStyleSoft[3];
};

// The matching settings of a settings row.
MatchingSettings MatchingSettingsOf(const BaseInfoRecord &row);

// Writes the columns of `values` that differ from `stored` to the settings row `stored` was
// read from (a new row when there was none), so settings saved elsewhere since then stay.
// Answers the row's RecID.
qint64 SaveMatchingSettings(const BaseInfoRecord &stored, const MatchingSettings &values);
