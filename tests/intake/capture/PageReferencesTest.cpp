#include "intake/capture/PageText.h"

#include <gtest/gtest.h>

namespace pagereferencestest {

TEST(PageTextTest, CharacterReferencesReadAsTheReaderSeesThem)
{
    const QList<QPair<QString, QString>> cases = {
        {"O'Brien\"&lt;i&gt;", "O'Brien\"<i>"},
        {"a &amp; b &quot;c&quot; &apos;d&apos;", "a & b \"c\" 'd'"},
        {"x&nbsp;y", "x y"},
        {"&#65;&#x4E00;&#X4e8c;&#128512;", "A一二😀"},
        {"&yen;5 &times; 2", "¥5 × 2"},
        // Decoded once.
        {"&amp;lt;", "&lt;"},
        // Not references: left as written.
        {"&unknown; & &amp &#; &#x; &#xZZ; &#0; &#xD800; &#x110000;",
         "&unknown; & &amp &#; &#x; &#xZZ; &#0; &#xD800; &#x110000;"},
        {"AT&T;", "AT&T;"},
        {"&&&lt;", "&&<"},
        {"", ""},
    };
    for (const auto &[text, read] : cases)
        EXPECT_EQ(DecodeCharacterReferences(text), read) << text.toStdString();

    // An ampersand with no semicolon near is passed in one step, however many there are.
    const QString ampersands = QString("&").repeated(1'000'000);
    EXPECT_EQ(DecodeCharacterReferences(ampersands), ampersands);
}

} // namespace pagereferencestest
