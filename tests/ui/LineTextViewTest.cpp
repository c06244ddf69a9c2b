#include "LineTextViewFixture.h"
#include "Watchdog.h"
#include "support/ProcessMemory.h"
#include "ui/LineText.h"
#include "ui/LineTextView.h"
#include "ui/WrappedRows.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace linetextviewtest {

using namespace std::chrono_literals;

QStringList linesOf(const LineText &text)
{
    QStringList lines;
    for (qsizetype i = 0; i < text.lineCount(); ++i)
        lines << text.line(i);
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

    // A CR alone is no break in a text set, which keeps what the window wrote: an edit keeps
    // its line whole. In a text put in it ends a line, as in a plain text box, and so do the
    // line and paragraph separators; all are given back as CR LF.
    text.setText(QStringLiteral("a\rb"));
    EXPECT_EQ(linesOf(text), QStringList({"a\rb"}));
    EXPECT_EQ(text.replace({0, 3}, {0, 3}, u"X"), (TextPosition{0, 4}));
    EXPECT_EQ(linesOf(text), QStringList({"a\rbX"}));
    EXPECT_EQ(text.replace({0, 0}, {0, 0}, u"c\rd\r\ne\u2028f\u2029\n"), (TextPosition{5, 0}));
    EXPECT_EQ(linesOf(text), QStringList({"c", "d", "e", "f", "", "a\rbX"}));
    EXPECT_EQ(text.text(), QStringLiteral("c\r\nd\r\ne\r\nf\r\n\r\na\rbX"));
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
                         LineText::EditKind::Typed);
    text.replace({0, 0}, {0, 0}, u"!", LineText::EditKind::Typed);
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

