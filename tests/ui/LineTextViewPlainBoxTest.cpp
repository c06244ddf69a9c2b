#include "LineTextViewFixture.h"
#include "Watchdog.h"
#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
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
    enum Kind { Keys, Type, Compose, Commit, MenuDelete };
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

} // namespace linetextviewplainboxtest
