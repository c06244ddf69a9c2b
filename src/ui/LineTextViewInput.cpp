#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

// The box's keys, mouse, menu and input method.

namespace linetextviewinput_detail {

bool isBlank(QChar c)
{
    return c.isSpace();
}

} // namespace linetextviewinput_detail

qreal LineTextView::goalColumn(TextPosition from) const
{
    return m_goalColumn >= 0 ? m_goalColumn : columnOf(line(from.line), from.column);
}

TextPosition LineTextView::moved(TextPosition from, Move move) const
{
    using linetextviewinput_detail::isBlank;
    const QStringView text = line(from.line);
    const qsizetype last = lineCount() - 1;
    switch (move) {
    case Move::PreviousChar:
        if (from.column > 0)
            return {from.line, PreviousCharStart(text, from.column)};
        return from.line > 0 ? TextPosition{from.line - 1, line(from.line - 1).size()} : from;
    case Move::NextChar:
        if (from.column < text.size())
            return {from.line, from.column + TextCharAt(text, from.column).length};
        return from.line < last ? TextPosition{from.line + 1, 0} : from;
    case Move::PreviousWord: {
        if (from.column == 0)
            return moved(from, Move::PreviousChar);
        qsizetype i = from.column;
        while (i > 0 && isBlank(text.at(i - 1)))
            --i;
        while (i > 0 && !isBlank(text.at(i - 1)))
            --i;
        return {from.line, i};
    }
    case Move::NextWord: {
        if (from.column == text.size())
            return moved(from, Move::NextChar);
        qsizetype i = from.column;
        while (i < text.size() && !isBlank(text.at(i)))
            ++i;
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
        return {from.line, i};
    }
    case Move::PreviousLine:
        return from.line > 0 ? positionAtColumn(from.line - 1, goalColumn(from))
                             : TextPosition{0, 0};
    case Move::NextLine:
        return from.line < last ? positionAtColumn(from.line + 1, goalColumn(from)) : m_text.end();
    case Move::PreviousPage:
        return positionAtColumn(std::max(qsizetype(0), from.line - visibleLines()),
                                goalColumn(from));
    case Move::NextPage:
        return positionAtColumn(std::min(last, from.line + visibleLines()), goalColumn(from));
    case Move::StartOfLine:
        return {from.line, 0};
    case Move::EndOfLine:
        return {from.line, text.size()};
    case Move::StartOfText:
        return {0, 0};
    case Move::EndOfText:
        return m_text.end();
    }
    return from;
}

bool LineTextView::handleKey(QKeyEvent *event, bool apply)
{
    using K = QKeySequence;
    struct Binding
    {
        K::StandardKey key;
        Move move;
        bool select;
    };
    static const Binding bindings[] = {
        {K::MoveToNextChar, Move::NextChar, false},
        {K::MoveToPreviousChar, Move::PreviousChar, false},
        {K::MoveToNextWord, Move::NextWord, false},
        {K::MoveToPreviousWord, Move::PreviousWord, false},
        {K::MoveToNextLine, Move::NextLine, false},
        {K::MoveToPreviousLine, Move::PreviousLine, false},
        {K::MoveToNextPage, Move::NextPage, false},
        {K::MoveToPreviousPage, Move::PreviousPage, false},
        {K::MoveToStartOfLine, Move::StartOfLine, false},
        {K::MoveToEndOfLine, Move::EndOfLine, false},
        {K::MoveToStartOfBlock, Move::StartOfLine, false},
        {K::MoveToEndOfBlock, Move::EndOfLine, false},
        {K::MoveToStartOfDocument, Move::StartOfText, false},
        {K::MoveToEndOfDocument, Move::EndOfText, false},
        {K::SelectNextChar, Move::NextChar, true},
        {K::SelectPreviousChar, Move::PreviousChar, true},
        {K::SelectNextWord, Move::NextWord, true},
        {K::SelectPreviousWord, Move::PreviousWord, true},
        {K::SelectNextLine, Move::NextLine, true},
        {K::SelectPreviousLine, Move::PreviousLine, true},
        {K::SelectNextPage, Move::NextPage, true},
        {K::SelectPreviousPage, Move::PreviousPage, true},
        {K::SelectStartOfLine, Move::StartOfLine, true},
        {K::SelectEndOfLine, Move::EndOfLine, true},
        {K::SelectStartOfBlock, Move::StartOfLine, true},
        {K::SelectEndOfBlock, Move::EndOfLine, true},
        {K::SelectStartOfDocument, Move::StartOfText, true},
        {K::SelectEndOfDocument, Move::EndOfText, true},
    };
    for (const Binding &binding : bindings) {
        if (!event->matches(binding.key))
            continue;
        if (apply) {
            const Move move = binding.move;
            const bool vertical = move == Move::PreviousLine || move == Move::NextLine ||
                                  move == Move::PreviousPage || move == Move::NextPage;
            const qreal goal = goalColumn(m_cursor);
            const TextPosition to = moved(m_cursor, move);
            if (move == Move::PreviousPage || move == Move::NextPage) {
                QScrollBar *bar = verticalScrollBar();
                bar->setValue(bar->value() + int(to.line - m_cursor.line));
            }
            setCursorPosition(to, binding.select);
            m_goalColumn = vertical ? goal : -1;
        }
        return true;
    }

    const auto erase = [&](Move move) {
        if (!hasSelection())
            m_anchor = moved(m_cursor, move);
        deleteSelection();
    };
    const std::pair<K::StandardKey, std::function<void()>> commands[] = {
        {K::SelectAll, [this] { selectAll(); }},
        {K::Copy, [this] { copy(); }},
        {K::Cut, [this] { cut(); }},
        {K::Paste, [this] { paste(); }},
        {K::Undo, [this] { undo(); }},
        {K::Redo, [this] { redo(); }},
        {K::Delete, [&] { erase(Move::NextChar); }},
        {K::Backspace, [&] { erase(Move::PreviousChar); }},
        {K::DeleteEndOfWord, [&] { erase(Move::NextWord); }},
        {K::DeleteStartOfWord, [&] { erase(Move::PreviousWord); }},
        {K::InsertParagraphSeparator, [this] { insertText(u"\n"); }},
        {K::InsertLineSeparator, [this] { insertText(u"\n"); }},
    };
    for (const auto &[key, command] : commands) {
        if (event->matches(key)) {
            if (apply)
                command();
            return true;
        }
    }
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (apply)
            erase(Move::PreviousChar);
        return true;
    }

    const QString typed = event->text();
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (typed.isEmpty() || held != Qt::NoModifier ||
        !std::all_of(typed.cbegin(), typed.cend(),
                     [](QChar c) { return c.isPrint() || c.isSurrogate(); }))
        return false;
    if (apply)
        replaceSelection(typed, true);
    return true;
}

