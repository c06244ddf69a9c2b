#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "打印条码": copies of one goods's label. The opener sets GoodsRecID (and, to show other
// texts than the goods's own, BarCodeText and SpecText) and runs it modally; the user may
// change every value before "确认[&O]", which replaces the label rows by the copies and prints
// them. The dialog stays open for another run until "取消[&C]".
class TForm_PrintBarCode : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_PrintBarCode(QWidget *owner = nullptr);

    int GoodsRecID = 0;
    QString BarCodeText;
    QString SpecText;

    void FormShow();
    void suiButton1Click(); // 确认[&O]
    void suiButton2Click(); // 取消[&C]

    QLineEdit *suiEdit3 = nullptr; // 编号
    QLineEdit *Edit1 = nullptr;    // 名称
    QLineEdit *suiEdit6 = nullptr; // 规格
    QLineEdit *suiEdit1 = nullptr; // 条码
    QLineEdit *suiEdit4 = nullptr; // 零售价
    QLineEdit *suiEdit5 = nullptr; // 会员价
    QLineEdit *suiEdit7 = nullptr; // 货位
    QLineEdit *suiEdit2 = nullptr; // copies
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};

// Prints the label rows as they stand and tells the user what kept them from printing.
void PrintGoodsLabelRows(QWidget *parent);
