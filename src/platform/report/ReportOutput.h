#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/ReportRender.h"

#include <QString>

#include <memory>

class QPrintDialog;
class QWidget;

// How a rendered printout reaches the user. The program uses the Qt implementation (print
// preview, printer, the desktop's editor for template files); tests install
// a capturing output of their own, which keeps what would have been shown.
namespace Report {

class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // The preview, from which the user prints (or saves a PDF).
    virtual void preview(const RenderedReport &report, QWidget *parent) = 0;
    // Straight to the printer; false when nothing could be printed.
    virtual bool print(const RenderedReport &report, QWidget *parent) = 0;
    // Opens a template file in the program the desktop uses for its type.
    virtual bool openTemplate(const QString &path) = 0;
};

// Readies Qt's print dialog as the program shows it: the file of "print to file" is chosen
// through the program's dialogs (Qt's own chooser reads the files it lists) and is never a
// data file in use.
void PreparePrintDialog(QPrintDialog &dialog);

// The output in force; before anything is installed the Qt implementation.
ReportOutput &reportOutput();
// Installs `output` (takes ownership) and returns the previous one.
std::unique_ptr<ReportOutput> installReportOutput(std::unique_ptr<ReportOutput> output);

class QtReportOutput : public ReportOutput
{
public:
    void preview(const RenderedReport &report, QWidget *parent) override;
    // Without any printer the preview opens instead, where the user can save a PDF.
    bool print(const RenderedReport &report, QWidget *parent) override;
    bool openTemplate(const QString &path) override;
};

// Loads the template at `templatePath`, fills it with `data` and previews it, or prints it
// straight away when `skipPreview` is set. A template that cannot be read prints nothing and
// gives false with the reason in `error`; so does a printout without pages.
bool runReport(const QString &templatePath, const ReportData &data, bool skipPreview,
               QWidget *parent = nullptr, QString *error = nullptr);

} // namespace Report
