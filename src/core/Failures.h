#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

// The text the user is told for a failure: what it says, but for a statement that needs a table,
// view or index of the shipped main schema that the data file lacks (its upgrade at an opening
// could not make it yet), which says so in Chinese instead of SQLite's "no such table", and for a
// statement the disk or the other program kept from writing (a full disk, a read-only file or
// folder), which says why in Chinese.
QString FailureText(const std::exception &failure);

// Runs `work` and answers the message of a failure it throws (a database error above all), or
// nothing when it ran through; whatever the work did before it failed stays done. For logic
// that goes on after a failed step and leaves the telling to its window.
template <typename Work> std::optional<QString> FailureOf(Work &&work)
{
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const std::exception &e) {
        return FailureText(e);
    }
}
