/*
 * Turns a page's shipping text into a shipping style and moves the matching settings between the
 * settings row and the struct their window edits. Reading and saving both go through
 * copyMatchingSettings, so a new setting has to be added there once to travel both ways.
 */
#include "companion/ShipStyleMatch.h"

#include "intake/staging/SubmitLookups.h"
#include "platform/text/TextUtil.h"

QString MatchShipStyle(const QString &shippingText)
{
    return MapPlatformShipStyle(Text::trim(shippingText), QString(), QString(), QString());
}

namespace {

// The matching settings carry the settings row's own names, so one copy serves both ways.
template <typename From, typename To>
void copyMatchingSettings(const From &from, To &to)
{
    to.bSearchGoodsNO = from.bSearchGoodsNO;
    to.GoodsNOTagHead = from.GoodsNOTagHead;
    to.GoodsNOTagTail = from.GoodsNOTagTail;
    to.bTradeNameAsGoodsName = from.bTradeNameAsGoodsName;
    // The bound 3 must agree with the length of the SndStyle arrays in MatchingSettings.
    for (int rule = 0; rule < 3; ++rule) {
        to.SndStyleShop[rule] = from.SndStyleShop[rule];
        to.SndStyleType[rule] = from.SndStyleType[rule];
        to.SndStyleSoft[rule] = from.SndStyleSoft[rule];
    }
}

} // namespace

MatchingSettings MatchingSettingsOf(const BaseInfoRecord &row)
{
    MatchingSettings values;
    copyMatchingSettings(row, values);
    return values;
}

qint64 SaveMatchingSettings(const BaseInfoRecord &stored, const MatchingSettings &values)
{
    // Starting from a copy of the stored row keeps every column outside the matching settings
    // equal on both sides of the comparison in WriteBaseInfo.
    BaseInfoRecord edited = stored;
    copyMatchingSettings(values, edited);
    return WriteBaseInfo(stored, edited);
}
