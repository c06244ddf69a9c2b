#pragma once

#include "ui/WorkbookChooser.h"

// "选择Excel": the workbook and the sheet a line import reads. The caller shows it modally
// and reads ExcelConnStr, the chosen workbook's path (empty when the dialog was cancelled or
// closed), and SheetName.
class TForm_InputExcel : public WorkbookChooser
{
    Q_OBJECT

public:
    explicit TForm_InputExcel(QWidget *owner = nullptr);

    QString ExcelConnStr;

protected:
    void setChosen(bool chosen) override;
};
