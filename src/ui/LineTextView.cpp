#include "ui/LineTextView.h"

#include "platform/text/TextUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace linetextview_detail {

// Room between the box's edge and the text, in pixels.
constexpr int Margin = 4;
// Lines measured at either end of a new text for the sideways scroll; later lines widen it as
// they come into view.
constexpr qsizetype MeasuredLines = 1000;

// The fixed-pitch font drawn with Chinese characters exactly two Latin ones wide; the
// system's fixed font where it is missing.
const char *const ColumnFontFamily = "Noto Sans Mono CJK SC";

struct Char
{
    qsizetype length = 1;
    char32_t code = 0;
};

Char charAt(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {2, QChar::surrogateToUcs4(c, text.at(i + 1))};
    return {1, c.unicode()};
}

// The start of the character before `index`.
qsizetype previousChar(QStringView text, qsizetype index)
{
    if (index >= 2 && text.at(index - 1).isLowSurrogate() && text.at(index - 2).isHighSurrogate())
        return index - 2;
    return index - 1;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

struct Binding
{
    QKeySequence::StandardKey key;
    int move; // LineTextView::Move
    bool select;
};

} // namespace linetextview_detail

LineTextView::LineTextView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    setFont(columnFont(font()));
    updateMetrics();
}

QFont LineTextView::columnFont(const QFont &base)
{
    QFont font(base);
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    font.setFamilies({QString::fromLatin1(linetextview_detail::ColumnFontFamily), fixed});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    int pixels = QFontInfo(base).pixelSize();
    pixels += pixels % 2;
    font.setPixelSize(qMax(12, pixels));
    return font;
}

