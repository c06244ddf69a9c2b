#include "platform/db/FileLayer.h"

#include "platform/db/LayeredFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace Db {

namespace filelayer_detail {

// The write-ahead log's own layout: a header, then frames of a header and a page each.
constexpr sqlite3_int64 LogHeaderBytes = 32;
constexpr sqlite3_int64 FrameHeaderBytes = 24;
// The log's write lock is the first lock of its index.
constexpr int WriteLock = 0;

// Our part of an open file; SQLite gives it the room and never constructs it. The file beneath
// has room of its own, as large as the file system beneath asks, which may change meanwhile.
struct File
{
    sqlite3_file base;
    sqlite3_file *real;
    File *main;                 // a log: its data file
    File *log;                  // a data file: its log, while that is open
    const volatile void *index; // a data file: the first region of its log's index, mapped
    sqlite3_int64 writtenEnd;   // a log: how far the writes under the write lock reached; -1
};

File *own(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file);
}

sqlite3_file *realFile(sqlite3_file *file)
{
    return own(file)->real;
}

sqlite3_vfs &layer()
{
    static sqlite3_vfs vfs = {};
    return vfs;
}

std::atomic<sqlite3_vfs *> &systemFiles()
{
    static std::atomic<sqlite3_vfs *> vfs = nullptr;
    return vfs;
}

std::atomic<sqlite3_vfs *> &below()
{
    static std::atomic<sqlite3_vfs *> vfs = nullptr;
    return vfs;
}

sqlite3_vfs *beneath(sqlite3_vfs * = nullptr)
{
    return below().load();
}

using Passed = detail::PassedFile<realFile>;
using PassedFileSystem = detail::PassedFileSystem<beneath>;

// Where the committed frames of the log end, as the header of its index says (a header of 48
// bytes in the machine's byte order: isInit at 12, the page size at 14, the last committed frame
// at 16); -1 when it does not say.
sqlite3_int64 committedEnd(const volatile void *index)
{
    unsigned char header[48];
    std::memcpy(header, const_cast<const void *>(index), sizeof header);
    if (header[12] != 1)
        return -1;
    std::uint16_t pageField = 0;
    std::uint32_t frames = 0;
    std::memcpy(&pageField, header + 14, sizeof pageField);
    std::memcpy(&frames, header + 16, sizeof frames);
    if (frames == 0)
        return 0;
    const sqlite3_int64 pageSize = (pageField & 0xfe00) + (sqlite3_int64(pageField & 1) << 16);
    if (pageSize < 512)
        return -1;
    return LogHeaderBytes + sqlite3_int64(frames) * (FrameHeaderBytes + pageSize);
}

// While the write lock is still held: what the writer left beyond the committed frames goes.
// Only this writer can have written there, and no reader reads there.
void cutUncommitted(File &log, const volatile void *index)
{
    const sqlite3_int64 written = log.writtenEnd;
    log.writtenEnd = -1;
    if (written < 0 || !index || !log.real)
        return;
    const sqlite3_int64 keep = committedEnd(index);
    if (keep < 0 || written <= keep)
        return;
    sqlite3_file *file = log.real;
    sqlite3_int64 length = 0;
    if (file->pMethods->xFileSize(file, &length) == SQLITE_OK && length <= keep)
        return;
    // SQLite reads the errno of the failure that ended the commit later on.
    const int failure = errno;
    if (file->pMethods->xTruncate(file, keep) != SQLITE_OK) {
        // The next opening takes a log without its header's magic number for no log, and stops
        // at a frame of page 0.
        static const char zeros[LogHeaderBytes] = {};
        file->pMethods->xWrite(file, zeros, int(keep == 0 ? LogHeaderBytes : FrameHeaderBytes),
                               keep);
    }
    errno = failure;
}

int close(sqlite3_file *file)
{
    File *closing = own(file);
    if (closing->main && closing->main->log == closing)
        closing->main->log = nullptr;
    if (closing->log && closing->log->main == closing)
        closing->log->main = nullptr;
    const int rc = Passed::close(file);
    sqlite3_free(closing->real);
    closing->real = nullptr;
    return rc;
}

int write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    File *writing = own(file);
    if (writing->main)
        writing->writtenEnd = std::max(writing->writtenEnd, offset + amount);
    return Passed::write(file, buffer, amount, offset);
}

int shmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    const int rc = Passed::shmMap(file, region, size, extend, out);
    if (region == 0 && (rc == SQLITE_OK || rc == SQLITE_READONLY) && *out)
        own(file)->index = *out;
    return rc;
}

int shmLock(sqlite3_file *file, int offset, int n, int flags)
{
    File &data = *own(file);
    const bool writeLock = offset == WriteLock && (flags & SQLITE_SHM_EXCLUSIVE);
    if (writeLock && (flags & SQLITE_SHM_UNLOCK) && data.log)
        cutUncommitted(*data.log, data.index);
    const int rc = Passed::shmLock(file, offset, n, flags);
    if (writeLock && (flags & SQLITE_SHM_LOCK) && rc == SQLITE_OK && data.log)
        data.log->writtenEnd = -1;
    return rc;
}

int shmUnmap(sqlite3_file *file, int deleteFlag)
{
    own(file)->index = nullptr;
    return Passed::shmUnmap(file, deleteFlag);
}

const sqlite3_io_methods Methods = [] {
    sqlite3_io_methods methods = Passed::all();
    methods.xClose = close;
    methods.xWrite = write;
    methods.xShmMap = shmMap;
    methods.xShmLock = shmLock;
    methods.xShmUnmap = shmUnmap;
    return methods;
}();

int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    File *opened = own(file);
    *opened = File{};
    opened->writtenEnd = -1;
    sqlite3_vfs *system = beneath();
    opened->real = static_cast<sqlite3_file *>(sqlite3_malloc(system->szOsFile));
    if (!opened->real)
        return SQLITE_NOMEM;
    std::memset(opened->real, 0, size_t(system->szOsFile));
    const int rc = system->xOpen(system, name, opened->real, flags, outFlags);
    if (!opened->real->pMethods) {
        sqlite3_free(opened->real);
        opened->real = nullptr;
        return rc;
    }
    // From here SQLite closes the file even when the opening failed.
    opened->base.pMethods = &Methods;
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL) && name) {
        sqlite3_file *data = sqlite3_database_file_object(name);
        if (data && data->pMethods == &Methods) {
            opened->main = own(data);
            opened->main->log = opened;
        }
    }
    return rc;
}

} // namespace filelayer_detail

void useFileLayer()
{
    using namespace filelayer_detail;
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *system = sqlite3_vfs_find(nullptr);
        if (!system)
            return;
        systemFiles() = system;
        below() = system;
        sqlite3_vfs &vfs = layer();
        PassedFileSystem::passAll(vfs, *system, "zorbin", int(sizeof(File)));
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    });
}

sqlite3_vfs *fileSystemBelowLayer()
{
    useFileLayer();
    return filelayer_detail::below();
}

void setFileSystemBelowLayer(sqlite3_vfs *vfs)
{
    useFileLayer();
    filelayer_detail::below() = vfs ? vfs : filelayer_detail::systemFiles().load();
}

} // namespace Db
