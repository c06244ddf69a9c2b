#pragma once

#include <QString>
#include <QtGlobal>

// Why a file could not be written, told in Chinese: the one place that turns what SQLite or the
// system said of a write (its result code, errno) into the reason the user reads.
struct sqlite3;

namespace Db {

class SqlError;

// What kept a file from being written.
enum class WriteTrouble {
    None,                // nothing the disk did: a fault of another kind
    DiskFull,            // no room left (or the user's quota used up)
    ReadOnly,            // the file, its folder or its disk may not be written
    OtherProgramWriting, // the write lock was held elsewhere past the busy time-out
    DiskError,           // the disk failed to read or write
};

// A failed write, as the layer that tried it saw it.
struct WriteFailure
{
    QString path;        // the file written, opened or to be made
    int sqliteCode = 0;  // SQLite's result code, extended where SQLite gave one
    int systemError = 0; // errno of the failed system call, where known
    bool making = false; // the file was to be made: a refusal speaks of its folder
    QString text;        // for a failure of another kind: what to tell, in Chinese
};

// The failure a statement met: its file, SQLite's code and errno.
WriteFailure writeFailureOf(const SqlError &error);
// The failure the last call on the SQLite connection `handle` met, on its main file.
WriteFailure writeFailureOf(sqlite3 *handle);

WriteTrouble troubleOf(const WriteFailure &failure);

// The reason for the user, without final punctuation, speaking of the file as `role`
// ("数据文件", "备份文件"): a full disk says the room left on the file's disk and, when
// `neededBytes` is known, about the room the work needs; a read-only file, folder or disk is named
// with its path where the system tells which it is. A failure of no trouble gives its own text,
// or, without one, says that `role` could not be written.
QString writeFailureReason(const WriteFailure &failure, const QString &role,
                           qint64 neededBytes = 0);

// `text` ended with a full stop, unless it ends with a mark of its own ("！", "？", "。").
QString sentence(const QString &text);

// About the room a session on a data file of `pageSize` needs beside it: its write-ahead log up to
// the size at which it is folded back, and the log's index.
qint64 sessionRoom(qint64 pageSize = 4096);

// `bytes` as the user reads a size: "0 KB", "12 KB", "3.4 MB", "1.2 GB".
QString sizeText(qint64 bytes);

} // namespace Db
