/*
 * Checks how the notepad's font and background go into zt_NotesSet and come back out.
 * SaveNotesFont and SaveNotesBackground write to one shared row, and ReadNotesLook turns that row
 * into a NotesLook. Colours are stored as decimal text worth red + 256 * green + 65536 * blue, so
 * the expected numbers follow from the QColor values. The parameterised test skips the save
 * functions and puts odd text straight into the table.
 */
#include "core/AppGlobals.h"
#include "messaging/NotesLook.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Expects exactly one row, which also proves that a second save has updated the first row and not
// added another. The check is not fatal, so the test goes on after a wrong count.
QSqlRecord settingsRow()
{
    const Db::Rows rows = Db::select(MainConnStr, "SELECT * FROM zt_NotesSet");
    EXPECT_EQ(rows.size(), 1);
    return rows.value(0);
}

TEST(NotesLookTest, AFontIsStoredWithItsSizeColourAndStyles)
{
    TestProgramFolder folder;
    QFont font("黑体");
    font.setPointSize(14);
    font.setBold(true);
    SaveNotesFont({font, QColor(Qt::red)});
    QSqlRecord row = settingsRow();
    EXPECT_EQ(row.value("Notes_FontStyle").toString(), "黑体");
    EXPECT_EQ(row.value("Notes_FontSize").toString(), "14");
    // Red has 255 in the lowest byte and nothing in the others, hence 255.
    EXPECT_EQ(row.value("Notes_FontColor").toString(), "255");
    EXPECT_EQ(row.value("Notes_FontBold").toInt(), 1);
    EXPECT_EQ(row.value("Notes_FontItalic").toInt(), 0);
    EXPECT_EQ(row.value("Notes_FontUnderline").toInt(), 0);
    EXPECT_EQ(row.value("Notes_FontStrikeout").toInt(), 0);
    // Saving a font leaves the background NULL, so a reader can tell that none has been chosen.
    EXPECT_TRUE(row.value("Notes_BGColor").isNull());

    // The same row takes the background, and a later font replaces the styles.
    SaveNotesBackground(QColor(0, 0, 255));
    // Bold goes from on to off here, to show that a later save writes the 0 as well and does not
    // just add the new styles.
    font.setBold(false);
    font.setItalic(true);
    font.setStrikeOut(true);
    SaveNotesFont({font, QColor(0, 128, 0)});
    row = settingsRow();
    // Blue is 255 * 65536 = 16711680, and it is still there after the second font was saved. The
    // green below is 128 * 256 = 32768.
    EXPECT_EQ(row.value("Notes_BGColor").toString(), "16711680");
    EXPECT_EQ(row.value("Notes_FontColor").toString(), "32768");
    EXPECT_EQ(row.value("Notes_FontBold").toInt(), 0);
    EXPECT_EQ(row.value("Notes_FontItalic").toInt(), 1);
    EXPECT_EQ(row.value("Notes_FontStrikeout").toInt(), 1);

    // Reading has to undo the same byte order: 32768 gives green 128, not red or blue.
    const NotesLook look = ReadNotesLook();
    EXPECT_EQ(look.fontName, "黑体");
    EXPECT_EQ(look.fontSize, 14);
    EXPECT_EQ(look.fontColour, QColor(0, 128, 0));
    EXPECT_EQ(look.background, QColor(0, 0, 255));
    EXPECT_TRUE(look.italic);
    EXPECT_TRUE(look.strikeout);
    EXPECT_FALSE(look.bold);
}

TEST(NotesLookTest, ABackgroundOnAnEmptyTableMakesARowWithOnlyTheBackground)
{
    TestProgramFolder folder;
    SaveNotesBackground(QColor(255, 255, 0));
    const QSqlRecord row = settingsRow();
    // Yellow is 255 + 255 * 256 = 65535.
    EXPECT_EQ(row.value("Notes_BGColor").toString(), "65535");
    // The font columns must be NULL, not 0 or a default, because the window keeps its designed
    // font when none is stored.
    for (const char *column : {"Notes_FontStyle", "Notes_FontSize", "Notes_FontColor"})
        EXPECT_TRUE(row.value(column).isNull()) << column;
    const NotesLook look = ReadNotesLook();
    EXPECT_EQ(look.background, QColor(255, 255, 0));
    EXPECT_TRUE(look.fontName.isEmpty());
    EXPECT_EQ(look.fontSize, 0);
    EXPECT_FALSE(look.fontColour.isValid());
}

// One row as it may stand in the table, and what reading must make of it. An invalid QColor stands
// for a column that yields no colour.
struct StoredCase
{
    const char *background;
    const char *size;
    const char *colour;
    QColor expectedBackground; // invalid: none
    int expectedSize;          // 0: none
    QColor expectedColour;
};

class StoredLookTest : public ::testing::TestWithParam<StoredCase>
{
};

// Values typed into the table by hand or left by older versions: what is no number is passed
// over, the rest still counts.
TEST_P(StoredLookTest, ValuesThatAreNoNumbersArePassedOver)
{
    TestProgramFolder folder;
    const StoredCase &c = GetParam();
    // Inserted directly because the save functions take a QFont and a QColor and so could not
    // produce texts such as "abc".
    Db::insertRow(MainConnStr, "zt_NotesSet",
                  {{"Notes_BGColor", QString::fromUtf8(c.background)},
                   {"Notes_FontSize", QString::fromUtf8(c.size)},
                   {"Notes_FontColor", QString::fromUtf8(c.colour)}});
    const NotesLook look = ReadNotesLook();
    // Validity is compared first, and the colour itself just where one is expected, so a case
    // without a colour does not depend on what an invalid QColor holds.
    EXPECT_EQ(look.background.isValid(), c.expectedBackground.isValid());
    if (c.expectedBackground.isValid())
        EXPECT_EQ(look.background, c.expectedBackground);
    EXPECT_EQ(look.fontSize, c.expectedSize);
    EXPECT_EQ(look.fontColour.isValid(), c.expectedColour.isValid());
    if (c.expectedColour.isValid())
        EXPECT_EQ(look.fontColour, c.expectedColour);
}

// 16119000 is 216 + 244 * 256 + 245 * 65536, the designed background. Blanks around a number are
// allowed, so " 65280 " is green (255 * 256). Sizes of 0 or below count as none. "-1" lies below
// the range of colours and 536870911 above its top, 16777215, so both give no colour, whereas "0"
// is a real colour, black.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredLookTest,
    ::testing::Values(StoredCase{"16119000", "abc", "255", QColor(216, 244, 245), 0,
                                 QColor(255, 0, 0)},
                      StoredCase{"蓝色", "12", "", QColor(), 12, QColor()},
                      StoredCase{" 65280 ", " 9 ", "x1", QColor(0, 255, 0), 9, QColor()},
                      StoredCase{"", "0", "-1", QColor(), 0, QColor()},
                      StoredCase{"536870911", "-3", "0", QColor(), 0, QColor(0, 0, 0)}));

} // namespace
