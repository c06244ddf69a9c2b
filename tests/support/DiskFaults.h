#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

// A disk that fails as a real one does, for the SQLite connections opened while this lives (the
// program's workers and any connection opened meanwhile; those open before keep the plain disk),
// and for the program's own copies of whole files (platform/db/FileWrites.h). It is the file
// system beneath the program's own file layer (platform/db/FileLayer.h) meanwhile, passing
// everything to the one it replaces but for what it is told to refuse, so that the layer meets
// its failures as it would meet the system's: the tests may run as root, where a file's mode
// stops no write, and a worker's connections are its own, so a limit set on the program's
// connection does not reach them.
class DiskFaults
{
public:
    DiskFaults();
    ~DiskFaults();
    DiskFaults(const DiskFaults &) = delete;
    DiskFaults &operator=(const DiskFaults &) = delete;

    // The disk has `bytes` left: a write that would make a file longer than the room left
    // allows fails as on a full disk (SQLITE_FULL; ENOSPC for a copy of the program's own), as
    // does the index of a write-ahead log that needs more room (SQLITE_IOERR_SHMSIZE with
    // ENOSPC); a write inside a file's length takes no room, a file made shorter or removed
    // gives its room back.
    void leaveRoom(qint64 bytes) { m_room = bytes; }
    // Data files opened from now on are opened read-only, as files the user may not write are;
    // false: as the plain disk opens them.
    void makeFilesReadOnly(bool readOnly = true) { m_readOnly = readOnly; }
    // The same for the data file `path` alone (empty: none); set before the connections open.
    void makeFileReadOnly(const QString &path);
    // No file can be made anywhere, as in a folder the user may not write: a log or journal
    // SQLite makes beside a data file fails as such (SQLITE_READONLY_DIRECTORY), a file the
    // program makes with EACCES; files that exist are written as before.
    void makeFoldersReadOnly(bool readOnly = true) { m_foldersReadOnly = readOnly; }

    // From the `nth` sync on (1: the next one), every sync of a data file or its log fails with
    // `error` (ENOSPC, EIO) as the system's fsync does, the writes before it kept as the system
    // keeps them; 0: syncs succeed again.
    void failSyncsFrom(int nth, int error);
    // A data file or its log can no longer be made shorter: a truncation fails with EIO.
    void refuseTruncation(bool refuse = true) { m_truncationRefused = refuse; }

    // How many writes were refused for want of room.
    int refusedWrites() const { return m_refused; }
    // The room left, which the program's messages name too (FileWrites::bytesAvailable); -1
    // without a limit. A copy of the program's own that it has removed meanwhile has given its
    // room back.
    qint64 roomLeft();

    // For the file system's functions: takes `bytes` of the room left, or counts a refusal and
    // answers false when there is not so much; gives room back.
    bool takeRoom(qint64 bytes);
    void giveRoom(qint64 bytes);
    bool readOnly(const char *path) const;
    bool foldersReadOnly() const { return m_foldersReadOnly; }
    // For a sync of a data file or its log: 0, or the errno it fails with.
    int syncFailure();
    bool truncationRefused() const { return m_truncationRefused; }
    // The files the program grows itself are followed until they go (the program removes them
    // without the file system's help): `bytes` of the room were taken for `path`.
    void follow(const char *path, qint64 bytes);
    // Whether the room of `path` is followed so; when it is, its growth through SQLite counts
    // for it too, and what it gives back is settled from its size.
    bool followed(const char *path);
    void grew(const char *path, qint64 bytes);
    // Gives back the room of the followed files that were made shorter or removed.
    void settle();

    struct FileSystem;
    class OwnCopies;

private:
    struct Followed;
    std::unique_ptr<FileSystem> m_fileSystem;
    std::unique_ptr<Followed> m_followed;
    std::unique_ptr<OwnCopies> m_ownCopies;
    std::atomic<qint64> m_room = -1; // -1: no limit
    std::atomic<bool> m_readOnly = false;
    QByteArray m_readOnlyFile;
    std::atomic<bool> m_foldersReadOnly = false;
    std::atomic<int> m_refused = 0;
    std::atomic<int> m_syncsBeforeFailure = -1; // -1: none fails
    std::atomic<int> m_syncError = 0;
    std::atomic<bool> m_truncationRefused = false;
};
