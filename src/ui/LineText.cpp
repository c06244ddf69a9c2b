#include "ui/LineText.h"

#include <algorithm>
#include <utility>

namespace linetext_detail {

const QString LineBreak = QStringLiteral("\r\n");

// Calls `visit` with every line of `text` (without its break). CR LF and LF end a line, as in a
// text set; a CR alone is a character of its line.
template <typename Visit> void forEachLine(QStringView text, Visit visit)
{
    qsizetype start = 0;
    for (qsizetype lf = text.indexOf(u'\n'); lf >= 0; lf = text.indexOf(u'\n', start)) {
        const bool crlf = lf > start && text.at(lf - 1) == u'\r';
        visit(text.mid(start, lf - start - (crlf ? 1 : 0)));
        start = lf + 1;
    }
    visit(text.mid(start));
}

} // namespace linetext_detail

TextChar TextCharAt(QStringView text, qsizetype index)
{
    const QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return {2, QChar::surrogateToUcs4(c, text.at(index + 1))};
    return {1, c.unicode()};
}

qsizetype PreviousCharStart(QStringView text, qsizetype index)
{
    if (index >= 2 && text.at(index - 1).isLowSurrogate() && text.at(index - 2).isHighSurrogate())
        return index - 2;
    return index - 1;
}

void LineText::setText(const QString &text)
{
    m_original = text;
    m_added.clear();
    m_lines.clear();
    m_undo.clear();
    m_redo.clear();
    m_sameAsSet = true;
    // The breaks are found by the fast search for LF; a CR before one belongs to the break.
    // Tens of megabytes take a few milliseconds this way, and no line is copied.
    const QStringView all(m_original);
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = all.indexOf(u'\n', start);
        if (lf < 0)
            break;
        const bool crlf = lf > start && all.at(lf - 1) == u'\r';
        if (!crlf)
            m_sameAsSet = false;
        m_lines.push_back({start, lf - start - (crlf ? 1 : 0), false});
        start = lf + 1;
    }
    m_lines.push_back({start, all.size() - start, false});
}

QString LineText::text() const
{
    return text({0, 0}, end());
}

QString LineText::text(TextPosition from, TextPosition to) const
{
    from = clamped(from);
    to = clamped(to);
    if (to < from)
        std::swap(from, to);
    if (m_sameAsSet && from == TextPosition{} && to == end())
        return m_original;
    if (from.line == to.line)
        return line(from.line).mid(from.column, to.column - from.column).toString();
    qsizetype size = line(from.line).size() - from.column + to.column;
    for (qsizetype i = from.line + 1; i < to.line; ++i)
        size += line(i).size();
    size += (to.line - from.line) * linetext_detail::LineBreak.size();
    QString result;
    result.reserve(size);
    result += line(from.line).mid(from.column);
    for (qsizetype i = from.line + 1; i <= to.line; ++i) {
        result += linetext_detail::LineBreak;
        result += i == to.line ? line(i).left(to.column) : line(i);
    }
    return result;
}

QStringView LineText::line(qsizetype index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    const Span &span = m_lines[size_t(index)];
    return QStringView(span.added ? m_added : m_original).mid(span.start, span.length);
}

TextPosition LineText::end() const
{
    return {lineCount() - 1, line(lineCount() - 1).size()};
}

TextPosition LineText::clamped(TextPosition position) const
{
    position.line = std::clamp(position.line, qsizetype(0), lineCount() - 1);
    position.column = std::clamp(position.column, qsizetype(0), line(position.line).size());
    return position;
}

TextPosition LineText::endOf(TextPosition from, QStringView text)
{
    TextPosition end = from;
    bool first = true;
    linetext_detail::forEachLine(text, [&](QStringView piece) {
        if (first) {
            end.column += piece.size();
            first = false;
        } else {
            ++end.line;
            end.column = piece.size();
        }
    });
    return end;
}

TextPosition LineText::apply(TextPosition from, TextPosition to, QStringView text)
{
    // The lines from the first touched to the last are written anew into the added text; the
    // others stay where they are.
    // Copied first: the lines may lie in the added text, which grows below. The text is split
    // on its own, so that a break never joins across its ends (a CR before it, an LF after it).
    const QString before = line(from.line).left(from.column).toString();
    const QString after = line(to.line).mid(to.column).toString();
    std::vector<QStringView> pieces;
    linetext_detail::forEachLine(text, [&](QStringView piece) { pieces.push_back(piece); });
    std::vector<Span> lines;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const qsizetype start = m_added.size();
        if (i == 0)
            m_added += before;
        m_added += pieces[i];
        if (i + 1 == pieces.size())
            m_added += after;
        lines.push_back({start, m_added.size() - start, true});
    }
    const auto at = m_lines.begin() + from.line;
    const qsizetype replaced = to.line - from.line + 1;
    const qsizetype common = std::min(replaced, qsizetype(lines.size()));
    std::copy_n(lines.begin(), common, at);
    if (replaced > common)
        m_lines.erase(at + common, at + replaced);
    else
        m_lines.insert(at + common, lines.begin() + common, lines.end());
    m_sameAsSet = false;
    return endOf(from, text);
}

TextPosition LineText::replace(TextPosition from, TextPosition to, QStringView text, bool typed)
{
    from = clamped(from);
    to = clamped(to);
    if (to < from)
        std::swap(from, to);
    if (from == to && text.isEmpty())
        return from;
    Edit edit{from, this->text(from, to), text.toString(), typed && from == to};
    const TextPosition after = apply(from, to, text);
    m_redo.clear();
    // Characters typed on at the place the last typing ended make one step.
    if (edit.typed && !m_undo.empty()) {
        Edit &previous = m_undo.back();
        if (previous.typed && endOf(previous.from, previous.inserted) == from &&
            previous.from.line == after.line) {
            previous.inserted += edit.inserted;
            return after;
        }
    }
    m_undo.push_back(std::move(edit));
    return after;
}

TextPosition LineText::replay(std::vector<Edit> &from, std::vector<Edit> &to)
{
    if (from.empty())
        return {};
    Edit edit = std::move(from.back());
    from.pop_back();
    const TextPosition after = apply(edit.from, endOf(edit.from, edit.inserted), edit.removed);
    // The step that takes this one back removes what was put back and puts back what was
    // removed; no typing joins it.
    std::swap(edit.removed, edit.inserted);
    edit.typed = false;
    to.push_back(std::move(edit));
    return after;
}

TextPosition LineText::undo()
{
    return replay(m_undo, m_redo);
}

TextPosition LineText::redo()
{
    return replay(m_redo, m_undo);
}
