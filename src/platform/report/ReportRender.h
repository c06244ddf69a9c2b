#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/ReportTemplate.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

// What a printout draws, page by page, worked out from a template and its data. The
// painter, the preview and the PDF writer only draw these items.
namespace Report {

struct DrawItem
{
    enum class Kind { Text, Line, Rect, Picture, Bars };

    Kind kind = Kind::Text;
    QRectF rect; // millimetres from the paper's top left corner
    QLineF line;
    QString text;
    QString fontFamily;
    double fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    double penWidth = 0.2;
    QImage image;
    QList<QRectF> bars;  // dark rectangles of a barcode, in millimetres on the page
    QString barcodeData; // what the bars carry
};

struct RenderedPage
{
    QList<DrawItem> items;

    // The texts of the page in drawing order.
    QStringList texts() const;
};

struct RenderedReport
{
    QString name;
    QSizeF paper; // millimetres
    // Each page is drawn whole on whatever paper the printer takes, scaled to fit and centred
    // (a chart); else at its own size from the paper's corner, as forms must be.
    bool fitToPaper = false;
    QList<RenderedPage> pages;
    // Fields, data sets or pictures the template names that were not there.
    QStringList warnings;

    bool isEmpty() const { return pages.isEmpty(); }
};

// Walks the bands over the data: title, then each master row with its detail rows, then the
// summary, breaking pages where a band no longer fits. Values from the data are printed as
// they stand (brackets in them are not read as expressions).
RenderedReport renderReport(const ReportTemplate &tpl, const ReportData &data);

// Every data field the template's texts and barcodes name, as "D1.TradeNO" (the data set as
// written); for checking templates against the data their printing windows bind.
QStringList fieldReferences(const ReportTemplate &tpl);

} // namespace Report
