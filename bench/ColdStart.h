#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The shop's data as the program finds it on its first start after the computer has started:
// none of the data files' pages in the system's file cache, and no connection holding any in
// its own page cache. For the bench's cold runs and for tests of a read from a file that is not
// in memory.
namespace ColdStart {

// A data file and its write-ahead log, where it has one: what a read of it may read.
QStringList filesOf(const QString &dataFile);

// Writes the file's changed pages to the disk (fsync) and drops its pages from the system's
// file cache (posix_fadvise POSIX_FADV_DONTNEED), so that the next read of them reads the disk.
// A file that does not exist is skipped. Throws std::runtime_error when the file cannot be
// opened, synced or dropped. Pages some process has mapped stay.
void dropFromFileCache(const QString &path);

// How much of a file the system's file cache holds (mincore): its pages in memory, of all.
struct Residency
{
    qint64 resident = 0;
    qint64 pages = 0;
};
// Throws std::runtime_error when the file cannot be opened or mapped.
Residency residencyOf(const QString &path);

// The bytes this process (all its threads) has had read from the storage so far: read_bytes of
// /proc/self/io, readahead included. -1 where the system does not tell.
qint64 processReadBytes();

// Brings the program's data to a cold start, on the main thread, between reads: the reader
// connections kept for the windows' reads (Db::KeepReaders) closed, the page cache of every
// connection open on this thread emptied (sqlite3_db_release_memory; nothing may be reading on
// them), then every open data file with its write-ahead log synced and dropped from the
// system's file cache, and the free memory of every heap of the process given back to the
// system. Answers the files dropped.
QStringList emptyCaches();

} // namespace ColdStart
