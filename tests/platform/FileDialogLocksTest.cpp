// The file dialogs on the program folder, while the program holds its data files open: listing
// the folder must not open a data file (closing any descriptor of a file drops every lock SQLite
// holds on it, and the other program, ending, would then fold and delete the log under this
// one), and a data file in use cannot be chosen.

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "support/FileLocks.h"
#include "support/OtherProgram.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace filedialoglocks {

// The other program ending its run: it reads, then closes its connection. The last connection
// of a file to close folds the write-ahead log into the file and deletes it.
const OtherProgramDeed readAndEnd("read-and-end", [](const QStringList &) {
    Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_SysCfg"));
});

// Waits until the dialog's file list shows `rows` entries of its folder, each with its kind:
// the folder has been read and every entry's icon and kind asked for.
bool waitUntilListed(QFileDialog *dialog, int rows)
{
    auto *files = dialog->findChild<QFileSystemModel *>();
    if (!files)
        return false;
    return QTest::qWaitFor(
        [&] {
            const QModelIndex folder = files->index(dialog->directory().absolutePath());
            if (files->rowCount(folder) != rows)
                return false;
            for (int row = 0; row < rows; ++row) {
                if (files->type(files->index(row, 0, folder)).isEmpty())
                    return false;
            }
            return true;
        },
        10000);
}

// Runs `ask` and runs `look` on the file dialog it opens, which is then closed unless `look`
// accepted it.
void onDialog(const std::function<void(QFileDialog *)> &look, const std::function<void()> &ask)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (dialog) {
            seen = true;
            look(dialog);
        }
        if (modal && modal->isVisible())
            static_cast<QDialog *>(modal)->reject();
    });
    ask();
    EXPECT_TRUE(seen);
}

QStringList dataFiles(const TestProgramFolder &folder)
{
    QStringList files;
    for (const char *name : {"db23.db", "Local.db", "init.db"})
        files << folder.filePath(QString::fromLatin1(name));
    return files;
}

} // namespace filedialoglocks

using namespace filedialoglocks;

TEST(FileDialogLocksTest, ListingTheProgramFolderKeepsTheDatabaseLocks)
{
    TestProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("备份")));
    for (const QString &conn : {MainConnStr, LocalConnStr, InitConnStr})
        Db::scalar(conn, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    QStringList locked;
    for (const QString &file : dataFiles(folder))
        locked << file << file + QStringLiteral("-shm");
    for (const QString &file : locked)
        ASSERT_GT(LocksHeldOn(file), 0) << file.toStdString();
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("db23.db-wal"))));

    const QDir programFolder(folder.path());
    const int entries =
        int(programFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    const int folders = int(programFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    QtUserDialogs qt;
    const struct
    {
        const char *name;
        int rows;
        std::function<void()> ask;
    } shown[] = {
        {"open", entries,
         [&] {
             qt.openFileName(QStringLiteral("打开"), folder.path(), QStringLiteral("所有文件 (*)"));
         }},
        {"save", entries,
         [&] {
             qt.saveFileName(QStringLiteral("数据备份"),
                             folder.filePath(QStringLiteral("2012-03-19.db")),
                             QStringLiteral("所有文件 (*)"));
         }},
        {"directory", folders,
         [&] { qt.directory(QStringLiteral("选择2.1个人版的程序目录"), folder.path()); }},
    };
    for (const auto &dialog : shown) {
        onDialog([&](QFileDialog *files) { EXPECT_TRUE(waitUntilListed(files, dialog.rows)); },
                 dialog.ask);
        for (const QString &file : locked)
            EXPECT_GT(LocksHeldOn(file), 0) << dialog.name << ": " << file.toStdString();
    }

    // The other program, ending, finds this one still on the file and leaves the log alone.
    ASSERT_EQ(RunOtherProgram(MainDbPath, "read-and-end"), QString());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("db23.db-wal"))));
    EXPECT_GT(LocksHeldOn(MainDbPath), 0);
}

TEST(FileDialogLocksTest, ADataFileInUseCannotBeChosenAndTheDialogSaysWhy)
{
    TestProgramFolder folder;
    Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    QFile copy(folder.filePath(QStringLiteral("copy.db")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    QtUserDialogs qt;
    const struct
    {
        const char *refused;
        const char *chosen;
        std::function<QString()> ask;
    } cases[] = {
        {"Local.db", "copy.db",
         [&] {
             return qt.openFileName(QStringLiteral("打开"), folder.path(),
                                    QStringLiteral("所有文件 (*)"));
         }},
        // A log not made yet is refused by its name.
        {"db23.db-journal", "2012-03-19.db",
         [&] {
             return qt.saveFileName(QStringLiteral("数据备份"), folder.path(),
                                    QStringLiteral("所有文件 (*)"));
         }},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        bool stayedOpen = false;
        QString told;
        QString answer;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                if (QWidget *modal = QApplication::activeModalWidget())
                    static_cast<QDialog *>(modal)->reject();
                return;
            }
            dialog->selectFile(QString::fromLatin1(c.refused));
            static_cast<QDialog *>(dialog)->accept();
            stayedOpen = dialog->isVisible() && dialog->result() != QDialog::Accepted;
            told = folder.dialogs().lastText();
            dialog->selectFile(QString::fromLatin1(c.chosen));
            static_cast<QDialog *>(dialog)->accept();
            if (dialog->isVisible())
                dialog->reject();
        });
        answer = c.ask();
        EXPECT_TRUE(stayedOpen) << c.refused;
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.refused))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("正在使用的数据文件"))) << told.toStdString();
        EXPECT_EQ(QFileInfo(answer).fileName(), QString::fromLatin1(c.chosen));
    }
    EXPECT_GT(LocksHeldOn(MainDbPath), 0);
}
