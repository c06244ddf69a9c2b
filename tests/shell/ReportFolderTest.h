/*
 * Copies the shipped templates into a test's own program folder before it runs, so tests may
 * change or delete them without touching the source.
 */
#pragma once

#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A program folder with the shipped Report folder, and printouts captured.
class ReportFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir source(QDir(TestProgramFolder::sourceDataDir()).filePath("Report"));
        QDir().mkpath(folder.filePath("Report"));
        for (const QString &name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), QDir(folder.filePath("Report")).filePath(name));
        output = &folder.reports();
    }

    TestProgramFolder folder;
    // Points into folder and is null until SetUp has run.
    Report::CapturingReportOutput *output = nullptr;
};
