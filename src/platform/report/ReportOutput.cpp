#include "platform/report/ReportOutput.h"

#include "platform/db/LiveFiles.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/report/ReportPainter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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

enum class PdfSuffix { AsTyped, Added };

// A PDF file chosen through the program's dialogs, as every file choice is (with ".pdf" put to
// a name without a suffix when `suffix` says so); never a data file in use, which the user is
// told. Empty when none is chosen.
QString choosePdfFile(const QString &caption, const QString &current, PdfSuffix suffix)
{
    QString path = dialogs().saveFileName(caption, current, QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return {};
    if (suffix == PdfSuffix::Added && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (Db::isLiveDataFile(path)) {
        dialogs().warning(Db::liveDataFileMessage(path));
        return {};
    }
    return path;
}

// The preview's print button: with a printer, Qt's print dialog (PreparePrintDialog); without
// one, it saves a PDF, the file chosen by choosePdfFile.
void printThroughUserDialogs(QPrintPreviewDialog &dialog, QPrinter &printer)
{
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : dialog.findChildren<QAction *>()) {
        if (action->text() != printText)
            continue;
        action->disconnect(&dialog);
        QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &printer] {
            if (printer.outputFormat() == QPrinter::PdfFormat) {
                const QString path = choosePdfFile(
                    QCoreApplication::translate("QPrintPreviewDialog", "Export to PDF"),
                    printer.outputFileName(), PdfSuffix::Added);
                if (path.isEmpty())
                    return;
                printer.setOutputFileName(path);
            } else {
                QPrintDialog choice(&printer, &dialog);
                PreparePrintDialog(choice);
                if (choice.exec() != QDialog::Accepted)
                    return;
            }
            if (auto *pages = dialog.findChild<QPrintPreviewWidget *>())
                pages->print();
            dialog.accept();
        });
    }
}

} // namespace reportoutput_detail

// Qt's print dialog names the file of "print to file" through a file chooser of its own, which
// lists folders by reading their files (the data files in use among them); the program's
// dialogs choose it instead. Where the dialog is not made as expected, it prints to printers
// only.
void PreparePrintDialog(QPrintDialog &dialog)
{
    auto *browse = dialog.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!browse || !name) {
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        return;
    }
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, name, [name] {
        const QString path = reportoutput_detail::choosePdfFile(
            QCoreApplication::translate("QPrintDialog", "Print To File ..."), name->text(),
            reportoutput_detail::PdfSuffix::AsTyped);
        if (!path.isEmpty())
            name->setText(path);
    });
}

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
                     [&report](QPrinter *target) {
                         // A file printed to (Qt's print dialog names one) is never a data file
                         // in use: painting would write over it.
                         if (target->outputFormat() == QPrinter::PdfFormat &&
                             Db::isLiveDataFile(target->outputFileName()))
                             return;
                         printPages(*target, report);
                     });
    reportoutput_detail::printThroughUserDialogs(dialog, printer);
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
