#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <utility>

// The box's keys, mouse, menu and input method.

qreal LineTextView::goalColumn(TextPosition from) const
{
    return m_goalColumn >= 0 ? m_goalColumn : columnInRow(from.line, m_rows.shownColumn(from));
}

qsizetype LineTextView::charStartBefore(TextPosition position) const
{
    // A surrogate pair may lie across two pieces of the line: it is read from a copy.
    const qsizetype from = qMax(qsizetype(0), position.column - 2);
    return from +
           PreviousCharStart(m_text.text({position.line, from}, position), position.column - from);
}

qsizetype LineTextView::cleanEdge(qsizetype line, qsizetype at, bool back) const
{
    const qsizetype length = m_text.lineLength(line);
    for (qsizetype reach = 64;; reach *= 4) {
        const qsizetype from = back ? qMax(qsizetype(0), at - reach) : at;
        const qsizetype to = back ? at : qMin(length, at + reach);
        const qsizetype first = qMax(qsizetype(0), from - 1);
        const QString part = m_text.text({line, first}, {line, qMin(length, to + 1)});
        for (qsizetype i = 0; i <= to - from; ++i) {
            const qsizetype edge = back ? to - i : from + i;
            if (edge == 0 || edge == length ||
                (StandsAlone(part.at(edge - 1 - first)) && StandsAlone(part.at(edge - first))))
                return edge;
        }
    }
}

qsizetype LineTextView::stepInLine(TextPosition from, bool words, bool forward) const
{
    // Qt's text layout decides, as it does for a plain text box, over a part of the line about
    // the place, since a line may hold millions of characters: a little of what lies on the
    // other side, for the context its rules look at, and as far as the step may go, read wider
    // while the step ends near the part's edge. The part ends where its rules look across to
    // nothing: a run of flags or of accents is read whole.
    constexpr qsizetype Context = 32;
    const qsizetype length = m_text.lineLength(from.line);
    const QTextLayout::CursorMode mode =
        words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    for (qsizetype reach = 256;; reach *= 4) {
        const qsizetype start = cleanEdge(
            from.line, qMax(qsizetype(0), from.column - (forward ? Context : reach)), true);
        const qsizetype end =
            cleanEdge(from.line, qMin(length, from.column + (forward ? reach : Context)), false);
        const QTextLayout layout(m_text.text({from.line, start}, {from.line, end}));
        const int at = int(from.column - start);
        const qsizetype to = start + (forward ? layout.nextCursorPosition(at, mode)
                                              : layout.previousCursorPosition(at, mode));
        const bool nearEdge =
            forward ? end < length && to > end - Context : start > 0 && to < start + Context;
        if (!nearEdge)
            return to;
    }
}

