#include "platform/sheet/SheetSource.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

#include <unzip.h>

namespace Sheet::detail {

namespace xlsxreader_detail {

// An .xlsx file is a zip of XML parts.
class ZipArchive
{
public:
    explicit ZipArchive(const QString &path)
        : m_zip(unzOpen64(QFile::encodeName(path).constData()))
    {}
    ~ZipArchive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    unzFile handle() const { return m_zip; }
    // Makes the part `name` current; part names are compared without regard to case, as
    // some writers vary them.
    bool locate(const QString &name) const
    {
        return unzLocateFile(m_zip, name.toUtf8().constData(), 2) == UNZ_OK;
    }

private:
    unzFile m_zip;
};

// The current part of a zip, inflated as it is read, so large sheets never sit in memory whole.
class ZipPartDevice : public QIODevice
{
public:
    explicit ZipPartDevice(unzFile zip)
        : m_zip(zip)
    {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(m_zip) != UNZ_OK) {
            m_ok = false;
            return;
        }
        m_size = qint64(info.uncompressed_size);
        m_entryOpen = true;
        open(QIODevice::ReadOnly);
    }
    ~ZipPartDevice() override { finish(); }

    qint64 size() const override { return m_size; }
    bool ok() const { return m_ok; }

    // Closes the part; false when its data was damaged (bad inflate or checksum).
    bool finish()
    {
        if (m_entryOpen) {
            m_entryOpen = false;
            if (unzCloseCurrentFile(m_zip) != UNZ_OK)
                m_ok = false;
        }
        return m_ok;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_entryOpen || maxSize <= 0)
            return 0;
        const int read = unzReadCurrentFile(m_zip, data, unsigned(qMin<qint64>(maxSize, 1 << 16)));
        if (read < 0) {
            m_ok = false;
            return -1;
        }
        return read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
    qint64 m_size = 0;
    bool m_entryOpen = false;
    bool m_ok = true;
};

// Runs `parse` over the XML part `name`. A missing part is an error only when `required`.
template <typename Parse>
bool parsePart(const ZipArchive &zip, const QString &name, bool required, QString *detail,
               Parse parse)
{
    if (!zip.locate(name)) {
        if (required)
            *detail = QStringLiteral("缺少 %1").arg(name);
        return !required;
    }
    ZipPartDevice device(zip.handle());
    if (!device.ok()) {
        *detail = QStringLiteral("%1 无法解压").arg(name);
        return false;
    }
    QXmlStreamReader xml(&device);
    parse(xml);
    const bool xmlOk = !xml.hasError();
    if (!device.finish()) {
        *detail = QStringLiteral("%1 数据损坏").arg(name);
        return false;
    }
    if (!xmlOk) {
        *detail = QStringLiteral("%1：%2").arg(name, xml.errorString());
        return false;
    }
    return true;
}

// Texts may carry characters XML cannot hold as "_xHHHH_".
QString decodeEscapes(const QString &text)
{
    if (!text.contains(u"_x"))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The text of a rich or plain string item (<si>, <is>) the reader stands on; phonetic runs
// (<rPh>) are not part of the text.
QString readStringItem(QXmlStreamReader &xml)
{
    const QString itemName = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else if (xml.name() == u"t")
                text += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == itemName) {
            break;
        }
    }
    return decodeEscapes(text);
}

// Whether a number format shows a date or a time.
bool isDateFormat(int id, const QString &code)
{
    // Built-in date and time formats, including those of the Chinese, Japanese and Korean
    // editions (27-36, 50-58); they need not be spelled out in the file.
    if (code.isEmpty())
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
               (id >= 50 && id <= 58);
    QString plain;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (ch == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;
        } else if (ch == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time; anything else in brackets is colour or locale.
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size() &&
                QStringLiteral("hms").contains(inside.at(0)))
                return true;
            i = close < 0 ? code.size() : close;
        } else if (ch == u';') {
            break;
        } else {
            plain += ch.toLower();
        }
    }
    plain.remove(QStringLiteral("general"));
    for (const QChar ch : plain) {
        if (QStringLiteral("ymdhs").contains(ch))
            return true;
    }
    return false;
}

struct Relationship
{
    QString type;
    QString target; // the part's full name in the zip
};

QString relationshipsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : part.left(slash + 1);
    return folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString &fromPart, const QString &target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = fromPart.lastIndexOf(u'/');
    return QDir::cleanPath((slash < 0 ? QString() : fromPart.left(slash + 1)) + target);
}

bool readRelationships(const ZipArchive &zip, const QString &part,
                       QHash<QString, Relationship> *relationships, QString *detail)
{
    return parsePart(zip, relationshipsPartOf(part), false, detail, [&](QXmlStreamReader &xml) {
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement() || xml.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.value(QLatin1String("TargetMode")) == u"External")
                continue;
            relationships->insert(
                attributes.value(QLatin1String("Id")).toString(),
                {attributes.value(QLatin1String("Type")).toString(),
                 resolveTarget(part, attributes.value(QLatin1String("Target")).toString())});
        }
    });
}

