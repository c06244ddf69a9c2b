#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <memory>
#include <span>
#include <vector>

// A place in a LineText: a line and a UTF-16 index into it (0 to the line's length).
struct TextPosition
{
    qsizetype line = 0;
    qsizetype column = 0;

    auto operator<=>(const TextPosition &) const = default;
};

// A character of a text: one UTF-16 unit, or two for a surrogate pair.
struct TextChar
{
    qsizetype length = 1;
    char32_t code = 0;
};
// The character at UTF-16 index `index` of `text` (which must lie inside it).
TextChar TextCharAt(QStringView text, qsizetype index);
// The start of the character before `index`.
qsizetype PreviousCharStart(QStringView text, qsizetype index);

// What a change of a LineText touched: from `from` on, `removedLines` lines (from.line and
// those after it) became `insertedLines` lines; everything before `from` is as it was.
struct TextChange
{
    TextPosition from;
    qsizetype removedLines = 1;
    qsizetype insertedLines = 1;
};

// A text kept as its lines, for a box that shows tens of megabytes. Setting a text finds its
// line breaks and copies nothing. The lines are pieces of the text set and of an added text
// that only grows: an edit adds what it puts in and splits the pieces at its ends, so it costs
// what it changes, not the length of the lines it is in. Edits can be undone and redone; the
// history keeps the pieces an edit took out, never a copy of their text, so undoing and redoing
// costs no memory. Line breaks read are CR LF or LF; the text given back ends every line but the
// last with CR LF.
class LineText
{
public:
    // Replaces the whole text; nothing to undo afterwards.
    void setText(const QString &text);
    // The text, lines joined by CR LF; a text not edited since it was set is the same string.
    QString text() const;
    // The text between two places, lines joined by CR LF.
    QString text(TextPosition from, TextPosition to) const;

    // At least one, the last line maybe empty.
    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    // A copy of the line; `text` reads a part of one.
    QString line(qsizetype index) const;
    qsizetype lineLength(qsizetype index) const;
    TextPosition end() const;
    // `position` moved into the text: a line that exists, a column inside it.
    TextPosition clamped(TextPosition position) const;

    // Puts `text` (its breaks CR LF or LF; a CR alone is a character) in place of what lies
    // between `from` and `to`, in either order, and answers the place after it. Characters
    // typed one after the other (`typed`) are undone together, with what the first of them was
    // typed over.
    TextPosition replace(TextPosition from, TextPosition to, QStringView text, bool typed = false);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Each answers the place after the text the step put back; nothing happens when there is
    // nothing to undo or redo.
    TextPosition undo();
    TextPosition redo();

    // What the last text set, edit, undo or redo changed.
    const TextChange &lastChange() const { return m_lastChange; }
    // The memory the text, its lines and its history take, in bytes.
    qsizetype storageBytes() const;

private:
    // A run of the text set or of the added text. Two words: a text of a million lines is
    // mostly its lines' pieces.
    struct Piece
    {
        qsizetype start : 63 = 0;
        bool added : 1 = false;
        qsizetype length = 0;
    };
    static_assert(sizeof(Piece) == 2 * sizeof(qsizetype));
    // A line's pieces in order. Most lines are one piece, kept without an allocation.
    class Line
    {
    public:
        Line() = default;
        explicit Line(Piece piece);
        std::span<const Piece> pieces() const;
        qsizetype length() const;
        // Appends the pieces, joining one that runs on from the last.
        void append(Piece piece);
        void append(const Line &other);
        // A line of the part from `from` to `to`.
        Line part(qsizetype from, qsizetype to) const;
        qsizetype heapBytes() const;

    private:
        Piece m_only;
        std::unique_ptr<std::vector<Piece>> m_pieces;
    };
    // Text between two places as lines: the first joins the line where it is put, the last
    // the rest of the line where it ends.
    using Fragment = std::vector<Line>;
    // The edit put in what lies between `from` and `end`, and took out `taken`.
    struct Edit
    {
        TextPosition from;
        TextPosition end;
        Fragment taken;
        bool typed = false;
    };

    QStringView view(const Piece &piece) const;
    void appendPart(QString &out, const Line &line, qsizetype from, qsizetype to) const;
    Fragment added(QStringView text);
    static TextPosition endOf(TextPosition from, const Fragment &fragment);
    // Puts `fragment` in place of what lies between `from` and `to` and answers what it took.
    Fragment splice(TextPosition from, TextPosition to, Fragment fragment);
    // Takes back the last edit of `from` and keeps the step that takes it back again in `to`.
    TextPosition replay(std::vector<Edit> &from, std::vector<Edit> &to);
    static qsizetype fragmentBytes(const Fragment &fragment);

    QString m_original;
    QString m_added;
    std::vector<Line> m_lines = std::vector<Line>(1);
    // The text as set, CR LF after every line but the last, and no edit since.
    bool m_sameAsSet = true;
    std::vector<Edit> m_undo;
    // The edits that take back an undo: an undone edit with what it took and put swapped.
    std::vector<Edit> m_redo;
    TextChange m_lastChange;
};
