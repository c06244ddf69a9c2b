/*
 * Fills a report template with data and lays it out as pages of drawing items in millimetres. A
 * Layout walks the bands in order (title, master rows with their details, summary), breaks pages
 * as the running position demands, and evaluates the bracketed expressions of an object when its
 * band is emitted. The current row, line number and aggregate scope must therefore be set before a
 * band is placed. The page count is written into the texts in a last pass. Unbound data sets,
 * missing fields and unusable pictures or barcodes become warnings and do not stop the layout.
 */
#include "platform/report/ReportRender.h"

#include "platform/datetime/Clock.h"
#include "platform/report/Barcode.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlField>

#include <map>

namespace Report {

// Keeps the order in which the items were emitted; the text printed under a barcode is a text item
// too and is included.
QStringList RenderedPage::texts() const
{
    QStringList result;
    for (const DrawItem &item : items) {
        if (item.kind == DrawItem::Kind::Text)
            result.append(item.text);
    }
    return result;
}

namespace reportrender_detail {

// Stands for the page count until the last page is known.
const QChar TotalPagesMark(0xE000);

// [D1."Field"] or [D1.Field]; raw strings stay out of QStringLiteral, which cannot take them.
const QRegularExpression &fieldPattern()
{
    // Group 1 is the data set, group 2 a quoted field name, which may hold spaces, dots or
    // parentheses, and group 3 a bare one. Just one of the last two is filled, so the readers take
    // group 3 when group 2 is empty.
    static const QRegularExpression re(QString::fromLatin1(
        R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:"([^"]+)"|([^\s"().]+))\s*$)re"));
    return re;
}

