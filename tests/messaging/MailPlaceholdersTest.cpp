#include "messaging/MailPlaceholders.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The spans as the texts they cover.
QStringList spanTexts(const QString &text)
{
    QStringList covered;
    for (const TextSpan &span : HighlightPlaceholders(text))
        covered << text.mid(span.start, span.length);
    return covered;
}

TEST(HighlightPlaceholdersTest, SpansRunFromEachOpeningThroughTheCharacterAfterTheNextDot)
{
    const struct
    {
        const char *text;
        QList<TextSpan> spans;
    } cases[] = {
        {"a{.客户姓名.}b", {{1, 8}}},
        {"{.客户姓名.}", {{0, 8}}},
        // No dot after the opening: red to the end.
        {"{.ab", {{0, 4}}},
        {"x{.", {{1, 2}}},
        // The name runs over a line break.
        {"{.a\nb.}", {{0, 7}}},
        // The dot is the last character: nothing follows it to take.
        {"{.ab.", {{0, 5}}},
        // A second opening inside the first begins its own span: red throughout.
        {"{.{.x.}", {{0, 5}, {2, 5}}},
        {"{.a.}{.b.}", {{0, 5}, {5, 5}}},
        // The character after the dot is taken whatever it is.
        {"{.a.x}", {{0, 5}}},
        {"", {}},
        {"{ . } {x.}", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HighlightPlaceholders(QString::fromUtf8(c.text)), c.spans) << c.text;

    EXPECT_EQ(spanTexts("尊敬的{.客户姓名.}：{.a"), QStringList({"{.客户姓名.}", "{.a"}));
}

// The 45 placeholders: each inserted text once, and each a placeholder.
TEST(MailPlaceholderTableTest, FortyFivePlaceholdersEachOnce)
{
    const QList<MailPlaceholder> &table = MailPlaceholderTable();
    QSet<QString> texts;
    for (const MailPlaceholder &placeholder : table) {
        EXPECT_TRUE(placeholder.text.startsWith("{.") && placeholder.text.endsWith(".}"))
            << placeholder.text.toStdString();
        texts.insert(placeholder.text);
    }
    EXPECT_EQ(table.size(), 45);
    EXPECT_EQ(texts.size(), 45);
    EXPECT_EQ(MailPlaceholderTabs(), QStringList({"交易", "货品", "收货人", "客户", "系统"}));
}

TEST(MailPlaceholderTableTest, TheInsertMenuHasSixGroupsWithTheTradeMenusOwnOrder)
{
    QStringList groups;
    QList<int> sizes;
    for (const MailMenuGroup &group : MailPlaceholderMenu()) {
        groups << group.caption;
        sizes << int(group.entries.size());
    }
    EXPECT_EQ(groups, QStringList({"交易", "货品", "收货人", "客户", "店主", "系统"}));
    EXPECT_EQ(sizes, QList<int>({12, 6, 5, 9, 11, 2}));

    QStringList trade;
    for (const MailMenuEntry &entry : MailPlaceholderMenu().first().entries)
        trade << entry.caption;
    EXPECT_EQ(trade, QStringList({"[交易编码]", "[成交时间]", "[店铺名称]", "[应收邮资]",
                                  "[款项合计]", "[收款时间]", "[实际收款]", "[发货时间]",
                                  "[发货方式]", "[收货人]", "[包裹编号]", "[交易链接]"}));

    // Only the English goods list stands after a separator.
    QStringList separated;
    for (const MailMenuGroup &group : MailPlaceholderMenu()) {
        for (const MailMenuEntry &entry : group.entries) {
            if (entry.separatorBefore)
                separated << group.caption + entry.caption;
        }
    }
    EXPECT_EQ(separated, QStringList({"货品[商品列表（英文表头）]"}));
}

} // namespace
