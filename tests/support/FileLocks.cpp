/*
 * Both functions look at a file without opening it here: one matches the file's stat result
 * against the kernel's lock table, the other lets a child process read the bytes. A failed stat or
 * an unreadable lock table counts as no locks.
 */
#include "support/FileLocks.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

int LocksHeldOn(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: POSIX  ADVISORY  READ 4242 00:2d:1234567 128 128"; a waiting lock has "->" after the
    // number and is no lock held.
    const QString pid = QString::number(::getpid());
    int held = 0;
    const QStringList lines = QString::fromLatin1(locks.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList fields =
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The trailing empty line falls out by its field count, and a waiting lock by having "->"
        // where "POSIX" is expected.
        if (fields.size() < 6 || fields.at(1) != QStringLiteral("POSIX") || fields.at(4) != pid)
            continue;
        // Device numbers are hexadecimal and the inode decimal: 00:2d:1234567 means major 0, minor
        // 45, inode 1234567.
        const QStringList id = fields.at(5).split(u':');
        if (id.size() == 3 && id.at(0).toUInt(nullptr, 16) == major(status.st_dev) &&
            id.at(1).toUInt(nullptr, 16) == minor(status.st_dev) &&
            id.at(2).toULongLong() == status.st_ino)
            ++held;
    }
    return held;
}

QStringList HashesFromOutside(const QStringList &paths)
{
    QStringList hashes;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) {
            hashes << QString();
            continue;
        }
        QProcess sum;
        sum.start(QStringLiteral("sha256sum"), {QStringLiteral("--"), path});
        sum.waitForFinished(10000);
        // A child that could not start leaves an empty entry too.
        hashes << QString::fromLatin1(sum.readAllStandardOutput()).section(u' ', 0, 0);
    }
    return hashes;
}
