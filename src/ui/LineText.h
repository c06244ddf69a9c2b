#pragma once

#include <QString>
#include <QStringView>

#include <compare>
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

// A text kept as its lines, for a box that shows tens of megabytes: setting a text finds its
// line breaks and copies nothing, a line is read in place, and an edit copies only the lines it
// touches. Edits can be undone and redone. Line breaks read are CR LF or LF; the text given
// back ends every line but the last with CR LF.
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
    QStringView line(qsizetype index) const;
    TextPosition end() const;
    // `position` moved into the text: a line that exists, a column inside it.
    TextPosition clamped(TextPosition position) const;

    // Puts `text` (its breaks CR LF, LF or CR) in place of what lies between `from` and `to`,
    // in either order, and answers the place after it. Characters typed one after the other
    // (`typed`) are undone together.
    TextPosition replace(TextPosition from, TextPosition to, QStringView text, bool typed = false);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Each answers the place after the text the step put back; nothing happens when there is
    // nothing to undo or redo.
    TextPosition undo();
    TextPosition redo();

private:
    // A line lies in the text that was set or in the text edits added.
    struct Span
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool added = false;
    };
    // `removed` replaced at `from` by `inserted`.
    struct Edit
    {
        TextPosition from;
        QString removed;
        QString inserted;
        bool typed = false;
    };

    TextPosition apply(TextPosition from, TextPosition to, QStringView text);
    // Takes back the last edit of `from` and keeps the step that takes it back again in `to`.
    TextPosition replay(std::vector<Edit> &from, std::vector<Edit> &to);
    static TextPosition endOf(TextPosition from, QStringView text);

    QString m_original;
    QString m_added;
    std::vector<Span> m_lines{Span{}};
    // The text as set, CR LF after every line but the last, and no edit since.
    bool m_sameAsSet = true;
    std::vector<Edit> m_undo;
    // The edits that take back an undo: an undone edit with its texts swapped.
    std::vector<Edit> m_redo;
};
