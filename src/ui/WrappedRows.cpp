#include "ui/WrappedRows.h"

#include "platform/text/TextUtil.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <optional>

namespace wrappedrows_detail {

// Lines whose rows are kept; past this, those of the lines with few rows are laid out again
// when asked for.
constexpr qsizetype KeptLines = 4096;
constexpr qsizetype FewRows = 64;
// Characters read past a row's edge before it is decided, and before its start: where a line
// may break depends on the characters on both sides.
constexpr qsizetype Lookahead = 3;
constexpr qsizetype Lookbehind = 8;

// A character no rule of characters joins to another: of Latin, the common punctuation and
// signs, Chinese, Japanese kana and the full-width forms, and no accent or format mark.
bool isPlain(QChar c)
{
    const char16_t code = c.unicode();
    const bool plainRange = code < 0x0300 || (code >= 0x2000 && code < 0xA000) ||
                            (code >= 0xF900 && code < 0xFB00) || (code >= 0xFF00 && code < 0xFF9E);
    return plainRange && StandsAlone(c);
}

// Where the row that starts at `start` of `text` ends in it, `columns` wide; -1 when `text`
// (not running to the line's end) is too short to tell. The characters before `start` are
// there for the breaks, which depend on the characters about them.
qsizetype rowEndIn(QStringView text, qsizetype start, bool lineEnds, int columns)
{
    QVarLengthArray<uchar, 1024> attributes(text.size() + 1);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text, attributes.data(),
                               attributes.size());
    // A row never ends inside a character as a reader sees it: a letter and its accent, say.
    // Qt's rules are asked only where plain letters, digits, punctuation or Chinese do not
    // stand on both sides.
    std::optional<QTextBoundaryFinder> clusters;
    const auto atClusterEdge = [&](qsizetype at) {
        if (at == 0 || at == text.size() || (isPlain(text.at(at - 1)) && isPlain(text.at(at))))
            return true;
        if (!clusters)
            clusters.emplace(QTextBoundaryFinder::Grapheme, text);
        clusters->setPosition(at);
        return clusters->isAtBoundary();
    };
    const qsizetype read = lineEnds ? text.size() : text.size() - Lookahead;
    int column = 0;
    qsizetype lastBreak = -1;
    bool afterBlank = false;
    // Blanks alone do not make a row: it breaks only after something else.
    bool written = false;
    for (qsizetype i = start; i < read;) {
        const TextChar c = TextCharAt(text, i);
        const bool blank = WrappedRows::isBlank(c.code);
        if (written) {
            breaks.setPosition(i);
            if (((afterBlank && !blank) || breaks.isAtBoundary()) && atClusterEdge(i))
                lastBreak = i;
        }
        afterBlank = blank;
        const int width = WrappedRows::widthAt(c.code, column);
        if (!blank && column + width > columns) {
            if (lastBreak > start)
                return lastBreak;
            // A word wider than the row breaks between characters, and a row takes at least one.
            qsizetype edge = i;
            while (edge > start && !atClusterEdge(edge))
                edge = PreviousCharStart(text, edge);
            if (edge > start)
                return edge;
            edge = i > start ? i : i + c.length;
            while (edge < text.size() && !atClusterEdge(edge))
                edge += TextCharAt(text, edge).length;
            return edge <= read || lineEnds ? edge : -1;
        }
        written = written || !blank;
        column += width;
        i += c.length;
    }
    return lineEnds ? text.size() : -1;
}

} // namespace wrappedrows_detail

WrappedRows::WrappedRows(const LineText &text)
    : m_text(text)
{}

void WrappedRows::reset(int columns)
{
    m_columns = std::max(1, columns);
    m_rows.clear();
}

