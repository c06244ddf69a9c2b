#include "platform/sheet/SheetSource.h"

#include <QDir>
#include <QFile>

#include <freexl.h>

namespace Sheet::detail {

namespace xlsreader_detail {

QString freexlProblem(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有工作簿");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("文字编码无法识别");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("文件结构异常");
    default:
        return QStringLiteral("错误代码 %1").arg(code);
    }
}

// .xls (BIFF) workbooks through freexl.
class XlsSource : public SheetSource
{
public:
    explicit XlsSource(const QString &path)
        : m_path(path)
    {}
    ~XlsSource() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsSource(const XlsSource &) = delete;
    XlsSource &operator=(const XlsSource &) = delete;

    bool open(QString *error)
    {
        int code = freexl_open(QFile::encodeName(m_path).constData(), &m_handle);
        if (code != FREEXL_OK) {
            // freexl has freed what it made; the handle must not be closed again.
            m_handle = nullptr;
            *error = damagedFileMessage(m_path, freexlProblem(code));
            return false;
        }
        unsigned int value = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK &&
            value != FREEXL_BIFF_PLAIN) {
            *error = QStringLiteral("Excel文件“%1”设置了密码，无法读取；请去掉密码后再导入。")
                         .arg(QDir::toNativeSeparators(m_path));
            return false;
        }
        unsigned int count = 0;
        code = freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
        if (code != FREEXL_OK) {
            *error = damagedFileMessage(m_path, freexlProblem(code));
            return false;
        }
        for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
            const char *name = nullptr;
            code = freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name);
            if (code != FREEXL_OK) {
                *error = damagedFileMessage(m_path, freexlProblem(code));
                return false;
            }
            m_names.append(QString::fromUtf8(name));
        }
        if (m_names.isEmpty()) {
            *error = damagedFileMessage(m_path, QStringLiteral("没有工作表"));
            return false;
        }
        return true;
    }

    QStringList sheetNames() const override { return m_names; }

    bool readSheet(int index, CellGrid *grid, QString *error) override
    {
        int code = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (code == FREEXL_OK)
            code = freexl_worksheet_dimensions(m_handle, &rows, &columns);
        if (code != FREEXL_OK) {
            *error = damagedFileMessage(m_path, freexlProblem(code));
            return false;
        }
        for (unsigned int row = 0; row < rows && row < unsigned(MaxSheetRows); ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue cell;
                code = freexl_get_cell_value(m_handle, row, column, &cell);
                if (code != FREEXL_OK) {
                    *error = damagedFileMessage(m_path, freexlProblem(code));
                    return false;
                }
                if (cell.type == FREEXL_CELL_DOUBLE)
                    setNumberCell(grid, int(row), column, cell.value.double_value);
                else
                    setCell(grid, int(row), column, cellText(cell));
            }
        }
        markXlsErrorCells(m_path, m_names.at(index), grid);
        return true;
    }

private:
    QString cellText(const FreeXL_CellValue &cell) const
    {
        switch (cell.type) {
        case FREEXL_CELL_INT:
            return QString::number(cell.value.int_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(cell.value.text_value);
        case FREEXL_CELL_DATETIME: {
            // A date-and-time cell holding a whole day reads as a date, as in .xlsx files.
            QString text = QString::fromUtf8(cell.value.text_value);
            if (text.endsWith(QLatin1String(" 00:00:00")))
                text.chop(9);
            return text;
        }
        default:
            return QString();
        }
    }

    QString m_path;
    const void *m_handle = nullptr;
    QStringList m_names;
};

} // namespace xlsreader_detail

std::unique_ptr<SheetSource> openXls(const QString &path, QString *error)
{
    auto source = std::make_unique<xlsreader_detail::XlsSource>(path);
    if (!source->open(error))
        return nullptr;
    return source;
}

} // namespace Sheet::detail
