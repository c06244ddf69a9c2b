/*
 * Cuts a tagged goods number out of an item title, and finds goods numbers by name. The policy
 * first picks where the search switch and the two tags come from; the cut then works on copies of
 * the title and the tags, and a title that yields no number ends in an empty text. GoodsNosByName
 * is a separate look-up that shares no state with the cut.
 */
#include "operations/GoodsTitleCut.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

namespace titlecut_detail {

struct TitleTags
{
    bool search = false;
    QString head;
    QString tail;
};

TitleTags tagsOf(TitleCutPolicy policy, const GoodsNoTags &windowCopy)
{
    if (policy == TitleCutPolicy::WindowCopy)
        return {windowCopy.bSearchGoodsNO, windowCopy.GoodsNOTagHead, windowCopy.GoodsNOTagTail};
    if (policy == TitleCutPolicy::PlatformTitles)
        return {BaseSettings.bSearchGoodsNO, BaseSettings.GoodsNOTagHead,
                BaseSettings.GoodsNOTagTail};
    const BaseInfoRecord record = ReadBaseInfo();
    return {record.bSearchGoodsNO, record.GoodsNOTagHead, record.GoodsNOTagTail};
}

} // namespace titlecut_detail

QString CutGoodsNoFromTitle(const QString &title, TitleCutPolicy policy,
                            const GoodsNoTags &windowCopy)
{
    // Working copies: the settings themselves never change, however often a title is cut.
    titlecut_detail::TitleTags tags = titlecut_detail::tagsOf(policy, windowCopy);
    if (!tags.search || tags.head.isEmpty() || tags.tail.isEmpty())
        return QString();
    QString text = title;
    // With head "首" and tail "-", the title "A12-红色" becomes "[A12-红色" and the cut gives "A12".
    // Title and tag must change together, or the cut would look for the character "首" itself.
    if (policy == TitleCutPolicy::PlatformTitles) {
        if (tags.head == QStringLiteral("首")) {
            text.prepend(u'[');
            tags.head = QStringLiteral("[");
        }
        if (tags.tail == QStringLiteral("尾")) {
            text.append(u']');
            tags.tail = QStringLiteral("]");
        }
    }
    const QString goodsNo =
        TrimSpacesAndFullWidth(Text::trim(ExtractBetweenMarkers(0, text, tags.head, 0, tags.tail)));
    // "未知" becomes an empty text, so callers have a single test for a title without a number.
    return goodsNo == QStringLiteral("未知") ? QString() : goodsNo;
}

QStringList GoodsNosByName(const QString &name)
{
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO FROM zt_Goods WHERE Name = ? OR Trade_name = ? "
                                  "OR Trade_name2 = ? OR Trade_name3 = ? ORDER BY RecID LIMIT 2"),
                   {name, name, name, name});
    QStringList numbers;
    for (const QSqlRecord &row : rows)
        numbers << row.value(0).toString();
    return numbers;
}
