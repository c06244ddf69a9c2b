/*
 * Reads this process's memory figures from Linux's /proc and, for the heap, from glibc's
 * allocator.
 */
#include "support/ProcessMemory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace processmemory_detail {

qint64 statusKb(const QByteArray &field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From "VmRSS:   1234 kB" the field name and blanks are cut, leaving "1234 kB", whose
        // first word gives 1234.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace processmemory_detail

qint64 ResidentKb()
{
    return processmemory_detail::statusKb("VmRSS:");
}

qint64 PeakKb()
{
    return processmemory_detail::statusKb("VmHWM:");
}

bool ResetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 HeapInUseBytes()
{
    // Blocks mapped on their own are counted apart from uordblks, so both are added.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}
