/*
 * Reports the outcome of the workbook dialog as the text "1" or "0", which FormShow resets to "0".
 */
#include "ui/InputUpdate.h"

TForm_InputUpdate::TForm_InputUpdate(QWidget *owner)
    : WorkbookChooser(QStringLiteral("Form_InputUpdate"), QStringLiteral("选择更新的excel"), owner)
{}

void TForm_InputUpdate::FormShow()
{
    ImportOk = QStringLiteral("0");
}

void TForm_InputUpdate::setChosen(bool chosen)
{
    ImportOk = chosen ? QStringLiteral("1") : QStringLiteral("0");
}
