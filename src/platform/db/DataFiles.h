#pragma once

#include <QString>
#include <QStringList>

// Creation of the program's data files from the shipped SQL texts. Programs never create
// their data files: the build does (and the tests, in a temporary program folder).
namespace DataFiles {

// The data files of the program folder, by base name: "db23", "Local", "init".
QStringList baseNames();

// The SQL files that make up `baseName`: data/schema/<baseName>.sql followed by every
// data/rows/<baseName>/*.sql in name order.
QStringList sqlFilesFor(const QString &dataDir, const QString &baseName);

// Creates `dbPath` from `sqlFiles` in one transaction. Does nothing and returns true when the
// file already exists. On failure removes the partial file, fills `error` and returns false.
bool createFromSql(const QString &dbPath, const QStringList &sqlFiles, QString *error);

// Creates <programDir>/<name>.db for every data file that is missing.
bool createMissing(const QString &dataDir, const QString &programDir, QString *error);

} // namespace DataFiles
