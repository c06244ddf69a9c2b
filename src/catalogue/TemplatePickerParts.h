#pragma once

class QComboBox;
class QDialog;
class QPushButton;
class QString;

// What the template pickers (waybill, SMS) are made of.
struct TemplatePickerParts
{
    QComboBox *box = nullptr;      // the editable template box
    QPushButton *ok = nullptr;     // "BitBtn1", 确定[&O]
    QPushButton *cancel = nullptr; // "BitBtn2", 取消[&C]
};

// Lays out a template picker on `dialog`: the editable box named `boxName` in the group
// "选择模板：", the two buttons at the right under it.
TemplatePickerParts BuildTemplatePicker(QDialog *dialog, const QString &boxName);