void LineTextView::setText(const QString &text)
{
    m_text.setText(text);
    m_cursor = m_anchor = {};
    m_goalColumn = -1;
    m_preedit.clear();
    m_widest = 0;
    noteWidths(0, linetextview_detail::MeasuredLines);
    noteWidths(lineCount() - linetextview_detail::MeasuredLines,
               linetextview_detail::MeasuredLines);
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString LineTextView::text() const
{
    return m_text.text();
}

QString LineTextView::selectedText() const
{
    return m_text.text(m_anchor, m_cursor);
}

void LineTextView::setCursorPosition(TextPosition position, bool keepAnchor)
{
    m_cursor = m_text.clamped(position);
    if (!keepAnchor)
        m_anchor = m_cursor;
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
}

void LineTextView::selectRange(TextPosition from, TextPosition to)
{
    m_anchor = m_text.clamped(from);
    setCursorPosition(to, true);
}

void LineTextView::selectAll()
{
    // The whole text, seen from where the box stands: it does not run to the end.
    m_anchor = {0, 0};
    m_cursor = m_text.end();
    m_goalColumn = -1;
    offerSelection();
    viewport()->update();
}

void LineTextView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void LineTextView::cut()
{
    copy();
    deleteSelection();
}

void LineTextView::paste()
{
    const QString pasted = QApplication::clipboard()->text();
    if (!pasted.isEmpty())
        replaceSelection(pasted, false);
}

void LineTextView::deleteSelection()
{
    if (hasSelection())
        replaceSelection({}, false);
}

void LineTextView::undo()
{
    if (!m_text.canUndo())
        return;
    const TextPosition at = m_text.undo().second;
    m_anchor = m_cursor = at;
    edited();
}

void LineTextView::redo()
{
    if (!m_text.canRedo())
        return;
    const TextPosition at = m_text.redo().second;
    m_anchor = m_cursor = at;
    edited();
}

void LineTextView::insertText(QStringView text)
{
    replaceSelection(text, false);
}

void LineTextView::replaceSelection(QStringView text, bool typed)
{
    const qsizetype first = std::min(m_anchor, m_cursor).line;
    m_cursor = m_anchor = m_text.replace(m_anchor, m_cursor, text, typed);
    noteWidths(first, std::min(m_cursor.line - first + 1, linetextview_detail::MeasuredLines));
    edited();
}

void LineTextView::edited()
{
    m_goalColumn = -1;
    noteWidths(m_cursor.line, 1);
    updateScrollBars();
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
}

qsizetype LineTextView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int LineTextView::visibleLines() const
{
    return qMax(1, viewport()->height() / m_lineHeight);
}

qreal LineTextView::textLeft() const
{
    return linetextview_detail::Margin - horizontalScrollBar()->value();
}

int LineTextView::columnOf(QStringView line, qsizetype index)
{
    int column = 0;
    index = std::min(index, line.size());
    for (qsizetype i = 0; i < index;) {
        const linetextview_detail::Char c = linetextview_detail::charAt(line, i);
        column += Text::gbkCharLength(c.code);
        i += c.length;
    }
    return column;
}

QRect LineTextView::cursorRect(TextPosition position) const
{
    position = m_text.clamped(position);
    const int top = int(position.line - firstVisibleLine()) * m_lineHeight;
    const qreal x = textLeft() + columnOf(line(position.line), position.column) * m_columnWidth;
    return QRect(qFloor(x), top, qMax(1, qRound(m_columnWidth)), m_lineHeight);
}

TextPosition LineTextView::positionAtColumn(qsizetype lineIndex, qreal column) const
{
    const QStringView text = line(lineIndex);
    int at = 0;
    for (qsizetype i = 0; i < text.size();) {
        const linetextview_detail::Char c = linetextview_detail::charAt(text, i);
        const int width = Text::gbkCharLength(c.code);
        // A click on a character's right half places the cursor after it.
        if (column < at + width / 2.0)
            return {lineIndex, i};
        at += width;
        i += c.length;
    }
    return {lineIndex, text.size()};
}

TextPosition LineTextView::positionAt(QPoint point) const
{
    qsizetype lineIndex = firstVisibleLine() + qFloor(qreal(point.y()) / m_lineHeight);
    lineIndex = std::clamp(lineIndex, qsizetype(0), lineCount() - 1);
    return positionAtColumn(lineIndex, (point.x() - textLeft()) / m_columnWidth);
}

TextPosition LineTextView::moved(TextPosition from, Move move) const
{
    using linetextview_detail::isBlank;
    const QStringView text = line(from.line);
    const qsizetype last = lineCount() - 1;
    const qreal goal =
        m_goalColumn >= 0 ? m_goalColumn : columnOf(text, from.column);
    switch (move) {
    case Move::PreviousChar:
        if (from.column > 0)
            return {from.line, linetextview_detail::previousChar(text, from.column)};
        return from.line > 0 ? TextPosition{from.line - 1, line(from.line - 1).size()} : from;
    case Move::NextChar:
        if (from.column < text.size())
            return {from.line, from.column + linetextview_detail::charAt(text, from.column).length};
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
        return from.line > 0 ? positionAtColumn(from.line - 1, goal) : TextPosition{0, 0};
    case Move::NextLine:
        return from.line < last ? positionAtColumn(from.line + 1, goal) : m_text.end();
    case Move::PreviousPage:
        return positionAtColumn(std::max(qsizetype(0), from.line - visibleLines()), goal);
    case Move::NextPage:
        return positionAtColumn(std::min(last, from.line + visibleLines()), goal);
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
    using linetextview_detail::Binding;
    using K = QKeySequence;
    static const Binding bindings[] = {
        {K::MoveToNextChar, int(Move::NextChar), false},
        {K::MoveToPreviousChar, int(Move::PreviousChar), false},
        {K::MoveToNextWord, int(Move::NextWord), false},
        {K::MoveToPreviousWord, int(Move::PreviousWord), false},
        {K::MoveToNextLine, int(Move::NextLine), false},
        {K::MoveToPreviousLine, int(Move::PreviousLine), false},
        {K::MoveToNextPage, int(Move::NextPage), false},
        {K::MoveToPreviousPage, int(Move::PreviousPage), false},
        {K::MoveToStartOfLine, int(Move::StartOfLine), false},
        {K::MoveToEndOfLine, int(Move::EndOfLine), false},
        {K::MoveToStartOfBlock, int(Move::StartOfLine), false},
        {K::MoveToEndOfBlock, int(Move::EndOfLine), false},
        {K::MoveToStartOfDocument, int(Move::StartOfText), false},
        {K::MoveToEndOfDocument, int(Move::EndOfText), false},
        {K::SelectNextChar, int(Move::NextChar), true},
        {K::SelectPreviousChar, int(Move::PreviousChar), true},
        {K::SelectNextWord, int(Move::NextWord), true},
        {K::SelectPreviousWord, int(Move::PreviousWord), true},
        {K::SelectNextLine, int(Move::NextLine), true},
        {K::SelectPreviousLine, int(Move::PreviousLine), true},
        {K::SelectNextPage, int(Move::NextPage), true},
        {K::SelectPreviousPage, int(Move::PreviousPage), true},
        {K::SelectStartOfLine, int(Move::StartOfLine), true},
        {K::SelectEndOfLine, int(Move::EndOfLine), true},
        {K::SelectStartOfBlock, int(Move::StartOfLine), true},
        {K::SelectEndOfBlock, int(Move::EndOfLine), true},
        {K::SelectStartOfDocument, int(Move::StartOfText), true},
        {K::SelectEndOfDocument, int(Move::EndOfText), true},
    };
    for (const Binding &binding : bindings) {
        if (!event->matches(binding.key))
            continue;
        if (apply) {
            const Move move = Move(binding.move);
            const bool vertical = move == Move::PreviousLine || move == Move::NextLine ||
                                  move == Move::PreviousPage || move == Move::NextPage;
            const qreal goal = m_goalColumn >= 0
                                   ? m_goalColumn
                                   : columnOf(line(m_cursor.line), m_cursor.column);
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
    const bool blank = linetextview_detail::isBlank(text.at(probe));
    qsizetype start = probe;
    qsizetype end = probe;
    while (start > 0 && linetextview_detail::isBlank(text.at(start - 1)) == blank)
        --start;
    while (end < text.size() && linetextview_detail::isBlank(text.at(end)) == blank)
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

void LineTextView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void LineTextView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

void LineTextView::restartBlink()
{
    m_cursorShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void LineTextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_cursorShown = !m_cursorShown;
        viewport()->update(cursorRect(m_cursor).adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == m_dragScroll.timerId()) {
        setCursorPosition(positionAt(m_dragPoint), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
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

void LineTextView::ensureCursorVisible()
{
    noteWidths(m_cursor.line, 1);
    updateScrollBars();
    QScrollBar *rows = verticalScrollBar();
    const qsizetype first = rows->value();
    if (m_cursor.line < first)
        rows->setValue(int(m_cursor.line));
    else if (m_cursor.line >= first + visibleLines())
        rows->setValue(int(m_cursor.line - visibleLines() + 1));
    QScrollBar *sideways = horizontalScrollBar();
    const qreal x = linetextview_detail::Margin +
                    columnOf(line(m_cursor.line), m_cursor.column) * m_columnWidth;
    if (x - linetextview_detail::Margin < sideways->value())
        sideways->setValue(qFloor(x) - linetextview_detail::Margin);
    else if (x + m_columnWidth > sideways->value() + viewport()->width())
        sideways->setValue(qCeil(x + m_columnWidth) - viewport()->width());
}

void LineTextView::noteWidths(qsizetype first, qsizetype count)
{
    first = std::max(qsizetype(0), first);
    const qsizetype end = std::min(lineCount(), first + count);
    for (qsizetype i = first; i < end; ++i) {
        const QStringView text = line(i);
        // A line of no more characters than the widest has columns can be no wider than
        // twice that; most lines of a long text are skipped this way after the first few.
        if (text.size() * 2 <= m_widest)
            continue;
        m_widest = std::max(m_widest, columnOf(text, text.size()));
    }
}

void LineTextView::updateMetrics()
{
    const QFontMetricsF metrics(font());
    m_columnWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    if (m_columnWidth <= 0)
        m_columnWidth = 8;
    const QFontMetrics whole(font());
    m_lineHeight = qMax(1, whole.lineSpacing());
    m_ascent = whole.ascent();
    m_advances.clear();
    updateScrollBars();
    viewport()->update();
}

void LineTextView::updateScrollBars()
{
    const int visible = visibleLines();
    QScrollBar *rows = verticalScrollBar();
    rows->setRange(0, int(std::max(qsizetype(0), lineCount() - visible)));
    rows->setPageStep(visible);
    rows->setSingleStep(1);
    const int wide =
        qCeil(2 * linetextview_detail::Margin + (m_widest + 1) * m_columnWidth);
    QScrollBar *sideways = horizontalScrollBar();
    sideways->setRange(0, std::max(0, wide - viewport()->width()));
    sideways->setPageStep(viewport()->width());
    sideways->setSingleStep(qMax(1, qRound(2 * m_columnWidth)));
}

void LineTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LineTextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateMetrics();
}

void LineTextView::scrollContentsBy(int, int)
{
    viewport()->update();
}

qreal LineTextView::advanceOf(QStringView character, char32_t code)
{
    const auto found = m_advances.constFind(code);
    if (found != m_advances.cend())
        return *found;
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(character.toString());
    m_advances.insert(code, advance);
    return advance;
}

void LineTextView::paintLine(QPainter &painter, QStringView text, int top, qreal left, int right)
{
    // Characters are drawn in runs from their columns' start; one whose glyph is not as wide
    // as its columns (a fallback font's, a symbol's) is drawn alone in the middle of them, so
    // the columns after it stay where the text puts them.
    const qreal baseline = top + m_ascent;
    QString run;
    qreal runLeft = 0;
    const auto flush = [&] {
        if (!run.isEmpty())
            painter.drawText(QPointF(runLeft, baseline), run);
        run.clear();
    };
    int column = 0;
    for (qsizetype i = 0; i < text.size();) {
        const linetextview_detail::Char c = linetextview_detail::charAt(text, i);
        const QStringView character = text.mid(i, c.length);
        const int width = Text::gbkCharLength(c.code);
        const qreal x = left + column * m_columnWidth;
        column += width;
        i += c.length;
        if (x > right)
            break;
        const qreal room = width * m_columnWidth;
        if (x + room < 0 || c.code < 0x20 || c.code == 0x7F) {
            flush();
            continue;
        }
        const qreal advance = advanceOf(character, c.code);
        if (qAbs(advance - room) < 0.01) {
            if (run.isEmpty())
                runLeft = x;
            run += character;
            continue;
        }
        flush();
        painter.drawText(QPointF(x + (room - advance) / 2, baseline), character.toString());
    }
    flush();
}

void LineTextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette &colours = palette();
    const QRect area = event->rect();
    const qsizetype first = firstVisibleLine();
    const qsizetype end = std::min(lineCount(), first + visibleLines() + 1);
    const TextPosition from = std::min(m_anchor, m_cursor);
    const TextPosition to = std::max(m_anchor, m_cursor);
    const qreal left = textLeft();
    const int right = viewport()->width();
    const int widest = m_widest;
    for (qsizetype index = first; index < end; ++index) {
        const int top = int(index - first) * m_lineHeight;
        if (top > area.bottom())
            break;
        if (top + m_lineHeight < area.top())
            continue;
        const QStringView text = line(index);
        noteWidths(index, 1);
        QRect selected;
        if (hasSelection() && from.line <= index && index <= to.line) {
            const int start = index == from.line ? columnOf(text, from.column) : 0;
            // A selected line break shows as one column after the line.
            const int stop =
                index == to.line ? columnOf(text, to.column) : columnOf(text, text.size()) + 1;
            selected = QRect(qFloor(left + start * m_columnWidth), top,
                             qCeil((stop - start) * m_columnWidth), m_lineHeight);
        }
        painter.setPen(colours.color(QPalette::Text));
        if (selected.isEmpty()) {
            paintLine(painter, text, top, left, right);
            continue;
        }
        painter.fillRect(selected, colours.brush(QPalette::Highlight));
        painter.setClipRegion(QRegion(viewport()->rect()).subtracted(selected));
        paintLine(painter, text, top, left, right);
        painter.setClipRect(selected);
        painter.setPen(colours.color(QPalette::HighlightedText));
        paintLine(painter, text, top, left, right);
        painter.setClipping(false);
    }

    QRect cursor = cursorRect(m_cursor);
    if (!m_preedit.isEmpty()) {
        // What the input method is composing stands at the cursor, underlined, until it is
        // put into the text.
        QRect composing = cursor;
        composing.setWidth(qCeil(columnOf(m_preedit, m_preedit.size()) * m_columnWidth));
        painter.fillRect(composing, colours.brush(QPalette::Base));
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.setPen(colours.color(QPalette::Text));
        paintLine(painter, m_preedit, composing.top(), composing.left(), right);
        painter.setFont(font());
        cursor.moveLeft(composing.right() + 1);
    }
    if (hasFocus() && m_cursorShown) {
        const int width = qMax(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
        painter.fillRect(QRect(cursor.left(), cursor.top(), width, cursor.height()),
                         colours.brush(QPalette::Text));
    }
    if (m_widest != widest)
        updateScrollBars();
}
