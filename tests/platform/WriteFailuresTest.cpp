#include "platform/db/WriteFailures.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sqlite3.h>

// What SQLite and the system answer on a real disk, as a non-root user meets it (a small file
// system, a folder or a file the user may not write, a disk mounted read-only), which the tests
// cannot make where they run as root without the right to mount: each is told in Chinese.
TEST(WriteFailuresTest, WhatARealDiskAnswersIsToldInChinese)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("db23.db");
    const QString folder = QDir::toNativeSeparators(dir.path());
    const struct
    {
        const char *what;
        Db::WriteFailure failure;
        QString reason; // a pattern
    } cases[] = {
        {"no room for the index of the log",
         {file, SQLITE_IOERR_SHMSIZE, ENOSPC, false, {}},
         "磁盘空间不足：数据文件所在的磁盘只剩 [0-9.]+ [KMG]B 可用，约需 4\\.0 MB"},
        {"no room for the log", {file, SQLITE_FULL, 0, false, {}}, "磁盘空间不足：.*约需 4\\.0 MB"},
        {"the user's quota used up", {file, 0, EDQUOT, false, {}}, "磁盘空间不足：.*"},
        {"a read-only folder",
         {file, SQLITE_READONLY_DIRECTORY, 0, false, {}},
         QRegularExpression::escape("数据文件所在的文件夹“" + folder + "”是只读的，不能写入")},
        {"a file to make in a read-only folder",
         {file, 0, EACCES, true, {}},
         QRegularExpression::escape("数据文件所在的文件夹“" + folder + "”是只读的，不能写入")},
        {"a disk mounted read-only",
         {file, 0, EROFS, false, {}},
         QRegularExpression::escape("数据文件所在的磁盘（" + folder + "）是只读的，不能写入")},
        {"the other program's write lock",
         {file, SQLITE_BUSY, 0, false, {}},
         "另一个程序正在写入数据，请稍后再试"},
        {"a failing disk",
         {file, SQLITE_IOERR_READ, EIO, false, {}},
         QRegularExpression::escape("读写数据文件“" + QDir::toNativeSeparators(file) +
                                    "”时磁盘出错")},
        {"a damaged file, with a text",
         {file, SQLITE_CORRUPT, 0, false, "数据文件已损坏"},
         "数据文件已损坏"},
        {"a damaged file", {file, SQLITE_CORRUPT, 0, false, {}}, "不能写入数据文件"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString reason = Db::writeFailureReason(c.failure, "数据文件", Db::sessionRoom());
        EXPECT_TRUE(QRegularExpression("^" + c.reason + "$").match(reason).hasMatch())
            << reason.toStdString();
    }
    // A disk with nothing left says so, not "1 KB".
    EXPECT_EQ(Db::sizeText(0), "0 KB");
    EXPECT_EQ(Db::sizeText(1), "1 KB");
    EXPECT_EQ(Db::sizeText(3 * 1024 * 1024 / 2), "1.5 MB");
}
