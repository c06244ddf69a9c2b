// At its start each program removes what a killed backup or restore left behind. The other
// program may be writing a backup or staging a restore in the same folder at that moment: here
// it starts, in a process of its own, while this one writes, and leaves those files alone.

#include "shell/Backup.h"
#include "shell/BackupFiles.h"
#include "support/OtherProgram.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace backupleftovers_detail {

const OtherProgramDeed startUp("remove-leftovers", [](const QStringList &args) {
    BackupFiles::removeLeftovers(args.at(0));
});

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace backupleftovers_detail

TEST(BackupLeftoversTest, AStartingProgramLeavesTheFilesAnotherOneWrites)
{
    using namespace backupleftovers_detail;
    TestProgramFolder folder;
    const QString bak = folder.filePath("databak");
    ASSERT_TRUE(QDir().mkpath(bak));
    const QDir dir(bak);
    for (const char *name :
         {"20120319_Kelvo.bak.part", "20120318_Kelvo.bak.part", "restore-abc123.tmp",
          "restore-abc123.tmp-journal", "restore-Busy01.tmp", "restore-Busy01.tmp-wal",
          "20120317_Kelvo.bak", "notes.txt"})
        touch(dir.filePath(QString::fromLatin1(name)));

    // This program is writing today's backup and staging a restore.
    auto backup =
        std::make_unique<BackupFiles::WorkInProgress>(dir.filePath("20120319_Kelvo.bak.part"));
    auto restore =
        std::make_unique<BackupFiles::WorkInProgress>(dir.filePath("restore-Busy01.tmp"));
    ASSERT_TRUE(backup->held());
    ASSERT_TRUE(restore->held());
    // Nobody else may start on them meanwhile, this program's other parts included.
    EXPECT_FALSE(BackupFiles::WorkInProgress(dir.filePath("20120319_Kelvo.bak.part")).held());
    Db::WriteFailure failure;
    EXPECT_FALSE(
        CopyDatabaseFile(folder.filePath("db23.db"), dir.filePath("20120319_Kelvo.bak"), &failure));
    EXPECT_TRUE(failure.text.contains("另一个程序正在写同一份备份")) << failure.text.toStdString();

    ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "remove-leftovers", {bak}), "");
    EXPECT_EQ(filesIn(bak),
              QStringList({"20120317_Kelvo.bak", "20120319_Kelvo.bak.part",
                           "20120319_Kelvo.bak.part.lock", "notes.txt", "restore-Busy01.tmp",
                           "restore-Busy01.tmp-wal", "restore-Busy01.tmp.lock"}));

    // Once written (or the writer gone), they are leftovers like the others.
    backup.reset();
    restore.reset();
    ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "remove-leftovers", {bak}), "");
    EXPECT_EQ(filesIn(bak), QStringList({"20120317_Kelvo.bak", "notes.txt"}));
}
