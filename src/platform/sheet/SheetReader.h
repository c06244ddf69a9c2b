#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading the sheets of workbooks (.xlsx, .xls) and of text files (.csv, .txt) as tables.
// The format is taken from the file's content, not its name. Every cell comes as text, as the
// import windows expect: numbers in their general form ("35.5", "100"), dates as
// "yyyy-MM-dd" (with " HH:mm:ss" when they hold a time), empty cells as "".
namespace Sheet {

// A sheet read as a table: its first non-empty row names the columns, the rows below are the
// data rows (blank rows inside the data are kept, blank rows after it are not).
struct Table
{
    // Column names in sheet order; a column without a title is named "F" + its number (F1, F2,
    // ...). Every row holds exactly columns.size() cells.
    QStringList columns;
    QList<QStringList> rows;

    int rowCount() const { return int(rows.size()); }
    // Index of the first column of that name, compared without regard to case; -1 when none.
    int columnIndex(const QString &name) const;
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }
    // The cell of data row `row` (from 0) in the named column; "" when there is no such column.
    QString text(int row, const QString &column) const;
};

// Names of the sheets in workbook order (chart sheets left out). A text file has one sheet,
// named as the file ("orders.csv"). On failure: an empty list and a message in *error that
// can be shown to the user as it stands.
QStringList sheetNames(const QString &path, QString *error = nullptr);

// Reads one sheet. Names are matched without regard to case, and a name in the form the old
// provider listed ("Sheet1$", "'My sheet$'") finds its sheet too; an empty name reads the first
// sheet. Returns false with a message in *error when the file cannot be read or has no such
// sheet; *table is then left empty.
bool readTable(const QString &path, const QString &sheetName, Table *table,
               QString *error = nullptr);

} // namespace Sheet
