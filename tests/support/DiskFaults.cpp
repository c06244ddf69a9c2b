/*
 * Puts a SQLite file system beneath the program's file layer that consults a DiskFaults object
 * before it passes a call on to the real one. Writes, index growth and the program's own copies
 * all draw on one atomic count of room, and shrinking or removing files adds to it. Files the
 * program grows itself are followed by device and inode, because they can vanish without a call
 * here; settle() compares their size with the room taken. Open files keep a plain pointer to the
 * DiskFaults object, so connections opened under it must close before it is destroyed.
 */
#include "support/DiskFaults.h"

#include "platform/db/FileLayer.h"
#include "platform/db/FileWrites.h"
#include "platform/db/LayeredFiles.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

struct DiskFaults::FileSystem
{
    sqlite3_vfs vfs = {};
    sqlite3_vfs *real = nullptr;
    DiskFaults *disk = nullptr;
};

namespace diskfaults_detail {

// Our part of an open file, followed by the real file system's.
struct alignas(8) File
{
    // Must stay the first member: SQLite holds a pointer to it, which own() casts back to the
    // whole File.
    sqlite3_file base;
    DiskFaults *disk;
    const char *name; // SQLite keeps it until the file closes
    bool dataOrLog;   // a data file or its write-ahead log
    // The real part begins right behind this struct, in the space the constructor adds to
    // szOsFile; the alignment of 8 carries over to it.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

File *own(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file);
}

sqlite3_file *real(sqlite3_file *file)
{
    return own(file)->real();
}

sqlite3_vfs *realVfs(sqlite3_vfs *vfs)
{
    return static_cast<DiskFaults::FileSystem *>(vfs->pAppData)->real;
}

using Passed = Db::detail::PassedFile<real>;
using PassedFileSystem = Db::detail::PassedFileSystem<realVfs>;

// The bytes of the file `path`; 0 when there is none.
qint64 sizeOf(const char *path)
{
    struct stat status = {};
    return path && ::stat(path, &status) == 0 ? status.st_size : 0;
}

int write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_int64 length = 0;
    const int rc = Passed::fileSize(file, &length);
    if (rc != SQLITE_OK)
        return rc;
    // Measured from the present end of the file, gaps included: with a length of 4096, writing
    // 4096 bytes at offset 8192 takes 8192, while rewriting offset 0 takes nothing.
    const sqlite3_int64 growth = offset + amount - length;
    if (growth > 0) {
        if (!own(file)->disk->takeRoom(growth))
            return SQLITE_FULL;
        if (own(file)->name)
            own(file)->disk->grew(own(file)->name, growth);
    }
    return Passed::write(file, buffer, amount, offset);
}

int truncate(sqlite3_file *file, sqlite3_int64 size)
{
    if (own(file)->dataOrLog && own(file)->disk->truncationRefused()) {
        errno = EIO;
        return SQLITE_IOERR_TRUNCATE;
    }
    // Read before the file is cut, since the room to give back is the difference between the old
    // and new lengths.
    sqlite3_int64 length = 0;
    Passed::fileSize(file, &length);
    const int rc = Passed::truncate(file, size);
    // A followed file gets its room back through settle() alone; giving it here as well would
    // count the same bytes twice.
    if (own(file)->name && own(file)->disk->followed(own(file)->name))
        own(file)->disk->settle();
    else if (rc == SQLITE_OK && size < length)
        own(file)->disk->giveRoom(length - size);
    return rc;
}

int sync(sqlite3_file *file, int flags)
{
    // Syncs of rollback journals fall outside this test, so they pass and do not use up the count
    // set by failSyncsFrom().
    if (own(file)->dataOrLog) {
        if (const int error = own(file)->disk->syncFailure()) {
            errno = error; // as SQLite reads it of the system after the failure
            return SQLITE_IOERR_FSYNC;
        }
    }
    return Passed::sync(file, flags);
}