// An edit costs what it changes. Typing into a line of a million characters adds the characters
// typed and a few pieces, at once, and is undone in one step. A large deletion undone and
// redone again and again holds the same memory: the history keeps what was taken out as pieces
// of the text, never a copy of it.
TEST(LineTextTest, EditsCostWhatTheyChange)
{
    LineText text;
    const QString longLine = QStringLiteral("abcdefghi ").repeated(100'000);
    text.setText("head\r\n" + longLine + "\r\ntail");
    const qsizetype set = text.storageBytes();
    QElapsedTimer timer;
    timer.start();
    TextPosition at{1, 500'000};
    for (int i = 0; i < 200; ++i)
        at = text.replace(at, at, u"中", LineText::EditKind::Typed);
    // Each character added to the line at once; a line copied at every character took seconds
    // and hundreds of megabytes.
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_LT(text.storageBytes() - set, 1024) << "bytes added for 200 characters";
    EXPECT_EQ(at, (TextPosition{1, 500'200}));
    EXPECT_EQ(text.lineLength(1), 1'000'200);
    EXPECT_EQ(text.text({1, 499'999}, {1, 500'201}), " " + QString(200, u'中') + "a");
    text.undo();
    EXPECT_FALSE(text.canUndo());
    EXPECT_EQ(text.line(1), longLine);

    const QString row =
        QStringLiteral("2012-03-19   张三(zhangsan)      圆通快递            12345678901234\r\n");
    const QString large = row.repeated(100'000);
    text.setText(large);
    const qsizetype before = text.storageBytes();
    text.replace({0, 0}, text.end(), {});
    EXPECT_EQ(text.text(), "");
    // The lines taken out are kept as their pieces: less than their characters take.
    EXPECT_LT(text.storageBytes() - before, large.size());
    qsizetype undone = 0;
    qsizetype redone = 0;
    for (int pair = 0; pair < 5; ++pair) {
        SCOPED_TRACE(pair);
        const TextPosition after = text.undo();
        EXPECT_EQ(after, text.end());
        EXPECT_EQ(text.text(), large);
        if (pair == 0)
            undone = text.storageBytes();
        EXPECT_EQ(text.storageBytes(), undone);
        text.redo();
        EXPECT_EQ(text.text(), "");
        if (pair == 0)
            redone = text.storageBytes();
        EXPECT_EQ(text.storageBytes(), redone);
    }
    // Copies of the text would take 25 MB at each pair; room is left for the allocator's noise.
    const qint64 resident = ResidentKb();
    for (int pair = 0; pair < 5; ++pair) {
        text.undo();
        text.redo();
    }
    if (resident > 0)
        EXPECT_LT(ResidentKb() - resident, 16 * 1024) << "kB more after five pairs";
}

// The columns in a row: every character as many as its GBK bytes, a tab to the next stop of
// eight from the row's start.
TEST(WrappedRowsTest, CharactersTakeTheirColumns)
{
    const struct
    {
        const char *text;
        qsizetype index;
        int columns;
    } cases[] = {
        {"ab", 2, 2},        {"张三(zhang)", 9, 11},      {"a\tb", 2, 8}, {"abcdefgh\tb", 9, 16},
        {"张三\t\t", 4, 16}, {"\xF0\x9F\x93\xA6x", 2, 1}, {"a\rb", 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrappedRows::columnsBefore(QString::fromUtf8(c.text), c.index), c.columns);
    }
}

std::vector<qsizetype> rowStarts(WrappedRows &rows, qsizetype line)
{
    std::vector<qsizetype> starts;
    const qsizetype count = rows.rowsUpTo(line, std::numeric_limits<qsizetype>::max());
    for (qsizetype row = 0; row < count; ++row)
        starts.push_back(rows.rowStart({line, row}));
    return starts;
}

// A line breaks into rows where a plain text box breaks it, at the same number of columns: at
// a blank, between Chinese characters, not before closing punctuation, inside a word only when
// it is wider than the row; blanks at a row's end stand past its edge; a character is never
// split. The rows of a plain text box for the same lines are the expected ones, but for the
// tabs (a tab stop every eight columns here) and the characters outside GBK (one column here).
TEST(WrappedRowsTest, LinesBreakAsInAPlainTextBox)
{
    const QString row =
        QStringLiteral("2012-03-19   张三(zhangsan)      圆通快递            12345678901234");
    const struct
    {
        QString text;
        int columns;
        std::vector<qsizetype> starts;
    } cases[] = {
        {"abc def ghi jkl mno pqr stu vwx yz0 123 456 789 abc def ghi jkl mno", 64, {0, 64}},
        {QString(200, u'a'), 64, {0, 64, 128, 192}},
        {row, 90, {0}},
        {row, 40, {0, 34}},
        {row, 30, {0, 31, 47}},
        {"abcdefghij abcdefghij abcdefghij abcdefghij " + QString(8, u'中'), 50, {0, 47}},
        {QStringLiteral(
             "abcdefghij abcdefghij abcdefghij abcdefghij 中文中文中文中文中文中文中文中文"),
         64,
         {0, 54}},
        {QString(45, u'a') + QStringLiteral("中") + QString(20, u'b'), 64, {0, 46}},
        {QString(63, u'a') + QStringLiteral("中"), 64, {0, 63}},
        {"word" + QString(83, u' ') + "next", 64, {0, 87}},
        {"http://example.com/path/to/something/very/long/abcdefghij?x=1&y=2", 64, {0, 58}},
        {QStringLiteral("中文，中文。中文（中文）中文中文中文中文中文中文中文中文中文中文中文中文"),
         64,
         {0, 32}},
        {"ab " + QString(70, u'x'), 64, {0, 3, 67}},
        {QStringLiteral("张三(zhangsan) 李四(lisi) 王五(wangwu)"), 16, {0, 13, 24}},
        {QStringLiteral("订单号：1234567890，发货方式：圆通快递。"), 20, {0, 15}},
        {QStringLiteral("张三李四  中1   12345678901234  12:30:0012.50     12345678901234 李四 "),
         58,
         {0, 45}},
        {QStringLiteral("　     (a)12345678901234     中1   a.b   100's"), 11, {0, 10, 21, 33}},
        {QStringLiteral(";   2012-03-19T10:00$100     张三   张三张三    "),
         6,
         {0, 4, 10, 16, 22, 29, 34, 37}},
        {QStringLiteral("a\tb\tc\td\te\tf"), 20, {0, 6}},
        {QString(63, u'a') + QString::fromUtf8("\xF0\x9F\x93\xA6") + "b", 64, {0, 65}},
        {QString(64, u'a') + QString::fromUtf8("\xF0\x9F\x93\xA6").repeated(2), 64, {0, 64}},
        {QString::fromUtf8("\xF0\x9D\x90\x80").repeated(70), 64, {0, 128}},
        {QString(), 10, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 columns: %2").arg(c.columns).arg(c.text)));
        LineText text;
        text.setText(c.text);
        WrappedRows rows(text);
        rows.reset(c.columns);
        EXPECT_EQ(rowStarts(rows, 0), c.starts);
    }
}

// Rows kept from before an edit are those a fresh layout gives: typing, deleting and breaking
// a long line anywhere, and showing what an input method composes inside it, the row after row
// from the start.
TEST(WrappedRowsTest, RowsFollowEdits)
{
    LineText text;
    QString line;
    for (int i = 0; line.size() < 3000; ++i)
        line +=
            QStringLiteral("%1 张三(zhang) ").arg(i).repeated(1 + i % 3) + QString(i % 7 * 9, u'x');
    text.setText("first\r\n" + line + "\r\nlast");
    WrappedRows kept(text);
    kept.reset(37);
    const auto laidOutAgain = [&](qsizetype index) {
        WrappedRows fresh(text);
        fresh.reset(37);
        return rowStarts(fresh, index);
    };
    ASSERT_GT(rowStarts(kept, 1).size(), 80u);
    rowStarts(kept, 2);
    const struct
    {
        TextPosition from;
        TextPosition to;
        const char *put;
    } edits[] = {
        {{1, 1500}, {1, 1500}, "y"}, {{1, 1501}, {1, 1501}, "中"},     {{1, 700}, {1, 705}, ""},
        {{1, 2000}, {1, 2000}, " "}, {{1, 10}, {1, 1200}, "张"},       {{1, 900}, {1, 900}, "\r\n"},
        {{1, 900}, {2, 0}, ""},      {{0, 5}, {1, 3}, "new\nlines\n"},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.put);
        text.replace(e.from, e.to, QString::fromUtf8(e.put));
        kept.changed(text.lastChange());
        for (qsizetype index = 0; index < text.lineCount(); ++index)
            EXPECT_EQ(rowStarts(kept, index), laidOutAgain(index)) << "line " << index;
    }

    const qsizetype index = text.lineCount() - 2;
    const QString before = text.line(index);
    const TextPosition at{index, 1000};
    kept.setInsertion(at, QStringLiteral("中文输入"));
    EXPECT_EQ(kept.length(index), before.size() + 4);
    EXPECT_EQ(kept.shown(index, 998, 1006), before.mid(998, 2) + "中文输入" + before.mid(1000, 2));
    EXPECT_EQ(kept.shownColumn({index, 1000}), 1000);
    EXPECT_EQ(kept.shownColumn({index, 1001}), 1005);
    EXPECT_EQ(kept.textPosition(index, 1002), at);
    EXPECT_EQ(kept.textPosition(index, 1005), (TextPosition{index, 1001}));
    const std::vector<qsizetype> composing = rowStarts(kept, index);
    text.replace(at, at, u"中文输入");
    EXPECT_EQ(composing, laidOutAgain(index));
    text.undo();
    kept.setInsertion({}, {});
    EXPECT_EQ(rowStarts(kept, index), laidOutAgain(index));
}

// Rows are laid out to an end even where the text changed under an insertion and no one said
// so: the line as shown is then shorter than its length, and a row found to end where it starts
// would be added again and again.
TEST(WrappedRowsTest, RowsEndOnALineChangedUntold)
{
    const Watchdog watchdog("rows of a line changed untold", 5s);
    LineText text;
    text.setText(QStringLiteral("line one\r\nabcddd"));
    WrappedRows rows(text);
    rows.reset(20);
    rows.setInsertion({1, 6}, QStringLiteral("zhongwen"));
    text.replace({0, 0}, text.end(), {});
    const TextRow at = rows.rowAt(1, 14);
    EXPECT_EQ(at.line, 1);
    EXPECT_LT(rows.rowsUpTo(1, std::numeric_limits<qsizetype>::max()), 10);
    EXPECT_EQ(rows.step({0, 0}, 5).line, 0);
}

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
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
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

// A line wider than the box wraps on screen and nothing scrolls sideways; the text, and what
// is copied, keep their lines. The cursor keys, the mouse and the wheel go by rows on screen as
// in a plain text box of the same width (the places after each key are that box's).
TEST_F(LineTextViewTest, LongLinesWrapInANarrowBox)
{
    const QString rowOf120 =
        QStringLiteral("2012-03-19   张三(zhangsan)      圆通快递            12345678901234 ") +
        QString(52, u'-');
    const QString wide = (rowOf120 + "\r\n").repeated(3) + "end";
    view->resize(420, 300);
    view->setText(wide);
    view->repaint();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    const int columns = view->rowColumns();
    ASSERT_LT(columns, 120);
    // Every place of the first line lies within the width; each row after the first starts at
    // the left, one row further down.
    const QRect first = view->cursorRect({0, 0});
    const int height = first.height();
    int rows = 1;
    for (qsizetype i = 1; i <= rowOf120.size(); ++i) {
        const QRect at = view->cursorRect({0, i});
        if (at.top() != first.top() + (rows - 1) * height) {
            ++rows;
            EXPECT_EQ(at.topLeft(), first.topLeft() + QPoint(0, (rows - 1) * height)) << i;
        }
        EXPECT_LE(at.left() - first.left(), qCeil(columns * view->columnWidth())) << i;
    }
    EXPECT_GT(rows, 1);
    EXPECT_EQ(view->cursorRect({1, 0}).top(), first.top() + rows * height);
    view->selectAll();
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), wide);
    EXPECT_EQ(view->text(), wide);

    setColumns(64);
    view->setText("abc def ghi jkl mno pqr stu vwx yz0 123 456 789 abc def ghi jkl mno\n" +
                  QString(120, u'x') + "\nshort");
    const struct
    {
        Qt::Key key;
        TextPosition after;
    } keys[] = {
        {Qt::Key_End, {0, 63}},     {Qt::Key_End, {0, 63}},  {Qt::Key_Home, {0, 0}},
        {Qt::Key_Down, {0, 64}},    {Qt::Key_End, {0, 67}},  {Qt::Key_Down, {1, 3}},
        {Qt::Key_End, {1, 64}},     {Qt::Key_Home, {1, 64}}, {Qt::Key_Down, {2, 0}},
        {Qt::Key_End, {2, 5}},      {Qt::Key_Up, {1, 69}},   {Qt::Key_Up, {1, 5}},
        {Qt::Key_Up, {0, 67}},      {Qt::Key_Up, {0, 5}},    {Qt::Key_Up, {0, 5}},
        {Qt::Key_PageDown, {2, 5}}, {Qt::Key_Down, {2, 5}},  {Qt::Key_PageUp, {0, 5}},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        QTest::keyClick(view.get(), k.key);
        EXPECT_EQ(view->cursorPosition(), k.after);
    }
    // A click past a row's end stands before its last character (the blank it wraps at).
    const int right = view->viewport()->width() - 2;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(right, pointAt(0, 0).y()));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 63}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(right, pointAt(1, 0).y()));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{1, 63}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(1, 70));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{1, 70}));
    // Below the text is its end.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, pointAt(2, 0).y() + 40));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{2, 5}));

    // A line of 2,000 rows scrolls by rows: the wheel, the scroll bar's arrow, the keys.
    view->setText("top\n" + QString(2000 * 64, u'y') + "\nbottom");
    QScrollBar *bar = view->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 1);
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    const qsizetype notch = QApplication::wheelScrollLines();
    EXPECT_EQ(view->firstVisibleRow(), (TextRow{1, notch - 1}));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->firstVisibleRow(), (TextRow{1, notch}));
    EXPECT_EQ(bar->value(), 1);
    view->setCursorPosition({2, 6});
    const qsizetype shown = view->viewport()->height() / view->fontMetrics().lineSpacing();
    EXPECT_EQ(view->firstVisibleRow(), (TextRow{1, 2001 - shown}));
    bar->setValue(0);
    EXPECT_EQ(view->firstVisibleRow(), (TextRow{0, 0}));

    // Past the end of a wrapping row's text (its blanks stand past the edge), up and down stand
    // before its last character.
    setColumns(18);
    view->setText("abcdefghijklmnop       qrst\nabcdefghijklmnopqrstuvwxyz");
    view->setCursorPosition({1, 16});
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 27}));
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 22}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(0, 15) + QPoint(1, 0));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 15}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(0, 17));
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 22}));
}

