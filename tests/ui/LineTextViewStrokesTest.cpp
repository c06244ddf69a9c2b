#include "LineTextViewFixture.h"
#include "LineTextViewSideBySide.h"
#include "Watchdog.h"
#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

// The box edits as a plain text box does, stroke by stroke: the steps undo takes back, where
// the cursor keys stop, what Backspace and Delete take.
namespace linetextviewstrokestest {

using namespace std::chrono_literals;
using namespace linetextviewsidebyside;

QString fromEscaped(const char *text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\\u0301"), QString(QChar(0x301)));
}

// Each stroke, and the text and the cursor (an offset, line breaks counting one) a plain text
// box shows after it, and where the selection starts where that counts: the box shows the same
// after every stroke.
TEST_F(LineTextViewTest, StrokesLeaveWhatAPlainTextBoxLeaves)
{
    struct After
    {
        Stroke stroke;
        const char *text;
        int cursor;
        // Below 0: not looked at.
        int anchor = -1;
    };
    const struct
    {
        const char *name;
        const char *start;
        std::vector<After> strokes;
    } cases[] = {
        {"each commit of the input method is a step",
         "",
         {{commit("我们"), "我们", 2},
          {commit("今天"), "我们今天", 4},
          {commit("发货"), "我们今天发货", 6},
          {keys("Ctrl+Z"), "我们今天", 4},
          {keys("Ctrl+Z"), "我们", 2}}},
        {"a commit is a step after typing",
         "",
         {{type("ab"), "ab", 2}, {commit("中文"), "ab中文", 4}, {keys("Ctrl+Z"), "ab", 2}}},
        {"typing runs on from a commit",
         "",
         {{commit("中文"), "中文", 2}, {type("xy"), "中文xy", 4}, {keys("Ctrl+Z"), "", 0}}},
        {"typing after an undone line break",
         "",
         {{type("hello"), "hello", 5},
          {keys("Return"), "hello\r\n", 6},
          {keys("Ctrl+Z"), "hello", 5},
          {type(" world"), "hello world", 11},
          {keys("Ctrl+Z"), "hello", 5}}},
        {"typing after undoing typing over everything",
         "",
         {{type("hello"), "hello", 5},
          {keys("Ctrl+A"), "hello", 5},
          {type("X"), "X", 1},
          {keys("Ctrl+Z"), "hello", 5},
          {type("Y"), "helloY", 6},
          {keys("Ctrl+Z"), "hello", 5}}},
        {"Delete after an undo runs on from the Delete before",
         "d ",
         {{keys("Delete"), " ", 0},
          {type("y"), "y ", 1},
          {keys("Ctrl+Z"), " ", 0},
          {keys("Delete"), "", 0},
          {keys("Ctrl+Z"), "d ", 2}}},
        {"typing runs on after an undone Backspace",
         "",
         {{type("abc"), "abc", 3},
          {keys("Backspace"), "ab", 2},
          {keys("Ctrl+Z"), "abc", 3},
          {type("d"), "abcd", 4},
          {keys("Ctrl+Z"), "", 0}}},
        {"a run of Backspace is a step",
         "hello world",
         {{keys("End"), "hello world", 11},
          {keys("Backspace"), "hello worl", 10},
          {keys("Backspace"), "hello wor", 9},
          {keys("Backspace"), "hello wo", 8},
          {keys("Ctrl+Z"), "hello world", 11}}},
        {"a run of Delete is a step",
         "hello world",
         {{keys("Home"), "hello world", 0},
          {keys("Delete"), "ello world", 0},
          {keys("Delete"), "llo world", 0},
          {keys("Delete"), "lo world", 0},
          {keys("Ctrl+Z"), "hello world", 3}}},
        {"Backspace and Delete in turn",
         "abcdef",
         {{keys("Right"), "abcdef", 1},
          {keys("Right"), "abcdef", 2},
          {keys("Right"), "abcdef", 3},
          {keys("Backspace"), "abdef", 2},
          {keys("Delete"), "abef", 2},
          {keys("Backspace"), "aef", 1},
          {keys("Ctrl+Z"), "abcdef", 4}}},
        {"a line break taken is a step of its own",
         "ab\r\ncd",
         {{keys("End"), "ab\r\ncd", 2},
          {keys("Delete"), "abcd", 2},
          {keys("Delete"), "abd", 2},
          {keys("Ctrl+Z"), "abcd", 3},
          {keys("Ctrl+Z"), "ab\r\ncd", 3}}},
        {"Backspace runs on from typed text into the text set",
         "ab",
         {{keys("End"), "ab", 2},
          {type("c"), "abc", 3},
          {keys("Backspace"), "ab", 2},
          {keys("Backspace"), "a", 1},
          {keys("Ctrl+Z"), "abc", 3}}},
        {"but not past a line break of the text set",
         "ab\r\ncd",
         {{keys("Ctrl+End"), "ab\r\ncd", 5},
          {type("e"), "ab\r\ncde", 6},
          {keys("Backspace"), "ab\r\ncd", 5},
          {keys("Backspace"), "ab\r\nc", 4},
          {keys("Ctrl+Z"), "ab\r\ncd", 5}}},
        {"Left and Right end a selection at its edge",
         "abcdef",
         {{keys("Shift+Right"), "abcdef", 1},
          {keys("Shift+Right"), "abcdef", 2},
          {keys("Right"), "abcdef", 2},
          {keys("End"), "abcdef", 6},
          {keys("Shift+Left"), "abcdef", 5},
          {keys("Shift+Left"), "abcdef", 4},
          {keys("Left"), "abcdef", 4},
          {keys("Shift+Left"), "abcdef", 3},
          {keys("Ctrl+Left"), "abcdef", 0}}},
        {"Ctrl+Backspace stops at punctuation",
         ",y",
         {{keys("End"), ",y", 2}, {keys("Ctrl+Backspace"), ",", 1}}},
        {"Ctrl+Delete takes punctuation alone",
         "-公告word ",
         {{keys("Home"), "-公告word ", 0}, {keys("Ctrl+Delete"), "公告word ", 0}}},
        // Words end at blanks and at ASCII punctuation, not inside Chinese text.
        {"words of Chinese text and punctuation",
         "订单号：1234，发货 (EMS) 圆通快递。",
         {{keys("Ctrl+Right"), "订单号：1234，发货 (EMS) 圆通快递。", 12},
          {keys("Ctrl+Right"), "订单号：1234，发货 (EMS) 圆通快递。", 13},
          {keys("Ctrl+Right"), "订单号：1234，发货 (EMS) 圆通快递。", 16},
          {keys("Ctrl+Right"), "订单号：1234，发货 (EMS) 圆通快递。", 18},
          {keys("Ctrl+Right"), "订单号：1234，发货 (EMS) 圆通快递。", 23},
          {keys("Ctrl+Left"), "订单号：1234，发货 (EMS) 圆通快递。", 18},
          {keys("Ctrl+Backspace"), "订单号：1234，发货 (EMS圆通快递。", 16},
          {keys("Ctrl+Left"), "订单号：1234，发货 (EMS圆通快递。", 13},
          {keys("Ctrl+Left"), "订单号：1234，发货 (EMS圆通快递。", 12},
          {keys("Ctrl+Left"), "订单号：1234，发货 (EMS圆通快递。", 0}}},
        {"a character and its accent are one",
         "e\\u0301x",
         {{keys("Home"), "e\\u0301x", 0},
          {keys("Delete"), "x", 0},
          {keys("Ctrl+Z"), "e\\u0301x", 2},
          {keys("Home"), "e\\u0301x", 0},
          {keys("Right"), "e\\u0301x", 2},
          {keys("Shift+Left"), "e\\u0301x", 0},
          {keys("End"), "e\\u0301x", 3},
          {keys("Backspace"), "e\\u0301", 2},
          {keys("Backspace"), "e", 1}}},
        {"an accent typed apart from its character is taken in a step of its own",
         "ex",
         {{keys("Right"), "ex", 1},
          {key(fromEscaped("\\u0301")), "e\\u0301x", 2},
          {keys("Home"), "e\\u0301x", 0},
          {keys("Delete"), "x", 0},
          {keys("Ctrl+Z"), "\\u0301x", 1},
          {keys("Ctrl+Z"), "e\\u0301x", 1}}},
        // A text put in breaks its lines where a plain text box does, and is kept with CR LF.
        {"a paste ends its lines at CR, LF, CR LF and the separators",
         "xy",
         {{keys("Right"), "xy", 1},
          {pasteText("a\rb\rc"), "xa\r\nb\r\ncy", 6},
          {keys("Home"), "xa\r\nb\r\ncy", 5},
          {keys("Up"), "xa\r\nb\r\ncy", 3},
          {keys("Ctrl+Z"), "xy", 1},
          {pasteText(QStringLiteral("1\r\n2\n3\u20294\u20285\r")),
           "x1\r\n2\r\n3\r\n4\r\n5\r\ny", 11},
          {keys("Backspace"), "x1\r\n2\r\n3\r\n4\r\n5y", 10},
          {keys("Ctrl+Z"), "x1\r\n2\r\n3\r\n4\r\n5\r\ny", 11},
          {keys("Ctrl+Z"), "xy", 1}}},
        // Up and Down that cannot move leave the cursor and the selection as they are; with
        // Shift they select to the text's start or end, from where the cursor keeps its column.
        {"Shift+Up on the first line and Shift+Down on the last select to the text's ends",
         "abc\r\ndef\r\nghi",
         {{keys("Right"), "abc\r\ndef\r\nghi", 1},
          {keys("Right"), "abc\r\ndef\r\nghi", 2},
          {keys("Shift+Up"), "abc\r\ndef\r\nghi", 0, 2},
          {keys("Shift+Down"), "abc\r\ndef\r\nghi", 4, 2},
          {keys("Up"), "abc\r\ndef\r\nghi", 0, 0},
          {keys("Shift+Right"), "abc\r\ndef\r\nghi", 1, 0},
          {keys("Up"), "abc\r\ndef\r\nghi", 1, 0},
          {keys("PgUp"), "abc\r\ndef\r\nghi", 1, 0},
          {keys("Shift+PgUp"), "abc\r\ndef\r\nghi", 1, 0},
          {keys("Ctrl+End"), "abc\r\ndef\r\nghi", 11, 11},
          {keys("Shift+Left"), "abc\r\ndef\r\nghi", 10, 11},
          {keys("Down"), "abc\r\ndef\r\nghi", 10, 11},
          {keys("PgDown"), "abc\r\ndef\r\nghi", 10, 11},
          {keys("Shift+Down"), "abc\r\ndef\r\nghi", 11, 11},
          {keys("Shift+Up"), "abc\r\ndef\r\nghi", 7, 11}}},
        // What the input method composes belongs to its line: once the cursor has left it, the
        // input method's empty text changes nothing; on the cursor's line it takes the selection.
        {"an input method ending its composition after Ctrl+A",
         "ab\r\ncd",
         {{compose("zh"), "ab\r\ncd", 0},
          {keys("Ctrl+A"), "ab\r\ncd", 5, 0},
          {compose(""), "ab\r\ncd", 5, 0},
          {keys("Ctrl+Z"), "ab\r\ncd", 5, 0},
          {keys("Ctrl+End"), "ab\r\ncd", 5, 5},
          {compose("zh"), "ab\r\ncd", 5, 5},
          {keys("Ctrl+A"), "ab\r\ncd", 5, 0},
          {compose(""), "", 0, 0},
          {keys("Ctrl+Z"), "ab\r\ncd", 5, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SideBySide both(view.get());
        both.start(fromEscaped(c.start));
        for (const After &after : c.strokes) {
            SCOPED_TRACE(describe(after.stroke));
            both.perform(after.stroke);
            const QString text = fromEscaped(after.text);
            const QTextCursor plainCursor = both.plain().textCursor();
            EXPECT_EQ(SideBySide::shown(textOf(both.plain())), SideBySide::shown(text))
                << "in the plain text box";
            EXPECT_EQ(plainCursor.position(), after.cursor) << "in the plain text box";
            EXPECT_EQ(SideBySide::shown(view->text()), SideBySide::shown(text)) << "in the box";
            EXPECT_EQ(view->cursorPosition(), placeIn(*view, after.cursor)) << "in the box";
            if (after.anchor >= 0) {
                EXPECT_EQ(plainCursor.anchor(), after.anchor) << "in the plain text box";
                EXPECT_EQ(view->anchorPosition(), placeIn(*view, after.anchor)) << "in the box";
            }
        }
    }
}

// A double click takes the word under the mouse, or what stands between words, as a plain text
// box takes it; a third click the line, with its line break. In a word longer than the part of
// the line the box reads at first, too.
TEST_F(LineTextViewTest, ClicksSelectWhatAPlainTextBoxSelects)
{
    view->resize(20000, 600);
    const QuickDoubleClicks quick;
    const QString longWord = QString(700, u'x');
    const struct
    {
        QString text;
        Stroke stroke;
        int anchor;
        int cursor;
    } cases[] = {
        {"hello world", doubleClickAt(2), 0, 5},
        {"hello world", doubleClickAt(5), 0, 5},
        {"hello world", doubleClickAt(6), 6, 11},
        {"hello world", doubleClickAt(11), 6, 11},
        {"hello   world", doubleClickAt(6), 0, 5},
        {QStringLiteral("订单号：1234，发货 (EMS) 圆通快递。"), doubleClickAt(1), 0, 11},
        {QStringLiteral("订单号：1234，发货 (EMS) 圆通快递。"), doubleClickAt(5), 0, 11},
        {QStringLiteral("订单号：1234，发货 (EMS) 圆通快递。"), doubleClickAt(14), 13, 16},
        {QStringLiteral("订单号：1234，发货 (EMS) 圆通快递。"), doubleClickAt(17), 16, 17},
        {QStringLiteral("-公告word ,y"), doubleClickAt(0), 0, 1},
        {QStringLiteral("-公告word ,y"), doubleClickAt(4), 1, 7},
        {QStringLiteral("-公告word ,y"), doubleClickAt(9), 9, 10},
        {"a.b-c", doubleClickAt(2), 2, 3},
        {"foo_bar baz", doubleClickAt(1), 0, 7},
        {fromEscaped("ce\\u0301x yz"), doubleClickAt(1), 0, 4},
        {"ab\r\n\r\ncd", doubleClickAt(3), 3, 3},
        {longWord + " end", doubleClickAt(350), 0, 700},
        {"x " + longWord + longWord + " end", doubleClickAt(1000), 2, 1402},
        {"ab cd\r\nef", tripleClickAt(1), 0, 6},
        {"ab cd\r\nef", tripleClickAt(7), 6, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(SideBySide::shown(c.text) + ", " + describe(c.stroke));
        SideBySide both(view.get());
        both.plain().resize(20000, 600);
        both.start(c.text);
        both.perform(c.stroke);
        const QTextCursor plain = both.plain().textCursor();
        EXPECT_EQ(plain.anchor(), c.anchor) << "in the plain text box";
        EXPECT_EQ(plain.position(), c.cursor) << "in the plain text box";
        EXPECT_TRUE(both.same());
    }
}

// A click, Up and Down, a page up or down, Home and End put the cursor between characters as a
// reader sees them, never between a letter and its accent nor inside a flag, also where rows
// wrap inside a long run of such characters.
TEST_F(LineTextViewTest, MouseAndRowKeysNeverStopInsideACharacter)
{
    setColumns(13);
    const QString e = fromEscaped("e\\u0301");
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3");
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");
    const QString manyAccents = fromEscaped("a\\u0301\\u0301\\u0301\\u0301");
    const QString lines[] = {
        e.repeated(40),
        flag.repeated(30),
        (QStringLiteral("发货") + e + u' ' + manyAccents + family + QStringLiteral("公告，"))
            .repeated(8),
        (family + flag + u'x').repeated(12),
        manyAccents.repeated(20),
    };
    view->setText(QStringList(std::begin(lines), std::end(lines)).join(QStringLiteral("\r\n")));
    const auto between = [&](TextPosition place) {
        if (place.column == 0 || place.column == view->line(place.line).size())
            return true;
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, view->line(place.line));
        characters.setPosition(place.column);
        return characters.isAtBoundary();
    };
    const char *const keys[] = {"Up",  "Down",     "PgUp",       "PgDown",     "Home",
                                "End", "Shift+Up", "Shift+Down", "Shift+Home", "Shift+End"};
    std::mt19937 random{7};
    const QRect area = view->viewport()->rect();
    for (int step = 0; step < 2000; ++step) {
        std::string done;
        if (step % 3 == 0) {
            const QPoint point(std::uniform_int_distribution(0, area.width() - 1)(random),
                               std::uniform_int_distribution(0, area.height() - 1)(random));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
            done = "click at " + std::to_string(point.x()) + ", " + std::to_string(point.y());
        } else {
            const char *name =
                keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(random)];
            QTest::keySequence(view.get(), QKeySequence::fromString(QString::fromLatin1(name)));
            done = name;
        }
        ASSERT_TRUE(between(view->cursorPosition()))
            << "step " << step << ", " << done << ": the cursor at "
            << testing::PrintToString(view->cursorPosition());
        ASSERT_TRUE(between(view->anchorPosition()))
            << "step " << step << ", " << done << ": the selection from "
            << testing::PrintToString(view->anchorPosition());
    }
}

// The cursor keys, Backspace and Delete read only the part of a line about the cursor, wider
// while a step goes on to the part's edge: over a word, a run of blanks or of punctuation, a
// character with many accents, each longer than such a part, they stop where the plain text
// box stops, which lays out the whole line.
TEST_F(LineTextViewTest, StepsOverLongRunsStopAsInAPlainTextBox)
{
    view->resize(20000, 200);
    const QString runs[] = {"ab ",
                            QString(700, u'x'),
                            QString(700, u' '),
                            "e" + QString(300, QChar(0x301)),
                            "-" + QStringLiteral("中文").repeated(200),
                            QString(400, u','),
                            "z ",
                            QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3").repeated(150),
                            "."};
    QString line;
    // From the start of each run, a place inside it, and its middle; a flag has four code
    // units, and the place inside the run of flags falls inside one.
    std::vector<int> places;
    for (const QString &run : runs) {
        places.insert(places.end(), {int(line.size()), int(line.size() + 1),
                                     int(line.size() + run.size() / 2 + 1)});
        line += run;
    }
    places.push_back(int(line.size()));
    const char *const strokes[] = {"Left",      "Right",  "Ctrl+Left",   "Ctrl+Right",
                                   "Backspace", "Delete", "Ctrl+Delete", "Ctrl+Backspace"};
    SideBySide both(view.get());
    both.start(line);
    for (const int from : places) {
        for (const char *const stroke : strokes) {
            SCOPED_TRACE(testing::Message() << stroke << " from " << from);
            both.perform(setCursor(from, false));
            both.perform(keys(stroke));
            ASSERT_TRUE(both.same());
            if (view->text().size() != line.size())
                both.perform(keys("Undo"));
            ASSERT_TRUE(both.same());
        }
    }
}

// The cursor keys, Backspace and Delete in a line of a million characters take the time they
// take in a short one.
TEST_F(LineTextViewTest, CursorKeysInAVeryLongLineAreQuick)
{
    setColumns(64);
    view->setText(QStringLiteral("abcdefghi, ").repeated(100'000));
    view->setCursorPosition({0, 500'000});
    view->repaint();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) {
        for (const QKeySequence::StandardKey key :
             {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousWord,
              QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::Delete,
              QKeySequence::DeleteEndOfWord, QKeySequence::Backspace,
              QKeySequence::DeleteStartOfWord})
            QTest::keySequence(view.get(), key);
    }
    // Some tens of milliseconds in a debug build; the line laid out whole takes some 50 ms a
    // key in a release build.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_LT(view->line(0).size(), 1'100'000 - 20 * 4);
}

// The seeds run: ZORBIN_PLAIN_BOX_SEEDS, a number, runs that many instead (by hand, thousands).
int seedCount()
{
    const int asked = qEnvironmentVariableIntValue("ZORBIN_PLAIN_BOX_SEEDS");
    return asked > 0 ? asked : 30;
}

// Strokes drawn from a seed go to the box and to a plain text box alike: typing (Chinese text,
// punctuation, a character with its accent, characters outside the basic plane), Tab, Return,
// the input method composing and committing, Backspace and Delete with and without Ctrl, the
// cursor keys with and without Shift and Ctrl, Up, Down and the page keys on the first line up
// and on the last down (elsewhere the plain text box keeps to a column of its proportional
// font), select all, cut, copy, paste (of lines ending at CR LF, LF, a CR alone or a paragraph
// separator), undo and redo by keys and by call, the cursor set by a call. After every stroke
// the two hold the same text, the same cursor and selection, and can both undo and redo, or
// not. Where the plain text box goes its own way on purpose (SideBySide), both start afresh
// from what they hold. While the input method composes, the keys go to it, as with ibus or
// fcitx: only what it sends reaches the box, and select all, after which it often ends its
// composition. Lines stay far narrower than the box, which wraps none.
TEST_F(LineTextViewTest, SeededStrokesAsInAPlainTextBox)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->resize(20000, 600);
    ASSERT_GT(view->rowColumns(), 2000);
    const QuickDoubleClicks quick;
    const QString starts[] = {
        "",
        "hello world",
        "d ",
        "ab\r\ncd",
        QStringLiteral("-公告word ,y"),
        fromEscaped("e\\u0301x 中文，标点。"),
        QStringLiteral(" 发货日期         用户名            发货方式          包裹号\r\n") +
            QString(20, u'-') +
            QStringLiteral("\r\n2012-03-19   张三(zhangsan)      圆通快递   "
                           "         12345678901234\r\n\r\n") +
            QString(20, u'-'),
        "\r\n\r\nx",
    };
    // What one key types: letters, digits, punctuation, Chinese, blanks, a character with its
    // accent, the accent alone, a character of two code units, a flag of two such.
    QStringList typed = QStringLiteral("a b x 1 , . - ' ( ) _ 中 文 ， 。 　").split(u' ');
    typed << " "
          << " " << fromEscaped("e\\u0301") << fromEscaped("\\u0301")
          << QString::fromUtf8("\xF0\x9F\x93\xA6")
          << QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3");
    const QString pasted[] = {"one",
                              "two\r\nlines",
                              "\r\n",
                              QStringLiteral("中文，公告 "),
                              fromEscaped("e\\u0301"),
                              "-x- ",
                              "  ",
                              "a\rb\rc",
                              "\r",
                              QStringLiteral("x\u2029y\r\n\rz")};
    const QString composed[] = {"z", "zhong", "wo men", QStringLiteral("中文")};
    const QString committed[] = {QStringLiteral("我们"), QStringLiteral("今天"),
                                 QStringLiteral("发货"), QStringLiteral("，"), "ok"};
    const char *const moves[] = {"Left", "Right", "Home", "End"};
    const char *const erasers[] = {"Backspace", "Delete", "Ctrl+Backspace", "Ctrl+Delete"};
    const char *const clipboardKeys[] = {"Ctrl+A", "Ctrl+X", "Ctrl+C"};
    constexpr int Steps = 300;
    const int seeds = seedCount();
    std::map<std::string, int> restarts;
    int leftBehind = 0;
    // A seed that fails stops there; the next seed still runs.
    const auto run = [&](int seed) {
        const Watchdog watchdog("seeded strokes", 20s);
        std::mt19937 random{unsigned(seed)};
        const auto pick = [&](const auto &among) {
            return among[std::uniform_int_distribution<size_t>(0, std::size(among) - 1)(random)];
        };
        const auto chance = [&](int percent) {
            return std::uniform_int_distribution(0, 99)(random) < percent;
        };
        AskingInputMethod inputMethod(view.get());
        SideBySide both(view.get());
        both.plain().resize(20000, 600);
        const QString start = pick(starts);
        both.start(start);
        QApplication::clipboard()->setText(pick(pasted));
        std::string done = "start \"" + SideBySide::shown(start) + "\"";
        QString composing;
        Stroke last = {Stroke::UndoCall};
        for (int step = 0; step < Steps; ++step) {
            Stroke stroke = keys("Ctrl+A");
            // A key held or pressed again: runs of typing, of Backspace, of moves.
            if (composing.isEmpty() && (last.kind == Stroke::Keys || last.kind == Stroke::Key) &&
                chance(30)) {
                stroke = last;
            } else if (!composing.isEmpty() && last.kind != Stroke::Keys && chance(10)) {
                stroke = keys("Ctrl+A");
            } else if (!composing.isEmpty() && last.kind == Stroke::Keys && chance(50)) {
                // The input method ends its composition after select all.
                stroke = compose(QString());
                composing.clear();
            } else if (!composing.isEmpty()) {
                const int roll = std::uniform_int_distribution(0, 99)(random);
                const QString next = roll < 55 ? pick(composed) : QString();
                const QString put = roll >= 40 && roll < 85 ? pick(committed) : QString();
                stroke =
                    compose(next, put, std::uniform_int_distribution(0, int(next.size()))(random));
                composing = next;
            } else {
                switch (std::uniform_int_distribution(0, 19)(random)) {
                case 0:
                case 1:
                case 2:
                case 3:
                    stroke = key(pick(typed));
                    break;
                case 4:
                    stroke = keys(chance(50) ? "Tab" : "Return");
                    break;
                case 5:
                    composing = pick(composed);
                    stroke = compose(composing, {}, int(composing.size()));
                    break;
                case 6:
                case 7:
                case 8:
                    stroke = keys(pick(erasers));
                    break;
                case 9:
                case 10:
                case 11:
                case 12: {
                    const int line = both.plain().textCursor().blockNumber();
                    const bool first = line == 0;
                    const bool onLast = line == both.plain().blockCount() - 1;
                    if ((first || onLast) && chance(25)) {
                        const bool up = first && (!onLast || chance(50));
                        const bool page = chance(30);
                        stroke = {Stroke::Keys,
                                  QString(chance(50) ? "Shift+" : "") +
                                      (up ? (page ? "PgUp" : "Up") : (page ? "PgDown" : "Down"))};
                        break;
                    }
                    const QString move = QString(chance(30) ? "Shift+" : "") +
                                         (chance(30) ? "Ctrl+" : "") + pick(moves);
                    stroke = {Stroke::Keys, move};
                    break;
                }
                case 13:
                    stroke = keys(pick(clipboardKeys));
                    break;
                case 14:
                    if (chance(40))
                        QApplication::clipboard()->setText(pick(pasted));
                    stroke = keys("Ctrl+V");
                    break;
                case 15:
                case 16:
                    stroke = chance(70) ? keys("Undo") : Stroke{Stroke::UndoCall};
                    break;
                case 17:
                    stroke = chance(70) ? keys("Redo") : Stroke{Stroke::RedoCall};
                    break;
                default: {
                    // Never inside a surrogate pair, where no key or click puts the cursor:
                    // the plain text box may then take half of the pair, as with a lone
                    // surrogate typed.
                    const QString text = both.plain().toPlainText();
                    int at = std::uniform_int_distribution(0, int(text.size()))(random);
                    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate())
                        --at;
                    stroke = setCursor(at, chance(40));
                    if (chance(50))
                        break;
                    // The mouse points between characters as a reader sees them, where either
                    // box shows that place.
                    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
                    characters.setPosition(at);
                    if (!characters.isAtBoundary())
                        at = qMax(0, int(characters.toPreviousBoundary()));
                    const auto shown = [&](QAbstractScrollArea *area) {
                        return area->viewport()->rect().contains(pointOf(area, at));
                    };
                    // Not where the plain text box draws two places at one point (about an
                    // accent that stands alone, drawn without width): its mouse cannot tell
                    // them apart.
                    QPlainTextEdit &plain = both.plain();
                    if (!shown(view.get()) || !shown(&plain) ||
                        plain.cursorForPosition(pointOf(&plain, at)).position() != at)
                        break;
                    const int clicks = std::uniform_int_distribution(0, 2)(random);
                    stroke = clicks == 0   ? clickAt(at)
                             : clicks == 1 ? doubleClickAt(at)
                                           : tripleClickAt(at);
                    break;
                }
                }
            }
            last = stroke;
            done += ", " + describe(stroke);
            if (both.perform(stroke)) {
                done = "start \"" + SideBySide::shown(textOf(both.plain())) + "\" (afresh)";
                composing.clear();
            }
            ASSERT_TRUE(both.same()) << "seed " << seed << ", step " << step << ": " << done;
            // The text stays far narrower than the box.
            if (view->text().size() > 1000) {
                sendComposing(view.get(), {});
                sendComposing(&both.plain(), {});
                both.start(start);
                done = "start \"" + SideBySide::shown(start) + "\"";
                composing.clear();
            }
        }
        sendComposing(view.get(), {});
        sendComposing(&both.plain(), {});
        for (const auto &[why, count] : both.restartsFor)
            restarts[why] += count;
        leftBehind += both.compositionsLeftBehind;
    };
    for (int seed = 1; seed <= seeds; ++seed)
        run(seed);
    if (qEnvironmentVariableIsSet("ZORBIN_PLAIN_BOX_SEEDS")) {
        std::cout << seeds << " seeds of " << Steps << " strokes; started afresh:";
        for (const auto &[why, count] : restarts)
            std::cout << " " << why << " " << count << ",";
        std::cout << " compositions the plain text box left behind: " << leftBehind
                  << std::endl;
    }
}

} // namespace linetextviewstrokestest
