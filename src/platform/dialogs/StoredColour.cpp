#include "platform/dialogs/StoredColour.h"

#include <QGuiApplication>
#include <QPalette>

namespace storedcolour_detail {

struct SystemColour
{
    int index; // the desktop's number of the colour
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop's system colours and the palette colour that plays each part here.
const SystemColour SystemColours[] = {
    {0, QPalette::Active, QPalette::Button},           // scroll bar
    {1, QPalette::Active, QPalette::Dark},             // desktop
    {2, QPalette::Active, QPalette::Highlight},        // active caption
    {3, QPalette::Active, QPalette::Mid},              // inactive caption
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {6, QPalette::Active, QPalette::Shadow},           // window frame
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {9, QPalette::Active, QPalette::HighlightedText},  // caption text
    {10, QPalette::Active, QPalette::Window},          // active border
    {11, QPalette::Active, QPalette::Window},          // inactive border
    {12, QPalette::Active, QPalette::Mid},             // application work space
    {13, QPalette::Active, QPalette::Highlight},       // selection
    {14, QPalette::Active, QPalette::HighlightedText}, // selected text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {19, QPalette::Active, QPalette::WindowText},      // inactive caption text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // dark 3D shadow
    {22, QPalette::Active, QPalette::Midlight},        // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},     // tip text
    {24, QPalette::Active, QPalette::ToolTipBase},     // tip background
    {26, QPalette::Active, QPalette::Link},            // hot-tracked item
    {27, QPalette::Active, QPalette::Highlight},       // gradient of the active caption
    {28, QPalette::Active, QPalette::Mid},             // gradient of the inactive caption
    {29, QPalette::Active, QPalette::Highlight},       // menu selection
    {30, QPalette::Active, QPalette::Window},          // menu bar
};

QColor systemColour(int index)
{
    for (const SystemColour &entry : SystemColours) {
        if (entry.index == index)
            return QGuiApplication::palette().color(entry.group, entry.role);
    }
    return {};
}

} // namespace storedcolour_detail

namespace StoredColour {

QColor toColour(qint64 value)
{
    // Values were 32 bits wide: negative as signed, or the same bits read unsigned.
    if (value < -0x80000000LL || value > 0xFFFFFFFFLL)
        return {};
    const auto bits = quint32(value);
    const quint32 kind = bits >> 24;
    // System colours were coded with the high bit set (0x80 or, in later versions, 0xFF in the
    // high byte) and the colour's number in the low byte.
    if (kind == 0x80 || kind == 0xFF)
        return (bits & 0x00FFFF00) == 0 ? storedcolour_detail::systemColour(int(bits & 0xFF))
                                        : QColor();
    // 0x02 marks a colour matched in the palette by its value: the value is all that counts.
    if (kind != 0x00 && kind != 0x02)
        return {};
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint64 toValue(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return qint64(rgb.red()) | (qint64(rgb.green()) << 8) | (qint64(rgb.blue()) << 16);
}

} // namespace StoredColour
