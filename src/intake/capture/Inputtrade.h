#pragma once

#include "intake/capture/InputtradeStaging.h"
#include "platform/sheet/SheetReader.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QPushButton;

// "交易数据导入": maps the columns of one sheet to the staged order fields and stages every data
// row as one order with one goods line. The opener sets ExcelConnStr (the workbook's connection
// string, or its bare path) and SheetName, runs the window modally and frees it. The sheet is
// read once per showing; the window closes once the sheet is staged, and after a refusal
// half-way a second 确定 stages only the rows not yet staged.
class TForm_InputTrade : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_InputTrade(QWidget *owner = nullptr);

    QString ExcelConnStr;
    QString SheetName;

    void FormShow();
    void Button1Click();     // 确定[&O]
    void suiButton2Click();  // 取消[&C]

    // The mapping the boxes show now.
    ExcelOrderMapping mapping() const;
    // The box of `field` (ComboBox1 … ComboBox21).
    QComboBox *box(ExcelField field) const { return m_boxes.value(int(field)); }

    QCheckBox *suiCheckBox1 = nullptr; // 系统自动生成
    QPushButton *Button1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    QHash<int, QComboBox *> m_boxes;
    Sheet::Table m_table;
    int m_nextRow = 0; // the first sheet row not yet staged in this showing
};
