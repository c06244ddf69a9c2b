#include "LineTextViewFixture.h"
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

// An input method as ibus and fcitx are: told that the cursor moved, it asks at once where the
// cursor is now, through the application and of the box itself.
class AskingInputMethod
{
public:
    explicit AskingInputMethod(QWidget *box)
        : m_asking(QObject::connect(QGuiApplication::inputMethod(),
                                    &QInputMethod::cursorRectangleChanged, box,
                                    [this, box] { ask(box); }))
    {}
    ~AskingInputMethod() { QObject::disconnect(m_asking); }
    AskingInputMethod(const AskingInputMethod &) = delete;
    AskingInputMethod &operator=(const AskingInputMethod &) = delete;

    int asked = 0;
    // The cursor's rectangle last given, in the box's coordinates.
    QRect told;

private:
    void ask(QWidget *box)
    {
        ++asked;
        QGuiApplication::inputMethod()->cursorRectangle();
        told = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    }

    QMetaObject::Connection m_asking;
};

// One thing the user does.
struct Stroke
{
    enum Kind { Keys, Type, Compose, Commit, MenuDelete, ClickLine };
    Kind kind;
    QString text;
};
Stroke keys(const char *sequence)
{
    return {Stroke::Keys, QString::fromLatin1(sequence)};
}
Stroke type(const char *text)
{
    return {Stroke::Type, QString::fromUtf8(text)};
}
// What the input method shows while it composes.
Stroke compose(const char *text)
{
    return {Stroke::Compose, QString::fromUtf8(text)};
}
// What the input method puts into the text, ending what it composed.
Stroke commit(const char *text)
{
    return {Stroke::Commit, QString::fromUtf8(text)};
}
Stroke menuDelete()
{
    return {Stroke::MenuDelete, {}};
}
// A click at the start of line `line`.
Stroke clickLine(int line)
{
    return {Stroke::ClickLine, QString::number(line)};
}

// Where the start of line `line` is drawn in `widget`, a box or a plain text box.
QPoint lineStartIn(QWidget *widget, int line)
{
    if (auto *box = qobject_cast<LineTextView *>(widget))
        return box->cursorRect({line, 0}).center();
    auto *plain = qobject_cast<QPlainTextEdit *>(widget);
    return plain->cursorRect(QTextCursor(plain->document()->findBlockByNumber(line))).center();
}

QKeySequence sequenceOf(const QString &name)
{
    if (name == u"Undo")
        return QKeySequence(QKeySequence::Undo);
    if (name == u"Redo")
        return QKeySequence(QKeySequence::Redo);
    return QKeySequence::fromString(name);
}

// Types `text` as the keyboard does, a character a key.
void typeInto(QWidget *widget, QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length).toString();
        i += length;
        if (character.at(0).unicode() < 0x80) {
            QTest::keyClick(widget, character.at(0).toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

void sendComposing(QWidget *widget, const QString &preedit, const QString &committed = {},
                   int cursor = -1)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (cursor >= 0)
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursor, 1);
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(committed);
    QApplication::sendEvent(widget, &event);
}

// Does `stroke` to `widget`, whose context menu `menu` makes.
void perform(QWidget *widget, const Stroke &stroke, const std::function<QMenu *()> &menu)
{
    switch (stroke.kind) {
    case Stroke::Keys:
        QTest::keySequence(widget, sequenceOf(stroke.text));
        break;
    case Stroke::Type:
        typeInto(widget, stroke.text);
        break;
    case Stroke::Compose:
        sendComposing(widget, stroke.text);
        break;
    case Stroke::Commit:
        sendComposing(widget, {}, stroke.text);
        break;
    case Stroke::ClickLine: {
        auto *area = qobject_cast<QAbstractScrollArea *>(widget);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          lineStartIn(widget, stroke.text.toInt()));
        break;
    }
    case Stroke::MenuDelete: {
        const std::unique_ptr<QMenu> shown(menu());
        const QString caption = QCoreApplication::translate("QWidgetTextControl", "Delete");
        for (QAction *action : shown->actions()) {
            if (action->text().section(u'\t', 0, 0) == caption && action->isEnabled())
                action->trigger();
        }
        break;
    }
    }
}

