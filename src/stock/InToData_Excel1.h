#pragma once

#include "platform/sheet/SheetReader.h"
#include "stock/CountImportWizard.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;

// "从Excel导入": counted quantities from one sheet of a workbook, in three pages: the file and
// sheet, the matching of the sheet's columns to 条码 and 数量, and the rows that will and will
// not be imported.
class TForm_InToData_Excel1 : public CountImportWizard
{
    Q_OBJECT

public:
    explicit TForm_InToData_Excel1(QWidget *owner = nullptr);

    void SpeedButton1Click();     // browse for the workbook
    void BitBtn1Click() override; // 上一步
    void BitBtn2Click() override; // 下一步
    void SpeedButton2Click();     // 添加
    void ListView1DblClick();     // takes the selected match back

    // Page 1
    QLineEdit *Edit1 = nullptr; // 请选择文件：
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Label3 = nullptr;       // 文件模板
    QComboBox *ComboBox1 = nullptr; // 请选择工作表：
    // Page 2
    QListWidget *ListBox1 = nullptr;     // 文件字段：
    QListWidget *ListBox2 = nullptr;     // 系统字段：
    QPushButton *SpeedButton2 = nullptr; // 添加
    QTreeWidget *ListView1 = nullptr;    // 匹配结果：

private:
    void buildUi();
    QWidget *newFilePage();
    QWidget *newMatchPage();
    // Page 1 to page 2: the file checks, then the matching built from the sheet's columns.
    void openMatching();
    // Page 2 to page 3: the row check.
    void checkSheet();
    void addMatch(int column, const QString &fileField, const QString &systemField);
    // The sheet column matched to `systemField`; -1 when none.
    int matchedColumn(const QString &systemField) const;

    Sheet::Table m_table;
};
