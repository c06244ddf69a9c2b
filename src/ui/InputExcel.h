#pragma once

#include "ui/WorkbookChooser.h"

// The connection string the import windows hand a workbook over in, as the old provider took it:
// the workbook's full path between fixed texts, no password.
QString ExcelConnectionString(const QString &workbookPath);
// The workbook path inside such a string (between "Data Source=" and ";Mode="); a text without
// those marks is taken as a bare path.
QString WorkbookPathOf(const QString &excelConnStr);

// "选择Excel": the workbook and the sheet a line import reads. The caller shows it modally
// and reads ExcelConnStr, the chosen workbook's connection string (empty when the dialog was
// cancelled or closed), and SheetName.
class TForm_InputExcel : public WorkbookChooser
{
    Q_OBJECT

public:
    explicit TForm_InputExcel(QWidget *owner = nullptr);

    QString ExcelConnStr;

protected:
    void setChosen(bool chosen) override;
};
