#include "platform/report/ReportOutput.h"

#include "platform/report/ReportPainter.h"

#include <QDesktopServices>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace Report {

namespace reportoutput_detail {

std::unique_ptr<ReportOutput> &installed()
{
    static std::unique_ptr<ReportOutput> output = std::make_unique<QtReportOutput>();
    return output;
}

} // namespace reportoutput_detail

ReportOutput &reportOutput()
{
    return *reportoutput_detail::installed();
}

std::unique_ptr<ReportOutput> installReportOutput(std::unique_ptr<ReportOutput> output)
{
    if (!output)
        output = std::make_unique<QtReportOutput>();
    std::swap(output, reportoutput_detail::installed());
    return output;
}

void QtReportOutput::preview(const RenderedReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, report);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.name.isEmpty() ? QStringLiteral("打印预览") : report.name);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *target) { printPages(*target, report); });
    dialog.exec();
}

bool QtReportOutput::print(const RenderedReport &report, QWidget *parent)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        preview(report, parent);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    return printReport(printer, report);
}

bool QtReportOutput::openTemplate(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool runReport(const QString &templatePath, const ReportData &data, bool skipPreview,
               QWidget *parent, QString *error)
{
    QString why;
    const auto tpl = loadTemplate(templatePath, &why);
    if (!tpl) {
        if (error)
            *error = why;
        return false;
    }
    const RenderedReport report = renderReport(*tpl, data);
    if (report.isEmpty()) {
        if (error)
            *error = QStringLiteral("the printout has no page");
        return false;
    }
    if (!skipPreview) {
        reportOutput().preview(report, parent);
        return true;
    }
    if (!reportOutput().print(report, parent)) {
        if (error)
            *error = QStringLiteral("the printer did not take the printout");
        return false;
    }
    return true;
}

} // namespace Report