bool typeIs(const QString &type, QStringView kind)
{
    return type.endsWith(u'/' + kind.toString());
}

class XlsxSource : public SheetSource
{
public:
    explicit XlsxSource(const QString &path)
        : m_path(path)
        , m_zip(path)
    {}

    bool open(QString *error)
    {
        QString detail;
        if (!m_zip.isOpen()) {
            *error = damagedFileMessage(m_path, QString());
            return false;
        }
        if (!loadWorkbook(&detail) || !loadStyles(&detail) || !loadSharedStrings(&detail)) {
            *error = damagedFileMessage(m_path, detail);
            return false;
        }
        if (m_sheets.isEmpty()) {
            // Another kind of zip (a document, an archive) rather than a workbook.
            *error = damagedFileMessage(m_path, QStringLiteral("没有工作表"));
            return false;
        }
        return true;
    }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const SheetEntry &sheet : m_sheets)
            names.append(sheet.name);
        return names;
    }

    bool readSheet(int index, CellGrid *grid, QString *error) override
    {
        QString detail;
        const bool ok = parsePart(m_zip, m_sheets.at(index).part, true, &detail,
                                  [&](QXmlStreamReader &xml) { parseSheet(xml, grid); });
        if (!ok || !m_sheetError.isEmpty()) {
            *error = damagedFileMessage(m_path, ok ? m_sheetError : detail);
            return false;
        }
        return true;
    }

