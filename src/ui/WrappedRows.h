#pragma once

#include "ui/LineText.h"

#include <QHash>
#include <QString>

#include <compare>
#include <vector>

// A row on screen: a line of the text and one of the rows it is wrapped into.
struct TextRow
{
    qsizetype line = 0;
    qsizetype row = 0;

    auto operator<=>(const TextRow &) const = default;
};

// The rows the lines of a LineText are wrapped into on screen, a number of columns wide. A row
// breaks where a plain text box breaks it: where a line may break (after a blank, between
// Chinese characters, ...), or inside a word wider than the row; blanks at a row's end stand
// past its edge. Every character takes as many columns as it has GBK bytes, a tab up to the
// next tab stop. Only the lines asked about are laid out, a long one only as far as asked, and
// their rows are kept until an edit reaches them: a text of millions of lines is shown without
// laying out every line, a line of a million characters is edited without laying it out again.
// What an input method is composing shows inside the line it is typed into (the insertion);
// columns in a line are counted in the line as shown, the insertion included.
class WrappedRows
{
public:
    static constexpr int TabColumns = 8;

    explicit WrappedRows(const LineText &text);

    // Drops every row laid out: a new text or a new width.
    void reset(int columns);
    int columns() const { return m_columns; }
    // After the text changed. An insertion on the lines after the change moves with them; one
    // whose place the change reached is no longer shown.
    void changed(const TextChange &change);
    // Shows `insertion` at `at` (moved into the text); an empty one is none.
    void setInsertion(TextPosition at, const QString &insertion);

    // The line as shown: its length, its part from `from` to `to`.
    qsizetype length(qsizetype line) const;
    QString shown(qsizetype line, qsizetype from, qsizetype to) const;
    // The column as shown of a place of the text, and back (a column inside the insertion
    // gives the place where it is typed).
    qsizetype shownColumn(TextPosition position) const;
    TextPosition textPosition(qsizetype line, qsizetype column) const;

    // The rows of `line`, but no more than `atMost`: no further rows are laid out.
    qsizetype rowsUpTo(qsizetype line, qsizetype atMost);
    // Where a row starts, and ends (where the next starts, or the line's end).
    qsizetype rowStart(TextRow row);
    qsizetype rowEnd(TextRow row);
    bool isLastRow(TextRow row);
    // The row a column of `line` stands on: the last one starting at or before it.
    TextRow rowAt(qsizetype line, qsizetype column);
    // `from` moved `count` rows down (up when negative), no further than the text's first and
    // last row; `moved` takes the rows it moved.
    TextRow step(TextRow from, qsizetype count, qsizetype *moved = nullptr);
    // The rows from `from` down to `to` (negative when `to` is above), or `limit` + 1 (or less
    // than -`limit`) when they are further apart.
    qsizetype distance(TextRow from, TextRow to, qsizetype limit);

    // A blank: at a row's end it stands past the row's edge, and the row may break after it. A
    // no-break space is none.
    static bool isBlank(char32_t code);
    // The columns a character takes at `column` of its row.
    static int widthAt(char32_t code, int column);
    // The columns of `text`, laid out as one row from its start, before its index `index`.
    static int columnsBefore(QStringView text, qsizetype index);

private:
    struct Rows
    {
        std::vector<qsizetype> starts{0};
        bool complete = false;
    };

    // The rows of `line`, laid out until there are `rows` of them and one starts after
    // `column`, or the line ends.
    Rows &laidOut(qsizetype line, qsizetype rows, qsizetype column = -1);
    // Where the row that starts at `start` ends.
    qsizetype rowEndFrom(qsizetype line, qsizetype start) const;
    // Forgets the rows of `line` an edit at `column` may move.
    void forgetFrom(qsizetype line, qsizetype column);

    const LineText &m_text;
    int m_columns = 80;
    QHash<qsizetype, Rows> m_rows;
    TextPosition m_insertAt{-1, 0};
    QString m_insertion;
};
