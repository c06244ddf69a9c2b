#include "platform/sheet/SheetSource.h"

#include "platform/text/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Sheet::detail {

namespace textsheet_detail {

// Files come from spreadsheet programs and shop platforms: UTF-8 (with or without a byte-order
// mark), UTF-16 with its mark, or the Chinese Windows code page (GBK).
QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Text::fromGbk(bytes);
}

// Comma-separated, unless the first line is plainly tab-separated.
QChar delimiterOf(const QString &text)
{
    qsizetype end = text.indexOf(u'\n');
    const QStringView firstLine = QStringView(text).left(end < 0 ? text.size() : end);
    if (firstLine.contains(u'\t') && !firstLine.contains(u','))
        return u'\t';
    return u',';
}

// Fields may be quoted; a quote inside a quoted field is doubled, and a quoted field may hold
// delimiters and line breaks.
bool parseDelimited(const QString &text, QChar delimiter, CellGrid *grid)
{
    int row = 0;
    int column = 0;
    QString field;
    bool quoted = false;
    bool fieldWasQuoted = false;
    auto endField = [&] {
        setCell(grid, row, column, field);
        field.clear();
        fieldWasQuoted = false;
    };
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch != u'"')
                field += ch;
            else if (i + 1 < length && text.at(i + 1) == u'"')
                field += text.at(++i);
            else
                quoted = false;
        } else if (ch == u'"' && field.isEmpty() && !fieldWasQuoted) {
            quoted = true;
            fieldWasQuoted = true;
        } else if (ch == delimiter) {
            endField();
            if (++column >= MaxSheetColumns)
                return false;
        } else if (ch == u'\r' || ch == u'\n') {
            endField();
            column = 0;
            if (++row >= MaxSheetRows)
                return false;
            if (ch == u'\r' && i + 1 < length && text.at(i + 1) == u'\n')
                ++i;
        } else {
            field += ch;
        }
    }
    endField();
    return true;
}

// A text file is a workbook of one sheet, named as the file.
class TextSheetSource : public SheetSource
{
public:
    TextSheetSource(const QString &path, QString text)
        : m_path(path)
        , m_text(std::move(text))
    {}

    QStringList sheetNames() const override { return {QFileInfo(m_path).fileName()}; }

    bool readSheet(int, CellGrid *grid, QString *error) override
    {
        if (!parseDelimited(m_text, delimiterOf(m_text), grid)) {
            *error = QStringLiteral("文件“%1”的行数或列数超出了工作表的范围，无法读取。")
                         .arg(QDir::toNativeSeparators(m_path));
            return false;
        }
        return true;
    }

private:
    QString m_path;
    QString m_text;
};

} // namespace textsheet_detail

std::unique_ptr<SheetSource> openTextSheet(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件“%1”：%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // Text never holds NUL bytes outside UTF-16; such a file is a picture, archive or the like.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && bytes.contains('\0')) {
        *error = QStringLiteral("文件“%1”不是文本文件，也不是Excel工作簿，无法读取。")
                     .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    return std::make_unique<textsheet_detail::TextSheetSource>(path,
                                                               textsheet_detail::decodeText(bytes));
}

} // namespace Sheet::detail