private:
    struct SheetEntry
    {
        QString name;
        QString part;
    };

    QString workbookPart(QString *detail)
    {
        QHash<QString, Relationship> packageRelationships;
        if (!readRelationships(m_zip, QString(), &packageRelationships, detail))
            return QString();
        for (const Relationship &relationship : std::as_const(packageRelationships)) {
            if (typeIs(relationship.type, u"officeDocument"))
                return relationship.target;
        }
        return QStringLiteral("xl/workbook.xml");
    }

    bool loadWorkbook(QString *detail)
    {
        m_workbookPart = workbookPart(detail);
        if (m_workbookPart.isEmpty())
            return false;
        if (!readRelationships(m_zip, m_workbookPart, &m_relationships, detail))
            return false;
        return parsePart(m_zip, m_workbookPart, true, detail, [&](QXmlStreamReader &xml) {
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                if (!xml.isStartElement())
                    continue;
                const QXmlStreamAttributes attributes = xml.attributes();
                if (xml.name() == u"workbookPr") {
                    const auto base = attributes.value(QLatin1String("date1904"));
                    m_date1904 = base == u"1" || base == u"true";
                } else if (xml.name() == u"sheet") {
                    QString id;
                    for (const QXmlStreamAttribute &attribute : attributes) {
                        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                            id = attribute.value().toString();
                    }
                    const Relationship relationship = m_relationships.value(id);
                    // Chart sheets and the like hold no cells.
                    if (typeIs(relationship.type, u"worksheet"))
                        m_sheets.append({attributes.value(QLatin1String("name")).toString(),
                                         relationship.target});
                }
            }
        });
    }

    QString partOfType(QStringView kind) const
    {
        for (const Relationship &relationship : m_relationships) {
            if (typeIs(relationship.type, kind))
                return relationship.target;
        }
        return QString();
    }

    bool loadStyles(QString *detail)
    {
        const QString part = partOfType(u"styles");
        if (part.isEmpty())
            return true;
        QHash<int, QString> formats;
        QList<int> formatIds;
        const bool ok = parsePart(m_zip, part, false, detail, [&](QXmlStreamReader &xml) {
            bool inCellFormats = false;
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                if (xml.isStartElement()) {
                    const QXmlStreamAttributes attributes = xml.attributes();
                    if (xml.name() == u"numFmt")
                        formats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                       attributes.value(QLatin1String("formatCode")).toString());
                    else if (xml.name() == u"cellXfs")
                        inCellFormats = true;
                    else if (inCellFormats && xml.name() == u"xf")
                        formatIds.append(attributes.value(QLatin1String("numFmtId")).toInt());
                } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
                    inCellFormats = false;
                }
            }
        });
        for (const int id : std::as_const(formatIds))
            m_dateStyles.append(isDateFormat(id, formats.value(id)));
        return ok;
    }

    bool loadSharedStrings(QString *detail)
    {
        const QString part = partOfType(u"sharedStrings");
        if (part.isEmpty())
            return true;
        return parsePart(m_zip, part, false, detail, [&](QXmlStreamReader &xml) {
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                if (xml.isStartElement() && xml.name() == u"si")
                    m_sharedStrings.append(readStringItem(xml));
            }
        });
    }

    // "B12" -> column 1, row 11.
    static bool parseReference(QStringView reference, int *column, int *row)
    {
        qsizetype i = 0;
        qint64 c = 0;
        while (i < reference.size() && reference.at(i).isLetter() && c <= MaxSheetColumns) {
            c = c * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
            ++i;
        }
        bool ok = false;
        const qint64 r = reference.mid(i).toLongLong(&ok);
        if (i == 0 || !ok || c > MaxSheetColumns || r < 1 || r > MaxSheetRows)
            return false;
        *column = int(c - 1);
        *row = int(r - 1);
        return true;
    }

    // Puts one cell into `grid`: a plain number as a number cell, an error value or a formula
    // without its result (`unworkedFormula`) as a valueless cell, anything else as its text.
    void putCell(CellGrid *grid, int row, int column, const QString &type, int style,
                 const QString &value, const std::optional<QString> &unworkedFormula) const
    {
        if (type == u"e" && !value.isEmpty()) {
            setValuelessCell(grid, row, column, value);
            return;
        }
        // A program that writes formulas and leaves working them out to the spreadsheet saves
        // no <v>; what the formula comes to is not in the file.
        if (unworkedFormula) {
            // A shared formula's later cells name only the group they take their formula from.
            setValuelessCell(
                grid, row, column,
                u'=' + (unworkedFormula->isEmpty() ? QStringLiteral("…") : *unworkedFormula));
            return;
        }
        const bool typed = type == u"s" || type == u"str" || type == u"inlineStr" || type == u"b" ||
                           type == u"e" || type == u"d";
        bool number = false;
        const double read = typed || value.isEmpty() ? 0 : value.toDouble(&number);
        const bool date = style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style);
        if (number && !date)
            setNumberCell(grid, row, column, read, value.trimmed());
        else
            setCell(grid, row, column, cellText(type, style, value));
    }

    QString cellText(const QString &type, int style, const QString &value) const
    {
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            return ok ? m_sharedStrings.value(index) : QString();
        }
        if (type == u"str")
            return decodeEscapes(value);
        if (type == u"inlineStr")
            return value;
        if (type == u"b")
            return value == u"1" ? QStringLiteral("True") : QStringLiteral("False");
        if (type == u"e")
            return QString();
        if (type == u"d") {
            // An ISO date the sheet stores as text: shown as the other dates.
            const QDateTime stamp = QDateTime::fromString(value.left(19), Qt::ISODate);
            if (!stamp.isValid())
                return value;
            return stamp.time() == QTime(0, 0)
                       ? stamp.date().toString(QStringLiteral("yyyy-MM-dd"))
                       : stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        if (value.isEmpty())
            return QString();
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value;
        if (style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style))
            return dateSerialText(number, m_date1904);
        return numberText(number);
    }

    void parseSheet(QXmlStreamReader &xml, CellGrid *grid)
    {
        m_sheetError.clear();
        int row = -1;
        int nextColumn = 0;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                bool ok = false;
                const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                row = ok ? number - 1 : row + 1;
                nextColumn = 0;
                if (row < 0 || row >= MaxSheetRows) {
                    m_sheetError = QStringLiteral("行号 %1 无效").arg(number);
                    return;
                }
            } else if (xml.name() == u"c" && row >= 0) {
                const QXmlStreamAttributes attributes = xml.attributes();
                int column = nextColumn;
                int cellRow = row;
                const auto reference = attributes.value(QLatin1String("r"));
                if (!reference.isEmpty() && !parseReference(reference, &column, &cellRow)) {
                    m_sheetError = QStringLiteral("单元格位置 %1 无效").arg(reference);
                    return;
                }
                if (column >= MaxSheetColumns) {
                    m_sheetError = QStringLiteral("列数超出范围");
                    return;
                }
                const QString type = attributes.value(QLatin1String("t")).toString();
                bool styled = false;
                const int style = attributes.value(QLatin1String("s")).toInt(&styled);
                QString value;
                std::optional<QString> formula;
                bool valueSaved = false;
                while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                    if (xml.isStartElement()) {
                        if (xml.name() == u"v") {
                            value = xml.readElementText();
                            valueSaved = true;
                        } else if (xml.name() == u"is")
                            value = readStringItem(xml);
                        else if (xml.name() == u"f")
                            formula = xml.readElementText();
                        else
                            xml.skipCurrentElement();
                    } else if (xml.isEndElement() && xml.name() == u"c") {
                        break;
                    }
                }
                putCell(grid, cellRow, column, type, styled ? style : 0, value,
                        valueSaved ? std::nullopt : formula);
                nextColumn = column + 1;
            }
        }
    }

    QString m_path;
    ZipArchive m_zip;
    QString m_workbookPart;
    QHash<QString, Relationship> m_relationships;
    QList<SheetEntry> m_sheets;
    QStringList m_sharedStrings;
    QList<bool> m_dateStyles;
    bool m_date1904 = false;
    QString m_sheetError;
};

} // namespace xlsxreader_detail

std::unique_ptr<SheetSource> openXlsx(const QString &path, QString *error)
{
    auto source = std::make_unique<xlsxreader_detail::XlsxSource>(path);
    if (!source->open(error))
        return nullptr;
    return source;
}

} // namespace Sheet::detail
