/*
 * Packs the texts of one row into a single string, so that text `i` is found from two stored ends
 * without looking at the texts before it. The constructor writes the layout once; reads go through
 * at(), which cuts a view out of the block, and replace() unpacks the row and packs it anew.
 */
#include "ui/PackedTexts.h"

#include <algorithm>

namespace packedtexts_detail {

// Characters before the texts for `count` of them.
qsizetype headerSize(qsizetype count)
{
    return 1 + 2 * count;
}

} // namespace packedtexts_detail

PackedTexts::PackedTexts(const QStringList &texts)
{
    using packedtexts_detail::headerSize;
    const qsizetype count = texts.size();
    qsizetype length = 0;
    for (const QString &text : texts)
        length += text.size();
    // For "ab", "" and "c" the header takes 7 characters and the texts 3: the count 3, the ends 2,
    // 2 and 3 as pairs, then "abc".
    m_block = QString(headerSize(count) + length, Qt::Uninitialized);
    QChar *header = m_block.data();
    QChar *out = header + headerSize(count);
    header[0] = QChar(char16_t(count));
    qsizetype ends = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &text = texts.at(i);
        out = std::copy(text.cbegin(), text.cend(), out);
        ends += text.size();
        header[1 + 2 * i] = QChar(char16_t(quint32(ends) >> 16));
        header[2 + 2 * i] = QChar(char16_t(quint32(ends) & 0xFFFF));
    }
}

qsizetype PackedTexts::size() const
{
    return m_block.isEmpty() ? 0 : m_block.at(0).unicode();
}

qsizetype PackedTexts::end(qsizetype i) const
{
    return qsizetype(quint32(m_block.at(1 + 2 * i).unicode()) << 16 |
                     m_block.at(2 + 2 * i).unicode());
}

QStringView PackedTexts::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return {};
    const qsizetype begin = i == 0 ? 0 : end(i - 1);
    // The view points into m_block, so it must not be used after replace() or after this object is
    // gone.
    return QStringView(m_block).sliced(packedtexts_detail::headerSize(size()) + begin,
                                       end(i) - begin);
}

QStringList PackedTexts::toList(qsizetype from) const
{
    QStringList texts;
    texts.reserve(qMax(qsizetype(0), size() - from));
    for (qsizetype i = qMax(qsizetype(0), from); i < size(); ++i)
        texts.append(text(i));
    return texts;
}

void PackedTexts::replace(qsizetype i, const QString &text)
{
    if (i < 0 || i >= size())
        return;
    QStringList texts = toList();
    texts[i] = text;
    *this = PackedTexts(texts);
}
