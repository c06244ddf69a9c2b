#include "ui/LineTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

// The box's text, its rows and where it stands; painting and input are in files of their own.

namespace linetextview_detail {

// The fixed-pitch font drawn with Chinese characters exactly two Latin ones wide; the
// system's fixed font where it is missing.
const char *const ColumnFontFamily = "Noto Sans Mono CJK SC";

} // namespace linetextview_detail

LineTextView::LineTextView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &LineTextView::scrollBarAction);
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
    m_preedit.clear();
    m_rows.setInsertion({}, {});
    m_rows.reset(m_rows.columns());
    m_cursor = m_anchor = {};
    m_goalColumn = -1;
    m_top = {};
    updateScrollBars();
    cursorMoved();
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
    place(keepAnchor ? m_anchor : position, position);
    ensureCursorVisible();
    restartBlink();
    cursorMoved();
}

void LineTextView::place(TextPosition anchor, TextPosition cursor)
{
    m_anchor = m_text.clamped(anchor);
    m_cursor = m_text.clamped(cursor);
    m_rows.setInsertion(m_cursor, m_preedit);
}

void LineTextView::cursorMoved()
{
    viewport()->update();
    updateMicroFocus();
}

void LineTextView::selectRange(TextPosition from, TextPosition to)
{
    m_anchor = m_text.clamped(from);
    setCursorPosition(to, true);
}

void LineTextView::selectAll()
{
    // The whole text, seen from where the box stands: it does not run to the end.
    place({0, 0}, m_text.end());
    m_goalColumn = -1;
    offerSelection();
    cursorMoved();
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
        replaceSelection(pasted, LineText::EditKind::Other);
}

void LineTextView::deleteSelection()
{
    if (hasSelection())
        replaceSelection({}, LineText::EditKind::Other);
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
    replaceSelection(text, LineText::EditKind::Other);
}

void LineTextView::replaceSelection(QStringView text, LineText::EditKind kind)
{
    edited(m_text.replace(m_anchor, m_cursor, text, kind));
}

void LineTextView::edited(TextPosition cursor)
{
    // The rows, the cursor and what the input method composes follow the edit before anything
    // lays the text out or tells the input method, which asks at once where the cursor is: a
    // line laid out with a cursor or a composition that is no longer on it never ends. What is
    // composed stays at the cursor, as in a plain text box, and goes in where the cursor went.
    m_rows.changed(m_text.lastChange());
    m_preeditLine = cursor.line;
    place(cursor, cursor);
    m_goalColumn = -1;
    updateScrollBars();
    setCursorPosition(cursor);
}

int LineTextView::columnOf(QStringView line, qsizetype index)
{
    return WrappedRows::columnsBefore(line, index);
}

int LineTextView::visibleRows() const
{
    return qMax(1, viewport()->height() / m_lineHeight);
}

TextRow LineTextView::rowOf(TextPosition position) const
{
    return m_rows.rowAt(position.line, m_rows.shownColumn(position));
}

int LineTextView::columnInRow(qsizetype line, qsizetype column) const
{
    const qsizetype start = m_rows.rowStart(m_rows.rowAt(line, column));
    return WrappedRows::columnsBefore(m_rows.shown(line, start, column), column - start);
}

QRect LineTextView::rectAt(qsizetype line, qsizetype column) const
{
    // A place far off screen is drawn just above or below it. One past the row's edge (after
    // blanks that hang past it) is drawn at the edge, inside the box, as in a plain text box.
    const qsizetype rows = visibleRows();
    const qsizetype down = m_rows.distance(m_top, m_rows.rowAt(line, column), rows);
    const int top = int(std::clamp(down, -rows, rows + 1)) * m_lineHeight;
    const int width = viewport()->width();
    const int edge = qMin(qFloor(Margin + m_rows.columns() * m_columnWidth), width - 1);
    const int x = qFloor(Margin + columnInRow(line, column) * m_columnWidth);
    const int left = qMax(0, qMin(x, edge));
    return QRect(left, top, qMax(1, qMin(qRound(m_columnWidth), width - left)), m_lineHeight);
}

QRect LineTextView::cursorRect(TextPosition position) const
{
    position = m_text.clamped(position);
    return rectAt(position.line, m_rows.shownColumn(position));
}

qsizetype LineTextView::caretColumn() const
{
    const qsizetype column = m_rows.shownColumn(m_cursor);
    return m_preedit.isEmpty() ? column : column + m_preeditCursor;
}

QRect LineTextView::caretRect() const
{
    return rectAt(m_cursor.line, caretColumn());
}

