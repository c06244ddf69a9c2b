#include "platform/db/FileWrites.h"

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

} // namespace FileWrites
