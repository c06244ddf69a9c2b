#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "自动编号": the numbering rule of the batch numbering: a prefix, the least number of digits of
// the running suffix and its start value, and whether goods that have a number are skipped.
// ApplyMode stays 0 unless 确定[&O] passes its checks (cancel, the title bar, a failed check).
class TForm_CreateNO : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CreateNO(QWidget *owner = nullptr);

    // Results.
    QString Prefix;
    QString DigitsText;
    QString StartText;
    int ApplyMode = 0; // 0 not confirmed, 1 only goods without a number, 2 every goods

    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]

    QLineEdit *suiEdit1 = nullptr;     // 编号前缀
    QLineEdit *suiEdit2 = nullptr;     // 后缀位数
    QLineEdit *suiEdit3 = nullptr;     // 后缀起始值
    QCheckBox *suiCheckBox1 = nullptr; // 忽略编号已存在的货品
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    // The same dialog under another title; without `enterMovesFocus` Enter in the boxes does
    // nothing.
    TForm_CreateNO(QWidget *owner, const QString &title, bool enterMovesFocus);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_enterMovesFocus = true;
};
