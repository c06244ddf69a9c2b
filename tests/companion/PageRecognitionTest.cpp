/*
 * Runs a table of short page texts through RecogniseCompanionPage and checks the kind each one
 * gets, with two markers, one or none.
 */
#include "companion/PageRecognition.h"

#include <gtest/gtest.h>

namespace pagerecognitiontest {

TEST(PageRecognitionTest, TheFirstRuleWhoseMarkerThePageHoldsDecides)
{
    using Kind = CompanionPageKind;
    struct Case
    {
        QString page;
        Kind kind;
    };
    // Where a text holds two markers, the rank of the rules decides and not the place in the text:
    // 受注情報 loses to 腾讯旗下网站 both before and after it.
    const QList<Case> cases{
        {"<div>尽享淘宝乐趣</div>", Kind::Taobao},
        {"腾讯旗下网站 ... 受注情報", Kind::Paipai},
        {"受注情報 ... 腾讯旗下网站", Kind::Paipai},
        {"我的当当\r\n我的采购单", Kind::PurchaseOrder},
        {"我的采购单 尽享淘宝乐趣", Kind::Taobao},
        {"<td>B2C平台商家管理系统</td>", Kind::Dangdang},
        {"我的当当", Kind::Dangdang},
        {"<title>受注情報</title>", Kind::Japan},
        // A marker split by a line end or another character is no marker.
        {"尽享淘宝\r\n乐趣", Kind::None},
        {"我的 当当", Kind::None},
        {QString(), Kind::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(RecogniseCompanionPage(c.page), c.kind);
    }
}

} // namespace pagerecognitiontest
