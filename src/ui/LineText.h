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
// A character the rules of characters and words look past on neither side: of the basic
// plane, neither an accent nor a format mark (a joiner, say). Between two such, what lies
// before has no say in where characters and words end after, nor what lies after before.
bool StandsAlone(QChar c);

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
// what it changes, not the length of the lines it is in. Edits can be undone and redone, in the
// steps a plain text box makes of them; the history keeps the pieces an edit took out, never a copy
// of their text, so undoing and redoing costs no memory. A text set ends its lines at CR LF or LF,
// as the windows write it; a text put in ends them where a plain text box does (a CR alone and
// the separators too). The text given back ends every line but the last with CR LF.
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

    // How an edit joins the step of undo before it, as in a plain text box. Steps join only
    // where what they put in, or took out, lies next to each other both in the text and in the
    // store of its characters, so that an edit in between, even one undone, parts them.
    enum class EditKind {
        // A step of its own: a paste, a line break, a selection deleted or cut.
        Other,
        // Typed text: runs on from text typed, or committed by an input method, just before.
        Typed,
        // Put in by an input method: a step of its own that typing runs on from.
        Committed,
        // A character taken by Backspace or Delete: runs on from the characters so taken just
        // before, on either side. A line break so taken is a step of its own.
        Erased,
    };

    // Puts `text` (its lines ending as in a plain text box: at CR LF, LF, a CR alone, U+2028,
    // U+2029) in place of what lies between `from` and `to`, in either order, and answers the
    // place after it. A step redone is joined by nothing.
    TextPosition replace(TextPosition from, TextPosition to, QStringView text,
                         EditKind kind = EditKind::Other);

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
    // What may still join a step.
    enum class Open : quint8 { No, ToTyping, ToErasing };
    // The edit put in what lies between `from` and `end`, and took out `taken`.
    struct Edit
    {
        TextPosition from;
        TextPosition end;
        Fragment taken;
        Open open = Open::No;
        // Open to typing: the length of the added text once the step's text was added.
        qsizetype addedEnd = 0;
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
    // Where a piece's characters lie in one store of the text set and the added text.
    qsizetype stored(const Piece &piece) const;
    // Takes characters of one line, taken out at `at` by Backspace or Delete, into the steps of
    // undo.
    void takeErased(TextPosition at, const Line &taken);

    QString m_original;
    QString m_added;
    // Where the added text begins in the one store: right after the text set when that is one
    // line, as in a plain text box, which keeps the breaks of a text set after it.
    qsizetype m_addedFrom = 0;
    std::vector<Line> m_lines = std::vector<Line>(1);
    // The text as set, CR LF after every line but the last, and no edit since.
    bool m_sameAsSet = true;
    std::vector<Edit> m_undo;
    // The edits that take back an undo: an undone edit with what it took and put swapped.
    std::vector<Edit> m_redo;
    TextChange m_lastChange;
};
