#pragma once

#include "core/Failures.h"
#include "platform/dialogs/UserDialogs.h"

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

// A window's work at its first show, run once and guarded as above; later shows (after a hide,
// or back from the task bar) do nothing. `shown` is the window's own mark of that first show.
template <typename Work> void runOnFirstShow(bool &shown, Work &&work)
{
    if (shown)
        return;
    shown = true;
    RunGuarded(std::forward<Work>(work));
}

// A handler of a window as a slot: a failure is shown to the user instead of escaping into
// the event loop, and the window stays as the failing step left it.
template <typename Window, typename... Args>
auto Guarded(Window *window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) { RunGuarded([&] { (window->*handler)(args...); }); };
}
