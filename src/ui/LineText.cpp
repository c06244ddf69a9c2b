#include "ui/LineText.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace linetext_detail {

const QString LineBreak = QStringLiteral("\r\n");

// The length of the line break at `at` of a text put in, 0 for none. A text put in ends its
// lines where a plain text box ends them: at CR LF, LF, a CR alone, a paragraph separator or a
// mark a text document takes for a frame's edge; and at a line separator, which such a box keeps
// inside its paragraph but shows and gives back as a line break.
qsizetype breakAt(QStringView text, qsizetype at)
{
    switch (text.at(at).unicode()) {
    case u'\r':
        return at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return 1;
    default:
        return 0;
    }
}

// Calls `visit` with the start and length of every line of a text put in (without its break).
template <typename Visit> void forEachLine(QStringView text, Visit visit)
{
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = breakAt(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        visit(start, at - start);
        at += length;
        start = at;
    }
    visit(start, text.size() - start);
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

bool StandsAlone(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return false;
    default:
        return true;
    }
}

LineText::Line::Line(Piece piece)
    : m_only(piece)
{}

std::span<const LineText::Piece> LineText::Line::pieces() const
{
    if (m_pieces)
        return *m_pieces;
    if (m_only.length == 0)
        return {};
    return {&m_only, 1};
}

qsizetype LineText::Line::length() const
{
    qsizetype length = 0;
    for (const Piece &piece : pieces())
        length += piece.length;
    return length;
}

void LineText::Line::append(Piece piece)
{
    if (piece.length == 0)
        return;
    Piece *last = m_pieces ? &m_pieces->back() : m_only.length > 0 ? &m_only : nullptr;
    if (!last) {
        m_only = piece;
        return;
    }
    // Characters typed one after the other lie one after the other in the added text: the line
    // stays one piece for them.
    if (last->added == piece.added && last->start + last->length == piece.start) {
        last->length += piece.length;
        return;
    }
    if (!m_pieces)
        m_pieces = std::make_unique<std::vector<Piece>>(1, m_only);
    m_pieces->push_back(piece);
}

void LineText::Line::append(const Line &other)
{
    for (const Piece &piece : other.pieces())
        append(piece);
}

LineText::Line LineText::Line::part(qsizetype from, qsizetype to) const
{
    Line result;
    qsizetype at = 0;
    for (const Piece &piece : pieces()) {
        const qsizetype start = std::max(from, at);
        const qsizetype stop = std::min(to, at + piece.length);
        if (start < stop)
            result.append({piece.start + start - at, piece.added, stop - start});
        at += piece.length;
        if (at >= to)
            break;
    }
    return result;
}

qsizetype LineText::Line::heapBytes() const
{
    return m_pieces ? qsizetype(sizeof(std::vector<Piece>) + m_pieces->capacity() * sizeof(Piece))
                    : 0;
}

void LineText::setText(const QString &text)
{
    m_original = text;
    m_added.clear();
    const qsizetype before = lineCount();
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
        m_lines.emplace_back(Piece{start, false, lf - start - (crlf ? 1 : 0)});
        start = lf + 1;
    }
    m_lines.emplace_back(Piece{start, false, all.size() - start});
    m_addedFrom = m_original.size() + (lineCount() > 1 ? 1 : 0);
    m_lastChange = {{}, before, lineCount()};
}

qsizetype LineText::stored(const Piece &piece) const
{
    return piece.added ? m_addedFrom + piece.start : piece.start;
}

QStringView LineText::view(const Piece &piece) const
{
    return QStringView(piece.added ? m_added : m_original).mid(piece.start, piece.length);
}

void LineText::appendPart(QString &out, const Line &line, qsizetype from, qsizetype to) const
{
    qsizetype at = 0;
    for (const Piece &piece : line.pieces()) {
        const qsizetype start = std::max(from, at);
        const qsizetype stop = std::min(to, at + piece.length);
        if (start < stop)
            out += view(piece).mid(start - at, stop - start);
        at += piece.length;
        if (at >= to)
            break;
    }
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
    qsizetype size = (to.line - from.line) * linetext_detail::LineBreak.size() - from.column;
    for (qsizetype i = from.line; i < to.line; ++i)
        size += lineLength(i);
    size += to.column;
    QString result;
    result.reserve(size);
    for (qsizetype i = from.line; i <= to.line; ++i) {
        if (i > from.line)
            result += linetext_detail::LineBreak;
        const Line &line = m_lines[size_t(i)];
        appendPart(result, line, i == from.line ? from.column : 0,
                   i == to.line ? to.column : line.length());
    }
    return result;
}

QString LineText::line(qsizetype index) const
{
    if (index < 0 || index >= lineCount())
        return {};
    return text({index, 0}, {index, lineLength(index)});
}

qsizetype LineText::lineLength(qsizetype index) const
{
    if (index < 0 || index >= lineCount())
        return 0;
    return m_lines[size_t(index)].length();
}

TextPosition LineText::end() const
{
    return {lineCount() - 1, lineLength(lineCount() - 1)};
}

TextPosition LineText::clamped(TextPosition position) const
{
    position.line = std::clamp(position.line, qsizetype(0), lineCount() - 1);
    position.column = std::clamp(position.column, qsizetype(0), lineLength(position.line));
    return position;
}

LineText::Fragment LineText::added(QStringView text)
{
    // Split on its own, so that a break never joins across its ends (a CR before it in the
    // line, an LF after it).
    const qsizetype base = m_added.size();
    m_added += text;
    Fragment lines;
    linetext_detail::forEachLine(text, [&](qsizetype start, qsizetype length) {
        lines.emplace_back(Piece{base + start, true, length});
    });
    return lines;
}

