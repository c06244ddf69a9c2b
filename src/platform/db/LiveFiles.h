#pragma once

#include <QString>

// The data files this process has open through SQLite, each with the files SQLite keeps beside
// it (its "-wal", "-shm" and "-journal"). SQLite's locks are POSIX locks, which belong to the
// process and the file: closing any other descriptor of such a file drops every lock the
// process holds on it, and the other program then takes the data for its own alone (it may fold
// the write-ahead log into the file and delete it, losing what this program writes next). So
// nothing may open, copy onto, replace or read such a file except through SQLite.
namespace Db {

// True when `path` names a live data file by any name: the same file (device and inode, so hard
// and symbolic links count), or the same canonical folder and name (so a log not made yet
// counts, and ".." or a linked folder changes nothing). Looks at names and file status only;
// never opens `path`.
bool isLiveDataFile(const QString &path);

// What the user is told when `path`, a live data file, was given where another file is wanted:
// the file named as one the program is using, then what cannot be done with it. Without a
// `consequence`, the words of a file to read, to write or to choose.
QString liveDataFileMessage(const QString &path, const QString &consequence = QString());

namespace detail {

// Notes the SQLite handle `handle` the data layer has opened on `filePath` (a program
// connection, a raw connection for whole-file work), and its closing; a file is live while a
// handle on it is open.
void holdLiveFile(const void *handle, const QString &filePath);
void releaseLiveFile(const void *handle);

} // namespace detail

} // namespace Db