TextPosition LineTextView::moved(TextPosition from, Move move) const
{
    const qsizetype length = m_text.lineLength(from.line);
    const qsizetype last = lineCount() - 1;
    // Up and down go by rows on screen, keeping to their column; on the first or last row the
    // cursor stays. A page is the rows the box shows.
    const auto byRows = [&](qsizetype rows) {
        qsizetype moved = 0;
        const TextRow to = m_rows.step(rowOf(from), rows, &moved);
        return moved == 0 ? from : positionInRow(to, goalColumn(from));
    };
    switch (move) {
    case Move::PreviousChar:
        if (from.column > 0)
            return {from.line, stepInLine(from, false, false)};
        return from.line > 0 ? TextPosition{from.line - 1, m_text.lineLength(from.line - 1)} : from;
    case Move::NextChar:
        if (from.column < length)
            return {from.line, stepInLine(from, false, true)};
        return from.line < last ? TextPosition{from.line + 1, 0} : from;
    case Move::PreviousWord:
        if (from.column == 0)
            return moved(from, Move::PreviousChar);
        return {from.line, stepInLine(from, true, false)};
    case Move::NextWord:
        if (from.column == length)
            return moved(from, Move::NextChar);
        return {from.line, stepInLine(from, true, true)};
    case Move::PreviousRow:
        return byRows(-1);
    case Move::NextRow:
        return byRows(1);
    case Move::PreviousPage:
        return byRows(-visibleRows());
    case Move::NextPage:
        return byRows(visibleRows());
    case Move::StartOfRow:
        return m_rows.textPosition(from.line, m_rows.rowStart(rowOf(from)));
    case Move::EndOfRow: {
        // A row that wraps ends before the blank it wraps at, where it has one; otherwise at
        // the next row's start, as in a plain text box.
        const TextRow row = rowOf(from);
        qsizetype end = m_rows.rowEnd(row);
        if (!m_rows.isLastRow(row) &&
            WrappedRows::isBlank(m_rows.shown(from.line, end - 1, end).at(0).unicode()))
            --end;
        return m_rows.textPosition(from.line, end);
    }
    case Move::StartOfLine:
        return {from.line, 0};
    case Move::EndOfLine:
        return {from.line, length};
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
        {K::MoveToNextLine, Move::NextRow, false},
        {K::MoveToPreviousLine, Move::PreviousRow, false},
        {K::MoveToNextPage, Move::NextPage, false},
        {K::MoveToPreviousPage, Move::PreviousPage, false},
        {K::MoveToStartOfLine, Move::StartOfRow, false},
        {K::MoveToEndOfLine, Move::EndOfRow, false},
        {K::MoveToStartOfBlock, Move::StartOfLine, false},
        {K::MoveToEndOfBlock, Move::EndOfLine, false},
        {K::MoveToStartOfDocument, Move::StartOfText, false},
        {K::MoveToEndOfDocument, Move::EndOfText, false},
        {K::SelectNextChar, Move::NextChar, true},
        {K::SelectPreviousChar, Move::PreviousChar, true},
        {K::SelectNextWord, Move::NextWord, true},
        {K::SelectPreviousWord, Move::PreviousWord, true},
        {K::SelectNextLine, Move::NextRow, true},
        {K::SelectPreviousLine, Move::PreviousRow, true},
        {K::SelectNextPage, Move::NextPage, true},
        {K::SelectPreviousPage, Move::PreviousPage, true},
        {K::SelectStartOfLine, Move::StartOfRow, true},
        {K::SelectEndOfLine, Move::EndOfRow, true},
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
            const bool page = move == Move::PreviousPage || move == Move::NextPage;
            const bool vertical = page || move == Move::PreviousRow || move == Move::NextRow;
            const qreal goal = goalColumn(m_cursor);
            TextPosition to = moved(m_cursor, move);
            if (vertical && to == m_cursor) {
                // On the first row or the last, Up, Down and the page keys leave the cursor and
                // the selection as they are; Shift+Up and Shift+Down select to the text's start
                // or end, from where Up and Down keep to the column there, as in a plain text box.
                ensureCursorVisible();
                m_goalColumn = goal;
                if (binding.select && !page) {
                    setCursorPosition(move == Move::PreviousRow ? TextPosition{} : m_text.end(),
                                      true);
                    m_goalColumn = -1;
                }
                return true;
            }
            // Left and Right without Shift end a selection at its edge on their side.
            if (!binding.select && hasSelection() && move == Move::PreviousChar)
                to = std::min(m_anchor, m_cursor);
            else if (!binding.select && hasSelection() && move == Move::NextChar)
                to = std::max(m_anchor, m_cursor);
            // A page turned takes the box along by as many rows as the cursor went.
            if (page)
                scrollByRows(m_rows.distance(rowOf(m_cursor), rowOf(to), visibleRows()));
            setCursorPosition(to, binding.select);
            m_goalColumn = vertical ? goal : -1;
        }
        return true;
    }

    // Backspace and Delete take the selection, or what lies between the cursor and `to`; taken
    // by Backspace or Delete alone, it may join the characters they took just before.
    const auto erase = [&](TextPosition to, LineText::EditKind kind) {
        if (hasSelection()) {
            deleteSelection();
        } else if (to != m_cursor) {
            m_anchor = to;
            replaceSelection({}, kind);
        }
    };
    // Delete takes a character as a reader sees it, Backspace the last of its code points
    // only, as in a plain text box, so that an accent typed wrong goes alone.
    const auto eraseBack = [&] {
        erase(m_cursor.column > 0 ? TextPosition{m_cursor.line, charStartBefore(m_cursor)}
                                  : moved(m_cursor, Move::PreviousChar),
              LineText::EditKind::Erased);
    };
    const std::pair<K::StandardKey, std::function<void()>> commands[] = {
        {K::SelectAll, [this] { selectAll(); }},
        {K::Copy, [this] { copy(); }},
        {K::Cut, [this] { cut(); }},
        {K::Paste, [this] { paste(); }},
        {K::Undo, [this] { undo(); }},
        {K::Redo, [this] { redo(); }},
        {K::Delete, [&] { erase(moved(m_cursor, Move::NextChar), LineText::EditKind::Erased); }},
        {K::Backspace, eraseBack},
        {K::DeleteEndOfWord,
         [&] { erase(moved(m_cursor, Move::NextWord), LineText::EditKind::Other); }},
        {K::DeleteStartOfWord,
         [&] { erase(moved(m_cursor, Move::PreviousWord), LineText::EditKind::Other); }},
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
            eraseBack();
        return true;
    }
    // A tab is typed into the text, as in a plain text box; Shift+Tab still moves the focus
    // back.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        if (apply)
            replaceSelection(u"\t", LineText::EditKind::Typed);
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
        replaceSelection(typed, LineText::EditKind::Typed);
    return true;
}

