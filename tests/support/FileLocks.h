#pragma once

#include <QString>
#include <QStringList>

// What a test sees of a data file from outside the file: the POSIX locks this process holds on
// it and a hash of its bytes, both taken without this process opening the file (closing a
// descriptor of it would drop SQLite's locks on it, which is what the tests look for).

// The POSIX locks this process holds on the file `path` (found by its device and inode in
// /proc/locks); 0 for a missing file.
int LocksHeldOn(const QString &path);

// The SHA-256 of each file in `paths`, read by a child process ("sha256sum"); an empty entry for
// a file that does not exist.
QStringList HashesFromOutside(const QStringList &paths);
