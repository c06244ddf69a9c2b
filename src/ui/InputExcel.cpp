/*
 * Builds the connection string for a chosen workbook and takes the path back out of such a string;
 * the dialog keeps the built string, or an empty one when nothing was chosen.
 */
#include "ui/InputExcel.h"

namespace inputexcel_detail {

const QString sourceMark = QStringLiteral("Data Source=");
const QString modeMark = QStringLiteral(";Mode=");

} // namespace inputexcel_detail

QString ExcelConnectionString(const QString &workbookPath)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + workbookPath +
           QStringLiteral(";Mode=ReadWrite|Share Deny None;Extended Properties=IMEX=1;"
                          "excel 8.0;Persist Security Info=False");
}

QString WorkbookPathOf(const QString &excelConnStr)
{
    using namespace inputexcel_detail;
    const qsizetype from = excelConnStr.indexOf(sourceMark);
    if (from < 0)
        return excelConnStr;
    const qsizetype start = from + sourceMark.size();
    // Searching from the end keeps a path whole that itself contains ";Mode=". With no such mark
    // after the path, all the text behind the source mark is returned.
    const qsizetype end = excelConnStr.lastIndexOf(modeMark);
    if (end < start)
        return excelConnStr.mid(start);
    return excelConnStr.mid(start, end - start);
}

TForm_InputExcel::TForm_InputExcel(QWidget *owner)
    : WorkbookChooser(QStringLiteral("Form_InputExcel"), QStringLiteral("选择Excel"), owner)
{}

void TForm_InputExcel::setChosen(bool chosen)
{
    ExcelConnStr = chosen ? ExcelConnectionString(WorkbookPath) : QString();
}
