#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "批量调价": the price formula "target = source (operator) operand" of the batch price
// change. The results are set only by a 确定[&O] whose checks pass; an empty TargetCaption
// means the dialog was left without a formula.
class TForm_EditGoodsPrice : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_EditGoodsPrice(QWidget *owner = nullptr);

    // Results.
    QString TargetCaption;
    QString SourceCaption;
    QString Operation;
    QString OperandText;
    int ApplyMode = 0; // 1 only goods whose target price is empty or 0, 2 every goods

    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]
    // Fills an empty price box with the offered captions, keeping what was typed.
    void FillPriceBox(QComboBox *box);

    QComboBox *suiComboBox1 = nullptr; // target price
    QComboBox *suiComboBox3 = nullptr; // source price
    QComboBox *suiComboBox2 = nullptr; // operator
    QLineEdit *suiEdit2 = nullptr;     // operand
    QCheckBox *suiCheckBox1 = nullptr; // 仅对价格为空的商品生效
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
