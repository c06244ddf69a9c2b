#pragma once

#include "stock/CountImportWizard.h"

class QGroupBox;
class QLineEdit;
class QToolButton;

// "导入": counted quantities from a counting device's text file, one line per goods with the
// barcode and the quantity in fields cut by a separator, in two pages: the file with its
// format, and the lines that will and will not be imported.
class TForm_InToData_Txt1 : public CountImportWizard
{
    Q_OBJECT

public:
    explicit TForm_InToData_Txt1(QWidget *owner = nullptr);

    // Reads and checks the file and lists the outcome; false when it stopped.
    bool ReadCountFile();

    void SpeedButton1Click();     // browse for the file
    void BitBtn1Click() override; // 上一步
    void BitBtn2Click() override; // 下一步
    // Leaving the format fields.
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();

    QGroupBox *GroupBox1 = nullptr; // 文件格式设置
    QLineEdit *Edit1 = nullptr;     // 条码列位置：
    QLineEdit *Edit2 = nullptr;     // 数量列位置：
    QLineEdit *Edit3 = nullptr;     // 分隔符号：
    QLineEdit *Edit4 = nullptr;     // 请选择文件：
    QToolButton *SpeedButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *newFilePage();
    // A column field left: anything but a whole number above 0 becomes `defaultText`, and the
    // same column as the other field's is refused.
    void leaveColumnField(QLineEdit *field, const QString &defaultText, const QLineEdit *other);

    // Set while a left field is being checked: its message and the focus going back to it
    // leave other fields that are not to be checked then.
    bool m_checkingField = false;
};
