/*
 * zipPart() unpacks one part of the workbook into memory, and lookOf() joins two such parts: the
 * sheet gives the cell's style index, the style table gives what that index means. The style table
 * is read in one forward pass that gathers fonts, fills and borders into lists and resolves each
 * cellXfs entry against them, so those sections have to come before cellXfs.
 */
#include "support/SheetLook.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <unzip.h>

namespace sheetlook {

QByteArray zipPart(const QString &path, const char *name)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return QByteArray();
    QByteArray data;
    // The last argument makes the name comparison case-sensitive.
    if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[8192];
        int read = 0;
        // The count is 0 at the end and negative on an error, and both end the loop. A part of
        // 20000 bytes can arrive as 8192, 8192 and 3616.
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, read);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

CellLook lookOf(const QString &path, const QString &reference)
{
    // For B2 this matches `<c r="B2" s="5"` and captures 5. The closing quote keeps A1 from
    // matching A10, and a cell without `s` directly after `r` gives the default look, with found
    // false.
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(reference));
    const auto match = cell.match(QString::fromUtf8(zipPart(path, "xl/worksheets/sheet1.xml")));
    if (!match.hasMatch())
        return {};
    struct Font
    {
        QString name;
        double size = 0;
    };
    QList<CellLook> looks;
    QStringList fills;
    QList<Font> fonts;
    // One flag for each border entry, true once any element inside it has a style.
    QList<bool> borders;
    QXmlStreamReader xml(zipPart(path, "xl/styles.xml"));
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const auto attributes = xml.attributes();
        // `section` keeps its value until the next of these containers starts. Noting cellStyleXfs
        // keeps its xf entries out of `looks`, where they would shift the indices the cells refer
        // to.
        if (name == u"fills" || name == u"cellXfs" || name == u"cellStyleXfs" || name == u"fonts" ||
            name == u"borders")
            section = name.toString();
        else if (section == u"fonts" && name == u"font")
            fonts.append(Font());
        else if (section == u"fonts" && name == u"name")
            fonts.last().name = attributes.value(QLatin1String("val")).toString();
        else if (section == u"fonts" && name == u"sz")
            fonts.last().size = attributes.value(QLatin1String("val")).toDouble();
        else if (section == u"fills" && name == u"fill")
            fills << QString();
        else if (section == u"fills" && name == u"fgColor")
            fills.last() = attributes.value(QLatin1String("rgb")).toString();
        else if (section == u"borders" && name == u"border")
            borders << false;
        else if (section == u"borders" && attributes.hasAttribute(QLatin1String("style")))
            borders.last() = true;
        else if (section == u"cellXfs" && name == u"xf") {
            // The ids are positions in the lists. An absent attribute converts to 0 and so picks
            // the first entry; an id past the end gives a default value.
            const Font font = fonts.value(attributes.value(QLatin1String("fontId")).toInt());
            CellLook look;
            look.numberFormat = attributes.value(QLatin1String("numFmtId")).toInt();
            look.fill = fills.value(attributes.value(QLatin1String("fillId")).toInt());
            look.font = font.name;
            look.fontSize = font.size;
            look.bordered = borders.value(attributes.value(QLatin1String("borderId")).toInt());
            look.found = true;
            looks.append(look);
        } else if (section == u"cellXfs" && name == u"alignment")
            looks.last().align = attributes.value(QLatin1String("horizontal")).toString();
    }
    // An `s` of 2 takes the third xf; an index past the end gives a default look with found still
    // false.
    return looks.value(match.captured(1).toInt());
}

} // namespace sheetlook
