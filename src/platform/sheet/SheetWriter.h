#pragma once

#include <QColor>
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace Sheet {

// How a cell looks. The default is a plain cell.
struct CellFormat
{
    // Number format; "@" makes the cell text, so "00123" and long numbers stay as typed.
    QString numberFormat;
    QString fontName;
    double fontSize = 0; // points; 0 keeps the workbook's font size
    bool bold = false;
    bool centred = false; // horizontally
    bool right = false;   // horizontally at the right, where figures stand
    bool border = false;  // thin lines on all four sides
    QColor fill;          // solid background; invalid for none
};

// Writes a new .xlsx workbook. Rows and columns count from 0 (row 0 is the sheet's row 1,
// column 0 its column A). Cells go to the sheet added last. Nothing reaches the disk before
// save(); a writer dropped unsaved writes nothing.
class WorkbookWriter
{
public:
    explicit WorkbookWriter(const QString &path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Adds a sheet; false (and the error kept for save()) when the name is not allowed:
    // empty, longer than 31 characters, one of []:*?/\ in it, or already used.
    bool addSheet(const QString &name);

    void writeText(int row, int column, const QString &text, const CellFormat &format = {});
    void writeNumber(int row, int column, double value, const CellFormat &format = {});
    // An empty cell that still shows its format (borders, fill).
    void writeBlank(int row, int column, const CellFormat &format);
    // Width in characters of the default font, as the spreadsheet programs count it.
    void setColumnWidth(int column, double width);

    // Writes the file. False with a message in *error when a cell or sheet was refused or the
    // file could not be written. The writer is spent afterwards.
    bool save(QString *error = nullptr);

private:
    lxw_format *formatFor(const CellFormat &format);
    void noteError(int code, const QString &what);

    QString m_path;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    QString m_error;
};

} // namespace Sheet
