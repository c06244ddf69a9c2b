#include "ui/LineText.h"
#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace linetextviewtest {

QStringList linesOf(const LineText &text)
{
    QStringList lines;
    for (qsizetype i = 0; i < text.lineCount(); ++i)
        lines << text.line(i).toString();
    return lines;
}

// A text set is read by its lines, breaks CR LF or LF, and given back as it was; edits replace
// what lies between two places, in either order, across lines too, and give the text back with
// CR LF; undo and redo walk the edits back and forth.
TEST(LineTextTest, EditsReplaceBetweenPlacesAndUndo)
{
    LineText text;
    EXPECT_EQ(linesOf(text), QStringList({""}));
    const QString set = QStringLiteral("头一行\r\nsecond\r\n\r\nlast");
    text.setText(set);
    EXPECT_EQ(linesOf(text), QStringList({"头一行", "second", "", "last"}));
    EXPECT_EQ(text.text().constData(), set.constData());
    EXPECT_EQ(text.end(), (TextPosition{3, 4}));
    EXPECT_EQ(text.text({0, 1}, {1, 3}), QStringLiteral("一行\r\nsec"));
    EXPECT_EQ(text.clamped({9, 9}), (TextPosition{3, 4}));

    text.setText(QStringLiteral("a\nb\r\n"));
    EXPECT_EQ(linesOf(text), QStringList({"a", "b", ""}));
    EXPECT_EQ(text.text(), QStringLiteral("a\r\nb\r\n"));

    // A CR alone is no break, in a text set as in one typed or pasted into it: an edit keeps
    // its line whole and the place after it on that line.
    text.setText(QStringLiteral("a\rb"));
    EXPECT_EQ(linesOf(text), QStringList({"a\rb"}));
    EXPECT_EQ(text.replace({0, 3}, {0, 3}, u"X"), (TextPosition{0, 4}));
    EXPECT_EQ(linesOf(text), QStringList({"a\rbX"}));
    EXPECT_EQ(text.replace({0, 0}, {0, 0}, u"c\rd\r\n"), (TextPosition{1, 0}));
    EXPECT_EQ(linesOf(text), QStringList({"c\rd", "a\rbX"}));
    // A break typed after a line's last CR leaves the CR on its line.
    text.setText(QStringLiteral("a\r"));
    EXPECT_EQ(text.replace({0, 2}, {0, 2}, u"\nb"), (TextPosition{1, 1}));
    EXPECT_EQ(linesOf(text), QStringList({"a\r", "b"}));

    const struct
    {
        TextPosition from;
        TextPosition to;
        const char *inserted;
        const char *result;
        TextPosition after;
    } cases[] = {
        {{0, 1}, {0, 1}, "一二", "0一二123\r\nabcd\r\nxyz", {0, 3}},
        {{1, 2}, {0, 2}, "", "01cd\r\nxyz", {0, 2}},
        {{0, 4}, {0, 4}, "\nnew\r\n", "0123\r\nnew\r\n\r\nabcd\r\nxyz", {2, 0}},
        {{0, 0}, {2, 3}, "Z", "Z", {0, 1}},
        {{2, 3}, {2, 0}, "line\nbreak", "0123\r\nabcd\r\nline\r\nbreak", {3, 5}},
        {{0, 4}, {1, 0}, "", "0123abcd\r\nxyz", {0, 4}},
    };
    const QString start = QStringLiteral("0123\r\nabcd\r\nxyz");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        text.setText(start);
        EXPECT_EQ(text.replace(c.from, c.to, QString::fromUtf8(c.inserted)), c.after);
        EXPECT_EQ(text.text(), QString::fromUtf8(c.result));
        EXPECT_TRUE(text.canUndo());
        text.undo();
        EXPECT_EQ(text.text(), start);
        text.redo();
        EXPECT_EQ(text.text(), QString::fromUtf8(c.result));
    }

    // Characters typed one after the other are one step; typing elsewhere starts another.
    text.setText(start);
    for (const char16_t c : u"abc")
        if (c)
            text.replace({1, text.line(1).size()}, {1, text.line(1).size()}, QStringView(&c, 1),
                         true);
    text.replace({0, 0}, {0, 0}, u"!", true);
    EXPECT_EQ(text.text(), QStringLiteral("!0123\r\nabcdabc\r\nxyz"));
    text.undo();
    EXPECT_EQ(text.text(), QStringLiteral("0123\r\nabcdabc\r\nxyz"));
    text.undo();
    EXPECT_EQ(text.text(), start);
    EXPECT_FALSE(text.canUndo());
    text.redo();
    EXPECT_EQ(text.text(), QStringLiteral("0123\r\nabcdabc\r\nxyz"));
    // A new edit drops what was left to redo.
    text.replace({2, 0}, {2, 1}, u"X");
    EXPECT_FALSE(text.canRedo());
}

class LineTextViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<LineTextView>();
        view->resize(400, 300);
        view->show();
        QApplication::setActiveWindow(view.get());
        view->setFocus();
    }

    // The middle of the character at `index` of line `line`, as the mouse points at it.
    QPoint pointAt(qsizetype line, qsizetype index) const
    {
        return view->cursorRect({line, index}).topLeft() +
               QPoint(1, view->fontMetrics().height() / 2);
    }

    std::unique_ptr<LineTextView> view;
};

// A million lines are shown at once; the first and the last line are reached by scrolling, and
// a selection by keys or by the mouse copies the text it covers.
TEST_F(LineTextViewTest, AMillionLinesShowAtOnce)
{
    constexpr int Lines = 1'000'000;
    // Each line numbered in its first seven characters.
    const QString line = QStringLiteral("0000000 张三(zhang) 圆通\r\n");
    QString text = line.repeated(Lines);
    text.chop(2);
    for (int i = 0; i < Lines; ++i) {
        QChar *digits = text.data() + qsizetype(i) * line.size();
        for (int n = i, at = 6; n > 0; n /= 10, --at)
            digits[at] = QChar(u'0' + n % 10);
    }
    QElapsedTimer timer;
    timer.start();
    view->setText(text);
    view->repaint();
    // The text's lines are found and a screenful drawn: a few tens of milliseconds in a release
    // build, some hundreds in a debug one; a box that lays out every line takes half a minute
    // here in a debug build.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(view->lineCount(), Lines);
    EXPECT_EQ(view->firstVisibleLine(), 0);
    EXPECT_EQ(view->line(0), QStringLiteral("0000000 张三(zhang) 圆通"));

    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
    const qsizetype shown = view->viewport()->height() / view->fontMetrics().lineSpacing();
    EXPECT_EQ(view->firstVisibleLine() + shown, Lines);
    bar->setValue(0);

    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->cursorPosition(), (TextPosition{Lines - 1, 20}));
    EXPECT_EQ(view->firstVisibleLine(), Lines - shown);
    QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("0999998 张三(zhang) 圆通\r\n0999999 张三(zhang) 圆通"));

    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->firstVisibleLine(), 0);
    // From 张 of the first line to the blank after zhang) on the second.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, pointAt(0, 8));
    QTest::mouseMove(view->viewport(), pointAt(1, 17));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pointAt(1, 17));
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("张三(zhang) 圆通\r\n0000001 张三(zhang)"));

    view->selectAll();
    EXPECT_EQ(view->firstVisibleLine(), 0);
    EXPECT_EQ(view->selectedText().constData(), text.constData());
}

// Every character takes as many columns as it has GBK bytes, so the columns of a text laid out
// in bytes stand at the same place on every line, Chinese or Latin; the font draws a Chinese
// character exactly as wide as two Latin ones.
TEST_F(LineTextViewTest, ColumnsStandByTheirBytes)
{
    view->setText(QStringLiteral("张三(zhang)   EMS\r\nBob(bob)      EMS\r\n欧阳娜娜(ou)  圆通"));
    const qreal column = view->columnWidth();
    for (qsizetype line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        const qsizetype style = view->line(line).lastIndexOf(u' ') + 1;
        EXPECT_EQ(LineTextView::columnOf(view->line(line), style), 14);
        EXPECT_EQ(view->cursorRect({line, style}).left(),
                  view->cursorRect({0, 0}).left() + qFloor(14 * column));
    }
    const QFontMetricsF metrics(view->font());
    EXPECT_EQ(QFontInfo(view->font()).family(), "Noto Sans Mono CJK SC");
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("中")), 2 * column);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("欧阳娜娜(ou)  ")), 14 * column);
    EXPECT_EQ(column, qRound(column));
}

// The box is edited as a plain text box is: typing, a new line, deleting back, selecting by
// keys, cutting and pasting, undoing; its menu offers the same.
TEST_F(LineTextViewTest, EditsByKeysAndMenu)
{
    view->setText(QStringLiteral("ab\r\ncd"));
    QTest::keyClick(view.get(), Qt::Key_End);
    QTest::keyClicks(view.get(), "xy");
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Z);
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("本店"));
    QApplication::sendEvent(view.get(), &composed);
    EXPECT_EQ(view->text(), QStringLiteral("abxy\r\n本店\r\ncd"));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{1, 2}));

    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedText(), "d");
    QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QStringLiteral("dabxy\r\n本店\r\nc"));
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QStringLiteral("abxy\r\n本店\r\ncd"));

    std::unique_ptr<QMenu> menu(view->createContextMenu(nullptr));
    QStringList enabled;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text().section(u'\t', 0, 0);
    }
    const auto caption = [](const char *text) {
        return QCoreApplication::translate("QWidgetTextControl", text);
    };
    EXPECT_EQ(enabled, QStringList({caption("&Undo"), caption("&Redo"), caption("&Paste"),
                                    caption("Select All")}));
    menu->actions().constLast()->trigger();
    EXPECT_EQ(view->selectedText(), view->text());
}

} // namespace linetextviewtest
