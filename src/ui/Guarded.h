#pragma once

#include "platform/dialogs/UserDialogs.h"

#include <exception>

// A handler of a window as a slot: a failure (a database error above all) is shown to the user
// instead of escaping into the event loop, and the window stays as the failing step left it.
template <typename Window, typename... Args>
auto Guarded(Window *window, void (Window::*handler)(Args...))
{
    return [window, handler](Args... args) {
        try {
            (window->*handler)(args...);
        } catch (const std::exception &e) {
            dialogs().error(QString::fromUtf8(e.what()));
        }
    };
}
