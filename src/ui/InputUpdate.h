#pragma once

#include "ui/WorkbookChooser.h"

// "选择更新的excel": the workbook and the sheet an import reads. The caller shows it modally
// and reads ImportOk ("1" after a valid 确定, else "0"), WorkbookPath and SheetName.
class TForm_InputUpdate : public WorkbookChooser
{
    Q_OBJECT

public:
    explicit TForm_InputUpdate(QWidget *owner = nullptr);

    void FormShow();

    QString ImportOk = QStringLiteral("0");

protected:
    void setChosen(bool chosen) override;
};
