#include "ui/PackedRows.h"

#include <gtest/gtest.h>

namespace {

// The texts come back as they went in, whatever they hold: none, empty ones, characters of any
// kind, a text longer than 65,535 characters (its end needs both halves); rows in one block and
// in the next keep apart; one text replaced gives a row with the others as they were and leaves
// the old row as it was.
TEST(PackedRowsTest, KeepsEveryTextAsGivenAndReplacesOne)
{
    const QString longText(70000, QChar(u'长'));
    const QList<QStringList> cases = {
        {},
        {QString()},
        {"JY001", "", "王小二", "1", "0"},
        {longText, "after", QString(QChar(0)) + QString::fromUtf16(u"\U0001F600") + "x"},
    };
    PackedRows packed;
    QList<PackedRows::Row> rows;
    for (const QStringList &texts : cases)
        rows << packed.add(texts);
    packed.closeBlock();
    for (const QStringList &texts : cases)
        rows << packed.add(texts);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &texts = cases.at(r % cases.size());
        SCOPED_TRACE(r);
        ASSERT_EQ(packed.size(rows.at(r)), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_EQ(packed.text(rows.at(r), i), texts.at(i)) << i;
        EXPECT_EQ(packed.toList(rows.at(r)), texts);
        EXPECT_EQ(packed.toList(rows.at(r), 1), texts.mid(1));
        EXPECT_TRUE(packed.at(rows.at(r), texts.size()).isEmpty());
        EXPECT_TRUE(packed.at(rows.at(r), -1).isEmpty());
    }
    EXPECT_NE(rows.first().block, rows.last().block);

    const PackedRows::Row abc = packed.add({"a", "bb", "ccc"});
    const PackedRows::Row replaced = packed.replaced(abc, 1, longText);
    EXPECT_EQ(packed.toList(replaced), (QStringList{"a", longText, "ccc"}));
    EXPECT_EQ(packed.toList(abc), (QStringList{"a", "bb", "ccc"}));
    EXPECT_EQ(packed.toList(packed.replaced(abc, 3, "past the end")),
              (QStringList{"a", "bb", "ccc"}));
    EXPECT_EQ(packed.size(PackedRows::Row()), 0);
    packed.clear();
    EXPECT_EQ(packed.size(abc), 0);
    EXPECT_TRUE(packed.toList(abc).isEmpty());
}

} // namespace