TextPosition LineText::endOf(TextPosition from, const Fragment &fragment)
{
    if (fragment.size() == 1)
        return {from.line, from.column + fragment.front().length()};
    return {from.line + qsizetype(fragment.size()) - 1, fragment.back().length()};
}

LineText::Fragment LineText::splice(TextPosition from, TextPosition to, Fragment fragment)
{
    const auto at = m_lines.begin() + from.line;
    const qsizetype replaced = to.line - from.line + 1;
    Line &first = *at;
    Line &last = at[replaced - 1];
    Line joined = first.part(0, from.column);
    Fragment taken;
    if (replaced == 1) {
        taken.push_back(first.part(from.column, to.column));
    } else {
        taken.reserve(size_t(replaced));
        taken.push_back(first.part(from.column, first.length()));
        std::move(at + 1, at + replaced - 1, std::back_inserter(taken));
        taken.push_back(last.part(0, to.column));
    }
    const Line rest = last.part(to.column, last.length());
    joined.append(fragment.front());
    fragment.front() = std::move(joined);
    fragment.back().append(rest);

    const qsizetype put = qsizetype(fragment.size());
    const qsizetype common = std::min(replaced, put);
    std::move(fragment.begin(), fragment.begin() + common, at);
    if (replaced > common)
        m_lines.erase(at + common, at + replaced);
    else
        m_lines.insert(at + common, std::make_move_iterator(fragment.begin() + common),
                       std::make_move_iterator(fragment.end()));
    m_sameAsSet = false;
    m_lastChange = {from, replaced, put};
    return taken;
}

TextPosition LineText::replace(TextPosition from, TextPosition to, QStringView text, EditKind kind)
{
    from = clamped(from);
    to = clamped(to);
    if (to < from)
        std::swap(from, to);
    if (from == to && text.isEmpty()) {
        m_lastChange = {from, 1, 1};
        return from;
    }
    const qsizetype addedBefore = m_added.size();
    Fragment put = added(text);
    const bool oneLine = put.size() == 1;
    const TextPosition after = endOf(from, put);
    Fragment taken = splice(from, to, std::move(put));
    m_redo.clear();
    if (kind == EditKind::Erased && text.isEmpty() && taken.size() == 1) {
        takeErased(from, taken.front());
        return after;
    }
    // Typing joins a step that ends where it types and whose text was the last one added; a
    // text of several lines ends with a break in a plain text box's store, and nothing joins it.
    if (kind == EditKind::Typed && from == to && oneLine && !m_undo.empty()) {
        Edit &previous = m_undo.back();
        if (previous.open == Open::ToTyping && previous.end == from &&
            previous.addedEnd == addedBefore) {
            previous.end = after;
            previous.addedEnd = m_added.size();
            return after;
        }
    }
    const bool typing = kind == EditKind::Typed || kind == EditKind::Committed;
    m_undo.push_back({from, after, std::move(taken), typing && oneLine ? Open::ToTyping : Open::No,
                      m_added.size()});
    return after;
}

void LineText::takeErased(TextPosition at, const Line &taken)
{
    // A character whose parts were added apart lies in the store in runs apart: each run is
    // taken in a step of its own, as a plain text box takes it.
    const std::span<const Piece> pieces = taken.pieces();
    for (size_t first = 0; first < pieces.size();) {
        const qsizetype runFrom = stored(pieces[first]);
        Line run(pieces[first]);
        size_t next = first + 1;
        for (; next < pieces.size() && stored(pieces[next]) == runFrom + run.length(); ++next)
            run.append(pieces[next]);
        first = next;
        const qsizetype runTo = runFrom + run.length();
        if (!m_undo.empty() && m_undo.back().open == Open::ToErasing) {
            Edit &previous = m_undo.back();
            Line &before = previous.taken.front();
            const std::span<const Piece> had = before.pieces();
            const qsizetype hadFrom = stored(had.front());
            const qsizetype hadTo = stored(had.back()) + had.back().length;
            // Delete again: taken where the step was taken, from right after it in the store.
            if (previous.from == at && runFrom == hadTo) {
                before.append(run);
                continue;
            }
            // Backspace again: taken right before the step, from right before it in the store.
            if (previous.from == TextPosition{at.line, at.column + run.length()} &&
                runTo == hadFrom) {
                run.append(before);
                before = std::move(run);
                previous.from = previous.end = at;
                continue;
            }
        }
        Fragment alone;
        alone.push_back(std::move(run));
        m_undo.push_back({at, at, std::move(alone), Open::ToErasing});
    }
}

TextPosition LineText::replay(std::vector<Edit> &from, std::vector<Edit> &to)
{
    if (from.empty()) {
        m_lastChange = {};
        return {};
    }
    Edit edit = std::move(from.back());
    from.pop_back();
    // What the edit took goes back in, and what it put in is kept, as pieces, for the step that
    // takes this one back; nothing joins that step.
    Fragment put = std::move(edit.taken);
    const TextPosition after = endOf(edit.from, put);
    edit.taken = splice(edit.from, edit.end, std::move(put));
    edit.end = after;
    edit.open = Open::No;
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

qsizetype LineText::fragmentBytes(const Fragment &fragment)
{
    qsizetype bytes = qsizetype(fragment.capacity() * sizeof(Line));
    for (const Line &line : fragment)
        bytes += line.heapBytes();
    return bytes;
}

qsizetype LineText::storageBytes() const
{
    qsizetype bytes = (m_original.capacity() + m_added.capacity()) * qsizetype(sizeof(QChar));
    bytes += fragmentBytes(m_lines);
    for (const std::vector<Edit> *history : {&m_undo, &m_redo}) {
        bytes += qsizetype(history->capacity() * sizeof(Edit));
        for (const Edit &edit : *history)
            bytes += fragmentBytes(edit.taken);
    }
    return bytes;
}