// The log's index grows a region at a time, written out as it grows.
int shmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    if (extend && own(file)->name) {
        const QByteArray index = QByteArray(own(file)->name) + "-shm";
        // Regions count from 0, so region 1 of 32768 bytes needs a file of 65536; if the index
        // already holds 32768, the other 32768 are taken.
        const qint64 growth = qint64(region + 1) * size - sizeOf(index.constData());
        if (growth > 0 && !own(file)->disk->takeRoom(growth)) {
            errno = ENOSPC; // as SQLite finds it after the failed write
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    return Passed::shmMap(file, region, size, extend, out);
}

// A log's index removed gives its room back.
int shmUnmap(sqlite3_file *file, int deleteFlag)
{
    const QByteArray index = own(file)->name ? QByteArray(own(file)->name) + "-shm" : QByteArray();
    // The length has to be known before the unmapping, which may remove the file. Room is given
    // back after it only if the index has really gone, as another connection may still be using
    // it.
    const qint64 length = deleteFlag ? sizeOf(index.constData()) : 0;
    const int rc = Passed::shmUnmap(file, deleteFlag);
    if (length > 0 && sizeOf(index.constData()) == 0)
        own(file)->disk->giveRoom(length);
    return rc;
}

// Starts as a table that passes calls through; the entries replaced below are those that count
// room or can refuse.
const sqlite3_io_methods Methods = [] {
    sqlite3_io_methods methods = Passed::all();
    methods.xWrite = write;
    methods.xTruncate = truncate;
    methods.xSync = sync;
    methods.xShmMap = shmMap;
    methods.xShmUnmap = shmUnmap;
    return methods;
}();

int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const auto *system = static_cast<DiskFaults::FileSystem *>(vfs->pAppData);
    File *opened = own(file);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. Null here
    // keeps it from closing a file that an early return never opened.
    opened->base.pMethods = nullptr;
    opened->disk = system->disk;
    // Kept for main data files alone; the other functions take a null name to mean that there is
    // no index to count and nothing to follow.
    opened->name = (flags & SQLITE_OPEN_MAIN_DB) ? name : nullptr;
    opened->dataOrLog = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    // As the plain disk answers for a log or journal it cannot make in a read-only folder.
    const bool makesLog =
        (flags & SQLITE_OPEN_CREATE) &&
        (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL));
    if (makesLog && name && system->disk->foldersReadOnly()) {
        struct stat status = {};
        // A log or journal that already exists is let through, because using it makes no new file
        // in the folder.
        if (::stat(name, &status) != 0)
            return SQLITE_READONLY_DIRECTORY;
    }
    int realFlags = flags;
    // SQLite allows CREATE only together with READWRITE, so both flags are cleared before READONLY
    // is set.
    if ((flags & SQLITE_OPEN_MAIN_DB) && system->disk->readOnly(name))
        realFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    opened->real()->pMethods = nullptr;
    const int rc = system->real->xOpen(system->real, name, opened->real(), realFlags, outFlags);
    // Goes by the real file's methods and not by `rc`: if the real open set them in spite of an
    // error, SQLite must still close the file through ours.
    if (opened->real()->pMethods)
        opened->base.pMethods = &Methods;
    return rc;
}

// A file removed gives its room back.
int remove(sqlite3_vfs *vfs, const char *name, int syncDir)
{
    DiskFaults *disk = static_cast<DiskFaults::FileSystem *>(vfs->pAppData)->disk;
    // Both questions are asked by path, so they must come before the removal; afterwards stat
    // finds nothing there. settle() can still work then, as it looks through the descriptor.
    const bool followed = disk->followed(name);
    const qint64 length = sizeOf(name);
    const int rc = PassedFileSystem::remove(vfs, name, syncDir);
    if (followed)
        disk->settle();
    else if (rc == SQLITE_OK && length > 0)
        disk->giveRoom(length);
    return rc;
}

} // namespace diskfaults_detail

// The same refusals for the copies the program writes itself.
class DiskFaults::OwnCopies : public FileWrites::Refusals
{
public:
    explicit OwnCopies(DiskFaults &disk)
        : m_disk(disk)
    {
        FileWrites::setRefusals(this);
    }
    ~OwnCopies() override { FileWrites::setRefusals(nullptr); }

    int refuseMaking(const QString &) override { return m_disk.foldersReadOnly() ? EACCES : 0; }
    int refuseGrowth(const QString &path, qint64 bytes) override
    {
        // Room is taken first, so a refused growth leaves no entry behind. follow() looks the file
        // up by path and records nothing if it does not exist yet.
        if (!m_disk.takeRoom(bytes))
            return ENOSPC;
        m_disk.follow(QFile::encodeName(path).constData(), bytes);
        return 0;
    }
    qint64 roomLeft(const QString &) override { return m_disk.roomLeft(); }

private:
    DiskFaults &m_disk;
};

// The files followed for their room, each by a descriptor that tells its size and whether a
// name still leads to it, whatever it is named meanwhile; it opens nothing for reading or
// writing, so no lock SQLite holds on the file is touched.
struct DiskFaults::Followed
{
    struct File
    {
        // -1 marks an entry that follow() has just created and not yet opened.
        int descriptor = -1;
        qint64 bytes = 0; // the room taken for it
    };
    std::mutex mutex;
    // Keyed by device and inode, so a rename does not lose the entry. The open descriptor keeps
    // the inode number from being reused for another file while the entry exists.
    std::map<std::pair<dev_t, ino_t>, File> files;

    ~Followed()
    {
        for (const auto &[key, file] : files)
            ::close(file.descriptor);
    }
};

