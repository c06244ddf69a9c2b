#pragma once

#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The box beside a plain text box: the strokes a user makes, done alike to either, and a plain
// text box kept beside the box that tells whether the two still hold the same.
namespace linetextviewsidebyside {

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
    enum Kind {
        Keys,
        Type,
        // One key whose text is `text`, whatever it holds (a character and its accent, say).
        Key,
        Compose,
        Commit,
        MenuDelete,
        ClickLine,
        // The box's own undo() and redo(), not by keys.
        UndoCall,
        RedoCall,
        // The cursor put at the offset `at` of the text by a call, the selection kept with
        // `keepAnchor`.
        SetCursor,
        // One, two or three clicks of the mouse where the place at the offset `at` of the text
        // is drawn; a double click waits out the time in which a third click would follow.
        ClickAt,
        DoubleClickAt,
        TripleClickAt,
        // The clipboard given `text`, then Ctrl+V.
        PasteText,
    };
    Kind kind;
    QString text;
    // What the input method puts into the text, for Compose; the cursor in what it composes,
    // for Compose; where the cursor goes, for SetCursor.
    QString committed;
    int at = -1;
    bool keepAnchor = false;
};
inline Stroke keys(const char *sequence)
{
    return {Stroke::Keys, QString::fromLatin1(sequence)};
}
inline Stroke type(const char *text)
{
    return {Stroke::Type, QString::fromUtf8(text)};
}
inline Stroke key(const QString &text)
{
    return {Stroke::Key, text};
}
// What the input method shows while it composes, with its cursor at `cursor` (at its end when
// below 0), after putting `committed` into the text.
inline Stroke compose(const QString &text, const QString &committed = {}, int cursor = -1)
{
    return {Stroke::Compose, text, committed, cursor};
}
inline Stroke compose(const char *text)
{
    return compose(QString::fromUtf8(text));
}
// What the input method puts into the text, ending what it composed.
inline Stroke commit(const char *text)
{
    return {Stroke::Commit, QString::fromUtf8(text)};
}
inline Stroke menuDelete()
{
    return {Stroke::MenuDelete, {}};
}
// A click at the start of line `line`.
inline Stroke clickLine(int line)
{
    return {Stroke::ClickLine, QString::number(line)};
}
inline Stroke setCursor(int at, bool keepAnchor)
{
    return {Stroke::SetCursor, {}, {}, at, keepAnchor};
}
inline Stroke clickAt(int at)
{
    return {Stroke::ClickAt, {}, {}, at};
}
inline Stroke doubleClickAt(int at)
{
    return {Stroke::DoubleClickAt, {}, {}, at};
}
inline Stroke tripleClickAt(int at)
{
    return {Stroke::TripleClickAt, {}, {}, at};
}
inline Stroke pasteText(const QString &text)
{
    return {Stroke::PasteText, text};
}

// The stroke as the user would name it, for failure messages.
inline std::string describe(const Stroke &stroke)
{
    QString shown;
    for (const QChar c : stroke.text + stroke.committed) {
        if (c == u'\r')
            shown += u"\\r";
        else if (c == u'\n')
            shown += u"\\n";
        else if (c == u'\t')
            shown += u"\\t";
        else if (c.category() == QChar::Mark_NonSpacing || c == QChar::LineSeparator ||
                 c == QChar::ParagraphSeparator)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            shown += c;
    }
    const std::string text = shown.toStdString();
    switch (stroke.kind) {
    case Stroke::Keys:
        return text;
    case Stroke::Type:
    case Stroke::Key:
        return "type \"" + text + "\"";
    case Stroke::Compose:
        return "compose \"" + stroke.text.toStdString() + "\"" +
               (stroke.committed.isEmpty() ? ""
                                           : " after \"" + stroke.committed.toStdString() + "\"");
    case Stroke::Commit:
        return "commit \"" + text + "\"";
    case Stroke::MenuDelete:
        return "menu Delete";
    case Stroke::ClickLine:
        return "click line " + text;
    case Stroke::UndoCall:
        return "undo()";
    case Stroke::RedoCall:
        return "redo()";
    case Stroke::SetCursor:
        return "set cursor " + std::to_string(stroke.at) + (stroke.keepAnchor ? " selecting" : "");
    case Stroke::ClickAt:
        return "click at " + std::to_string(stroke.at);
    case Stroke::DoubleClickAt:
        return "double click at " + std::to_string(stroke.at);
    case Stroke::TripleClickAt:
        return "triple click at " + std::to_string(stroke.at);
    case Stroke::PasteText:
        return "paste \"" + text + "\"";
    }
    return text;
}

