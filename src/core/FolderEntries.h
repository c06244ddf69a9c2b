#pragma once

#include <QDir>
#include <QString>

// The path of the entry of `dir` named `name`, matched without regard to letter case as the
// program's older data expect (names stored under another case than the file's own); `name`
// itself in `dir` when no entry matches.
QString EntryIgnoringCase(const QDir &dir, const QString &name, QDir::Filters filters);