const QRegularExpression &sumPattern()
{
    // The groups are numbered as in fieldPattern(), which lets fieldReferences() read a match of
    // either pattern in the same way.
    static const QRegularExpression re(
        QString::fromLatin1(R"re(^\s*SUM\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*)re"
                            R"re((?:"([^"]+)"|([^\s"().]+))\s*\)\s*$)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &countPattern()
{
    static const QRegularExpression re(
        QString::fromLatin1(R"re(^\s*COUNT\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)\s*$)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The texts between brackets, in order.
QStringList bracketed(const QString &content)
{
    // A bracket that is never closed ends the search, as it does in evaluate(): "a[b]c[d" gives
    // only "b".
    QStringList result;
    int pos = 0;
    while (true) {
        const int open = content.indexOf(QLatin1Char('['), pos);
        const int close = open < 0 ? -1 : content.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            return result;
        result.append(content.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
}

// A point is 1/72 inch, so 12 points are 4.23 mm.
double pointsToMm(double points)
{
    return points * 25.4 / 72.0;
}

// Good for one run, since nothing resets its state. It refers to the template and the data without
// copying them, so both must outlive it.
class Layout
{
public:
    Layout(const ReportTemplate &tpl, const ReportData &data)
        : m_tpl(tpl)
        , m_data(data)
    {
        m_out.name = tpl.name;
        m_out.paper = tpl.paper;
    }

    RenderedReport run()
    {
        // Placed before any rows are loaded: a field in the title prints nothing and a COUNT gives
        // 0.
        place(m_tpl.band(BandType::Title));
        const ReportBand *master = m_tpl.band(BandType::Master);
        if (master)
            runMaster(*master);
        // runMaster() leaves the flag off, so it is set again for the summary's totals.
        m_allRows = true;
        place(m_tpl.band(BandType::Summary));
        // Closing gives the last page its footer. If no band was placed, no page was opened and
        // the report has none.
        if (m_pageOpen)
            endPage();
        // Must follow the last endPage(), whose footer may hold the mark as well.
        fillTotalPages();
        // A missing field warns again for every row; one copy of each text is enough.
        m_out.warnings.removeDuplicates();
        return m_out;
    }

private:
    // What expressions can see of one data set. An empty record means that no row is current. For
    // the master set, group and all hold the whole set from the start; for a detail set, all grows
    // with each master row.
    struct Current
    {
        QSqlRecord record;
        int line = 0;
        QList<QSqlRecord> group; // rows of the current master row (detail) or all rows
        QList<QSqlRecord> all;   // every row seen so far
    };

    // Places the master band once per row, followed by its detail header, detail rows and detail
    // footer. An unbound data set only warns and then reads as no rows, in which case the master
    // header and footer are left out too.
    void runMaster(const ReportBand &master)
    {
        if (!m_data.has(master.dataset))
            warn(QStringLiteral("data set %1 is not bound").arg(master.dataset));
        const ReportData::Rows rows = m_data.rows(master.dataset);
        Current &m = current(master.dataset);
        m.group = rows;
        m.all = rows;
        const ReportBand *detail = m_tpl.band(BandType::Detail);
        if (detail && !m_data.has(detail->dataset))
            warn(QStringLiteral("data set %1 is not bound").arg(detail->dataset));

        if (!rows.isEmpty())
            place(m_tpl.band(BandType::MasterHeader));
        for (int i = 0; i < rows.size(); ++i) {
            // The first row stays on the page that already carries the title and the master
            // header.
            if (master.newPage && i > 0 && m_pageOpen) {
                endPage();
                startPage();
            }
            m.record = rows.at(i);
            m.line = i + 1;
            m_lineSet = master.dataset;
            if (detail) {
                Current &d = current(detail->dataset);
                // Loaded before the master band is placed, so that the band itself can print
                // [COUNT(D2)] or a sum of its own detail rows. Clearing the record keeps the last
                // detail row of the previous master row from showing up in this one.
                d.group = m_data.rows(detail->dataset, rows.at(i));
                d.all += d.group;
                d.record = QSqlRecord();
                d.line = 0;
            }
            place(&master);
            if (!detail)
                continue;
            Current &d = current(detail->dataset);
            place(m_tpl.band(BandType::DetailHeader));
            const QList<QSqlRecord> lines = d.group;
            for (int j = 0; j < lines.size(); ++j) {
                Current &dd = current(detail->dataset);
                dd.record = lines.at(j);
                dd.line = j + 1;
                m_lineSet = detail->dataset;
                place(detail);
            }
            // [LINE#] counts master rows again in the detail footer. The detail record is left
            // alone, so a detail field there prints the last row placed.
            m_lineSet = master.dataset;
            place(m_tpl.band(BandType::DetailFooter));
        }
        // With three master rows that have 2, 0 and 4 detail rows, [COUNT(D2)] gives 2, 0 and 4 in
        // their detail footers and 6 in the master footer.
        m_allRows = true;
        if (!rows.isEmpty())
            place(m_tpl.band(BandType::MasterFooter));
        m_allRows = false;
    }

    // A map: references to its entries stay valid while others are added.
    Current &current(const QString &dataset) { return m_current[dataset.toLower()]; }

    // The lowest position a body band may reach: on paper 297 mm high with a bottom margin of 10
    // and a footer of 15 it is 272.
    double bottomLimit() const
    {
        const ReportBand *footer = m_tpl.band(BandType::PageFooter);
        return m_tpl.paper.height() - m_tpl.margins.bottom() - (footer ? footer->height : 0);
    }

    void startPage()
    {
        // The page is added before its header is emitted, because emitObject() writes to the last
        // page and [PAGE#] is the number of pages so far.
        m_out.pages.append(RenderedPage());
        m_pageOpen = true;
        // The header does not count as body. If it did, a band too tall for any page would leave
        // behind a page with nothing but header and footer.
        m_pageHasBody = false;
        m_y = m_tpl.margins.top();
        if (const ReportBand *header = m_tpl.band(BandType::PageHeader)) {
            emitBand(*header, m_y);
            m_y += header->height;
        }
    }

    void endPage()
    {
        // The footer stands at a fixed height above the bottom margin, wherever the body ended.
        if (const ReportBand *footer = m_tpl.band(BandType::PageFooter))
            emitBand(*footer, m_tpl.paper.height() - m_tpl.margins.bottom() - footer->height);
        m_pageOpen = false;
    }

    // Puts a band at the running position, on a new page if it does not fit; a band the template
    // lacks is skipped without opening a page. With the limit at 272 and m_y at 268, a band of 5
    // mm moves to the next page and one of 4 mm stays. The tiny allowance keeps rounding errors in
    // the summed heights from pushing out a band that fits exactly.
    void place(const ReportBand *band)
    {
        if (!band)
            return;
        if (!m_pageOpen)
            startPage();
        // A band taller than the page goes on a page of its own rather than never.
        if (m_pageHasBody && m_y + band->height > bottomLimit() + 1e-9) {
            endPage();
            startPage();
        }
        emitBand(*band, m_y);
        m_y += band->height;
        m_pageHasBody = true;
    }

    void emitBand(const ReportBand &band, double top)
    {
        // Object positions count from the band's top left corner, which lies on the left margin.
        const QPointF origin(m_tpl.margins.left(), top);
        for (const ReportObject &object : band.objects)
            emitObject(object, origin);
    }

    DrawItem textItem(const ReportObject &object, const QRectF &rect, const QString &text) const
    {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.rect = rect;
        item.text = text;
        // An object without a font family, or with a size of 0 or less, takes the template's.
        item.fontFamily = object.fontFamily.isEmpty() ? m_tpl.fontFamily : object.fontFamily;
        item.fontSize = object.fontSize > 0 ? object.fontSize : m_tpl.fontSize;
        item.bold = object.bold;
        item.italic = object.italic;
        item.underline = object.underline;
        item.align = object.align;
        item.wrap = object.wrap;
        return item;
    }

    void emitObject(const ReportObject &object, const QPointF &origin)
    {
        // The reference stays valid throughout, as evaluating an expression never adds a page.
        QList<DrawItem> &items = m_out.pages.last().items;
        const QRectF rect = object.box.translated(origin);
        switch (object.kind) {
        case ObjectKind::Text: {
            // Framed cells keep their text off the lines.
            const QRectF inner = object.frame.isEmpty() ? rect : rect.adjusted(0.8, 0, -0.8, 0);
            items.append(textItem(object, inner, evaluate(object.content, object.decimals)));
            // Each letter of the frame (l, t, r, b) draws one side as a line of its own, on the
            // outer box and not on the narrowed text box.
            const auto side = [&](const QLineF &line) {
                DrawItem item;
                item.kind = DrawItem::Kind::Line;
                item.line = line;
                item.penWidth = object.penWidth;
                items.append(item);
            };
            if (object.frame.contains(QLatin1Char('l')))
                side(QLineF(rect.topLeft(), rect.bottomLeft()));
            if (object.frame.contains(QLatin1Char('t')))
                side(QLineF(rect.topLeft(), rect.topRight()));
            if (object.frame.contains(QLatin1Char('r')))
                side(QLineF(rect.topRight(), rect.bottomRight()));
            if (object.frame.contains(QLatin1Char('b')))
                side(QLineF(rect.bottomLeft(), rect.bottomRight()));
            break;
        }
        case ObjectKind::Line: {
            DrawItem item;
            item.kind = DrawItem::Kind::Line;
            item.line = object.line.translated(origin);
            item.penWidth = object.penWidth;
            items.append(item);
            break;
        }
        case ObjectKind::Rect: {
            DrawItem item;
            item.kind = DrawItem::Kind::Rect;
            item.rect = rect;
            item.penWidth = object.penWidth;
            items.append(item);
            break;
        }
        case ObjectKind::Picture: {
            DrawItem item;
            item.kind = DrawItem::Kind::Picture;
            item.rect = rect;
            // The content is taken as the file name itself; brackets in it are not evaluated.
            item.image = picture(object.content);
            // picture() has already warned when there is no image, and the place stays empty.
            if (!item.image.isNull())
                items.append(item);
            break;
        }
        case ObjectKind::Barcode:
            emitBarcode(object, rect);
            break;
        }
    }

    void emitBarcode(const ReportObject &object, const QRectF &rect)
    {
        QList<DrawItem> &items = m_out.pages.last().items;
        // With -1 decimals numbers are not rounded, so the code carries the value as it is.
        const QString data = evaluate(object.content, -1);
        const double fontSize = object.fontSize > 0 ? object.fontSize : m_tpl.fontSize;
        // The strip for the text comes off the bottom of the box: 10 points are 3.53 mm, times 1.3
        // makes 4.59 mm.
        const double textHeight = object.showText ? pointsToMm(fontSize) * 1.3 : 0;
        QRectF barArea = rect.adjusted(0, 0, 0, -textHeight);
        const BarcodeSymbol symbol = encodeBarcode(object.barcodeType, data);
        if (symbol.ok && barArea.height() > 0) {
            double sx = barArea.width() / symbol.size.width();
            double sy = barArea.height() / symbol.size.height();
            QPointF offset = barArea.topLeft();
            // A linear code is stretched to fill the area, each direction with its own factor. A
            // square one takes the smaller factor for both and is centred across: 50 units in an
            // area of 30 by 20 mm give min(0.6, 0.4) = 0.4, so it is 20 mm wide and moves 5 mm to
            // the right.
            if (symbol.square) {
                sx = sy = qMin(sx, sy);
                offset += QPointF((barArea.width() - symbol.size.width() * sx) / 2, 0);
            }
            DrawItem item;
            item.kind = DrawItem::Kind::Bars;
            item.rect = barArea;
            item.barcodeData = data;
            for (const QRectF &bar : symbol.bars) {
                item.bars.append(QRectF(offset.x() + bar.x() * sx, offset.y() + bar.y() * sy,
                                        bar.width() * sx, bar.height() * sy));
            }
            items.append(item);
        } else if (!data.isEmpty()) {
            // Empty data, such as a field without a current row, leaves the box blank without a
            // warning.
            warn(QStringLiteral("barcode \"%1\": %2").arg(data, symbol.error));
        }
        if (object.showText && !data.isEmpty()) {
            ReportObject label = object;
            label.align = Qt::AlignHCenter | Qt::AlignVCenter;
            label.wrap = false;
            const QRectF textRect(rect.left(), rect.bottom() - textHeight, rect.width(),
                                  textHeight);
            // When there is no symbol, the text takes the whole box, so the value can still be
            // read.
            items.append(textItem(label, symbol.ok ? textRect : rect, data));
        }
    }

    QImage picture(const QString &file)
    {
        // Only a plain file name: a template cannot reach outside its own folder.
        const QString name = QFileInfo(file).fileName();
        // Comparing with the bare name refuses any folder part: "img/logo.png" differs from
        // "logo.png". The name ".." equals its own bare name and is caught by the leading dot.
        if (file.isEmpty() || name != file || file.startsWith(QLatin1Char('.')) ||
            file.contains(QLatin1Char('\\'))) {
            warn(QStringLiteral("picture \"%1\" must be a file of the report folder").arg(file));
            return {};
        }
        QImage image(QDir(m_tpl.folder).filePath(name));
        if (image.isNull())
            warn(QStringLiteral("picture \"%1\" cannot be read").arg(file));
        return image;
    }

    QString evaluate(const QString &content, int decimals)
    {
        QString result;
        int pos = 0;
        while (pos < content.size()) {
            const int open = content.indexOf(QLatin1Char('['), pos);
            if (open < 0) {
                result += content.mid(pos);
                break;
            }
            const int close = content.indexOf(QLatin1Char(']'), open + 1);
            // Without a closing bracket the rest is plain text.
            if (close < 0) {
                result += content.mid(pos);
                break;
            }
            result += content.mid(pos, open - pos);
            const QString expression = content.mid(open + 1, close - open - 1);
            bool known = false;
            const QString value = evaluateOne(expression, decimals, &known);
            result += known ? value : content.mid(open, close - open + 1);
            pos = close + 1;
        }
        return result;
    }

    // Sets `known` to false only when no form fits. A recognised expression without a value gives
    // an empty text with `known` true, so the brackets vanish from the printout.
    QString evaluateOne(const QString &raw, int decimals, bool *known)
    {
        const QRegularExpression &fieldRe = fieldPattern();
        const QRegularExpression &sumRe = sumPattern();
        const QRegularExpression &countRe = countPattern();
        *known = true;
        const QString word = raw.trimmed().toLower();
        // Until the first master row no line set is chosen, and this prints 0.
        if (word == QLatin1String("line#"))
            return QString::number(current(m_lineSet).line);
        if (word == QLatin1String("page#"))
            return QString::number(m_out.pages.size());
        // The count is not known yet; fillTotalPages() replaces the mark.
        if (word == QLatin1String("totalpages#"))
            return QString(TotalPagesMark);
        if (word == QLatin1String("date"))
            return Clock::dateText(Clock::today());
        if (word == QLatin1String("time"))
            return Clock::timeText(Clock::now().time());
        if (const auto m = countRe.match(raw); m.hasMatch())
            return QString::number(scope(m.captured(1)).size());
        if (const auto m = sumRe.match(raw); m.hasMatch()) {
            const QString field = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            // Added on their exact decimals: a total of amounts is the exact figure, whatever
            // its size.
            QStringList numbers;
            const QList<QSqlRecord> rows = scope(m.captured(1));
            for (const QSqlRecord &row : rows) {
                // Ends at the first row without the field, so the total covers only the rows
                // before it.
                if (row.indexOf(field) < 0) {
                    warn(QStringLiteral("field %1.%2 is not there").arg(m.captured(1), field));
                    break;
                }
                const QVariant value = row.value(field);
                double typed = 0;
                // Text is parsed as a number first; text that is not one goes into the list as an
                // empty entry.
                if (value.typeId() == QMetaType::QString) {
                    numbers << (Text::parseNumber(value.toString(), &typed)
                                    ? Text::generalNumber(typed)
                                    : QString());
                    continue;
                }
                const QString number = exactNumber(value);
                // A figure beyond every range makes the total one too.
                if (!number.isEmpty() && !Text::isPlainDecimal(number))
                    return number;
                numbers << number;
            }
            const QString sum = Text::decimalSum(numbers);
            // A negative `decimals` leaves the sum as it is.
            return decimals >= 0 ? Text::fixedDecimals(sum, decimals) : sum;
        }
        if (const auto m = fieldRe.match(raw); m.hasMatch()) {
            const QString dataset = m.captured(1);
            const QString field = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            // Looking up a name adds an empty entry when there is none, so a field of an unknown
            // data set prints as nothing, without a warning.
            const Current &c = current(dataset);
            if (c.record.isEmpty())
                return QString(); // no current row: outside its band, or no data
            if (c.record.indexOf(field) < 0) {
                warn(QStringLiteral("field %1.%2 is not there").arg(dataset, field));
                return QString();
            }
            return format(c.record.value(field), decimals);
        }
        *known = false;
        return QString();
    }

    // The rows an aggregate runs over: under a master row its own detail rows, in the
    // footers after the loop every row printed.
    QList<QSqlRecord> scope(const QString &dataset)
    {
        const Current &c = current(dataset);
        // A data set that was never loaded gives an empty list here, hence a COUNT of 0.
        return m_allRows ? c.all : c.group;
    }

    // A number of the data in exact decimals: a double as the program shows it (a stored amount
    // as the ten-thousandths it holds), a whole number in its digits, and a figure of the
    // program's own types (one that converts to a number and to a text, an exact sum) as its
    // text. Empty for any other value.
    static QString exactNumber(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Text::generalNumber(value.toDouble());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toString();
        default:
            // Ids from QMetaType::User on belong to types the program registers. Dates and texts
            // fall through to the empty result, and format() then prints them by toString(),
            // whatever `decimals` says.
            if (value.typeId() >= QMetaType::User && value.canConvert<double>() &&
                value.canConvert<QString>())
                return value.toString();
            return QString();
        }
    }

    static QString format(const QVariant &value, int decimals)
    {
        // Checked first, because a null number would otherwise print as 0.
        if (value.isNull())
            return QString();
        const QString number = exactNumber(value);
        if (number.isEmpty())
            return value.toString();
        return decimals >= 0 ? Text::fixedDecimals(number, decimals) : number;
    }

    // Replaces the mark within each text: on the second of five pages, "[PAGE#]/[TOTALPAGES#]"
    // ends as "2/5". Texts are aligned only when painted, so the changed length does no harm to
    // centred or right-aligned ones.
    void fillTotalPages()
    {
        const QString total = QString::number(m_out.pages.size());
        for (RenderedPage &page : m_out.pages) {
            for (DrawItem &item : page.items) {
                if (item.kind == DrawItem::Kind::Text && item.text.contains(TotalPagesMark))
                    item.text.replace(TotalPagesMark, total);
            }
        }
    }

    void warn(const QString &text) { m_out.warnings.append(text); }

    const ReportTemplate &m_tpl;
    const ReportData &m_data;
    RenderedReport m_out;
    std::map<QString, Current> m_current;
    // The data set whose line number [LINE#] prints.
    QString m_lineSet;
    // On only while the master footer and the summary are placed; scope() reads it.
    bool m_allRows = false;
    bool m_pageOpen = false;
    // Whether place() has put a band on the open page; only then may the next one break it.
    bool m_pageHasBody = false;
    // Where the next band goes, in millimetres from the top of the paper.
    double m_y = 0;
};

} // namespace reportrender_detail

// Lists the fields that texts and barcodes read, directly or in a SUM, as "D1.Qty" without the
// quotes of the template. Names keep their letter case and duplicates are matched exactly, so
// "D1.Qty" and "d1.qty" both stay.
QStringList fieldReferences(const ReportTemplate &tpl)
{
    using namespace reportrender_detail;
    QStringList result;
    for (const ReportBand &band : tpl.bands) {
        for (const ReportObject &object : band.objects) {
            if (object.kind != ObjectKind::Text && object.kind != ObjectKind::Barcode)
                continue;
            for (const QString &expression : bracketed(object.content)) {
                auto m = fieldPattern().match(expression);
                if (!m.hasMatch())
                    m = sumPattern().match(expression);
                if (m.hasMatch()) {
                    result.append(m.captured(1) + QLatin1Char('.') +
                                  (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)));
                }
            }
        }
    }
    result.removeDuplicates();
    return result;
}

RenderedReport renderReport(const ReportTemplate &tpl, const ReportData &data)
{
    return reportrender_detail::Layout(tpl, data).run();
}

} // namespace Report
