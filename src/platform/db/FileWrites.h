#pragma once

#include <QString>
#include <QtGlobal>

// The program's own writes of whole files beside SQLite's (a copy of a data file that a backup or
// a restore makes) ask here before they make a file or make one longer, so that a test can make
// them fail as a full or read-only disk does, whoever runs it: a file's mode stops none of
// root's writes, and a small file system takes rights to mount; a message that names the room
// left on a disk reads it here too. The programs put no refusals in place, and every answer is
// 0 (the room: the system's).
namespace FileWrites {

class Refusals
{
public:
    virtual ~Refusals() = default;
    // The errno making the file `path` fails with (EACCES in a read-only folder), or 0.
    virtual int refuseMaking(const QString &path) = 0;
    // The errno writing `bytes` beyond the end of `path` fails with (ENOSPC), or 0.
    virtual int refuseGrowth(const QString &path, qint64 bytes) = 0;
    // The bytes left on the disk of `folder`, or -1 for what the system says.
    virtual qint64 roomLeft(const QString &folder)
    {
        Q_UNUSED(folder);
        return -1;
    }
};

// Puts `refusals` in place; nullptr takes them away.
void setRefusals(Refusals *refusals);

// 0, or the errno the making of `path` (the growth of `path` by `bytes`) is to fail with: the
// caller fails as though the system call had.
int refusedMaking(const QString &path);
int refusedGrowth(const QString &path, qint64 bytes);

// The bytes the user may still write on the disk of `folder`.
qint64 bytesAvailable(const QString &folder);

} // namespace FileWrites
