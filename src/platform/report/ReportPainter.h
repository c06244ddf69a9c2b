#pragma once

#include "platform/report/ReportRender.h"

#include <QImage>

class QPainter;
class QPrinter;

// Draws rendered pages. The device's origin is the paper's top left corner, so positions on
// preprinted forms stay where the template puts them.
namespace Report {

// Draws one page; `dotsPerMm` converts millimetres into the device's units.
void paintPage(QPainter &painter, const RenderedPage &page, double dotsPerMm);

// Gives the printer the report's paper size and the whole sheet as drawing area. A paper wider
// than high is the upright paper turned (A4 landscape), the form every printer takes.
void setupPrinter(QPrinter &printer, const RenderedReport &report);
// Draws every page onto an already set-up printer; false when the printer cannot start.
bool printPages(QPrinter &printer, const RenderedReport &report);
// Both: what a printer (or a PDF printer) receives for the report.
bool printReport(QPrinter &printer, const RenderedReport &report);

// Writes the report as a PDF file.
bool writePdf(const RenderedReport &report, const QString &path, QString *error = nullptr);

// One page as a white image at `dpi` dots per inch.
QImage pageImage(const RenderedReport &report, int page, int dpi);

} // namespace Report
