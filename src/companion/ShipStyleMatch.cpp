#include "companion/ShipStyleMatch.h"

#include "intake/staging/SubmitLookups.h"
#include "platform/text/TextUtil.h"

QString MatchShipStyle(const QString &shippingText)
{
    return MapPlatformShipStyle(Text::trim(shippingText), QString(), QString(), QString());
}

MatchingSettings MatchingSettingsOf(const BaseInfoRecord &row)
{
    MatchingSettings values;
    values.bSearchGoodsNO = row.bSearchGoodsNO;
    values.GoodsNOTagHead = row.GoodsNOTagHead;
    values.GoodsNOTagTail = row.GoodsNOTagTail;
    values.bTradeNameAsGoodsName = row.bTradeNameAsGoodsName;
    for (int rule = 0; rule < 3; ++rule) {
        values.SndStyleShop[rule] = row.SndStyleShop[rule];
        values.SndStyleType[rule] = row.SndStyleType[rule];
        values.SndStyleSoft[rule] = row.SndStyleSoft[rule];
    }
    return values;
}

qint64 SaveMatchingSettings(const BaseInfoRecord &stored, const MatchingSettings &values)
{
    BaseInfoRecord edited = stored;
    edited.bSearchGoodsNO = values.bSearchGoodsNO;
    edited.GoodsNOTagHead = values.GoodsNOTagHead;
    edited.GoodsNOTagTail = values.GoodsNOTagTail;
    edited.bTradeNameAsGoodsName = values.bTradeNameAsGoodsName;
    for (int rule = 0; rule < 3; ++rule) {
        edited.SndStyleShop[rule] = values.SndStyleShop[rule];
        edited.SndStyleType[rule] = values.SndStyleType[rule];
        edited.SndStyleSoft[rule] = values.SndStyleSoft[rule];
    }
    return WriteBaseInfo(stored, edited);
}
