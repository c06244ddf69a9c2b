#pragma once

#include "core/Failures.h"
#include "platform/dialogs/UserDialogs.h"

#include <QMetaObject>
#include <QObject>
#include <QShowEvent>

#include <utility>

// Runs `work` and shows a failure (a database error above all) to the user instead of letting
// it escape; whatever the work did before it failed stays done. Answers whether the work ran
// through. For steps that are not a handler of their own: a window's first show, one part of a
// longer handler that must go on, a start-up step.
template <typename Work> bool RunGuarded(Work &&work)
{
    const std::optional<QString> failure = FailureOf(std::forward<Work>(work));
    if (failure)
        dialogs().error(*failure);
    return !failure;
}

// How a window's first show differs from the plain one; the defaults suit most windows.
struct FirstShowOptions
{
    // When set, a show the window system makes on its own (back from the task bar) passes by
    // and does not count as the first show: only a show the program asks for does.
    const QShowEvent *askedShowsOnly = nullptr;
    // When set, the work waits for the event loop with this window as its context, so the
    // window stands on the screen before anything the work shows sits over it.
    QObject *afterEventLoopOf = nullptr;
};

// A window's work at its first show, run once and guarded as above; later shows (after a hide,
// or back from the task bar) do nothing. `shown` is the window's own mark of that first show.
template <typename Work>
void runOnFirstShow(bool &shown, Work &&work, const FirstShowOptions &options = {})
{
    if (shown || (options.askedShowsOnly && options.askedShowsOnly->spontaneous()))
        return;
    shown = true;
    if (options.afterEventLoopOf)
        QMetaObject::invokeMethod(
            options.afterEventLoopOf,
            [work = std::forward<Work>(work)]() mutable { RunGuarded(work); },
            Qt::QueuedConnection);
    else
        RunGuarded(std::forward<Work>(work));
}

// A handler of a window as a slot: a failure is shown to the user instead of escaping into
// the event loop, and the window stays as the failing step left it.
template <typename Window, typename... Args>
auto Guarded(Window *window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) { RunGuarded([&] { (window->*handler)(args...); }); };
}
