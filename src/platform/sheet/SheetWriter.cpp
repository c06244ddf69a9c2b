/*
 * Builds an .xlsx workbook in memory through libxlsxwriter and writes it to disk in one step at
 * the end. Cells go to the current sheet, so a sheet has to be added before them; without one,
 * cell calls do nothing. Cell looks pass through a cache that gives equal formats one library
 * object. Failures do not stop the caller: the first one is kept, later calls carry on, and saving
 * then reports it instead of writing a file.
 */
#include "platform/sheet/SheetWriter.h"

#include "platform/db/LiveFiles.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace Sheet {

namespace sheetwriter_detail {

// The longest text a cell holds.
constexpr qsizetype MaxCellText = 32767;
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// Cache key for formatFor(). The separator keeps neighbouring fields apart: number format "0" with
// no font and no number format with font "0" would otherwise both begin "0". A new field of
// CellFormat belongs here, in isDefault() and in formatFor(), or cells that differ only in it
// share one look.
QString formatKey(const CellFormat &format)
{
    return QStringList{format.numberFormat,
                       format.fontName,
                       QString::number(format.fontSize),
                       QString::number(int(format.bold)),
                       QString::number(int(format.centred)),
                       QString::number(int(format.right)),
                       QString::number(int(format.border)),
                       format.fill.isValid() ? format.fill.name() : QString()}
        .join(QChar(0x1f));
}

bool isDefault(const CellFormat &format)
{
    return format.numberFormat.isEmpty() && format.fontName.isEmpty() && format.fontSize <= 0 &&
           !format.bold && !format.centred && !format.right && !format.border &&
           !format.fill.isValid();
}

} // namespace sheetwriter_detail

WorkbookWriter::WorkbookWriter(const QString &path)
    : m_path(path)
    , m_workbook(workbook_new(QFile::encodeName(path).constData()))
{
    if (!m_workbook)
        m_error = QStringLiteral("内存不足，无法建立工作簿。");
    // The workbook would replace the file when saved.
    else if (Db::isLiveDataFile(path))
        m_error = Db::liveDataFileMessage(path);
}

WorkbookWriter::~WorkbookWriter()
{
    // Still set only when save() did not close the workbook; the formats in m_formats belong to it
    // and go with it.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void WorkbookWriter::noteError(int code, const QString &what)
{
    // The first error wins, so the message names the cause and not what followed from it. Callers
    // may pass every result, as success returns here.
    if (code == LXW_NO_ERROR || !m_error.isEmpty())
        return;
    m_error = what + QStringLiteral("：") + QString::fromUtf8(lxw_strerror(lxw_error(code)));
}

bool WorkbookWriter::addSheet(const QString &name)
{
    if (!m_workbook)
        return false;
    const QByteArray utf8 = name.toUtf8();
    const lxw_error check = workbook_validate_sheet_name(m_workbook, utf8.constData());
    if (check != LXW_NO_ERROR) {
        noteError(check, QStringLiteral("工作表名称“%1”不可用").arg(name));
        return false;
    }
    m_sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    return m_sheet != nullptr;
}

// Null stands for the plain look, which the library takes as no format.
lxw_format *WorkbookWriter::formatFor(const CellFormat &format)
{
    if (sheetwriter_detail::isDefault(format))
        return nullptr;
    const QString key = sheetwriter_detail::formatKey(format);
    if (lxw_format *known = m_formats.value(key))
        return known;
    lxw_format *made = workbook_add_format(m_workbook);
    if (!made)
        return nullptr;
    // The text format is the built-in one, as the spreadsheet programs write it themselves.
    if (format.numberFormat == u"@")
        format_set_num_format_index(made, 49);
    else if (!format.numberFormat.isEmpty())
        format_set_num_format(made, format.numberFormat.toUtf8().constData());
    if (!format.fontName.isEmpty())
        format_set_font_name(made, format.fontName.toUtf8().constData());
    if (format.fontSize > 0)
        format_set_font_size(made, format.fontSize);
    if (format.bold)
        format_set_bold(made);
    // Centring wins when both flags are set.
    if (format.centred)
        format_set_align(made, LXW_ALIGN_CENTER);
    else if (format.right)
        format_set_align(made, LXW_ALIGN_RIGHT);
    if (format.border)
        format_set_border(made, LXW_BORDER_THIN);
    if (format.fill.isValid()) {
        format_set_pattern(made, LXW_PATTERN_SOLID);
        // The mask drops the alpha byte: 0xFFFFC000 becomes 0xFFC000.
        format_set_bg_color(made, lxw_color_t(format.fill.rgb() & 0xFFFFFF));
    }
    m_formats.insert(key, made);
    return made;
}

void WorkbookWriter::writeText(int row, int column, const QString &text, const CellFormat &format)
{
    if (!m_sheet)
        return;
    // Checked before the casts below: the library's column type has 16 bits, so column 65536 would
    // wrap to 0 and land in column A.
    if (row < 0 || row >= sheetwriter_detail::MaxRows || column < 0 ||
        column >= sheetwriter_detail::MaxColumns) {
        noteError(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, QStringLiteral("单元格位置"));
        return;
    }
    QString cell = text.left(sheetwriter_detail::MaxCellText);
    // The cut counts UTF-16 units and can split a surrogate pair: with its high half at index
    // 32766 the low half is lost, so the half left over goes too and 32766 units remain.
    if (!cell.isEmpty() && cell.back().isHighSurrogate())
        cell.chop(1);
    lxw_format *cellFormat = formatFor(format);
    lxw_error result;
    if (cell.isEmpty())
        result = worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), cellFormat);
    else
        result = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                        cell.toUtf8().constData(), cellFormat);
    noteError(result, QStringLiteral("写入单元格"));
}

void WorkbookWriter::writeNumber(int row, int column, double value, const CellFormat &format)
{
    if (!m_sheet)
        return;
    if (row < 0 || row >= sheetwriter_detail::MaxRows || column < 0 ||
        column >= sheetwriter_detail::MaxColumns) {
        noteError(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, QStringLiteral("单元格位置"));
        return;
    }
    noteError(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value,
                                     formatFor(format)),
              QStringLiteral("写入单元格"));
}

void WorkbookWriter::writeBlank(int row, int column, const CellFormat &format)
{
    writeText(row, column, QString(), format);
}

void WorkbookWriter::setColumnWidth(int column, double width)
{
    if (!m_sheet || column < 0 || column >= sheetwriter_detail::MaxColumns)
        return;
    noteError(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr),
              QStringLiteral("设置列宽"));
}

bool WorkbookWriter::save(QString *error)
{
    QString message = m_error;
    if (m_workbook) {
        // A workbook needs at least one sheet, so a writer that got none is saved with an empty
        // one.
        if (!m_sheet && message.isEmpty())
            addSheet(QStringLiteral("Sheet1"));
        if (message.isEmpty()) {
            const lxw_error result = workbook_close(m_workbook);
            // workbook_close() frees the workbook even when it fails; keeping the pointer would
            // make the destructor free it again.
            m_workbook = nullptr;
            if (result != LXW_NO_ERROR)
                message = QStringLiteral("无法写入文件“%1”：%2")
                              .arg(QDir::toNativeSeparators(m_path),
                                   QString::fromUtf8(lxw_strerror(result)));
        }
    } else if (message.isEmpty()) {
        message = QStringLiteral("工作簿已经保存过。");
    }
    // Later cell calls now return before formatFor(), whose cached pointers may have gone with the
    // workbook.
    m_sheet = nullptr;
    if (error)
        *error = message;
    return message.isEmpty();
}

} // namespace Sheet
