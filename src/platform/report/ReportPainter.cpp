/*
 * Paints rendered pages, whose items are measured in millimetres, onto printers, PDF files and
 * images. Each way out derives its dots per millimetre from the resolution (25.4 mm to the inch)
 * and hands its pages to the same paintPage, so the outputs differ only in device, scale and
 * origin. A printer has to be set up before printPages runs; printReport does both in that order.
 */
#include "platform/report/ReportPainter.h"

#include "platform/db/LiveFiles.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace Report {

namespace reportpainter_detail {

QRectF scaled(const QRectF &rect, double dotsPerMm)
{
    return QRectF(rect.x() * dotsPerMm, rect.y() * dotsPerMm, rect.width() * dotsPerMm,
                  rect.height() * dotsPerMm);
}

QPen pen(double widthMm, double dotsPerMm)
{
    QPen result(Qt::black, qMax(1.0, widthMm * dotsPerMm), Qt::SolidLine, Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

QPageLayout pageLayout(const RenderedReport &report)
{
    // A size with a negative side, as a default QSizeF has, is replaced by upright A4.
    const QSizeF paper = report.paper.isValid() ? report.paper : QSizeF(210, 297);
    // A printer refuses a custom wide size and prints on its own upright page instead, cutting
    // the right side off; the upright size turned is one it knows.
    const bool wide = paper.width() > paper.height();
    // The margins are zero because the item positions already contain the template's own.
    return QPageLayout(QPageSize(wide ? paper.transposed() : paper, QPageSize::Millimeter),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Where a page of `report` goes on a device whose whole paper is `paper` (device units) at
// `dotsPerMm`: the origin to draw from and the units per millimetre.
QPair<QPointF, double> placement(const RenderedReport &report, const QRectF &paper,
                                 double dotsPerMm)
{
    if (!report.fitToPaper || !report.paper.isValid() || paper.isEmpty())
        return {QPointF(), dotsPerMm};
    // The smaller ratio lets the whole page fit. A report of 210 by 297 mm on a paper of 2100 by
    // 3300 units gives min(10, 11.1) = 10 units per mm; 2970 units are drawn and (3300 - 2970) / 2
    // = 165 stay free above and below.
    const double scale =
        qMin(paper.width() / report.paper.width(), paper.height() / report.paper.height());
    const QSizeF drawn = report.paper * scale;
    return {paper.topLeft() +
                QPointF((paper.width() - drawn.width()) / 2, (paper.height() - drawn.height()) / 2),
            scale};
}

} // namespace reportpainter_detail

void paintPage(QPainter &painter, const RenderedPage &page, double dotsPerMm)
{
    using namespace reportpainter_detail;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const DrawItem &item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Text: {
            QFont font(item.fontFamily);
            // Points become dots through the device's own resolution, not through dotsPerMm.
            font.setPointSizeF(item.fontSize);
            font.setBold(item.bold);
            font.setItalic(item.italic);
            font.setUnderline(item.underline);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const int flags = int(item.align) | (item.wrap ? Qt::TextWordWrap : 0);
            painter.drawText(scaled(item.rect, dotsPerMm), flags, item.text);
            break;
        }
        case DrawItem::Kind::Line:
            painter.setPen(pen(item.penWidth, dotsPerMm));
            painter.drawLine(QLineF(item.line.p1() * dotsPerMm, item.line.p2() * dotsPerMm));
            break;
        case DrawItem::Kind::Rect:
            painter.setPen(pen(item.penWidth, dotsPerMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(scaled(item.rect, dotsPerMm));
            break;
        case DrawItem::Kind::Picture: {
            const QRectF box = scaled(item.rect, dotsPerMm);
            QSizeF size = QSizeF(item.image.size());
            // Fits the picture into its box undistorted and centres it: a square image in a box of
            // 40 by 20 is drawn 20 by 20, 10 from the left.
            size.scale(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.topLeft() + QPointF((box.width() - size.width()) / 2,
                                                        (box.height() - size.height()) / 2),
                                size);
            painter.drawImage(target, item.image);
            break;
        }
        case DrawItem::Kind::Bars:
            // Filled without a pen, since an outline would widen the bars and narrow the gaps that
            // a scanner measures.
            for (const QRectF &bar : item.bars)
                painter.fillRect(scaled(bar, dotsPerMm), Qt::black);
            break;
        }
    }
    painter.restore();
}

void setupPrinter(QPrinter &printer, const RenderedReport &report)
{
    // Puts the origin at the paper's corner; otherwise it would be the corner of the printable
    // area and everything would shift.
    printer.setFullPage(true);
    printer.setPageLayout(reportpainter_detail::pageLayout(report));
    printer.setDocName(report.name);
}

bool printPages(QPrinter &printer, const RenderedReport &report)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const auto [origin, dotsPerMm] = reportpainter_detail::placement(
        report, printer.paperRect(QPrinter::DevicePixel), printer.resolution() / 25.4);
    // Holds for all the pages, as paintPage restores only what it changed itself.
    painter.translate(origin);
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, report.pages.at(i), dotsPerMm);
    }
    return painter.end();
}

bool printReport(QPrinter &printer, const RenderedReport &report)
{
    setupPrinter(printer, report);
    return printPages(printer, report);
}

bool writePdf(const RenderedReport &report, const QString &path, QString *error)
{
    // Asked before painting starts, because painting replaces the file's content.
    if (Db::isLiveDataFile(path)) {
        if (error)
            *error = Db::liveDataFileMessage(path);
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(600);
    // The page has the report's own paper size, so placement() is not needed here.
    writer.setPageLayout(reportpainter_detail::pageLayout(report));
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Zorbin"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const double dotsPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, report.pages.at(i), dotsPerMm);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

QImage pageImage(const RenderedReport &report, int page, int dpi)
{
    const double dotsPerMm = dpi / 25.4;
    const QSize size(qRound(report.paper.width() * dotsPerMm),
                     qRound(report.paper.height() * dotsPerMm));
    QImage image(size, QImage::Format_RGB32);
    // Set before painting, because fonts given in points are sized by it: 96 dpi is 3780 dots per
    // metre. Without it the text would not match the boxes scaled by dotsPerMm.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // A page number out of range gives a blank sheet.
    if (page >= 0 && page < report.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, report.pages.at(page), dotsPerMm);
    }
    return image;
}

} // namespace Report
