#pragma once

#include <QString>

// The copy of a shop's data file that a run works on, unless it works in place: what the
// program reads when it next opens that file. A run killed midway leaves its last commits in
// the file's write-ahead log alone and, killed while it folded the log into the file, a file of
// pages from two states, which only the log makes whole; a copy of the file without its log
// is older than the shop, or no database at all.
//
// Copies the committed state of `source` (log included) into `target`, made here. False with
// the reason in *error when either file fails.
bool CopyShopFile(const QString &source, const QString &target, QString *error);
