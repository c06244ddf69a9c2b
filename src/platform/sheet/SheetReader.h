#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <iterator>
#include <map>
#include <optional>
#include <utility>

// Reading the sheets of workbooks (.xlsx, .xls) and of text files (.csv, .txt) as tables.
// The format is taken from the file's content, not its name. Every cell comes as text, as the
// import windows expect: numbers in their general form ("35.5", "100"; "nan", "inf" for one
// that is not finite), dates as "yyyy-MM-dd" (with " HH:mm:ss" when they hold a time), empty
// cells as "". A number whose general form is another number is kept as well (heldNumber), and
// so is what a spreadsheet shows of a cell without a value (valuelessCell): an error value, or a
// formula saved without its result.
namespace Sheet {

// The data rows of a table. Only the cells that hold text are kept, so a sheet with one cell
// far to the right takes what its cells take, not its widest row times its rows; each row
// still reads as a list of exactly width() cells, "" where the sheet has none.
class Rows
{
public:
    // The filled cells of one row: (column from 0, text), in column order.
    using Cells = QList<QPair<int, QString>>;
    using value_type = QStringList;
    using size_type = qsizetype;

    class const_iterator
    {
    public:
        using value_type = QStringList;
        using difference_type = qsizetype;
        using iterator_category = std::forward_iterator_tag;
        const_iterator() = default;
        const_iterator(const Rows *rows, qsizetype index)
            : m_rows(rows)
            , m_index(index)
        {}
        QStringList operator*() const { return m_rows->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        const Rows *m_rows = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = const_iterator;

    Rows() = default;
    // Rows given in full, as a caller builds a table of its own; the width is the longest row's.
    Rows(const QList<QStringList> &rows);

    qsizetype size() const { return m_rows.size(); }
    qsizetype count() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int width() const { return m_width; }

    // Row `row` (from 0) with all width() cells.
    QStringList at(qsizetype row) const;
    QStringList operator[](qsizetype row) const { return at(row); }
    QStringList first() const { return at(0); }
    QStringList last() const { return at(size() - 1); }
    // One cell; "" outside the table.
    QString cell(qsizetype row, int column) const;
    // The number a number cell holds where its text shows another (a spreadsheet shows 15
    // significant digits: the cell holding 99999999999999.984375 reads "100000000000000") or
    // shows it only as a long whole number (from 10^15 on); none for every other cell.
    std::optional<double> heldNumber(qsizetype row, int column) const;
    // The digits the workbook wrote for such a number, as the one who made it wrote them
    // ("99999999999999.99" for the number 99999999999999.984375, "1e308"); none where the file
    // keeps numbers in binary (.xls) or the cell holds no such number.
    std::optional<QString> writtenNumber(qsizetype row, int column) const;
    // What a spreadsheet shows of a cell the file keeps no value for, which reads as "": an
    // error value ("#DIV/0!", "#N/A") or a formula saved without its result ("=B2*C2"); none
    // for every other cell.
    std::optional<QString> valuelessCell(qsizetype row, int column) const;
    // The filled cells kept, over all rows.
    qsizetype cellCount() const { return m_cellCount; }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // Building: the width first, then each row's filled cells in column order.
    void setWidth(int width) { m_width = width; }
    void append(Cells cells);
    void holdNumber(qsizetype row, int column, double value, const QString &written = QString());
    void markValueless(qsizetype row, int column, const QString &shown);

    // Same rows, cell by cell, as width() cells each (their texts).
    friend bool operator==(const Rows &a, const Rows &b);

private:
    QList<Cells> m_rows;
    struct HeldNumber
    {
        double value = 0;
        QString written;
    };
    std::map<std::pair<qsizetype, int>, HeldNumber> m_heldNumbers;
    std::map<std::pair<qsizetype, int>, QString> m_valueless;
    int m_width = 0;
    qsizetype m_cellCount = 0;
};

// A sheet read as a table: its first non-empty row names the columns, the rows below are the
// data rows (blank rows inside the data are kept, blank rows after it are not).
struct Table
{
    // Column names in sheet order; a column without a title is named "F" + its number (F1, F2,
    // ...). Every row reads as exactly columns.size() cells.
    QStringList columns;
    Rows rows;
    // The sheet row of the column names, from 0 (blank rows above it are not data).
    int headerRow = 0;

    int rowCount() const { return int(rows.size()); }
    // The number the spreadsheet shows beside data row `row` (from 0): the header's own row
    // counted, data row 0 of a sheet whose first row holds the names is row 2.
    int sheetRowNumber(int row) const { return headerRow + row + 2; }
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
