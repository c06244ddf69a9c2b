/*
 * Tells which kind of order page a text is by searching it for fixed marker texts. The rules are
 * tried in table order and the first hit decides, so a page holding markers of two rules gets the
 * kind of the earlier one.
 */
#include "companion/PageRecognition.h"

const QList<CompanionPageRule> &CompanionPageRules()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<CompanionPageRule> rules{
        {CompanionPageKind::Taobao, {QStringLiteral("尽享淘宝乐趣")}},
        {CompanionPageKind::Paipai, {QStringLiteral("腾讯旗下网站")}},
        {CompanionPageKind::PurchaseOrder, {QStringLiteral("我的采购单")}},
        {CompanionPageKind::Dangdang,
         {QStringLiteral("我的当当"), QStringLiteral("B2C平台商家管理系统")}},
        {CompanionPageKind::Japan, {QStringLiteral("受注情報")}},
    };
    return rules;
}

CompanionPageKind RecogniseCompanionPage(const QString &page)
{
    for (const CompanionPageRule &rule : CompanionPageRules()) {
        for (const QString &marker : rule.markers) {
            // Markers are compared as written: the page's letter case is not folded.
            if (page.contains(marker, Qt::CaseSensitive))
                return rule.kind;
        }
    }
    return CompanionPageKind::None;
}
