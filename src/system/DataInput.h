#pragma once

#include "ui/WorkbookChooser.h"

class QRadioButton;

// "数据导入": the first step of an import of goods or customers from a workbook. The opener
// runs it modally and reads ImportKind ("0" nothing, "1" goods, "2" customers), ExcelConnStr
// (the workbook's connection string) and SheetName, then opens the import window of that kind.
class TForm_dataInput : public WorkbookChooser
{
    Q_OBJECT

public:
    explicit TForm_dataInput(QWidget *owner = nullptr);

    QString ExcelConnStr;
    QString ImportKind;

    QRadioButton *RadioButton1 = nullptr; // 商品资料
    QRadioButton *RadioButton2 = nullptr; // 客户资料

protected:
    void setChosen(bool chosen) override;
    bool checkOwnChoice() override;
};
