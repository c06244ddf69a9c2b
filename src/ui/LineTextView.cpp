#include "ui/LineTextView.h"

#include "platform/text/TextUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>

#include <algorithm>

namespace linetextview_detail {

// Room between the box's edge and the text, in pixels.
constexpr int Margin = 4;
// Lines measured at either end of a new text for the sideways scroll; later lines widen it as
// they come into view.
constexpr qsizetype MeasuredLines = 1000;

// The fixed-pitch font drawn with Chinese characters exactly two Latin ones wide; the
// system's fixed font where it is missing.
const char *const ColumnFontFamily = "Noto Sans Mono CJK SC";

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
    if (m_text.canUndo())
        edited(m_text.undo());
}

void LineTextView::redo()
{
    if (m_text.canRedo())
        edited(m_text.redo());
}

void LineTextView::insertText(QStringView text)
{
    replaceSelection(text, false);
}

void LineTextView::replaceSelection(QStringView text, bool typed)
{
    const qsizetype first = std::min(m_anchor, m_cursor).line;
    const TextPosition after = m_text.replace(m_anchor, m_cursor, text, typed);
    noteWidths(first, std::min(after.line - first + 1, linetextview_detail::MeasuredLines));
    edited(after);
}

void LineTextView::edited(TextPosition cursor)
{
    m_goalColumn = -1;
    setCursorPosition(cursor);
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
        const TextChar c = TextCharAt(line, i);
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
        const TextChar c = TextCharAt(text, i);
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
    const int wide = qCeil(2 * linetextview_detail::Margin + (m_widest + 1) * m_columnWidth);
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
        const TextChar c = TextCharAt(text, i);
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
