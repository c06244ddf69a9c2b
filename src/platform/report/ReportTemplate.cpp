/*
 * Turns the XML text of a print layout into a ReportTemplate, or into a message saying why it
 * can't be used. loadTemplate reads the bytes from disk and hands them to parseTemplate, which
 * runs a single-use Reader over them. The Reader moves forward through one XML stream that all its
 * methods share, so each must leave the stream where its caller expects it. Any problem is thrown
 * as a ParseError and turned into an empty optional in parseTemplate, so a half-filled template is
 * never returned.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/db/LiveFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace Report {

namespace reporttemplate_detail {

// Carries a finished message from any depth of the Reader up to parseTemplate, which catches it,
// so callers there see no exception.
struct ParseError
{
    QString message;
};

// Built on the first call and shared after that. readBand compares an iterator from one call with
// constEnd() from another, which works only because both calls return the same table. The lookup
// is case-sensitive, and a BandType without an entry here can't be used in a template.
const QHash<QString, BandType> &bandTypes()
{
    static const QHash<QString, BandType> types = {
        {QStringLiteral("title"), BandType::Title},
        {QStringLiteral("pageHeader"), BandType::PageHeader},
        {QStringLiteral("pageFooter"), BandType::PageFooter},
        {QStringLiteral("masterHeader"), BandType::MasterHeader},
        {QStringLiteral("master"), BandType::Master},
        {QStringLiteral("masterFooter"), BandType::MasterFooter},
        {QStringLiteral("detailHeader"), BandType::DetailHeader},
        {QStringLiteral("detail"), BandType::Detail},
        {QStringLiteral("detailFooter"), BandType::DetailFooter},
        {QStringLiteral("summary"), BandType::Summary},
    };
    return types;
}

// Each read method is entered with the stream on a start element and leaves it on the matching end
// element. Attributes belong to the current start element only, so they must be read before the
// stream moves on to text or children.
class Reader
{
public:
    explicit Reader(const QByteArray &xml)
        : m_xml(xml)
    {}

    ReportTemplate read()
    {
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("no report element"));
        if (m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("the root element must be <report>"));
        ReportTemplate tpl;
        tpl.name = text(QStringLiteral("name"));
        tpl.fontFamily = text(QStringLiteral("font"), tpl.fontFamily);
        tpl.fontSize = positive(QStringLiteral("size"), tpl.fontSize);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page"))
                readPage(tpl);
            else if (m_xml.name() == QLatin1String("band"))
                tpl.bands.append(readBand());
            else
                fail(QStringLiteral("unknown element <%1>").arg(m_xml.name()));
        }
        // readNextStartElement() returns false both at the closing tag and on malformed XML.
        // Without this test a file cut off in the middle would pass as a shorter template. It also
        // catches errors that ended the loop in readBand.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        check(tpl);
        return tpl;
    }

    [[noreturn]] void fail(const QString &message)
    {
        // The line is where the stream stands now, which for the rules in check() is the end of
        // the report and not the band at fault.
        throw ParseError{QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(message)};
    }

private:
    void readPage(ReportTemplate &tpl)
    {
        // Attributes left out keep the template's present values. Margins may be 0, but the
        // paper's sides may not.
        tpl.paper = QSizeF(positive(QStringLiteral("width"), tpl.paper.width()),
                           positive(QStringLiteral("height"), tpl.paper.height()));
        tpl.margins = QMarginsF(number(QStringLiteral("left"), tpl.margins.left()),
                                number(QStringLiteral("top"), tpl.margins.top()),
                                number(QStringLiteral("right"), tpl.margins.right()),
                                number(QStringLiteral("bottom"), tpl.margins.bottom()));
        // Tested on the merged values, so a small paper can fail through the default margins:
        // width="15" alone gives 10 + 10 >= 15.
        if (tpl.margins.top() + tpl.margins.bottom() >= tpl.paper.height() ||
            tpl.margins.left() + tpl.margins.right() >= tpl.paper.width())
            fail(QStringLiteral("the margins leave no room on the page"));
        // Moves to the end of the page element, so that the loop in read() goes on with its next
        // sibling and not with a child.
        m_xml.skipCurrentElement();
    }

    ReportBand readBand()
    {
        ReportBand band;
        const QString type = text(QStringLiteral("type"));
        const auto found = bandTypes().constFind(type);
        if (found == bandTypes().constEnd())
            fail(QStringLiteral("unknown band type \"%1\"").arg(type));
        band.type = *found;
        band.height = number(QStringLiteral("height"), 0);
        band.dataset = text(QStringLiteral("dataset"));
        band.newPage = flag(QStringLiteral("newPage"));
        // Only the presence of a name is tested here, as the data is not known while parsing.
        if ((band.type == BandType::Master || band.type == BandType::Detail) &&
            band.dataset.isEmpty())
            fail(QStringLiteral("a %1 band needs a dataset").arg(type));
        // Every child element counts as an object; an unknown one fails in readObject.
        while (m_xml.readNextStartElement())
            band.objects.append(readObject());
        return band;
    }

    ReportObject readObject()
    {
        ReportObject object;
        const auto name = m_xml.name();
        if (name == QLatin1String("text"))
            object.kind = ObjectKind::Text;
        else if (name == QLatin1String("line"))
            object.kind = ObjectKind::Line;
        else if (name == QLatin1String("rect"))
            object.kind = ObjectKind::Rect;
        else if (name == QLatin1String("picture"))
            object.kind = ObjectKind::Picture;
        else if (name == QLatin1String("barcode"))
            object.kind = ObjectKind::Barcode;
        else
            fail(QStringLiteral("unknown object <%1>").arg(name));

        // "width" is the thickness of the pen, while the width of a box is "w", so a rect can
        // carry both.
        object.penWidth = number(QStringLiteral("width"), object.penWidth);
        if (object.kind == ObjectKind::Line) {
            object.line = QLineF(number(QStringLiteral("x1"), 0), number(QStringLiteral("y1"), 0),
                                 number(QStringLiteral("x2"), 0), number(QStringLiteral("y2"), 0));
            m_xml.skipCurrentElement();
            return object;
        }
        // The fallback of -1 makes w and h compulsory: a missing one comes back as -1 and fails
        // just as w="0" does. Lines have returned by now and need neither.
        object.box = QRectF(number(QStringLiteral("x"), 0), number(QStringLiteral("y"), 0),
                            positive(QStringLiteral("w"), -1), positive(QStringLiteral("h"), -1));
        object.fontFamily = text(QStringLiteral("font"));
        object.fontSize = number(QStringLiteral("size"), 0);
        object.bold = flag(QStringLiteral("bold"));
        object.italic = flag(QStringLiteral("italic"));
        object.underline = flag(QStringLiteral("underline"));
        object.wrap = flag(QStringLiteral("wrap"));
        object.frame = text(QStringLiteral("frame"));
        // "1" is short for all four borders.
        if (object.frame == QLatin1String("1"))
            object.frame = QStringLiteral("ltrb");
        object.decimals = int(number(QStringLiteral("decimals"), -1));
        object.align = alignment();
        object.barcodeType = text(QStringLiteral("type"), object.barcodeType).toLower();
        object.showText = flag(QStringLiteral("showText"), true);
        if (object.kind == ObjectKind::Picture) {
            object.content = text(QStringLiteral("file"));
            m_xml.skipCurrentElement();
        } else if (object.kind == ObjectKind::Rect) {
            m_xml.skipCurrentElement();
        } else {
            // Stops on the closing tag like skipCurrentElement(), but reports an error if the text
            // holds a child element.
            object.content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (m_xml.hasError())
                fail(m_xml.errorString());
        }
        return object;
    }

    // A missing attribute gives left or center, but an empty one such as align="" fails, because
    // text() falls back only when the attribute is absent.
    Qt::Alignment alignment()
    {
        Qt::Alignment result;
        const QString h = text(QStringLiteral("align"), QStringLiteral("left"));
        if (h == QLatin1String("left"))
            result = Qt::AlignLeft;
        else if (h == QLatin1String("center"))
            result = Qt::AlignHCenter;
        else if (h == QLatin1String("right"))
            result = Qt::AlignRight;
        else
            fail(QStringLiteral("align must be left, center or right"));
        const QString v = text(QStringLiteral("valign"), QStringLiteral("center"));
        if (v == QLatin1String("top"))
            result |= Qt::AlignTop;
        else if (v == QLatin1String("center"))
            result |= Qt::AlignVCenter;
        else if (v == QLatin1String("bottom"))
            result |= Qt::AlignBottom;
        else
            fail(QStringLiteral("valign must be top, center or bottom"));
        return result;
    }

    QString text(const QString &name, const QString &fallback = QString())
    {
        const auto attributes = m_xml.attributes();
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

    // An attribute that is present but empty is an error, not the fallback. The decimal sign is a
    // point whatever the system's locale.
    double number(const QString &name, double fallback)
    {
        const auto attributes = m_xml.attributes();
        if (!attributes.hasAttribute(name))
            return fallback;
        bool ok = false;
        const double value = attributes.value(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1=\"%2\" is no number").arg(name, attributes.value(name)));
        return value;
    }

    // A length that must be given (fallback < 0) or be above zero.
    double positive(const QString &name, double fallback)
    {
        const double value = number(name, fallback);
        if (value <= 0)
            fail(QStringLiteral("%1 must be given and above 0").arg(name));
        return value;
    }

    // Goes through text() without a fallback, so a missing and an empty attribute both give the
    // default. Other spellings, "True" among them, fail.
    bool flag(const QString &name, bool fallback = false)
    {
        const QString value = text(name);
        if (value.isEmpty())
            return fallback;
        if (value == QLatin1String("1") || value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("0") || value == QLatin1String("false"))
            return false;
        fail(QStringLiteral("%1 must be 1 or 0").arg(name));
    }

    // Runs after the whole report is read, because bands may come in any order and a detail band
    // may stand before its master.
    void check(const ReportTemplate &tpl)
    {
        QHash<BandType, int> seen;
        for (const ReportBand &band : tpl.bands) {
            // A new entry starts at 0, so the first band of a type counts 1 and a second one
            // counts 2 and fails. This is what lets ReportTemplate::band() return the first match.
            if (++seen[band.type] > 1)
                fail(QStringLiteral("a band type appears twice"));
        }
        const bool hasMaster = seen.contains(BandType::Master);
        for (BandType type : {BandType::MasterHeader, BandType::MasterFooter,
                              BandType::DetailHeader, BandType::Detail, BandType::DetailFooter}) {
            if (seen.contains(type) && !hasMaster)
                fail(QStringLiteral("header, footer and detail bands need a master band"));
        }
        if ((seen.contains(BandType::DetailHeader) || seen.contains(BandType::DetailFooter)) &&
            !seen.contains(BandType::Detail))
            fail(QStringLiteral("detail header and footer need a detail band"));
    }

    QXmlStreamReader m_xml;
};

} // namespace reporttemplate_detail

// The pointer leads into the template's own list: it is null when there is no such band, and it
// must not be kept once the list changes or the template is gone.
const ReportBand *ReportTemplate::band(BandType type) const
{
    for (const ReportBand &b : bands) {
        if (b.type == type)
            return &b;
    }
    return nullptr;
}

// On success `error` is left untouched. The folder stays empty, since bare bytes have no place on
// disk; loadTemplate fills it in.
std::optional<ReportTemplate> parseTemplate(const QByteArray &xml, QString *error)
{
    try {
        reporttemplate_detail::Reader reader(xml);
        return reader.read();
    } catch (const reporttemplate_detail::ParseError &e) {
        if (error)
            *error = e.message;
        return std::nullopt;
    }
}

std::optional<ReportTemplate> loadTemplate(const QString &path, QString *error)
{
    // Comes before the file is opened, so a path refused here is not touched by this function.
    if (Db::isLiveDataFile(path)) {
        if (error)
            *error = Db::liveDataFileMessage(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QString why;
    auto tpl = parseTemplate(file.readAll(), &why);
    if (!tpl) {
        if (error)
            *error = QFileInfo(path).fileName() + QStringLiteral(", ") + why;
        return std::nullopt;
    }
    // Made absolute so that a later change of the working directory doesn't alter where it points.
    tpl->folder = QFileInfo(path).absolutePath();
    return tpl;
}

} // namespace Report
