#pragma once

#include <QString>

#include <optional>

// The download log: table Log of the main database, one row per event of the platform
// downloads, the web collector, the staging windows and the submission of staged orders.
// Rows are only ever appended.

// Appends one row: Time is the current moment in the program's form ("yyyy-MM-dd HH:mm:ss",
// the date alone at exactly midnight), then the shop, the event and the error text. Writers
// that keep no error column leave `error` out, and Error stays empty (null); an empty text is
// stored as an empty text.
void WriteLogRow(const QString &event, const QString &shop,
                 const std::optional<QString> &error = std::nullopt);
