#pragma once

#include "support/ScriptedDialogs.h"
#include "support/CapturingReportOutput.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder for one test: the three data files made from the shipped schema,
// the program-wide values pointing at them (as start-up sets them), the settings in a
// folder of its own, the clock pinned and scripted dialogs installed. Everything is undone
// when the object goes away.
class TestProgramFolder
{
public:
    struct Options
    {
        // Name of the program folder inside the temporary folder (blanks and Chinese are fine).
        QString folderName = QStringLiteral("Zorbin");
        QDateTime now = QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0));
        bool withDataFiles = true;
        bool start = true; // run InitAppEnvironment on the folder
    };

    TestProgramFolder();
    explicit TestProgramFolder(const Options &options);
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder &) = delete;
    TestProgramFolder &operator=(const TestProgramFolder &) = delete;

    QString path() const { return m_programDir; }
    QString filePath(const QString &name) const;
    // The program file the environment was started for.
    QString programFile() const;
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    // What would have been previewed or printed.
    Report::CapturingReportOutput &reports() { return *m_reports; }

    // The shipped data folder of the source tree (schema, rows, Report, navigation).
    static QString sourceDataDir();

private:
    QTemporaryDir m_temp;
    QString m_programDir;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<UserDialogs> m_previousDialogs;
    Report::CapturingReportOutput *m_reports = nullptr;
    std::unique_ptr<Report::ReportOutput> m_previousReports;
};