bool WrappedRows::isBlank(char32_t code)
{
    const QChar c(char16_t(code <= 0xFFFF ? code : 0));
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

int WrappedRows::widthAt(char32_t code, int column)
{
    if (code == u'\t')
        return TabColumns - column % TabColumns;
    return Text::gbkCharLength(code);
}

int WrappedRows::columnsBefore(QStringView text, qsizetype index)
{
    int column = 0;
    index = std::min(index, text.size());
    for (qsizetype i = 0; i < index;) {
        const TextChar c = TextCharAt(text, i);
        column += widthAt(c.code, column);
        i += c.length;
    }
    return column;
}

qsizetype WrappedRows::length(qsizetype line) const
{
    const qsizetype length = m_text.lineLength(line);
    return line == m_insertAt.line ? length + m_insertion.size() : length;
}

QString WrappedRows::shown(qsizetype line, qsizetype from, qsizetype to) const
{
    if (line != m_insertAt.line || m_insertion.isEmpty())
        return m_text.text({line, from}, {line, to});
    const qsizetype at = m_insertAt.column;
    const qsizetype size = m_insertion.size();
    QString text;
    if (from < at)
        text += m_text.text({line, from}, {line, std::min(to, at)});
    if (from < at + size && to > at)
        text += QStringView(m_insertion)
                    .mid(std::max(from - at, qsizetype(0)),
                         std::min(to, at + size) - std::max(from, at));
    if (to > at + size)
        text += m_text.text({line, std::max(from, at + size) - size}, {line, to - size});
    return text;
}

qsizetype WrappedRows::shownColumn(TextPosition position) const
{
    if (position.line == m_insertAt.line && position.column > m_insertAt.column)
        return position.column + m_insertion.size();
    return position.column;
}

TextPosition WrappedRows::textPosition(qsizetype line, qsizetype column) const
{
    if (line == m_insertAt.line && column > m_insertAt.column)
        column = std::max(m_insertAt.column, column - m_insertion.size());
    return {line, column};
}

void WrappedRows::setInsertion(TextPosition at, const QString &insertion)
{
    // Shown only at a place of the text: a line laid out with it must be as long as it says.
    at = insertion.isEmpty() ? TextPosition{-1, 0} : m_text.clamped(at);
    if (at == m_insertAt && insertion == m_insertion)
        return;
    forgetFrom(m_insertAt.line, m_insertAt.column);
    forgetFrom(at.line, at.column);
    m_insertAt = at;
    m_insertion = insertion;
}

void WrappedRows::forgetFrom(qsizetype line, qsizetype column)
{
    const auto found = m_rows.find(line);
    if (found == m_rows.end())
        return;
    // A row's end depends on what follows it up to the first character past its edge, which
    // lies in the next row: the rows up to three before the one the edit is in stay.
    std::vector<qsizetype> &starts = found->starts;
    const auto row = std::upper_bound(starts.begin(), starts.end(), column);
    const qsizetype kept = std::max(qsizetype(1), qsizetype(row - starts.begin()) - 3);
    starts.resize(size_t(std::min(kept, qsizetype(starts.size()))));
    found->complete = false;
}

void WrappedRows::changed(const TextChange &change)
{
    qsizetype column = change.from.column;
    if (m_insertAt.line == change.from.line)
        column = std::min(column, m_insertAt.column);
    forgetFrom(change.from.line, column);
    const qsizetype removedEnd = change.from.line + change.removedLines;
    const qsizetype shift = change.insertedLines - change.removedLines;
    // The insertion keeps its place before the change and moves with the lines after it; the
    // change took away the place of one inside it, and it is no longer shown until it is set
    // again.
    if (m_insertAt.line >= removedEnd) {
        m_insertAt.line += shift;
    } else if (m_insertAt.line > change.from.line ||
               (m_insertAt.line == change.from.line && m_insertAt.column > change.from.column)) {
        m_insertAt = {-1, 0};
        m_insertion.clear();
    }
    QHash<qsizetype, Rows> kept;
    kept.reserve(m_rows.size());
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it.key() <= change.from.line)
            kept.insert(it.key(), std::move(it.value()));
        else if (it.key() >= removedEnd)
            kept.insert(it.key() + shift, std::move(it.value()));
    }
    m_rows.swap(kept);
}

qsizetype WrappedRows::rowEndFrom(qsizetype line, qsizetype start) const
{
    const qsizetype length = this->length(line);
    const qsizetype from = std::max(qsizetype(0), start - wrappedrows_detail::Lookbehind);
    for (qsizetype window = m_columns + wrappedrows_detail::Lookahead + 1;; window *= 2) {
        const qsizetype stop = std::min(length, start + window);
        const qsizetype end = wrappedrows_detail::rowEndIn(shown(line, from, stop), start - from,
                                                           stop == length, m_columns);
        if (end >= 0)
            return from + end;
    }
}