DiskFaults::DiskFaults()
    : m_fileSystem(std::make_unique<FileSystem>())
    , m_followed(std::make_unique<Followed>())
    , m_ownCopies(std::make_unique<OwnCopies>(*this))
{
    using namespace diskfaults_detail;
    FileSystem &system = *m_fileSystem;
    // Fetched before ours is installed; afterwards the same call would no longer give the one to
    // pass to.
    system.real = Db::fileSystemBelowLayer();
    system.disk = this;
    sqlite3_vfs &vfs = system.vfs;
    PassedFileSystem::passAll(vfs, *system.real, "diskfaults",
                              int(sizeof(File)) + system.real->szOsFile);
    vfs.pAppData = &system;
    // Set after passAll(), which fills the table with passing functions.
    vfs.xOpen = open;
    vfs.xDelete = remove;
    // Comes last, since a connection on another thread may open through the file system as soon as
    // it is installed.
    Db::setFileSystemBelowLayer(&vfs);
}

DiskFaults::~DiskFaults()
{
    Db::setFileSystemBelowLayer(m_fileSystem->real);
}

void DiskFaults::failSyncsFrom(int nth, int error)
{
    // Stored before the count, so that a sync on another thread that sees the new count also finds
    // its error. An `nth` of 1 stores 0 and the next sync fails; 3 stores 2 and two more succeed;
    // 0 stores -1.
    m_syncError = error;
    m_syncsBeforeFailure = nth > 0 ? nth - 1 : -1;
}

int DiskFaults::syncFailure()
{
    // Counts down one per sync and stays at 0, from where each further sync fails. When another
    // thread changes the count first, the exchange reloads `before` and the tests run again on the
    // new value.
    int before = m_syncsBeforeFailure;
    do {
        if (before < 0)
            return 0;
        if (before == 0)
            return m_syncError;
    } while (!m_syncsBeforeFailure.compare_exchange_weak(before, before - 1));
    return 0;
}

// The file must exist already: for a missing one canonicalFilePath() is empty, which readOnly()
// takes as no file at all.
void DiskFaults::makeFileReadOnly(const QString &path)
{
    // As SQLite names the files it opens: the whole path, links followed.
    m_readOnlyFile =
        path.isEmpty() ? QByteArray() : QFile::encodeName(QFileInfo(path).canonicalFilePath());
}

bool DiskFaults::readOnly(const char *path) const
{
    return m_readOnly || (path && !m_readOnlyFile.isEmpty() && m_readOnlyFile == path);
}

bool DiskFaults::takeRoom(qint64 bytes)
{
    // Test and subtraction take effect as one step, so two threads cannot both get the last bytes.
    // With 10000 left, two requests for 4096 leave 1808; a third is refused and the 1808 remain.
    qint64 room = m_room;
    do {
        if (room < 0)
            return true;
        if (room < bytes) {
            ++m_refused;
            return false;
        }
    } while (!m_room.compare_exchange_weak(room, room - bytes));
    return true;
}

void DiskFaults::giveRoom(qint64 bytes)
{
    qint64 room = m_room;
    // A negative room means no limit and must stay as it is: adding 4096 to -1 would turn it into
    // a limit of 4095.
    while (room >= 0 && !m_room.compare_exchange_weak(room, room + bytes)) {
    }
}

qint64 DiskFaults::roomLeft()
{
    settle();
    return m_room;
}

void DiskFaults::follow(const char *path, qint64 bytes)
{
    struct stat status = {};
    // Without a limit no room was taken, so there is nothing to give back later.
    if (m_room < 0 || !path || ::stat(path, &status) != 0)
        return;
    const std::lock_guard lock(m_followed->mutex);
    Followed::File &file = m_followed->files[{status.st_dev, status.st_ino}];
    if (file.descriptor < 0)
        file.descriptor = ::open(path, O_PATH | O_CLOEXEC);
    file.bytes += bytes;
}

bool DiskFaults::followed(const char *path)
{
    struct stat status = {};
    if (!path || ::stat(path, &status) != 0)
        return false;
    const std::lock_guard lock(m_followed->mutex);
    return m_followed->files.count({status.st_dev, status.st_ino}) > 0;
}

void DiskFaults::grew(const char *path, qint64 bytes)
{
    // followed() has released the mutex before follow() locks it; one thread cannot lock a
    // std::mutex twice.
    if (followed(path))
        follow(path, bytes);
}

void DiskFaults::settle()
{
    const std::lock_guard lock(m_followed->mutex);
    for (auto it = m_followed->files.begin(); it != m_followed->files.end();) {
        Followed::File &file = it->second;
        struct stat status = {};
        // An unlinked file still reports its old length through the descriptor, so the link count
        // decides, and its size then counts as 0.
        const bool gone = ::fstat(file.descriptor, &status) != 0 || status.st_nlink == 0;
        const qint64 size = gone ? 0 : qint64(status.st_size);
        if (size < file.bytes) {
            giveRoom(file.bytes - size);
            // Lowered to what was settled, so the next call does not give it again: 12288 taken
            // and a size of 4096 return 8192 once.
            file.bytes = size;
        }
        if (gone) {
            ::close(file.descriptor);
            it = m_followed->files.erase(it);
        } else {
            ++it;
        }
    }
}
