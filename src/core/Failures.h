#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

// The text the user is told for a failure: what it says, but for a statement that needs a table,
// view or index of the shipped main schema that the data file lacks or holds in an older
// definition (its upgrade at an opening could not make it yet, or was not tried on a file that
// can only be read), which says so in Chinese instead of SQLite's "no such table" or "no such
// column", and for a statement the disk or the other program kept from writing (a full disk, a
// read-only file or folder), which says why in Chinese.
QString FailureText(const std::exception &failure);

// True when the main data file could only be opened for reading: nothing of the session can be
// written (the upgrade, the day's stamp, any change).
bool DataFileReadOnly();
// Why the main data file cannot be written, without final punctuation.
QString ReadOnlyDataFileReason();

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