WrappedRows::Rows &WrappedRows::laidOut(qsizetype line, qsizetype rows, qsizetype column)
{
    auto found = m_rows.find(line);
    if (found == m_rows.end()) {
        if (m_rows.size() >= wrappedrows_detail::KeptLines) {
            m_rows.removeIf([](const auto &entry) {
                return qsizetype(entry.value().starts.size()) < wrappedrows_detail::FewRows;
            });
            if (m_rows.size() >= wrappedrows_detail::KeptLines)
                m_rows.clear();
        }
        found = m_rows.insert(line, Rows());
    }
    Rows &laid = *found;
    const qsizetype length = this->length(line);
    while (!laid.complete &&
           (qsizetype(laid.starts.size()) < rows || laid.starts.back() <= column)) {
        const qsizetype end = rowEndFrom(line, laid.starts.back());
        // A row that would end where it starts ends the line: laid out again from the same
        // start, it would be added for ever.
        if (end >= length || end <= laid.starts.back())
            laid.complete = true;
        else
            laid.starts.push_back(end);
    }
    return laid;
}

qsizetype WrappedRows::rowsUpTo(qsizetype line, qsizetype atMost)
{
    return std::min(qsizetype(laidOut(line, atMost).starts.size()), atMost);
}

qsizetype WrappedRows::rowStart(TextRow row)
{
    const Rows &laid = laidOut(row.line, row.row + 1);
    return laid.starts[size_t(std::min(row.row, qsizetype(laid.starts.size()) - 1))];
}

qsizetype WrappedRows::rowEnd(TextRow row)
{
    const Rows &laid = laidOut(row.line, row.row + 2);
    return row.row + 1 < qsizetype(laid.starts.size()) ? laid.starts[size_t(row.row + 1)]
                                                       : length(row.line);
}

bool WrappedRows::isLastRow(TextRow row)
{
    return rowsUpTo(row.line, row.row + 2) <= row.row + 1;
}

TextRow WrappedRows::rowAt(qsizetype line, qsizetype column)
{
    const Rows &laid = laidOut(line, 1, column);
    const auto after = std::upper_bound(laid.starts.begin(), laid.starts.end(), column);
    return {line, std::max(qsizetype(0), qsizetype(after - laid.starts.begin()) - 1)};
}

TextRow WrappedRows::step(TextRow from, qsizetype count, qsizetype *moved)
{
    const qsizetype last = m_text.lineCount() - 1;
    TextRow at = from;
    at.line = std::clamp(at.line, qsizetype(0), last);
    at.row = std::clamp(at.row, qsizetype(0), rowsUpTo(at.line, at.row + 1) - 1);
    qsizetype left = count;
    while (left > 0) {
        const qsizetype rows = rowsUpTo(at.line, at.row + left + 1);
        if (at.row + left < rows) {
            at.row += left;
            left = 0;
        } else if (at.line == last) {
            left -= rows - 1 - at.row;
            at.row = rows - 1;
            break;
        } else {
            left -= rows - at.row;
            at = {at.line + 1, 0};
        }
    }
    while (left < 0) {
        if (at.row >= -left) {
            at.row += left;
            left = 0;
        } else if (at.line == 0) {
            left += at.row;
            at.row = 0;
            break;
        } else {
            left += at.row + 1;
            at.line -= 1;
            at.row = rowsUpTo(at.line, std::numeric_limits<qsizetype>::max()) - 1;
        }
    }
    if (moved)
        *moved = count - left;
    return at;
}

qsizetype WrappedRows::distance(TextRow from, TextRow to, qsizetype limit)
{
    if (to < from)
        return -distance(to, from, limit);
    if (from.line == to.line)
        return std::min(to.row - from.row, limit + 1);
    qsizetype rows = rowsUpTo(from.line, from.row + limit + 1) - from.row;
    for (qsizetype line = from.line + 1; line < to.line && rows <= limit; ++line)
        rows += rowsUpTo(line, limit + 1);
    return std::min(rows + to.row, limit + 1);
}
