/*
 * Checks the conversion between stored integer colours and QColor in both directions. A value
 * table drives toColour through plain colours, system colours and values that must give an invalid
 * QColor. Separate tests compare system colours with the application palette and send colours
 * through toValue and back.
 */
#include "platform/dialogs/StoredColour.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

struct ColourCase
{
    // 64 bits wide, so that the table can also hold values just outside the 32-bit range, such as
    // 0x100000000 and -0x80000001.
    qint64 value;
    QColor colour; // invalid: the value names no colour
};

class StoredColourTest : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(StoredColourTest, ReadsTheStoredValue)
{
    const QColor colour = StoredColour::toColour(GetParam().value);
    // A mismatch in validity ends the case here, so components are compared only when both sides
    // name a colour.
    ASSERT_EQ(colour.isValid(), GetParam().colour.isValid()) << GetParam().value;
    if (colour.isValid())
        EXPECT_EQ(colour, GetParam().colour) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredColourTest,
    ::testing::Values(ColourCase{0, QColor(0, 0, 0)}, ColourCase{255, QColor(255, 0, 0)},
                      ColourCase{65280, QColor(0, 255, 0)}, ColourCase{16711680, QColor(0, 0, 255)},
                      ColourCase{16777215, QColor(255, 255, 255)},
                      ColourCase{16119000, QColor(216, 244, 245)},
                      ColourCase{0x02000080, QColor(128, 0, 0)},
                      ColourCase{0x1FFFFFFF, QColor()},  // no colour
                      ColourCase{0x20000000, QColor()},  // the default colour
                      ColourCase{0x01000003, QColor()},  // a palette index
                      ColourCase{-2147483623, QColor()}, // system colour 25: none
                      ColourCase{-2147483600, QColor()}, ColourCase{-1, QColor()},
                      ColourCase{0x100000000LL, QColor()}, ColourCase{-0x80000001LL, QColor()}));

// System colours come from the palette, whether coded with 0x80 or 0xFF in the high byte, signed
// or unsigned.
TEST(StoredColourSystemTest, SystemColoursComeFromThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    // -2147483643 has the 32 bits 0x80000005: high byte 0x80, index 5. The next check passes the
    // same bits as an unsigned number.
    EXPECT_EQ(StoredColour::toColour(-2147483643), palette.color(QPalette::Base)); // window
    EXPECT_EQ(StoredColour::toColour(0x80000005LL), palette.color(QPalette::Base));
    // -16777201 is 0xFF00000F, so the index is 15 under the other high byte.
    EXPECT_EQ(StoredColour::toColour(-16777201), palette.color(QPalette::Button)); // button face
    EXPECT_EQ(StoredColour::toColour(-2147483635), palette.color(QPalette::Highlight));
    EXPECT_EQ(StoredColour::toColour(-2147483631),
              palette.color(QPalette::Disabled, QPalette::Text)); // grey text
    EXPECT_EQ(StoredColour::toColour(-2147483624), palette.color(QPalette::ToolTipBase));
}

TEST(StoredColourValueTest, ColoursAreStoredBlueGreenRed)
{
    EXPECT_EQ(StoredColour::toValue(QColor(255, 0, 0)), 255);
    EXPECT_EQ(StoredColour::toValue(QColor(0, 0, 255)), 16711680);
    // 16119000 is 0xF5F4D8: blue 245, green 244, red 216 in the lowest byte.
    EXPECT_EQ(StoredColour::toValue(QColor(216, 244, 245)), 16119000);
    // The alpha of 10 leaves no trace in the value.
    EXPECT_EQ(StoredColour::toValue(QColor(1, 2, 3, 10)), 0x030201);
    // These colours are all opaque: QColor's equality includes alpha, which the stored value does
    // not carry.
    for (const QColor &colour : {QColor(Qt::yellow), QColor(12, 34, 56), QColor(Qt::black)})
        EXPECT_EQ(StoredColour::toColour(StoredColour::toValue(colour)), colour);
}

} // namespace
