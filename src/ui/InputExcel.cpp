#include "ui/InputExcel.h"

TForm_InputExcel::TForm_InputExcel(QWidget *owner)
    : WorkbookChooser(QStringLiteral("Form_InputExcel"), QStringLiteral("选择Excel"), owner)
{}

void TForm_InputExcel::setChosen(bool chosen)
{
    ExcelConnStr = chosen ? WorkbookPath : QString();
}
