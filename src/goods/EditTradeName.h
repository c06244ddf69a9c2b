#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "生成交易名称": which trade name the batch fills (交易名1 to 3) and the texts put before and
// after the goods name. ApplyMode stays 0 unless 确定[&O] passes (a trade name is chosen).
class TForm_EditTradeName : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_EditTradeName(QWidget *owner = nullptr);

    // Results.
    QString Prefix;
    QString Suffix;
    QString TargetField; // "Trade_name", "Trade_name2" or "Trade_name3"
    int ApplyMode = 0;   // 0 not confirmed, 1 only goods whose trade name is empty, 2 every goods

    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]

    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *suiEdit1 = nullptr;     // before the goods name
    QLineEdit *suiEdit2 = nullptr;     // after the goods name
    QCheckBox *suiCheckBox1 = nullptr; // 仅对交易名为空的商品生效
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
