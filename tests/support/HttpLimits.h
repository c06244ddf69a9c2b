#pragma once

#include "platform/http/HttpClient.h"

namespace testkit {

// Exchange limits of a test (a total time of a few hundred milliseconds, a small reply) in force
// while it lives; the ones before come back after.
class ScopedHttpLimits
{
public:
    explicit ScopedHttpLimits(int totalMs, qint64 maxReplyBytes = Http::limits().maxReplyBytes)
        : m_before(Http::setLimits({totalMs, maxReplyBytes}))
    {}
    ~ScopedHttpLimits() { Http::setLimits(m_before); }
    ScopedHttpLimits(const ScopedHttpLimits &) = delete;
    ScopedHttpLimits &operator=(const ScopedHttpLimits &) = delete;

private:
    Http::Limits m_before;
};

} // namespace testkit