// The input method is told where the cursor is at each move, in the box's own coordinates, so
// that its window of candidates stands at the cursor. What it composes shows where it goes, at
// the cursor, wrapped with the rest of the line: drawn as the text will be once it is put in,
// underlined.
TEST_F(LineTextViewTest, InputMethodFollowsTheCursor)
{
    // Asked as the input method asks, through the widget.
    const auto cursorRectangle = [this] {
        return static_cast<QWidget *>(view.get())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_EQ(QGuiApplication::focusObject(), view.get());
    view->setText("abc def\r\nghi");
    QSignalSpy told(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_End}) {
        const qsizetype before = told.count();
        QTest::keyClick(view.get(), key);
        EXPECT_GT(told.count(), before) << QKeySequence(key).toString().toStdString();
    }
    const QPoint offset = view->viewport()->pos();
    ASSERT_NE(offset, QPoint(0, 0));
    EXPECT_EQ(cursorRectangle(), view->cursorRect({1, 3}).translated(offset));

    setColumns(20);
    view->setText("abcdefghijklmnopq rest");
    view->setCursorPosition({0, 17});
    QInputMethodEvent composing(QStringLiteral("中文"), {});
    QApplication::sendEvent(view.get(), &composing);
    EXPECT_EQ(view->text(), "abcdefghijklmnopq rest");
    const QRect caret = cursorRectangle();
    const QImage shown = view->viewport()->grab().toImage();
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("中文"));
    QApplication::sendEvent(view.get(), &committed);
    EXPECT_EQ(view->text(), "abcdefghijklmnopq中文 rest");
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 19}));
    // The rest of the line went to the next row with what was composed, the cursor after it.
    EXPECT_EQ(caret, view->cursorRect({0, 19}).translated(offset));
    EXPECT_EQ(caret.top() - offset.y(), view->fontMetrics().lineSpacing());
    const QImage put = view->viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), put.size());
    // Only the underline differs, along the foot of the rows.
    const int rowHeight = view->fontMetrics().lineSpacing();
    int differing = 0;
    for (int y = 0; y < put.height(); ++y) {
        for (int x = 0; x < put.width(); ++x) {
            if (shown.pixel(x, y) != put.pixel(x, y)) {
                EXPECT_EQ(y % rowHeight, rowHeight - 1) << "at " << x << ", " << y;
                ++differing;
            }
        }
    }
    EXPECT_GT(differing, 0) << "the composing text is not underlined";
}

// Tab types a tab, which reaches to the next tab stop; Shift+Tab moves the focus back, as in a
// plain text box.
TEST_F(LineTextViewTest, TabIsTyped)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *box = new LineTextView(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->setText("ab");
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClicks(box, "c");
    EXPECT_EQ(box->text(), "ab\tc");
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->cursorRect({0, 3}).left() - box->cursorRect({0, 0}).left(),
              qFloor(8 * box->columnWidth()));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "ab");
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(box->text(), "ab");
}

// Typing into a line of a million characters lays out the rows about the cursor only.
TEST_F(LineTextViewTest, TypingIntoAVeryLongLineIsQuick)
{
    setColumns(64);
    view->setText(QStringLiteral("abcdefghi ").repeated(100'000));
    view->setCursorPosition({0, 500'000});
    view->repaint();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(view.get(), Qt::Key_X);
        if (i % 20 == 0)
            view->repaint();
    }
    // Some milliseconds; laying out the line again at each character took seconds.
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_EQ(view->cursorPosition(), (TextPosition{0, 500'200}));
    EXPECT_EQ(view->line(0).mid(499'999, 202), " " + QString(200, u'x') + "a");
}

} // namespace linetextviewtest