TextPosition LineTextView::positionInRow(TextRow row, qreal column) const
{
    // The cursor goes between characters as a reader sees them (a letter and its accent are
    // one), as in a plain text box.
    const qsizetype start = m_rows.rowStart(row);
    const qsizetype end = m_rows.rowEnd(row);
    if (!m_rows.isLastRow(row)) {
        // The end of a row that wraps is the next row's start: past the row's text (its blanks
        // at the end stand past its edge), the place before its last character is the last on
        // the row, as in a plain text box.
        const QString text = m_rows.shown(row.line, start, end);
        qsizetype written = text.size();
        while (written > 0 && WrappedRows::isBlank(text.at(written - 1).unicode()))
            --written;
        if (column >= WrappedRows::columnsBefore(text, written)) {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
            characters.toEnd();
            return m_rows.textPosition(row.line, start + characters.toPreviousBoundary());
        }
    }
    // Characters take a column or more: those to the column lie within twice as many units,
    // read further while a character may run on past what was read.
    for (qsizetype reach = 2 * (qMax(qsizetype(0), qCeil(column)) + 2) + 8;; reach *= 2) {
        const qsizetype to = std::min(end, start + reach);
        const QString text = m_rows.shown(row.line, start, to);
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        int passed = 0;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype next = characters.toNextBoundary();
            if (next >= text.size() && to < end)
                break;
            int width = 0;
            for (qsizetype j = i; j < next;) {
                const TextChar c = TextCharAt(text, j);
                width += WrappedRows::widthAt(c.code, passed + width);
                j += c.length;
            }
            // A place on a character's right half is after it, its middle before it.
            if (column <= passed + width / 2.0)
                return m_rows.textPosition(row.line, start + i);
            passed += width;
            i = next;
        }
        if (to == end)
            return m_rows.textPosition(row.line, end);
    }
}

TextPosition LineTextView::positionAt(QPoint point) const
{
    // Below the text's last row is its end, above its first row its start.
    const qsizetype rows = qFloor(qreal(point.y()) / m_lineHeight);
    qsizetype moved = 0;
    const TextRow row = m_rows.step(m_top, rows, &moved);
    if (moved != rows)
        return rows > 0 ? m_text.end() : TextPosition{};
    return positionInRow(row, (point.x() - Margin) / m_columnWidth);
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
        viewport()->update(caretRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == m_dragScroll.timerId()) {
        setCursorPosition(positionAt(m_dragPoint), true);
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void LineTextView::ensureCursorVisible()
{
    const TextRow at = m_rows.rowAt(m_cursor.line, caretColumn());
    const qsizetype rows = visibleRows();
    if (at < m_top)
        scrollTo(at);
    else if (m_rows.distance(m_top, at, rows) >= rows)
        scrollTo(m_rows.step(at, 1 - rows));
}

void LineTextView::scrollTo(TextRow top)
{
    // No further down than where a screenful of rows reaches the text's last row.
    const qsizetype rows = visibleRows();
    top = m_rows.step(top, 0);
    qsizetype below = 0;
    m_rows.step(top, rows - 1, &below);
    if (below < rows - 1)
        top = m_rows.step(top, below + 1 - rows);
    {
        // The scroll bar follows the top line; the rows inside it are the box's own.
        const QScopedValueRollback following(m_barFollows, true);
        verticalScrollBar()->setValue(int(top.line));
    }
    if (top == m_top)
        return;
    m_top = top;
    cursorMoved();
}

void LineTextView::scrollByRows(qsizetype rows)
{
    scrollTo(m_rows.step(m_top, rows));
}

void LineTextView::scrollBarAction(int action)
{
    const qsizetype page = qMax(1, visibleRows() - 1);
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        scrollByRows(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        scrollByRows(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        scrollByRows(page);
        break;
    case QAbstractSlider::SliderPageStepSub:
        scrollByRows(-page);
        break;
    default:
        break;
    }
}

void LineTextView::scrollContentsBy(int, int)
{
    // The scroll bar dragged or set by others: its line at the top.
    if (!m_barFollows)
        scrollTo({verticalScrollBar()->value(), 0});
}

void LineTextView::wheelEvent(QWheelEvent *event)
{
    m_wheelDelta += event->angleDelta().y();
    const int notches = m_wheelDelta / QWheelEvent::DefaultDeltasPerStep;
    m_wheelDelta -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        scrollByRows(-qsizetype(notches) * QApplication::wheelScrollLines());
    event->accept();
}

qsizetype LineTextView::lastTopLine() const
{
    qsizetype needed = visibleRows();
    for (qsizetype line = lineCount() - 1; line > 0; --line) {
        const qsizetype rows = m_rows.rowsUpTo(line, needed);
        if (rows >= needed)
            return line;
        needed -= rows;
    }
    return 0;
}

void LineTextView::updateScrollBars()
{
    QScrollBar *bar = verticalScrollBar();
    {
        const QScopedValueRollback following(m_barFollows, true);
        bar->setRange(0, int(lastTopLine()));
        bar->setPageStep(visibleRows());
        bar->setSingleStep(1);
    }
    scrollTo(m_top);
}

void LineTextView::updateColumns()
{
    const int columns = qMax(1, qFloor((viewport()->width() - 2 * Margin) / m_columnWidth));
    if (columns != m_rows.columns())
        m_rows.reset(columns);
    updateScrollBars();
    cursorMoved();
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
    updateColumns();
}

void LineTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateColumns();
}

void LineTextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateMetrics();
}
