#include "LineTextViewFixture.h"
#include "LineTextViewSideBySide.h"
#include "Watchdog.h"
#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

// The box beside a plain text box: the same keys, the same input method, the same text after
// each; and the box under an input method that asks where the cursor is at each move, as ibus
// and fcitx do.
namespace linetextviewplainboxtest {

using namespace std::chrono_literals;
using namespace linetextviewsidebyside;

// The keys, the input method and the menu reach the box and a plain text box alike; after each
// stroke the two hold the same text.
void expectLikeAPlainTextBox(LineTextView *box, const QString &start,
                             const std::vector<Stroke> &strokes)
{
    QPlainTextEdit plain;
    box->setText(start);
    plain.setPlainText(QString(start).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (size_t i = 0; i < strokes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stroke " << i << ": " << strokes[i].text.toStdString());
        perform(box, strokes[i]);
        perform(&plain, strokes[i]);
        ASSERT_EQ(box->text().toStdString(), textOf(plain).toStdString());
    }
}

// The cursor's rectangle as the input method asks for it, in the box's coordinates.
QRect cursorRectangle(const LineTextView &box)
{
    return static_cast<const QWidget &>(box).inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// The rectangle the input method is given lies inside the box's viewport.
void expectInsideTheBox(const LineTextView &box, const QRect &told)
{
    const QRect viewport(box.viewport()->pos(), box.viewport()->size());
    EXPECT_TRUE(viewport.contains(told))
        << "cursor at " << told.x() << ", " << told.y() << " " << told.width() << "x"
        << told.height() << " outside the viewport " << viewport.width() << "x"
        << viewport.height();
}

// An edit while the input method composes at the cursor ends, and leaves the text a plain text
// box leaves: deleting everything by the keys or by the menu, pasting over everything, undoing
// a paste. What was composed goes with the cursor, and what the input method puts in at last
// lands where the cursor went, as in the plain text box. All the while the input method asks
// where the cursor is at each move, also in the middle of the edit.
TEST_F(LineTextViewTest, EditsWhileComposingEnd)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_EQ(QGuiApplication::focusObject(), view.get());
    view->resize(200, 120);
    const QString start = QStringLiteral("line one\r\n").repeated(60) + "abc";
    const std::vector<Stroke> composing = {keys("Ctrl+End"), type("ddd"), compose("zhongwen")};
    const struct
    {
        const char *name;
        const char *clipboard;
        std::vector<Stroke> edit;
    } cases[] = {
        {"select all, Delete", "", {keys("Ctrl+A"), keys("Delete")}},
        {"select all, the menu's Delete", "", {keys("Ctrl+A"), menuDelete()}},
        {"select all, Backspace", "", {keys("Ctrl+A"), keys("Backspace")}},
        {"select all, paste", "pasted\r\nline", {keys("Ctrl+A"), keys("Ctrl+V")}},
        {"undo a paste", "pasted line\r\n", {keys("Ctrl+V"), keys("Undo")}},
        {"undo a paste made before",
         "pasted line\r\n",
         {commit("中文"), keys("Ctrl+V"), compose("pin"), keys("Undo"), keys("Redo")}},
        {"cut everything", "", {keys("Ctrl+A"), keys("Ctrl+X")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(c.name, 5s);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        AskingInputMethod inputMethod(view.get());
        std::vector<Stroke> strokes = composing;
        strokes.insert(strokes.end(), c.edit.begin(), c.edit.end());
        strokes.push_back(commit("中文"));
        expectLikeAPlainTextBox(view.get(), start, strokes);
        EXPECT_GT(inputMethod.asked, 0) << "the input method was never told of a move";
        expectInsideTheBox(*view, inputMethod.told);
        expectInsideTheBox(*view, cursorRectangle(*view));
    }
}

// Random edits, moves and undoing, with the input method composing and putting text in at
// random moments, in a narrow box that wraps: every step ends, and keeps the input method's
// rectangle inside the box. Beside the box a plain text box takes the same edits, with nothing
// composed in it: what the box composes goes with its cursor and stands apart from its edits,
// so after each step the two hold the same text, cursor, selection and steps to undo. What is
// composed belongs to the line it was composed or edited on: after a move to another line, the
// same text composed again is new there and takes the selection. The cursor moves by rows of
// the box; the plain text box's cursor is put where the box's went.
TEST_F(LineTextViewTest, RandomEditsWhileComposing)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Some rows more than the box shows: edits scroll it, and it tells the input method.
    setColumns(12);
    view->resize(view->width(), 120);
    const QString start = QStringLiteral("张三(zhang)   EMS 123\r\n").repeated(3) +
                          QString(30, u' ') + "x\r\n" +
                          QStringLiteral("a\tb 中文中文中文中文中文中文\r\n\r\nend");
    const QString typed[] = {"a",
                             "b",
                             " ",
                             " ",
                             "x",
                             QStringLiteral("中"),
                             QStringLiteral("。"),
                             QString::fromUtf8("\xF0\x9D\x90\x80")};
    const QString pasted[] = {"one", "two\r\nlines", "\r\n",
                              QStringLiteral("中文 ") + QString(20, u'w'),
                              QString(15, u' ') + "\r\nz\r\n"};
    const QString composed[] = {"z", "zhong", "zhongwen", QStringLiteral("中文"), "wen"};
    const char *const moves[] = {"Left",      "Right",    "Up",        "Down",
                                 "Home",      "End",      "PgUp",      "PgDown",
                                 "Ctrl+Home", "Ctrl+End", "Ctrl+Left", "Ctrl+Right"};
    SideBySide both(view.get());
    // The plain text box's cursor and selection put where the box's are.
    const auto followTheBox = [&](QWidget *widget) {
        if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
            QTextCursor cursor = plain->textCursor();
            cursor.setPosition(both.offsetOf(view->anchorPosition()));
            cursor.setPosition(both.offsetOf(view->cursorPosition()), QTextCursor::KeepAnchor);
            plain->setTextCursor(cursor);
        }
    };
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Watchdog watchdog("random edits while composing", 10s);
        std::mt19937 random(seed);
        const auto pick = [&](const auto &among) {
            return among[std::uniform_int_distribution<size_t>(0, std::size(among) - 1)(random)];
        };
        const auto chance = [&](int percent) {
            return std::uniform_int_distribution(0, 99)(random) < percent;
        };
        AskingInputMethod inputMethod(view.get());
        QApplication::clipboard()->setText(pick(pasted));
        both.start(start);
        QString composing;
        // The line of the box's cursor when the input method last spoke or an edit last put the
        // cursor: the line the composition belongs to.
        qsizetype composedLine = 0;
        std::string history;
        for (int step = 0; step < 400; ++step) {
            std::string done;
            bool restarted = false;
            bool moved = false;
            bool spoke = false;
            const QString textBefore = view->text();
            const TextPosition cursorBefore = view->cursorPosition();
            const TextPosition anchorBefore = view->anchorPosition();
            switch (std::uniform_int_distribution(0, 11)(random)) {
            case 0:
            case 1: {
                const Stroke stroke = type(pick(typed).toUtf8().constData());
                done = describe(stroke);
                restarted = both.perform(stroke);
                break;
            }
            case 2: {
                const Stroke stroke = keys(chance(50) ? "Delete" : "Backspace");
                done = describe(stroke);
                restarted = both.perform(stroke);
                break;
            }
            case 3:
                done = "Return";
                restarted = both.perform(keys("Return"));
                break;
            case 4: {
                const bool all = chance(50);
                done = all ? "select all, paste" : "paste";
                if (chance(50))
                    QApplication::clipboard()->setText(pick(pasted));
                if (all)
                    both.perform(keys("Ctrl+A"));
                restarted = both.perform(keys("Ctrl+V"));
                break;
            }
            case 5: {
                done = "cut";
                const QString selected = view->selectedText();
                QString cut;
                restarted = both.act(StrokeKind::Edit, [&](QWidget *widget) {
                    QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier);
                    if (widget == view.get())
                        cut = QApplication::clipboard()->text();
                });
                if (!selected.isEmpty())
                    EXPECT_EQ(cut.toStdString(), selected.toStdString());
                break;
            }
            case 6:
                done = "undo";
                both.perform(keys("Undo"));
                break;
            case 7:
                done = "redo";
                both.perform(keys("Redo"));
                break;
            case 8:
            case 9: {
                const bool select = chance(30);
                const QString move = (select ? "Shift+" : "") + QString::fromLatin1(pick(moves));
                done = move.toStdString();
                moved = true;
                both.act(StrokeKind::Move, [&](QWidget *widget) {
                    if (widget == view.get())
                        QTest::keySequence(widget, QKeySequence::fromString(move));
                    else
                        followTheBox(widget);
                });
                break;
            }
            case 10: {
                const QString text = pick(composed);
                const int cursor = std::uniform_int_distribution(0, int(text.size()))(random);
                done = "compose " + text.toStdString();
                // Composing something new over a selection takes it away: in the plain text
                // box a composition begun and ended at once.
                const QString composedHere =
                    composedLine == view->cursorPosition().line ? composing : QString();
                spoke = true;
                restarted = both.act(StrokeKind::Edit, [&](QWidget *widget) {
                    if (widget == view.get()) {
                        sendComposing(widget, text, {}, cursor);
                    } else if (text != composedHere) {
                        sendComposing(widget, text);
                        sendComposing(widget, {});
                    }
                });
                composing = text;
                break;
            }
            case 11: {
                const QString text = pick(composed);
                const QString next = chance(50) ? pick(composed) : QString();
                done = "commit " + text.toStdString() + ", compose " + next.toStdString();
                spoke = true;
                restarted = both.act(StrokeKind::Edit, [&](QWidget *widget) {
                    sendComposing(widget, widget == view.get() ? next : QString(), text);
                });
                composing = next;
                break;
            }
            }
            // Starting afresh sets the box's text, which ends what it composed.
            if (restarted)
                composing.clear();
            if (spoke || (!moved && (view->text() != textBefore ||
                                     view->cursorPosition() != cursorBefore ||
                                     view->anchorPosition() != anchorBefore)))
                composedLine = view->cursorPosition().line;
            history += (restarted ? "; afresh after " : ", ") + done;
            SCOPED_TRACE(testing::Message() << "step " << step << ": " << done);
            ASSERT_TRUE(both.same()) << history;
            expectInsideTheBox(*view, cursorRectangle(*view));
        }
        EXPECT_GT(inputMethod.asked, 0);
        sendComposing(view.get(), {});
    }
}

