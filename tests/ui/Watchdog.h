#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with `what` unless the scope it guards ends within `bound`: code that
// never returns (a loop that does not advance, a wait that spins on an event loop returning at
// once and lets no timer fire) fails the test at once instead of holding the run until its
// time-out.
class Watchdog
{
public:
    explicit Watchdog(std::string what, std::chrono::seconds bound = std::chrono::seconds(10))
        : m_thread([this, what = std::move(what), bound] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, bound, [this] { return m_done; })) {
                std::cerr << "still running after " << bound.count() << " s: " << what << std::endl;
                std::abort();
            }
        })
    {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};