QString textOf(const QPlainTextEdit &plain)
{
    // The box ends its lines with CR LF.
    return plain.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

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
        perform(box, strokes[i], [box] { return box->createContextMenu(nullptr); });
        perform(&plain, strokes[i], [&plain] { return plain.createStandardContextMenu(); });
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

// The text the box should hold, as plain lines, with its cursor and selection, and its undo
// steps: every edit is one, and characters typed on at the place the last typing ended join
// the step of that typing (typing over a selection starts one).
class PlainModel
{
public:
    explicit PlainModel(const QString &text)
        : m_text(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
    {}

    QString text() const { return QString(m_text).replace(u'\n', QStringLiteral("\r\n")); }
    TextPosition cursor() const { return positionOf(m_cursor); }
    QString selected() const
    {
        return m_text.mid(std::min(m_anchor, m_cursor), std::abs(m_anchor - m_cursor))
            .replace(u'\n', QStringLiteral("\r\n"));
    }
    void moved(TextPosition cursor, bool keepAnchor)
    {
        m_cursor = offsetOf(cursor);
        if (!keepAnchor)
            m_anchor = m_cursor;
    }
    void selectAll()
    {
        m_anchor = 0;
        m_cursor = m_text.size();
    }
    // The box's Delete and Backspace: the selection, or the character after or before the
    // cursor (a line break is one).
    void erase(bool forward)
    {
        if (m_anchor == m_cursor) {
            if (forward && m_cursor < m_text.size())
                m_anchor = m_cursor + (m_text.at(m_cursor).isHighSurrogate() ? 2 : 1);
            else if (!forward && m_cursor > 0)
                m_anchor = m_cursor - (m_text.at(m_cursor - 1).isLowSurrogate() ? 2 : 1);
        }
        replace({}, false);
    }
    void replace(QString text, bool typed)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const qsizetype from = std::min(m_anchor, m_cursor);
        const qsizetype to = std::max(m_anchor, m_cursor);
        if (from == to && text.isEmpty())
            return;
        const QString before = m_text;
        m_text.replace(from, to - from, text);
        m_cursor = m_anchor = from + text.size();
        m_redo.clear();
        if (typed && from == to && !m_undo.empty() && m_undo.back().typed &&
            m_undo.back().done == from) {
            m_undo.back().after = m_text;
            m_undo.back().done = m_cursor;
            return;
        }
        m_undo.push_back({before, m_text, to, m_cursor, typed});
    }
    void undo() { replay(m_undo, m_redo, true); }
    void redo() { replay(m_redo, m_undo, false); }

private:
    struct Step
    {
        QString before;
        QString after;
        // Where the cursor stands when the step is undone, and done.
        qsizetype undone;
        qsizetype done;
        bool typed;
    };

    void replay(std::vector<Step> &from, std::vector<Step> &to, bool undoing)
    {
        if (from.empty())
            return;
        Step step = from.back();
        from.pop_back();
        step.typed = false;
        m_text = undoing ? step.before : step.after;
        m_cursor = m_anchor = undoing ? step.undone : step.done;
        to.push_back(step);
    }
    qsizetype offsetOf(TextPosition position) const
    {
        qsizetype offset = 0;
        for (qsizetype line = 0; line < position.line; ++line)
            offset = m_text.indexOf(u'\n', offset) + 1;
        return offset + position.column;
    }
    TextPosition positionOf(qsizetype offset) const
    {
        const qsizetype lineStart = offset > 0 ? m_text.lastIndexOf(u'\n', offset - 1) + 1 : 0;
        return {m_text.left(offset).count(u'\n'), offset - lineStart};
    }

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};

// Random edits, moves and undoing, with the input method composing and putting text in at
// random moments, in a narrow box that wraps: every step ends, leaves the text and the cursor
// the plain model has, and keeps the input method's rectangle inside the box.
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
        view->setText(start);
        PlainModel model(start);
        QString composing;
        for (int step = 0; step < 400; ++step) {
            std::string done;
            switch (std::uniform_int_distribution(0, 11)(random)) {
            case 0:
            case 1: {
                const QString text = pick(typed);
                done = "type " + text.toStdString();
                typeInto(view.get(), text);
                model.replace(text, true);
                break;
            }
            case 2:
                done = chance(50) ? "Delete" : "Backspace";
                QTest::keySequence(view.get(),
                                   QKeySequence::fromString(QString::fromStdString(done)));
                model.erase(done == "Delete");
                break;
            case 3:
                done = "Return";
                QTest::keyClick(view.get(), Qt::Key_Return);
                model.replace(QStringLiteral("\n"), false);
                break;
            case 4: {
                const bool all = chance(50);
                done = all ? "select all, paste" : "paste";
                if (chance(50))
                    QApplication::clipboard()->setText(pick(pasted));
                if (all) {
                    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
                    model.selectAll();
                }
                QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
                model.replace(QApplication::clipboard()->text(), false);
                break;
            }
            case 5:
                done = "cut";
                if (model.selected().isEmpty())
                    break;
                QTest::keyClick(view.get(), Qt::Key_X, Qt::ControlModifier);
                EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                          model.selected().toStdString());
                model.replace({}, false);
                break;
            case 6:
                done = "undo";
                QTest::keySequence(view.get(), QKeySequence::Undo);
                model.undo();
                break;
            case 7:
                done = "redo";
                QTest::keySequence(view.get(), QKeySequence::Redo);
                model.redo();
                break;
            case 8:
            case 9: {
                const bool select = chance(30);
                const QString move = QString::fromLatin1(pick(moves));
                done = (select ? "Shift+" : "") + move.toStdString();
                QTest::keySequence(view.get(),
                                   QKeySequence::fromString((select ? "Shift+" : "") + move));
                model.moved(view->cursorPosition(), select);
                break;
            }
            case 10: {
                const QString text = pick(composed);
                done = "compose " + text.toStdString();
                sendComposing(view.get(), text, {},
                              std::uniform_int_distribution(0, int(text.size()))(random));
                // Composing something new over a selection takes it away.
                if (text != composing)
                    model.replace({}, false);
                composing = text;
                break;
            }
            case 11: {
                const QString text = pick(composed);
                const QString next = chance(50) ? pick(composed) : QString();
                done = "commit " + text.toStdString() + ", compose " + next.toStdString();
                sendComposing(view.get(), next, text);
                model.replace(text, true);
                composing = next;
                break;
            }
            }
            SCOPED_TRACE(testing::Message() << "step " << step << ": " << done);
            ASSERT_EQ(view->text().toStdString(), model.text().toStdString());
            ASSERT_EQ(view->cursorPosition(), model.cursor());
            ASSERT_EQ(view->selectedText().toStdString(), model.selected().toStdString());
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
