#include "ui/LineTextView.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QtMath>

#include <algorithm>

// The box's painting: the rows on screen, the selection, the composing text and the cursor.

qreal LineTextView::advanceOf(QStringView character, char32_t code)
{
    const auto found = m_advances.constFind(code);
    if (found != m_advances.cend())
        return *found;
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(character.toString());
    m_advances.insert(code, advance);
    return advance;
}

void LineTextView::paintText(QPainter &painter, QStringView text, int top, qreal left, int right)
{
    // Characters are drawn in runs from their columns' start; one whose glyph is not as wide
    // as its columns (a fallback font's, a symbol's) is drawn alone in the middle of them, so
    // the columns after it stay where the text puts them. Tabs and other control characters
    // take their columns and show nothing.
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
        const int width = WrappedRows::widthAt(c.code, column);
        const qreal x = left + column * m_columnWidth;
        column += width;
        i += c.length;
        if (x > right)
            break;
        if (c.code < 0x20 || c.code == 0x7F) {
            flush();
            continue;
        }
        const qreal room = width * m_columnWidth;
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

void LineTextView::paintRow(QPainter &painter, TextRow row, int top)
{
    const qsizetype line = row.line;
    const qsizetype start = m_rows.rowStart(row);
    const qsizetype end = m_rows.rowEnd(row);
    const bool lastRow = m_rows.isLastRow(row);
    const int right = viewport()->width();
    // Only what can be on screen is read: every character takes a column or more, a surrogate
    // pair two units.
    const qsizetype reach = std::min(end, start + 2 * (qCeil(right / m_columnWidth) + 2));
    const QString text = m_rows.shown(line, start, reach);
    const qreal left = Margin;
    const auto columns = [&](qsizetype from, qsizetype to) {
        return QRect(qFloor(left + from * m_columnWidth), top, qCeil((to - from) * m_columnWidth),
                     m_lineHeight);
    };
    const auto columnAt = [&](qsizetype shown) {
        return WrappedRows::columnsBefore(text, shown - start);
    };
    const QPalette &colours = palette();

    QRect selected;
    const TextPosition from = std::min(m_anchor, m_cursor);
    const TextPosition to = std::max(m_anchor, m_cursor);
    if (hasSelection() && from.line <= line && line <= to.line) {
        // A selected line break shows as one column after the line's last row.
        const qsizetype length = m_rows.length(line);
        const qsizetype first = std::max(start, line == from.line ? m_rows.shownColumn(from) : 0);
        const qsizetype last = std::min(line == to.line ? m_rows.shownColumn(to) : length + 1,
                                        lastRow ? length + 1 : end);
        if (first < last)
            selected =
                columns(columnAt(first), columnAt(std::min(last, end)) + (last > end ? 1 : 0));
    }
    painter.setPen(colours.color(QPalette::Text));
    if (selected.isEmpty()) {
        paintText(painter, text, top, left, right);
    } else {
        painter.fillRect(selected, colours.brush(QPalette::Highlight));
        painter.setClipRegion(QRegion(viewport()->rect()).subtracted(selected));
        paintText(painter, text, top, left, right);
        painter.setClipRect(selected);
        painter.setPen(colours.color(QPalette::HighlightedText));
        paintText(painter, text, top, left, right);
        painter.setClipping(false);
    }

    if (!m_preedit.isEmpty() && line == m_cursor.line) {
        // What the input method is composing stands in the text where it goes, underlined
        // along the row's foot, until it is put into the text.
        const qsizetype at = m_rows.shownColumn(m_cursor);
        const qsizetype first = std::max(start, at);
        const qsizetype last = std::min(end, at + m_preedit.size());
        if (first < last) {
            const QRect composing = columns(columnAt(first), columnAt(last));
            painter.fillRect(QRect(composing.left(), composing.bottom(), composing.width(), 1),
                             colours.brush(QPalette::Text));
        }
    }
}

void LineTextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = event->rect();
    TextRow row = m_top;
    for (int top = 0; top <= area.bottom(); top += m_lineHeight) {
        if (top + m_lineHeight > area.top())
            paintRow(painter, row, top);
        qsizetype moved = 0;
        row = m_rows.step(row, 1, &moved);
        if (moved == 0)
            break;
    }
    if (hasFocus() && m_cursorShown && (m_preedit.isEmpty() || m_preeditCursorShown)) {
        const QRect caret = caretRect();
        const int width = qMax(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
        painter.fillRect(QRect(caret.left(), caret.top(), width, caret.height()),
                         palette().brush(QPalette::Text));
    }
}
