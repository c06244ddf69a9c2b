#include "ui/StringGridView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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
