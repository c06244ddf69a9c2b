#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

// Runs `work` and answers the message of a failure it throws (a database error above all), or
// nothing when it ran through; whatever the work did before it failed stays done. For logic
// that goes on after a failed step and leaves the telling to its window.
template <typename Work> std::optional<QString> FailureOf(Work &&work)
{
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}