// Where the start of line `line` is drawn in `widget`, a box or a plain text box.
inline QPoint lineStartIn(QWidget *widget, int line)
{
    if (auto *box = qobject_cast<LineTextView *>(widget))
        return box->cursorRect({line, 0}).center();
    auto *plain = qobject_cast<QPlainTextEdit *>(widget);
    return plain->cursorRect(QTextCursor(plain->document()->findBlockByNumber(line))).center();
}

inline QKeySequence sequenceOf(const QString &name)
{
    if (name == u"Undo")
        return QKeySequence(QKeySequence::Undo);
    if (name == u"Redo")
        return QKeySequence(QKeySequence::Redo);
    return QKeySequence::fromString(name);
}

// One key that types `text`.
inline void typeKey(QWidget *widget, const QString &text)
{
    if (text.size() == 1 && text.at(0).unicode() < 0x80) {
        QTest::keyClick(widget, text.at(0).toLatin1());
        return;
    }
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types `text` as the keyboard does, a character a key.
inline void typeInto(QWidget *widget, QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        typeKey(widget, text.mid(i, length).toString());
        i += length;
    }
}

inline void sendComposing(QWidget *widget, const QString &preedit, const QString &committed = {},
                          int cursor = -1)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (cursor >= 0)
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursor, 1);
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(committed);
    QApplication::sendEvent(widget, &event);
}

// The place of the box's text at `offset`, line breaks counting one.
inline TextPosition placeIn(const LineTextView &box, int offset)
{
    qsizetype line = 0;
    while (line + 1 < box.lineCount() && offset > box.line(line).size()) {
        offset -= int(box.line(line).size()) + 1;
        ++line;
    }
    return {line, offset};
}

// While it lives, a double click's time runs out at once: a third click counts as one only right
// after the double click, with no events let in between, and a double click waits out its time
// quickly.
class QuickDoubleClicks
{
public:
    QuickDoubleClicks() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(1); }
    ~QuickDoubleClicks() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_kept); }
    QuickDoubleClicks(const QuickDoubleClicks &) = delete;
    QuickDoubleClicks &operator=(const QuickDoubleClicks &) = delete;

private:
    int m_kept = QGuiApplication::styleHints()->mouseDoubleClickInterval();
};

// Where the place at the offset `at` of the text (line breaks counting one) is drawn in the
// viewport of `widget`, a box or a plain text box: the middle of the box's column there, the
// plain text box's thin cursor; a click there puts the cursor at that place in either.
inline QPoint pointOf(QWidget *widget, int at)
{
    if (auto *box = qobject_cast<LineTextView *>(widget))
        return box->cursorRect(placeIn(*box, at)).center();
    auto *plain = qobject_cast<QPlainTextEdit *>(widget);
    QTextCursor cursor(plain->document());
    cursor.setPosition(at);
    return plain->cursorRect(cursor).center();
}

