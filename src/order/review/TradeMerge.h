#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// "订单合并": the receiver, postage and address of the merged order, picked among the merged
// orders' values (item i of every box belongs to the i-th order) or typed, and the two remark
// texts. The caller fills the boxes and memos, runs it and reads the members and the memos.
class TForm_TradeMerge : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_TradeMerge(QWidget *owner = nullptr);

    QComboBox *ComboBox1 = nullptr;  // 收件人
    QComboBox *ComboBox2 = nullptr;  // 邮资
    QComboBox *ComboBox3 = nullptr;  // 州省
    QComboBox *ComboBox4 = nullptr;  // 市县
    QComboBox *ComboBox5 = nullptr;  // 区镇
    QComboBox *ComboBox6 = nullptr;  // 地址
    QComboBox *ComboBox7 = nullptr;  // 电话
    QComboBox *ComboBox8 = nullptr;  // 邮编
    QPlainTextEdit *Memo1 = nullptr; // 客户备注
    QPlainTextEdit *Memo2 = nullptr; // 客服备注
    QPushButton *Button1 = nullptr;  // 确定
    QPushButton *Button2 = nullptr;  // 取消

    // Read back after the run: 1 after OK, else 0.
    int Confirmed = 0;
    double Postage = 0;
    QString ReceiverName;
    QString Province;
    QString City;
    QString Area;
    QString Address;
    QString Phone;
    QString Zip;
    QString CustomerRemark; // trimmed
    QString ServiceRemark;  // trimmed

    // A receiver picked: the address boxes follow to the same order; the postage stays.
    void ComboBox1Select(int index);
    // OK: the postage must be a number and each remark at most 500 GBK bytes.
    void Button1Click();
    void Button2Click();

    // The text of a memo as stored: its lines end in CR LF.
    static QString MemoText(const QPlainTextEdit *memo);

private:
    QList<QComboBox *> addressBoxes() const;
};
