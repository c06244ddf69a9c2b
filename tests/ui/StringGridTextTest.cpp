#include "support/PaintedTexts.h"
#include "ui/StringGridView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

namespace {

// The dark pixels of `text` written into a cell `height` pixels high, in the program's font, on
// a canvas tall enough for anything that spills out of the cell.
int inkInCell(const QString &text, int height)
{
    QImage canvas(200, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(QApplication::font());
    painter.setPen(Qt::black);
    const QRect cell(0, 10, 200, height);
    painter.setClipRect(cell);
    DrawStringGridCellText(&painter, cell, text, 1);
    painter.end();
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            ink += qGray(canvas.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

// Grid text stands 5 pixels below the cell's top where the line fits, else as low as it still
// does: a Chinese line in a 19-pixel row is not cut at its foot.
TEST(StringGridTextTest, ALineOfTheGridFontOrOfChineseIsWrittenWhole)
{
    for (const QString text : {QStringLiteral("A00010-09-XXL"), QStringLiteral("百搭长袖T恤 紫色")}) {
        SCOPED_TRACE(text.toStdString());
        const int whole = inkInCell(text, 40);
        ASSERT_GT(whole, 0);
        EXPECT_EQ(inkInCell(text, 19), whole);
    }
}

// A cell shows its whole text where it fits and else the start cut with "…": never a shorter
// text that reads as another figure, and never nothing where there is a text.
TEST(StringGridTextTest, ATextWiderThanItsCellIsCutWithAnEllipsis)
{
    const QFontMetrics metrics(QApplication::font());
    // Whole pixels up from the text's exact width.
    const auto advance = [](const QString &text) {
        return qCeil(QFontMetricsF(QApplication::font()).horizontalAdvance(text));
    };
    struct Case
    {
        const char *what;
        QString text;
        int room;
        QString shown; // empty: cut, checked below
    };
    const Case cases[] = {
        {"room to spare", "642.33", advance("642.33") + 10, "642.33"},
        {"room to the pixel", "99999.99", advance("99999.99"), "99999.99"},
        {"a pixel short", "642.33", advance("642.33") - 1, QString()},
        {"a large amount", "1234567.89", advance("1234"), QString()},
        {"a Chinese name", "百搭长袖T恤 紫色", advance("百搭长袖"), QString()},
        {"not even one character", "608.13", 3, "…"},
        {"no room at all", "608.13", 0, "…"},
        {"an empty cell", "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = StringGridShownText(metrics, c.text, c.room);
        if (!c.shown.isNull()) {
            EXPECT_EQ(shown, c.shown);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
        EXPECT_GT(shown.size(), 1);
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(advance(shown), c.room);
    }

    // The cell writes what it shows, from its left edge plus the indent it is given.
    const QRect cell(10, 0, advance("1234") + 2, 19);
    const QList<testkit::PaintedText> painted = testkit::TextsPaintedBy(
        [&](QPainter &painter) { DrawStringGridCellText(&painter, cell, "1234567.89", 2); });
    ASSERT_EQ(painted.size(), 1);
    EXPECT_EQ(painted.first().text, StringGridShownText(metrics, "1234567.89", advance("1234")));
    EXPECT_EQ(painted.first().at.x(), 12);
}