// Does `stroke` to `widget`, a box or a plain text box.
inline void perform(QWidget *widget, const Stroke &stroke)
{
    auto *box = qobject_cast<LineTextView *>(widget);
    auto *plain = qobject_cast<QPlainTextEdit *>(widget);
    switch (stroke.kind) {
    case Stroke::Keys:
        QTest::keySequence(widget, sequenceOf(stroke.text));
        break;
    case Stroke::Type:
        typeInto(widget, stroke.text);
        break;
    case Stroke::Key:
        typeKey(widget, stroke.text);
        break;
    case Stroke::Compose:
        sendComposing(widget, stroke.text, stroke.committed, stroke.at);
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
        const std::unique_ptr<QMenu> shown(box ? box->createContextMenu(nullptr)
                                               : plain->createStandardContextMenu());
        const QString caption = QCoreApplication::translate("QWidgetTextControl", "Delete");
        for (QAction *action : shown->actions()) {
            if (action->text().section(u'\t', 0, 0) == caption && action->isEnabled())
                action->trigger();
        }
        break;
    }
    case Stroke::UndoCall:
        box ? box->undo() : plain->undo();
        break;
    case Stroke::RedoCall:
        box ? box->redo() : plain->redo();
        break;
    case Stroke::ClickAt:
    case Stroke::DoubleClickAt:
    case Stroke::TripleClickAt: {
        QWidget *viewport = qobject_cast<QAbstractScrollArea *>(widget)->viewport();
        const QPoint point = pointOf(widget, stroke.at);
        if (stroke.kind == Stroke::ClickAt) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
            break;
        }
        // As the window system sends a double click: a click, then the second press as a
        // double click, and its release.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
        if (stroke.kind == Stroke::TripleClickAt)
            QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        else {
            // Its time run out, and told so.
            QTest::qSleep(QApplication::doubleClickInterval() + 2);
            QApplication::processEvents();
        }
        break;
    }
    case Stroke::PasteText:
        QApplication::clipboard()->setText(stroke.text);
        QTest::keySequence(widget, QKeySequence::Paste);
        break;
    case Stroke::SetCursor:
        if (box) {
            box->setCursorPosition(placeIn(*box, stroke.at), stroke.keepAnchor);
        } else {
            QTextCursor cursor = plain->textCursor();
            cursor.setPosition(stroke.at, stroke.keepAnchor ? QTextCursor::KeepAnchor
                                                            : QTextCursor::MoveAnchor);
            plain->setTextCursor(cursor);
        }
        break;
    }
}

