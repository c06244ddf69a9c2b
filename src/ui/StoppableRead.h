#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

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
//
// The run never outlives the read's thread, whatever happens around it: when the window goes
// (its frame closed, it or its frame deleted now or later) or the program begins to end (退出
// confirmed, ui/ProgramEnd.h; the main window closed, the application told to quit, the session
// ending), the read is interrupted as 停止 does and the run returns once its thread has ended,
// giving nothing even when the read had ended meanwhile. Once the program is ending no read
// begins. A deletion asked for
// during the run (a closed frame, deleteLater) is held until the run has returned. A quit the
// progress window would have refused goes through: the read stops (and stays stopped should
// the quit be refused after all, by a question of the main window).

// How a run ended.
enum class ReadEnd {
    Done,    // the read ran to its end
    Stopped, // 停止, the progress window closed, or a quit refused: the window stays as it was
    // The window went during the run (it may be freed already) or the program is ending: the
    // caller returns at once and touches nothing of the window, scope guards included.
    WindowGone,
};

// `showAfterMs`: how long a read runs before the progress window shows.
ReadEnd RunStoppableRead(QWidget *window, const std::function<void()> &read, int showAfterMs = 400);

// The read's result, empty unless the read ran to its end.
template <typename Value> class StoppableReadResult : public std::optional<Value>
{
public:
    explicit StoppableReadResult(ReadEnd end)
        : m_end(end)
    {}

    // See ReadEnd::WindowGone.
    bool windowGone() const { return m_end == ReadEnd::WindowGone; }

private:
    ReadEnd m_end;
};

template <typename Read>
auto StoppableRead(QWidget *window, Read read, int showAfterMs = 400)
    -> StoppableReadResult<std::invoke_result_t<Read &>>
{
    std::optional<std::invoke_result_t<Read &>> value;
    const ReadEnd end = RunStoppableRead(
        window, [&] { value.emplace(read()); }, showAfterMs);
    StoppableReadResult<std::invoke_result_t<Read &>> result(end);
    if (end == ReadEnd::Done)
        result.emplace(std::move(*value));
    return result;
}
