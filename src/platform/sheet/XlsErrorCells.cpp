#include "platform/sheet/SheetSource.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <optional>

// freexl reads an error value of a .xls sheet as an empty cell (a formula's error result) or as
// the number 1 (an error typed or pasted as a value), so the records of the sheet are looked
// through once more for them. A binary workbook is a compound file: a little file system of
// sectors, whose stream "Workbook" holds the records.
namespace Sheet::detail {

namespace xlserrorcells_detail {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr int HeaderSize = 512;
constexpr int EntrySize = 128;

quint16 word(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

class CompoundFile
{
public:
    explicit CompoundFile(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        if (m_bytes.size() < HeaderSize ||
            !m_bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            return;
        const int shift = word(m_bytes, 0x1E);
        const int miniShift = word(m_bytes, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return;
        m_sectorSize = 1 << shift;
        m_miniSize = 1 << miniShift;
        m_cutoff = dword(m_bytes, 0x38);
        if (!readFat() || !readDirectory())
            return;
        const std::optional<QByteArray> miniFat = chain(dword(m_bytes, 0x3C), -1);
        if (!miniFat)
            return;
        for (qint64 at = 0; at + 4 <= miniFat->size(); at += 4)
            m_miniFat.append(dword(*miniFat, at));
        m_ok = true;
    }

    // The stream of the first of `names` in the file; none when it has none or is damaged.
    std::optional<QByteArray> stream(const QStringList &names) const
    {
        if (!m_ok)
            return std::nullopt;
        for (const QString &name : names) {
            for (qint64 at = 0; at + EntrySize <= m_directory.size(); at += EntrySize) {
                if (m_directory.at(at + 66) != 2 || entryName(at) != name)
                    continue;
                const quint32 start = dword(m_directory, at + 116);
                const qint64 size = dword(m_directory, at + 120);
                return size < m_cutoff ? miniChain(start, size) : chain(start, size);
            }
        }
        return std::nullopt;
    }

private:
    const char *sector(quint32 id) const
    {
        const qint64 at = (qint64(id) + 1) * m_sectorSize;
        return at + m_sectorSize <= m_bytes.size() ? m_bytes.constData() + at : nullptr;
    }

    bool readFat()
    {
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.append(dword(m_bytes, 0x4C + 4 * i));
        quint32 next = dword(m_bytes, 0x44);
        for (quint32 n = dword(m_bytes, 0x48); n > 0 && next < EndOfChain; --n) {
            const char *data = sector(next);
            if (!data)
                return false;
            const int entries = m_sectorSize / 4 - 1;
            for (int i = 0; i < entries; ++i)
                fatSectors.append(qFromLittleEndian<quint32>(data + 4 * i));
            next = qFromLittleEndian<quint32>(data + 4 * entries);
        }
        const quint32 count = dword(m_bytes, 0x2C);
        for (quint32 i = 0; i < count && i < quint32(fatSectors.size()); ++i) {
            const char *data = sector(fatSectors.at(i));
            if (!data)
                return false;
            for (int e = 0; e < m_sectorSize / 4; ++e)
                m_fat.append(qFromLittleEndian<quint32>(data + 4 * e));
        }
        return !m_fat.isEmpty();
    }

    bool readDirectory()
    {
        const std::optional<QByteArray> directory = chain(dword(m_bytes, 0x30), -1);
        if (!directory || directory->size() < EntrySize || directory->at(66) != 5)
            return false;
        m_directory = *directory;
        // The root entry holds the small streams, sector after sector of 64 bytes.
        const std::optional<QByteArray> mini =
            chain(dword(m_directory, 116), qint64(dword(m_directory, 120)));
        if (!mini)
            return false;
        m_miniStream = *mini;
        return true;
    }

    // The sectors of a chain joined, cut to `size` (all of them for -1); none for a chain that
    // runs out of the file or round in a circle.
    std::optional<QByteArray> chain(quint32 first, qint64 size) const
    {
        QByteArray data;
        qsizetype steps = 0;
        for (quint32 id = first; id < EndOfChain; id = m_fat.value(id, EndOfChain)) {
            const char *bytes = sector(id);
            if (!bytes || ++steps > m_fat.size())
                return std::nullopt;
            data.append(bytes, m_sectorSize);
            if (size >= 0 && data.size() >= size)
                break;
        }
        if (size >= 0) {
            if (data.size() < size)
                return std::nullopt;
            data.truncate(size);
        }
        return data;
    }

    std::optional<QByteArray> miniChain(quint32 first, qint64 size) const
    {
        QByteArray data;
        qsizetype steps = 0;
        for (quint32 id = first; id < EndOfChain && data.size() < size;
             id = m_miniFat.value(id, EndOfChain)) {
            const qint64 at = qint64(id) * m_miniSize;
            if (at + m_miniSize > m_miniStream.size() || ++steps > m_miniFat.size())
                return std::nullopt;
            data.append(m_miniStream.constData() + at, m_miniSize);
        }
        if (data.size() < size)
            return std::nullopt;
        data.truncate(size);
        return data;
    }

    QString entryName(qint64 at) const
    {
        const int bytes = qMin<int>(word(m_directory, at + 64), 64);
        QString name;
        for (int i = 0; i + 1 < bytes; i += 2) {
            const char16_t c = word(m_directory, at + i);
            if (c == 0)
                break;
            name.append(QChar(c));
        }
        return name;
    }

    QByteArray m_bytes;
    int m_sectorSize = 512;
    int m_miniSize = 64;
    qint64 m_cutoff = 4096;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
    bool m_ok = false;
};

// One record of a workbook stream.
struct Record
{
    quint16 type = 0;
    QByteArray data;
};

class Records
{
public:
    Records(const QByteArray &stream, qint64 from)
        : m_stream(stream)
        , m_at(from)
    {}

    // The next record; none at the end of the stream or at a record that runs past it.
    std::optional<Record> next()
    {
        if (m_at < 0 || m_at + 4 > m_stream.size())
            return std::nullopt;
        const quint16 type = word(m_stream, m_at);
        const quint16 length = word(m_stream, m_at + 2);
        if (m_at + 4 + length > m_stream.size())
            return std::nullopt;
        Record record{type, m_stream.mid(m_at + 4, length)};
        m_at += 4 + length;
        return record;
    }

private:
    const QByteArray &m_stream;
    qint64 m_at = 0;
};

constexpr quint16 Bof = 0x0809;
constexpr quint16 Eof = 0x000A;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 BoolErr = 0x0205;
constexpr quint16 Formula = 0x0006;

// Where the records of the worksheet `name` begin; none when the workbook lists no such sheet
// in the form of the 97-2003 workbooks (older ones keep their names in a code page).
std::optional<qint64> sheetStart(const QByteArray &stream, const QString &name)
{
    Records records(stream, 0);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != Bof || bof->data.size() < 2 || word(bof->data, 0) != 0x0600)
        return std::nullopt;
    while (const std::optional<Record> record = records.next()) {
        if (record->type == Eof)
            break;
        if (record->type != BoundSheet || record->data.size() < 8)
            continue;
        const QByteArray &data = record->data;
        const int count = quint8(data.at(6));
        const bool wide = (data.at(7) & 1) != 0;
        if (data.size() < 8 + count * (wide ? 2 : 1))
            continue;
        QString sheet;
        for (int i = 0; i < count; ++i)
            sheet.append(wide ? QChar(char16_t(word(data, 8 + 2 * i)))
                              : QChar(char16_t(quint8(data.at(8 + i)))));
        if (sheet == name)
            return qint64(dword(data, 0));
    }
    return std::nullopt;
}

} // namespace xlserrorcells_detail

void markXlsErrorCells(const QString &path, const QString &sheetName, CellGrid *grid)
{
    namespace d = xlserrorcells_detail;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const d::CompoundFile compound(file.readAll());
    const std::optional<QByteArray> stream =
        compound.stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!stream)
        return;
    const std::optional<qint64> start = d::sheetStart(*stream, sheetName);
    if (!start)
        return;
    d::Records records(*stream, *start);
    const std::optional<d::Record> bof = records.next();
    if (!bof || bof->type != d::Bof)
        return;
    while (const std::optional<d::Record> record = records.next()) {
        const QByteArray &data = record->data;
        if (record->type == d::Eof || record->type == d::Bof)
            break;
        const bool error = (record->type == d::BoolErr && data.size() >= 8 && data.at(7) != 0) ||
                           // A formula's result: 8 bytes, the last two 0xFFFF where it is no
                           // number, the first 2 for an error.
                           (record->type == d::Formula && data.size() >= 20 &&
                            quint8(data.at(6)) == 2 && d::word(data, 12) == 0xFFFF);
        if (!error)
            continue;
        const int code = quint8(data.at(record->type == d::BoolErr ? 6 : 8));
        setValuelessCell(grid, d::word(data, 0), d::word(data, 2), errorValueText(code));
    }
}

} // namespace Sheet::detail
