#include "ui/PackedTexts.h"

#include <gtest/gtest.h>

namespace {

// The texts come back as they went in, whatever they hold: none, empty ones, characters of any
// kind, a text longer than 65,535 characters (its end needs both halves); one replaced leaves
// the others as they were.
TEST(PackedTextsTest, KeepsEveryTextAsGivenAndReplacesOne)
{
    const QString longText(70000, QChar(u'长'));
    const QList<QStringList> cases = {
        {},
        {QString()},
        {"JY001", "", "王小二", "1", "0"},
        {longText, "after", QString(QChar(0)) + QString::fromUtf16(u"\U0001F600") + "x"},
    };
    for (const QStringList &texts : cases) {
        SCOPED_TRACE(texts.size());
        const PackedTexts packed(texts);
        ASSERT_EQ(packed.size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_EQ(packed.text(i), texts.at(i)) << i;
        EXPECT_EQ(packed.toList(), texts);
        EXPECT_EQ(packed.toList(1), texts.mid(1));
        EXPECT_TRUE(packed.at(texts.size()).isEmpty());
        EXPECT_TRUE(packed.at(-1).isEmpty());
    }
    PackedTexts packed({"a", "bb", "ccc"});
    packed.replace(1, longText);
    EXPECT_EQ(packed.toList(), (QStringList{"a", longText, "ccc"}));
    packed.replace(3, "past the end");
    EXPECT_EQ(packed.size(), 3);
    EXPECT_EQ(PackedTexts().size(), 0);
}

} // namespace
