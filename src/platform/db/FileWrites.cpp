/*
 * Keeps one process-wide pointer to the refusals; each question loads it once into a local, so its
 * null check and its call see the same object even if setRefusals runs in between.
 */
#include "platform/db/FileWrites.h"

#include <QStorageInfo>

#include <atomic>

namespace FileWrites {

namespace filewrites_detail {

std::atomic<Refusals *> &current()
{
    static std::atomic<Refusals *> refusals = nullptr;
    return refusals;
}

} // namespace filewrites_detail

void setRefusals(Refusals *refusals)
{
    filewrites_detail::current() = refusals;
}

int refusedMaking(const QString &path)
{
    Refusals *refusals = filewrites_detail::current();
    return refusals ? refusals->refuseMaking(path) : 0;
}

int refusedGrowth(const QString &path, qint64 bytes)
{
    Refusals *refusals = filewrites_detail::current();
    return refusals ? refusals->refuseGrowth(path, bytes) : 0;
}

qint64 bytesAvailable(const QString &folder)
{
    Refusals *refusals = filewrites_detail::current();
    const qint64 room = refusals ? refusals->roomLeft(folder) : -1;
    // Room 0 is an answer too, a full disk; only a negative one, such as -1, goes on to the
    // system.
    return room >= 0 ? room : QStorageInfo(folder).bytesAvailable();
}

} // namespace FileWrites
