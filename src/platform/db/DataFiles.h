#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Creation of the program's data files from the shipped SQL texts. Programs never create
// their data files: the build does (and the tests, in a temporary program folder).
namespace DataFiles {

// The data files of the program folder, by base name: "db23", "Local", "init".
QStringList baseNames();

// The SQL files of the rows `baseName` ships with: every data/rows/<baseName>/*.sql in name
// order.
QStringList rowFilesFor(const QString &dataDir, const QString &baseName);

// Creates `dbPath` from the SQL text `schema` and then `sqlFiles`, in one transaction. Does
// nothing and returns true when the file already exists. On failure removes the partial file,
// fills `error` and returns false.
bool createFromSql(const QString &dbPath, const QByteArray &schema, const QStringList &sqlFiles,
                   QString *error);
bool createFromSql(const QString &dbPath, const QStringList &sqlFiles, QString *error);

// Creates <programDir>/<name>.db for every data file that is missing: the schema built into the
// program (shippedSchema) with the rows of `dataDir`. The files are readable by their owner
// only, like every file the programs make of the user's data.
bool createMissing(const QString &dataDir, const QString &programDir, QString *error);

// Creates the empty file `path` readable and writable by its owner only; false (with a reason,
// and errno in *systemError) when it exists already or cannot be made. SQLite fills such a file
// as a new database, and gives its journal the same rights.
bool createUserOnlyFile(const QString &path, QString *error, int *systemError = nullptr);

// The SQL text of the schema the program ships for `baseName`, built into the program. For the
// main file, data/schema/db23.sql followed by the kept tables the build writes from their
// definition (core/KeptForm.h).
QByteArray shippedSchema(const QString &baseName);

// Tables and views with their columns, by name as written.
using Shape = QMap<QString, QStringList>;

// The shape the SQL text `schema` creates; empty with *error set when it does not run.
Shape shapeOfSchema(const QByteArray &schema, QString *error);
// The shape of the database file `path`, opened read-only.
Shape shapeOfFile(const QString &path, QString *error);
// The CREATE statements of the indexes, views and triggers the SQL text `schema` makes:
// indexes, then views, then triggers, each kind in the order made. Empty with *error set when
// the schema does not run.
QStringList schemaObjectStatements(const QByteArray &schema, QString *error);

// What `present` lacks of `required`, letter case ignored: "table" for a missing table or
// view, "table.column" for a missing column.
QStringList missingFrom(const Shape &required, const Shape &present);

} // namespace DataFiles
