#pragma once

#include "ui/LineText.h"
#include "ui/WrappedRows.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QHash>

class QMenu;

// An editable box for a long text of fixed-width columns (tens of megabytes, hundreds of
// thousands of lines): setting the text finds its lines and nothing more, and only the lines
// on screen are laid out and painted. Every character takes as many columns as it has GBK
// bytes, the unit such texts are laid out in, so a Chinese character stands exactly over two
// Latin ones whatever the font's glyphs; a tab reaches to the next tab stop, every eight
// columns. Lines wider than the box wrap on screen as in a plain text box (WrappedRows); the
// text keeps its lines. The box offers what a plain text box does: the cursor and the selection
// by keys and mouse (up and down by rows on screen), typing (a tab too, and through an input
// method, which is told where the cursor is and whose composing text shows where it goes),
// select all, copy, cut, paste, delete, undo and redo, by keys and by its context menu, and
// the middle button's paste where the desktop keeps a selection. Copied text ends its lines
// with CR LF.
//
// The scroll bar counts lines, so that a text of millions of lines is never laid out whole; the
// top of the box is a line and a row of it, and the wheel, the keys and the scroll bar's arrows
// scroll by rows.
class LineTextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit LineTextView(QWidget *parent = nullptr);

    // The font such a box shows its columns in: fixed pitch, the size of `base` made even so
    // that a Latin character is a whole number of pixels wide, a Chinese one twice that.
    static QFont columnFont(const QFont &base);

    // Replaces the text (breaks CR LF or LF); the cursor goes to the start, nothing to undo.
    void setText(const QString &text);
    // The text as it stands, edits included, lines ending with CR LF (the last one without).
    QString text() const;
    qsizetype lineCount() const { return m_text.lineCount(); }
    // A copy of the line.
    QString line(qsizetype index) const { return m_text.line(index); }

    TextPosition cursorPosition() const { return m_cursor; }
    // Where the selection starts from; the cursor's place when nothing is selected.
    TextPosition anchorPosition() const { return m_anchor; }
    // Moves the cursor there and shows it; with `keepAnchor` the selection reaches to it.
    void setCursorPosition(TextPosition position, bool keepAnchor = false);
    bool hasSelection() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    void selectAll();
    void copy() const;
    void cut();
    void paste();
    // Deletes the selection.
    void deleteSelection();
    void undo();
    void redo();
    bool canUndo() const { return m_text.canUndo(); }
    bool canRedo() const { return m_text.canRedo(); }
    // Puts `text` in place of the selection, or at the cursor.
    void insertText(QStringView text);

    // The first line on screen (its first row, or a later one).
    qsizetype firstVisibleLine() const { return m_top.line; }
    // The first row on screen.
    TextRow firstVisibleRow() const { return m_top; }
    // The columns of `line`, unwrapped, before its UTF-16 index `index`.
    static int columnOf(QStringView line, qsizetype index);
    // Where a place of the text is drawn, in the viewport's coordinates: one column wide (less
    // at the viewport's right edge); above or below the viewport for a place off screen; at the
    // row's right edge for a place past it, after blanks that hang past the edge.
    QRect cursorRect(TextPosition position) const;
    // The width of one column in pixels.
    qreal columnWidth() const { return m_columnWidth; }
    // The columns a row holds.
    int rowColumns() const { return m_rows.columns(); }
    // The box's own menu: 撤销, 重做, 剪切, 复制, 粘贴, 删除, 全选.
    QMenu *createContextMenu(QWidget *parent);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Room between the box's edge and the text, in pixels, on either side.
    static constexpr int Margin = 4;

    enum class Move {
        PreviousChar,
        NextChar,
        PreviousWord,
        NextWord,
        PreviousRow,
        NextRow,
        PreviousPage,
        NextPage,
        StartOfRow,
        EndOfRow,
        StartOfLine,
        EndOfLine,
        StartOfText,
        EndOfText
    };

    // Layout and scrolling (LineTextView.cpp).
    void replaceSelection(QStringView text, LineText::EditKind kind);
    void selectRange(TextPosition from, TextPosition to);
    // A selection made is offered to other programs as the desktop's selection, as text boxes
    // do where the desktop keeps one.
    void offerSelection() const;
    // After an edit: the cursor stands at `cursor`, nothing selected.
    void edited(TextPosition cursor);
    // Puts the anchor and the cursor there, and what the input method composes at the cursor,
    // telling no one: every move of the cursor goes through here first.
    void place(TextPosition anchor, TextPosition cursor);
    // The cursor moved on screen: it is drawn anew and the input method told.
    void cursorMoved();
    void ensureCursorVisible();
    void updateMetrics();
    // Wraps the text anew when the rows hold another number of columns.
    void updateColumns();
    void updateScrollBars();
    // The first line the scroll bar reaches: the rows from there fill the box to the end.
    qsizetype lastTopLine() const;
    // Puts `top` at the top of the box, no lower than where the text's last row is at its
    // bottom.
    void scrollTo(TextRow top);
    void scrollByRows(qsizetype rows);
    void scrollBarAction(int action);
    int visibleRows() const;
    TextRow rowOf(TextPosition position) const;
    // The columns before `column` (as shown) of `line` in its row.
    int columnInRow(qsizetype line, qsizetype column) const;
    // Where the column `column` (as shown) of `line` is drawn, in the viewport's coordinates.
    QRect rectAt(qsizetype line, qsizetype column) const;
    // The column (as shown) of the cursor's line where the cursor is drawn: after the composing
    // text's own cursor.
    qsizetype caretColumn() const;
    QRect caretRect() const;
    // The place in `row` nearest to `column`; on a row that wraps, before its last character.
    TextPosition positionInRow(TextRow row, qreal column) const;
    TextPosition positionAt(QPoint point) const;
    void restartBlink();

    // Painting (LineTextViewPaint.cpp).
    void paintRow(QPainter &painter, TextRow row, int top);
    void paintText(QPainter &painter, QStringView text, int top, qreal left, int right);
    qreal advanceOf(QStringView character, char32_t code);

    // Keys, mouse, menu and input method (LineTextViewInput.cpp).
    bool handleKey(QKeyEvent *event, bool apply);
    // The column up and down keys keep to from `from`.
    qreal goalColumn(TextPosition from) const;
    TextPosition moved(TextPosition from, Move move) const;
    // The start of the code point before `position`, in its line.
    qsizetype charStartBefore(TextPosition position) const;
    // Where the cursor goes from `from` inside its line, over a character as a reader sees it,
    // or to a word's edge (`words`), forward or back, as in a plain text box.
    qsizetype stepInLine(TextPosition from, bool words, bool forward) const;
    // The place of `line` nearest to `at`, before it (`back`) or after it, where the rules of
    // characters and words look across to nothing.
    qsizetype cleanEdge(qsizetype line, qsizetype at, bool back) const;
    void setPreedit(const QInputMethodEvent &event);

    LineText m_text;
    // Laid out as asked for, also by the box's const queries.
    mutable WrappedRows m_rows{m_text};
    TextPosition m_cursor;
    TextPosition m_anchor;
    // The column up and down keep to, in columns of a row; below 0 the cursor's own.
    qreal m_goalColumn = -1;
    // What the input method is composing, shown at the cursor, and its own cursor in it.
    QString m_preedit;
    // The line it was composed on. It is shown at the cursor, but as in a plain text box it
    // belongs to that line: after a move to another line (select all, say), what the input
    // method sends is weighed against nothing composed there.
    qsizetype m_preeditLine = 0;
    qsizetype m_preeditCursor = 0;
    bool m_preeditCursorShown = true;

    TextRow m_top;
    // The box sets its scroll bar: the bar's moves are not the user's.
    bool m_barFollows = false;
    int m_wheelDelta = 0;
    qreal m_columnWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    QHash<char32_t, qreal> m_advances;

    QBasicTimer m_blink;
    bool m_cursorShown = true;
    QBasicTimer m_dragScroll;
    QPoint m_dragPoint;
    bool m_dragging = false;
    // A click soon after a double click, where it was, takes the whole line.
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
};