// What the input method begins over a selection takes the selection's place at once, and a
// click ends a composition where it stands, as in a plain text box.
TEST_F(LineTextViewTest, ComposingOverASelectionAndClickingWhileComposing)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const struct
    {
        const char *name;
        const char *start;
        std::vector<Stroke> strokes;
    } cases[] = {
        {"compose over a selection",
         "hello world",
         {keys("Shift+End"), compose("ni"), compose("nih"), commit("你好"), keys("Undo"),
          keys("Undo"), keys("Redo"), keys("Redo")}},
        {"compose over lines",
         "ab\r\ncd\r\nef",
         {keys("Right"), keys("Shift+Down"), compose("zh"), keys("Undo"), keys("Redo"),
          commit("中"), type("x"), keys("Undo"), keys("Redo")}},
        {"click while composing",
         "abc\r\ndef",
         {keys("Ctrl+End"), compose("zhong"), clickLine(0), commit("中"), type("x"), keys("Undo")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectLikeAPlainTextBox(view.get(), QString::fromUtf8(c.start), c.strokes);
    }

    // After the click nothing composed stands at the cursor any more.
    view->setText(QStringLiteral("abc\r\ndef"));
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    sendComposing(view.get(), QStringLiteral("zhong"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, lineStartIn(view.get(), 0));
    EXPECT_EQ(cursorRectangle(*view).topLeft() - view->viewport()->pos(),
              view->cursorRect({0, 0}).topLeft());
}

// Typing over a selection and the characters typed on after it are one step, as in a plain
// text box: the same keys into both, the same text after each undo and redo.
TEST_F(LineTextViewTest, TypingOverASelectionIsOneStep)
{
    const struct
    {
        const char *start;
        std::vector<Stroke> strokes;
    } cases[] = {
        {"hello",
         {keys("Ctrl+A"), type("xyz"), keys("Undo"), keys("Undo"), keys("Redo"), keys("Redo")}},
        {"hello world",
         {keys("End"), keys("Shift+Left"), keys("Shift+Left"), keys("Shift+Left"), type("there"),
          keys("Undo"), keys("Redo"), keys("Undo")}},
        {"one\r\ntwo",
         {keys("Ctrl+End"), type("ab"), keys("Shift+Home"), type("cd"), keys("Undo"), keys("Undo"),
          keys("Redo"), keys("Redo")}},
        {"ab\r\ncd\r\nef",
         {keys("Right"), keys("Shift+Down"), type("XY"), keys("Left"), type("q"), keys("Undo"),
          keys("Undo"), keys("Redo"), keys("Redo")}},
        {"abc",
         {keys("Shift+End"), type("x"), keys("Backspace"), type("yz"), keys("Undo"), keys("Undo"),
          keys("Undo"), keys("Redo")}},
        {"abc", {keys("Shift+End"), commit("中文"), type("d"), keys("Undo"), keys("Redo")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        expectLikeAPlainTextBox(view.get(), QString::fromUtf8(c.start), c.strokes);
    }
}

// Blanks at the end of a row hang past the box's edge, as in a plain text box, but the cursor
// after them is drawn at the row's edge, inside the box, and the input method is told it is
// there, as its window of candidates is to stand by it.
TEST_F(LineTextViewTest, CursorStaysInsideTheBox)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    setColumns(40);
    const QRect viewport = view->viewport()->rect();
    const int edge = view->cursorRect({0, 0}).left() + qFloor(40 * view->columnWidth());
    const QRgb caretColour = view->palette().color(QPalette::Text).rgb();
    const struct
    {
        QString text;
        // The place End goes to from the line's start, that of a plain text box.
        qsizetype end;
    } cases[] = {
        {QString(200, u' ') + "x", 199},
        {"x" + QString(200, u' '), 201},
        {"abc " + QString(200, u' ') + "def", 203},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.end);
        view->setText(c.text);
        QTest::keyClick(view.get(), Qt::Key_End);
        ASSERT_EQ(view->cursorPosition(), (TextPosition{0, c.end}));
        const QRect told = cursorRectangle(*view);
        expectInsideTheBox(*view, told);
        EXPECT_EQ(told.left() - view->viewport()->pos().x(), edge);
        // The cursor is drawn on the first row at the row's edge: the one mark in that row's
        // right half.
        const QImage shown = view->viewport()->grab().toImage();
        int drawnAt = -1;
        for (int x = viewport.width() / 2; x < shown.width() && drawnAt < 0; ++x) {
            if (shown.pixel(x, view->fontMetrics().lineSpacing() / 2) == caretColour)
                drawnAt = x;
        }
        EXPECT_EQ(drawnAt, edge);

        // So is what the input method composes there: on the next row, as it will stand once
        // put in.
        sendComposing(view.get(), QStringLiteral("zhongwen"));
        expectInsideTheBox(*view, cursorRectangle(*view));
        sendComposing(view.get(), {});
    }
}

} // namespace linetextviewplainboxtest
