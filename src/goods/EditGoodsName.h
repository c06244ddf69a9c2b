#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "修改品名": what the batch name change does to every name: put a prefix and a suffix around
// it (修饰), or remove a text from it (剔除, which wins when both are ticked). ApplyMode 0 when
// neither is ticked or the dialog is left without 确定[&O].
class TForm_EditGoodsName : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_EditGoodsName(QWidget *owner = nullptr);

    // Results.
    QString Prefix;
    QString Suffix;
    QString RemoveText;
    int ApplyMode = 0; // 0 nothing, 1 修饰, 2 剔除

    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]

    QCheckBox *suiCheckBox1 = nullptr; // 修饰
    QLineEdit *suiEdit1 = nullptr;     // prefix
    QLineEdit *suiEdit2 = nullptr;     // suffix
    QCheckBox *suiCheckBox2 = nullptr; // 剔除
    QLineEdit *suiEdit3 = nullptr;     // text removed
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