inline QString textOf(const QPlainTextEdit &plain)
{
    // The box ends its lines with CR LF.
    return plain.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// What a stroke does, as far as the steps of undo go.
enum class StrokeKind { Move, Edit, Typing, Return, Paste, Undo, Redo };

inline StrokeKind kindOf(const Stroke &stroke)
{
    switch (stroke.kind) {
    case Stroke::Type:
    case Stroke::Key:
        return StrokeKind::Typing;
    case Stroke::Keys: {
        const QString &name = stroke.text;
        if (name == u"Return")
            return StrokeKind::Return;
        if (name == u"Ctrl+V")
            return StrokeKind::Paste;
        if (name == u"Undo" || name == u"Ctrl+Z")
            return StrokeKind::Undo;
        if (name == u"Redo" || name == u"Ctrl+Shift+Z")
            return StrokeKind::Redo;
        if (name == u"Tab")
            return StrokeKind::Typing;
        if (name.contains(u"Backspace") || name.contains(u"Delete") || name == u"Ctrl+X")
            return StrokeKind::Edit;
        return StrokeKind::Move;
    }
    case Stroke::UndoCall:
        return StrokeKind::Undo;
    case Stroke::RedoCall:
        return StrokeKind::Redo;
    case Stroke::PasteText:
        return StrokeKind::Paste;
    case Stroke::SetCursor:
    case Stroke::ClickLine:
    case Stroke::ClickAt:
    case Stroke::DoubleClickAt:
    case Stroke::TripleClickAt:
        return StrokeKind::Move;
    case Stroke::Compose:
    case Stroke::Commit:
    case Stroke::MenuDelete:
        return StrokeKind::Edit;
    }
    return StrokeKind::Edit;
}

// A box and a plain text box given the same text and the same strokes. Where the plain text box
// goes a way of its own that the box keeps out of on purpose (below), the two start afresh from
// the text, the cursor and the selection they both hold, with nothing to undo.
//
// The plain text box's own ways, which the box does not take:
// - it joins typing to an insertion it has just redone, and a deletion to a deletion it has just
//   redone: in the box a step redone stays the step that was undone, so that undo takes back
//   what redo put back and no more;
// - it joins typing to a paste: in the box a paste is a step of its own, taken back alone;
// - Return with the cursor on an empty line, a selection or not, adds a second step to undo that
//   changes nothing, so that one Ctrl+Z seems to do nothing;
// - undoing a paste at the very start of the text puts its cursor elsewhere than after what the
//   undo put back, where every other undo puts it.
// The plain text box tells when it adds a step to undo; whether a step was redone or pasted is
// kept here beside its steps. Three more ways are kept out of by the strokes themselves: no key
// sends half of a surrogate pair as its text; while the input method composes only it and
// select all reach the boxes (its composition goes with the box's cursor through an edit, where
// the plain text box leaves it behind and its End, Left and Delete then count it); and nothing
// pasted holds a line separator, which the box makes a line break and the plain text box keeps
// inside its paragraph, so that its Home, End, Ctrl with the arrows, a run of Backspace and a
// third click take both of the lines it shows as one.
class SideBySide
{
public:
    explicit SideBySide(LineTextView *box)
        : m_box(box)
    {
        m_plain.setLineWrapMode(QPlainTextEdit::NoWrap);
        m_plain.resize(600, 300);
        m_plain.show();
        QObject::connect(m_plain.document(), &QTextDocument::undoCommandAdded, &m_plain,
                         [this] { ++m_added; });
    }

    QPlainTextEdit &plain() { return m_plain; }
    // Both start with `text`, the cursor at its start, nothing to undo.
    void start(const QString &text)
    {
        m_box->setText(text);
        m_plain.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m_undo.clear();
        m_redo.clear();
    }
    // The stroke to both, the box first; answers whether the two then started afresh.
    bool perform(const Stroke &stroke)
    {
        const bool afresh = act(kindOf(stroke), [&](QWidget *widget) {
            linetextviewsidebyside::perform(widget, stroke);
        });
        if (stroke.kind == Stroke::Compose || stroke.kind == Stroke::Commit)
            dropCompositionsLeftBehind();
        return afresh;
    }

    // `does` done to the box and to the plain text box, the box first; answers whether the two
    // then started afresh.
    bool act(StrokeKind kind, const std::function<void(QWidget *)> &does)
    {
        const QTextCursor cursor = m_plain.textCursor();
        const bool selected = cursor.hasSelection();
        const bool emptyLine = cursor.block().length() == 1;
        const bool atStart = cursor.position() == 0;
        const QString text = m_plain.toPlainText();
        const bool couldUndo = m_plain.document()->isUndoAvailable() && !m_undo.empty();
        const bool couldRedo = m_plain.document()->isRedoAvailable() && !m_redo.empty();
        does(m_box);
        m_added = 0;
        does(&m_plain);
        if (kind == StrokeKind::Undo) {
            if (couldUndo) {
                m_redo.push_back(m_undo.back());
                m_undo.pop_back();
            }
            return false;
        }
        if (kind == StrokeKind::Redo) {
            if (couldRedo) {
                m_undo.push_back({true, m_redo.back().pasted});
                m_redo.pop_back();
            }
            return false;
        }
        if (m_plain.toPlainText() == text && m_added == 0)
            return false;
        m_redo.clear();
        const char *ownWay = nullptr;
        if (m_added == 0) {
            // Joined to the step before.
            if (!m_undo.empty() && m_undo.back().redone)
                ownWay = "joined to a step redone";
            else if (!m_undo.empty() && m_undo.back().pasted)
                ownWay = "typing joined to a paste";
        } else {
            for (int i = 0; i < m_added; ++i)
                m_undo.push_back({false, kind == StrokeKind::Paste});
        }
        if (kind == StrokeKind::Return && emptyLine)
            ownWay = "Return on an empty line";
        if (kind == StrokeKind::Paste && !selected && atStart)
            ownWay = "a paste at the start";
        if (ownWay) {
            restart();
            ++restartsFor[ownWay];
        }
        return ownWay != nullptr;
    }

    // A composition the plain text box shows on a line the cursor left, after the input method
    // said what it composes now: the plain text box keeps showing it there, and its End, Left and
    // Delete count it, where the box shows what is composed at the cursor only. It is dropped.
    void dropCompositionsLeftBehind()
    {
        QTextDocument *document = m_plain.document();
        const QTextBlock current = m_plain.textCursor().block();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block == current || block.layout()->preeditAreaText().isEmpty())
                continue;
            block.layout()->setPreeditArea(-1, {});
            document->markContentsDirty(block.position(), block.length());
            ++compositionsLeftBehind;
        }
    }

    // Both start afresh from the text, the cursor and the selection they hold.
    void restart()
    {
        const int anchor = m_plain.textCursor().anchor();
        const int position = m_plain.textCursor().position();
        start(textOf(m_plain));
        QTextCursor cursor = m_plain.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_plain.setTextCursor(cursor);
        m_box->setCursorPosition(placeOf(anchor));
        m_box->setCursorPosition(placeOf(position), true);
    }

    // The text, the cursor and the selection, and whether each can undo and redo: the same in
    // both.
    testing::AssertionResult same() const
    {
        const QString plainText = textOf(m_plain);
        if (m_box->text() != plainText)
            return testing::AssertionFailure()
                   << "the box holds \"" << shown(m_box->text()) << "\", the plain text box \""
                   << shown(plainText) << "\"";
        const QTextCursor cursor = m_plain.textCursor();
        const int boxCursor = offsetOf(m_box->cursorPosition());
        const int boxAnchor = offsetOf(m_box->anchorPosition());
        if (boxCursor != cursor.position() || boxAnchor != cursor.anchor())
            return testing::AssertionFailure()
                   << "in \"" << shown(plainText) << "\" the box's cursor is at " << boxCursor
                   << " (selected from " << boxAnchor << "), the plain text box's at "
                   << cursor.position() << " (selected from " << cursor.anchor() << ")";
        const QTextDocument *document = m_plain.document();
        if (m_box->canUndo() != document->isUndoAvailable() ||
            m_box->canRedo() != document->isRedoAvailable())
            return testing::AssertionFailure()
                   << "the box can undo: " << m_box->canUndo() << ", redo: " << m_box->canRedo()
                   << "; the plain text box can undo: " << document->isUndoAvailable()
                   << ", redo: " << document->isRedoAvailable();
        return testing::AssertionSuccess();
    }

    int offsetOf(TextPosition place) const
    {
        return m_plain.document()->findBlockByNumber(int(place.line)).position() +
               int(place.column);
    }
    TextPosition placeOf(int offset) const
    {
        const QTextBlock block = m_plain.document()->findBlock(offset);
        return {block.blockNumber(), offset - block.position()};
    }

    static std::string shown(QString text)
    {
        // A long text by its start and its length.
        if (text.size() > 200)
            text = text.left(120) + QStringLiteral("… (%1 characters)").arg(text.size());
        return text.replace(u'\r', QStringLiteral("\\r"))
            .replace(u'\n', QStringLiteral("\\n"))
            .replace(u'\t', QStringLiteral("\\t"))
            .replace(QChar(0x301), QStringLiteral("\\u0301"))
            .toStdString();
    }

    // How often the two started afresh, by the plain text box's way that made them.
    std::map<std::string, int> restartsFor;
    // How many compositions the plain text box left behind on a line the cursor left.
    int compositionsLeftBehind = 0;

private:
    struct Step
    {
        bool redone = false;
        bool pasted = false;
    };

    LineTextView *m_box;
    QPlainTextEdit m_plain;
    int m_added = 0;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};

} // namespace linetextviewsidebyside
