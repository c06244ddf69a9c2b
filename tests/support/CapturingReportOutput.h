#pragma once

#include "platform/report/ReportOutput.h"

#include <QList>
#include <QStringList>

namespace Report {

// Report output for tests: keeps every printout instead of showing or printing it, and the
// template files that would have been opened in an editor.
class CapturingReportOutput : public ReportOutput
{
public:
    struct Shown
    {
        RenderedReport report;
        bool printed = false; // false: previewed
    };

    void preview(const RenderedReport &report, QWidget *) override
    {
        m_shown.append({report, false});
    }
    bool print(const RenderedReport &report, QWidget *) override
    {
        m_shown.append({report, true});
        return m_printResult;
    }
    bool openTemplate(const QString &path) override
    {
        m_opened.append(path);
        return true;
    }

    const QList<Shown> &shown() const { return m_shown; }
    const QStringList &openedTemplates() const { return m_opened; }
    // What print() answers: false plays a printer that refuses the job.
    void setPrintResult(bool ok) { m_printResult = ok; }
    void clear()
    {
        m_shown.clear();
        m_opened.clear();
    }

private:
    QList<Shown> m_shown;
    QStringList m_opened;
    bool m_printResult = true;
};

} // namespace Report
