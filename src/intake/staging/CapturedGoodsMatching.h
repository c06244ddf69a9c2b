#pragma once

#include "intake/staging/GoodsMatching.h"

#include <QString>

// Matching of goods lines captured from platform seller pages and order reports. Catalogue
// look-ups accept a row only when it is the only one that answers.

// Where a captured line comes from.
enum class CapturedLineSource {
    // A seller page or an order CSV: the line's goods number (if any) is taken as it stands.
    Page,
    // The Taobao order report: the seller code is ignored with the setting bSkipTaobaoCode
    // and taken as a barcode with TaobaoCode2GoodsSpec.
    OrderReport,
};

// A captured goods line as its source gives it.
struct CapturedGoodsLine
{
    QString goodsNO; // the seller code or goods number the source supplies; empty when none
    QString spec;    // the spec text, already cleaned (CleanSpecText) where the source says so
    QString title;
};

// Matches one captured line: the source's number (see CapturedLineSource), then a number
// still empty or "未知" found by the title, then the name, the spec (only when the line brought
// none), the title without blanks and the unit.
MatchedGoods MatchCapturedLine(const CapturedGoodsLine &line, CapturedLineSource source);