bool LineTextView::event(QEvent *event)
{
    // Keys the box uses go to it, not to the window's shortcuts, and a tab is not taken for a
    // move of the focus.
    if (event->type() == QEvent::ShortcutOverride &&
        handleKey(static_cast<QKeyEvent *>(event), false)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            keyPressEvent(key);
            return true;
        }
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
    // A click ends what the input method composes where it stands, as in a plain text box:
    // the input method is asked to put it in, and what it keeps is dropped.
    if (!m_preedit.isEmpty()) {
        QGuiApplication::inputMethod()->commit();
        m_preedit.clear();
        m_rows.setInsertion({}, {});
    }
    m_goalColumn = -1;
    // A third click takes the line the cursor is on, with its line break.
    if (m_tripleClick.isActive() &&
        (event->position().toPoint() - m_tripleClickPoint).manhattanLength() <
            QApplication::startDragDistance()) {
        m_tripleClick.stop();
        const qsizetype line = m_cursor.line;
        selectRange({line, 0}, line + 1 < lineCount()
                                   ? TextPosition{line + 1, 0}
                                   : TextPosition{line, m_text.lineLength(line)});
        offerSelection();
        return;
    }
    m_dragging = true;
    m_dragPoint = event->position().toPoint();
    setCursorPosition(positionAt(m_dragPoint), event->modifiers() & Qt::ShiftModifier);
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
    // The word under the mouse (or what stands between words), as a plain text box takes it:
    // Qt's own rules decide over a part of the line about the place, read wider while the
    // word runs to the part's edge.
    const TextPosition at = positionAt(event->position().toPoint());
    setCursorPosition(at);
    m_dragging = false;
    m_tripleClickPoint = event->position().toPoint();
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
    const qsizetype length = m_text.lineLength(at.line);
    for (qsizetype reach = 256; length > 0; reach *= 4) {
        const qsizetype start = cleanEdge(at.line, qMax(qsizetype(0), at.column - reach), true);
        const qsizetype end = cleanEdge(at.line, qMin(length, at.column + reach), false);
        QString part = m_text.text({at.line, start}, {at.line, end});
        // What a text document would take for the end of a paragraph stays inside the line.
        for (QChar &c : part) {
            if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
                c == QChar(0xFDD1))
                c = u' ';
        }
        QTextDocument document(part);
        QTextCursor word(&document);
        word.setPosition(int(at.column - start));
        word.select(QTextCursor::WordUnderCursor);
        const qsizetype from = start + word.anchor();
        const qsizetype to = start + word.position();
        if ((from > start || start == 0) && (to < end || end == length)) {
            selectRange({at.line, from}, {at.line, to});
            break;
        }
    }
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
    add("Select All", QKeySequence::SelectAll, lineCount() > 1 || m_text.lineLength(0) > 0,
        [this] { selectAll(); });
    return menu;
}

void LineTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LineTextView::setPreedit(const QInputMethodEvent &event)
{
    m_preedit = event.preeditString();
    m_preeditLine = m_cursor.line;
    m_preeditCursor = m_preedit.size();
    m_preeditCursorShown = true;
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor =
                std::clamp(qsizetype(attribute.start), qsizetype(0), m_preedit.size());
            m_preeditCursorShown = attribute.length > 0;
        }
    }
    m_rows.setInsertion(m_cursor, m_preedit);
}

void LineTextView::inputMethodEvent(QInputMethodEvent *event)
{
    // The text composed so far goes before what is put into the text, and comes back at the
    // cursor after it.
    // Input that begins over a selection takes its place at once, as in a plain text box: text
    // put in, or composed text other than what the cursor's line holds. An input method that
    // ends its composition on a line the cursor left changes nothing.
    const QString composedHere = m_preeditLine == m_cursor.line ? m_preedit : QString();
    const bool input = !event->commitString().isEmpty() ||
                       event->preeditString() != composedHere || event->replacementLength() > 0;
    m_preedit.clear();
    m_rows.setInsertion({}, {});
    if (!event->commitString().isEmpty())
        replaceSelection(event->commitString(), LineText::EditKind::Committed);
    else if (input && hasSelection())
        replaceSelection({}, LineText::EditKind::Other);
    setPreedit(*event);
    ensureCursorVisible();
    cursorMoved();
    event->accept();
}

QVariant LineTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Places in the box's own coordinates, which the input method maps to the screen.
    const QPoint offset = viewport()->pos();
    // The text around the cursor is the part of its line within this reach: a line may run to
    // millions of characters, and the input method asks at every move of the cursor.
    constexpr qsizetype Reach = 1000;
    const qsizetype from = qMax(qsizetype(0), m_cursor.column - Reach);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return caretRect().translated(offset);
    case Qt::ImAnchorRectangle:
        return cursorRect(m_anchor).translated(offset);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_cursor.column - from);
    case Qt::ImAnchorPosition:
        return int((m_anchor.line == m_cursor.line
                        ? std::clamp(m_anchor.column, from, m_cursor.column + Reach)
                        : m_cursor.column) -
                   from);
    case Qt::ImSurroundingText:
        return m_text.text({m_cursor.line, from}, {m_cursor.line, m_cursor.column + Reach});
    case Qt::ImCurrentSelection:
        return m_anchor.line == m_cursor.line ? selectedText() : QString();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
