#pragma once

#include "ui/LineText.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QHash>

class QMenu;

// An editable box for a long text of fixed-width columns (tens of megabytes, hundreds of
// thousands of lines): setting the text finds its lines and nothing more, and only the lines
// on screen are laid out and painted. Every character takes as many columns as it has GBK
// bytes, the unit such texts are laid out in, so a Chinese character stands exactly over two
// Latin ones whatever the font's glyphs; lines are not wrapped, a wide text scrolls sideways.
// The box offers what a plain text box does: the cursor and the selection by keys and mouse,
// typing (an input method too), select all, copy, cut, paste, delete, undo and redo, by keys
// and by its context menu, and the middle button's paste where the desktop keeps a selection.
// Copied text ends its lines with CR LF.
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
    QStringView line(qsizetype index) const { return m_text.line(index); }

    TextPosition cursorPosition() const { return m_cursor; }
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
    // Puts `text` in place of the selection, or at the cursor.
    void insertText(QStringView text);

    // The first line on screen.
    qsizetype firstVisibleLine() const;
    // The columns of `line` before its UTF-16 index `index`.
    static int columnOf(QStringView line, qsizetype index);
    // Where a place of the text is drawn, in the viewport's coordinates: one column wide.
    QRect cursorRect(TextPosition position) const;
    // The width of one column in pixels.
    qreal columnWidth() const { return m_columnWidth; }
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
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Move {
        PreviousChar,
        NextChar,
        PreviousWord,
        NextWord,
        PreviousLine,
        NextLine,
        PreviousPage,
        NextPage,
        StartOfLine,
        EndOfLine,
        StartOfText,
        EndOfText
    };

    bool handleKey(QKeyEvent *event, bool apply);
    // The column up and down keys keep to from `from`.
    qreal goalColumn(TextPosition from) const;
    TextPosition moved(TextPosition from, Move move) const;
    TextPosition positionAt(QPoint point) const;
    TextPosition positionAtColumn(qsizetype line, qreal column) const;
    void replaceSelection(QStringView text, bool typed);
    void selectRange(TextPosition from, TextPosition to);
    // A selection made is offered to other programs as the desktop's selection, as text boxes
    // do where the desktop keeps one.
    void offerSelection() const;
    // After an edit: the cursor stands at `cursor`, nothing selected.
    void edited(TextPosition cursor);
    void ensureCursorVisible();
    void updateMetrics();
    void updateScrollBars();
    void noteWidths(qsizetype first, qsizetype count);
    int visibleLines() const;
    qreal textLeft() const;
    void paintLine(QPainter &painter, QStringView text, int top, qreal left, int right);
    qreal advanceOf(QStringView character, char32_t code);
    void restartBlink();

    LineText m_text;
    TextPosition m_cursor;
    TextPosition m_anchor;
    // The column up and down keep to, in columns; below 0 the cursor's own.
    qreal m_goalColumn = -1;
    QString m_preedit;

    qreal m_columnWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    // The widest line seen so far, in columns: the sideways scroll reaches to it.
    int m_widest = 0;
    QHash<char32_t, qreal> m_advances;

    QBasicTimer m_blink;
    bool m_cursorShown = true;
    QBasicTimer m_dragScroll;
    QPoint m_dragPoint;
    bool m_dragging = false;
};
