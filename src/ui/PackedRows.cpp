/*
 * Packs rows of texts end to end into a few long strings, each row found again by its block and
 * start. add() writes into the open block; after closeBlock() the next add() begins another.
 * Reading cuts views out of a block without copying, so a view must not be kept across add(),
 * closeBlock() or clear(), which may move or free the characters.
 */
#include "ui/PackedRows.h"

#include <algorithm>

namespace packedrows_detail {

// Characters before the texts of a row of `count` of them.
qsizetype headerSize(qsizetype count)
{
    // One character for the count and two for the end of each text: "ab" and "c" are stored as 2,
    // 0, 2, 0, 3 and then "abc".
    return 1 + 2 * count;
}

} // namespace packedrows_detail

PackedRows::Row PackedRows::add(const QStringList &texts)
{
    using packedrows_detail::headerSize;
    if (!m_open) {
        m_blocks.append(QString());
        m_open = true;
    }
    QString &block = m_blocks.last();
    const Row row{m_blocks.size() - 1, block.size()};
    const qsizetype count = texts.size();
    qsizetype length = 0;
    for (const QString &text : texts)
        length += text.size();
    block.resize(row.start + headerSize(count) + length);
    // Taken only after the resize, which may move the block.
    QChar *header = block.data() + row.start;
    QChar *out = header + headerSize(count);
    // The count has one 16-bit character, so a row can hold at most 65535 texts.
    header[0] = QChar(char16_t(count));
    qsizetype ends = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &text = texts.at(i);
        out = std::copy(text.cbegin(), text.cend(), out);
        ends += text.size();
        header[1 + 2 * i] = QChar(char16_t(quint32(ends) >> 16));
        header[2 + 2 * i] = QChar(char16_t(quint32(ends) & 0xFFFF));
    }
    return row;
}

void PackedRows::closeBlock()
{
    if (m_open)
        m_blocks.last().squeeze();
    m_open = false;
}

void PackedRows::clear()
{
    m_blocks.clear();
    m_open = false;
}

QStringView PackedRows::rowText(Row row) const
{
    if (row.block < 0 || row.block >= m_blocks.size())
        return {};
    return QStringView(m_blocks.at(row.block)).sliced(row.start);
}

qsizetype PackedRows::end(QStringView row, qsizetype i) const
{
    // Joins the two halves of an end: 1 and 4464 give 70000.
    return qsizetype(quint32(row.at(1 + 2 * i).unicode()) << 16 | row.at(2 + 2 * i).unicode());
}

qsizetype PackedRows::size(Row row) const
{
    const QStringView text = rowText(row);
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

QStringView PackedRows::at(Row row, qsizetype i) const
{
    const qsizetype count = size(row);
    if (i < 0 || i >= count)
        return {};
    const QStringView text = rowText(row);
    // A text begins where the one before it ends.
    const qsizetype begin = i == 0 ? 0 : end(text, i - 1);
    return text.sliced(packedrows_detail::headerSize(count) + begin, end(text, i) - begin);
}

QStringList PackedRows::toList(Row row, qsizetype from) const
{
    QStringList texts;
    texts.reserve(qMax(qsizetype(0), size(row) - from));
    for (qsizetype i = qMax(qsizetype(0), from); i < size(row); ++i)
        texts.append(text(row, i));
    return texts;
}

// The old row stays in its block unchanged; the caller has to keep the returned row in its place.
// An `i` out of range adds a plain copy.
PackedRows::Row PackedRows::replaced(Row row, qsizetype i, const QString &text)
{
    QStringList texts = toList(row);
    if (i >= 0 && i < texts.size())
        texts[i] = text;
    return add(texts);
}
