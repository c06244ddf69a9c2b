#include "ColdStart.h"

#include "BareSqlite.h"
#include "platform/db/ThreadConnections.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace coldstart_detail {

[[noreturn]] void fail(const char *what, const QString &path, int error)
{
    throw std::runtime_error(std::string(what) + " " + QFile::encodeName(path).toStdString() +
                             ": " + std::strerror(error));
}

// A file descriptor closed when it goes.
class OpenFile
{
public:
    explicit OpenFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace coldstart_detail

namespace ColdStart {

QStringList filesOf(const QString &dataFile)
{
    QStringList files{dataFile};
    const QString log = dataFile + QStringLiteral("-wal");
    if (QFile::exists(log))
        files << log;
    return files;
}

void dropFromFileCache(const QString &path)
{
    using namespace coldstart_detail;
    const OpenFile file(path);
    if (file.fd() < 0) {
        if (errno == ENOENT)
            return;
        fail("cannot open", path, errno);
    }
    // Changed pages are not dropped: they go to the disk first.
    if (::fsync(file.fd()) != 0)
        fail("cannot sync", path, errno);
    if (const int error = ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED); error != 0)
        fail("cannot drop the cached pages of", path, error);
}

Residency residencyOf(const QString &path)
{
    using namespace coldstart_detail;
    const OpenFile file(path);
    if (file.fd() < 0)
        fail("cannot open", path, errno);
    struct stat status = {};
    if (::fstat(file.fd(), &status) != 0)
        fail("cannot read the size of", path, errno);
    const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    Residency residency;
    residency.pages = (qint64(status.st_size) + pageSize - 1) / pageSize;
    if (residency.pages == 0)
        return residency;
    // Mapping the file reads nothing: mincore only tells which of its pages are in memory.
    void *map = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_SHARED, file.fd(), 0);
    if (map == MAP_FAILED)
        fail("cannot map", path, errno);
    std::vector<unsigned char> inMemory(size_t(residency.pages));
    const int result = ::mincore(map, size_t(status.st_size), inMemory.data());
    const int error = errno;
    ::munmap(map, size_t(status.st_size));
    if (result != 0)
        fail("cannot tell the cached pages of", path, error);
    for (const unsigned char page : inMemory)
        residency.resident += page & 1;
    return residency;
}

qint64 processReadBytes()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    long long value = 0;
    while (io >> field >> value) {
        if (field == "read_bytes:")
            return value;
    }
    return -1;
}

QStringList emptyCaches()
{
    Db::closeKeptReaders();
    QStringList dropped;
    for (const Db::ConnectionFile &file : Db::openConnectionFiles()) {
        sqlite3_db_release_memory(Bare::handleOf(file.name));
        for (const QString &path : filesOf(file.filePath)) {
            if (dropped.contains(path))
                continue;
            dropFromFileCache(path);
            dropped << path;
        }
    }
    // A program just started has no memory left over from a read before: the free memory of
    // every thread's heap goes back to the system, so each side fills its rows into new pages as
    // the first read of the day does (a window's reading thread, which the readers' closing
    // ended, otherwise paid for new pages that a bare read on this thread found still at hand).
    ::malloc_trim(0);
    return dropped;
}

} // namespace ColdStart
