/*
 * Works Qt's print preview and print dialog through their own buttons, while scripted answers
 * stand in for the user in the program's file dialogs. Each test first queries the main database
 * so that its files are in use, then offers one of those files and a free name in turn: the first
 * must be refused with a message, the second accepted. The scripted dialogs are cleared before
 * each round, because the checks look at what was shown since.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/LiveFiles.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportRender.h"
#include "support/FileLocks.h"
#include "support/TestProgramFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <gtest/gtest.h>

// Without a printer the preview's print button saves a PDF: the file is chosen through the
// program's dialogs, and a data file in use is never written over.
TEST(ReportPreviewTest, PdfOfThePreviewIsChosenThroughTheProgramsDialogs)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed: the preview prints to it";
    TestProgramFolder folder;
    Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    Report::RenderedReport report;
    report.name = QStringLiteral("发货单");
    report.paper = QSizeF(210, 297);
    report.pages.append(Report::RenderedPage{});
    const QStringList before = HashesFromOutside({MainDbPath});
    const QString pdf = folder.filePath(QStringLiteral("发货单.pdf"));

    const struct
    {
        QString answer;
        QString told;
    } cases[] = {
        {MainDbPath, Db::liveDataFileMessage(MainDbPath)},
        {pdf, QString()},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        folder.dialogs().answerText(c.answer);
        bool printed = false;
        // The preview blocks until it is closed, so the click is queued beforehand and runs inside
        // the dialog's own event loop, where the preview is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!preview) {
                ADD_FAILURE() << "no preview";
                return;
            }
            const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction *action : preview->findChildren<QAction *>()) {
                if (action->text() == print && !printed) {
                    printed = true;
                    action->trigger();
                }
            }
            // Without this the preview would stay open and the call below would not return.
            if (preview->isVisible())
                preview->reject();
        });
        Report::QtReportOutput().preview(report, nullptr);
        EXPECT_TRUE(printed);
        ASSERT_FALSE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::SaveFile);
        // A second dialog after the file choice is the refusal message. With the file dialog
        // alone, the text compared is empty, as the accepted case expects.
        EXPECT_EQ(folder.dialogs().shown().size() > 1 ? folder.dialogs().lastText() : QString(),
                  c.told);
    }
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(HashesFromOutside({MainDbPath}), before);
    // The connection must still hold its locks. On POSIX systems, closing any handle on the file
    // within the same process would drop them.
    EXPECT_GT(LocksHeldOn(MainDbPath), 0);
}

// Qt's print dialog names the file of "print to file" through the program's dialogs, and never
// a data file in use.
TEST(ReportPreviewTest, PrintToFileIsChosenThroughTheProgramsDialogs)
{
    TestProgramFolder folder;
    Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    QPrinter printer;
    QPrintDialog dialog(&printer);
    Report::PreparePrintDialog(dialog);
    auto *browse = dialog.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_TRUE(browse && name);
    const QString pdf = folder.filePath(QStringLiteral("发货单.pdf"));
    // The order matters, as the name field carries over between rounds: the refused file leaves it
    // empty, the second round fills it, and the cancelled one must find that name unchanged.
    const struct
    {
        QString answer;
        QString told;
        QString named;
    } cases[] = {
        {MainDbPath + QStringLiteral("-wal"), Db::liveDataFileMessage(MainDbPath + "-wal"), ""},
        {pdf, QString(), pdf},
        {QString(), QString(), pdf}, // cancelled: the name stays
    };
    name->clear();
    for (const auto &c : cases) {
        folder.dialogs().clear();
        folder.dialogs().answerText(c.answer);
        browse->click();
        ASSERT_FALSE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::SaveFile);
        EXPECT_EQ(folder.dialogs().shown().size() > 1 ? folder.dialogs().lastText() : QString(),
                  c.told);
        EXPECT_EQ(name->text(), c.named);
    }
    EXPECT_GT(LocksHeldOn(MainDbPath), 0);
}