bool LineTextView::event(QEvent *event)
{
    // Keys the box uses go to it, not to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride &&
        handleKey(static_cast<QKeyEvent *>(event), false)) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void LineTextView::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event, true))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void LineTextView::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes what was last selected anywhere, where the desktop keeps it.
    QClipboard *clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        const QString selected = clipboard->text(QClipboard::Selection);
        setCursorPosition(positionAt(event->position().toPoint()));
        if (!selected.isEmpty())
            insertText(selected);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragPoint = event->position().toPoint();
    setCursorPosition(positionAt(m_dragPoint), event->modifiers() & Qt::ShiftModifier);
    m_goalColumn = -1;
}

void LineTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragPoint = event->position().toPoint();
    setCursorPosition(positionAt(m_dragPoint), true);
    // Held above or below the box, the selection keeps running on.
    if (viewport()->rect().contains(m_dragPoint))
        m_dragScroll.stop();
    else if (!m_dragScroll.isActive())
        m_dragScroll.start(50, this);
}

void LineTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_dragScroll.stop();
        offerSelection();
    }
}

void LineTextView::offerSelection() const
{
    QClipboard *clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LineTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word (or the run of blanks) under the mouse.
    const TextPosition at = positionAt(event->position().toPoint());
    const QStringView text = line(at.line);
    if (text.isEmpty())
        return;
    const qsizetype probe = std::min(at.column, text.size() - 1);
    const bool blank = linetextviewinput_detail::isBlank(text.at(probe));
    qsizetype start = probe;
    qsizetype end = probe;
    while (start > 0 && linetextviewinput_detail::isBlank(text.at(start - 1)) == blank)
        --start;
    while (end < text.size() && linetextviewinput_detail::isBlank(text.at(end)) == blank)
        ++end;
    selectRange({at.line, start}, {at.line, end});
    m_dragging = false;
    offerSelection();
}

QMenu *LineTextView::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The captions of Qt's own text boxes, in the program's language.
    const auto add = [&](const char *caption, QKeySequence::StandardKey key, bool enabled,
                         const std::function<void()> &command) {
        QString text = QCoreApplication::translate("QWidgetTextControl", caption);
        const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            text += u'\t' + keys;
        menu->addAction(text, this, command)->setEnabled(enabled);
    };
    add("&Undo", QKeySequence::Undo, m_text.canUndo(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, m_text.canRedo(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, hasSelection(), [this] { cut(); });
    add("&Copy", QKeySequence::Copy, hasSelection(), [this] { copy(); });
    add("&Paste", QKeySequence::Paste, !QApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, hasSelection(), [this] { deleteSelection(); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, lineCount() > 1 || !line(0).isEmpty(),
        [this] { selectAll(); });
    return menu;
}

void LineTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LineTextView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        replaceSelection(event->commitString(), true);
    m_preedit = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant LineTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRect(m_cursor);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_cursor.column);
    case Qt::ImAnchorPosition:
        return int(m_anchor.line == m_cursor.line ? m_anchor.column : m_cursor.column);
    case Qt::ImSurroundingText:
        return line(m_cursor.line).toString();
    case Qt::ImCurrentSelection:
        return m_anchor.line == m_cursor.line ? selectedText() : QString();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
