#pragma once

#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

// Runs the read of a report in a thread of its own, on connections of its own under the
// program's connection names (Db::ThreadOwnConnections), while the window keeps painting. The
// connections are kept from read to read (Db::KeepReaders), so a report run again finds its
// pages in their cache; each read still sees what is committed when it runs. A
// read still running after a moment shows a small modal window over `window` with the seconds
// gone, a busy bar and 停止; 停止 (or closing that window) interrupts the running statement.
// A read that ends quickly shows nothing.
//
// The read may use only Db calls and the values it captured: widgets, settings, lazily filled
// caches and a connection's own TEMP tables belong to the main thread, and are read before.
// What the read throws is thrown again here, in the caller's thread.

// True when the read ran to its end, false when it was stopped. `showAfterMs`: how long a
// read runs before the progress window shows.
bool RunStoppableRead(QWidget *window, const std::function<void()> &read, int showAfterMs = 400);

// The read's result, or nothing when it was stopped.
template <typename Read>
auto StoppableRead(QWidget *window, Read read, int showAfterMs = 400)
    -> std::optional<std::invoke_result_t<Read &>>
{
    std::optional<std::invoke_result_t<Read &>> result;
    if (!RunStoppableRead(window, [&] { result.emplace(read()); }, showAfterMs))
        return std::nullopt;
    return result;
}
