#pragma once

#include "order/registration/ProfitEstimate.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "预估毛利": a quick estimate of one order's gross profit. The opener sets TradeID and runs it
// modally; nothing is read back and nothing is written.
class TForm_Profit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Profit(QWidget *owner = nullptr);

    QString TradeID;

    void FormShow();
    void Edit1Change(); // the other fees typed

    QLabel *Label1 = nullptr;       // 应收货款
    QLabel *Label2 = nullptr;       // 应收邮资
    QLabel *Label3 = nullptr;       // 货品成本
    QLabel *Label4 = nullptr;       // 包装成本
    QLabel *Label5 = nullptr;       // 预估毛利, red bold
    QLineEdit *Edit1 = nullptr;     // 其它费用
    QPushButton *BitBtn1 = nullptr; // 确定[&O]

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void showEstimate();

    ProfitEstimate m_amounts;
    double m_otherFees = 0;
    bool m_shown = false;
};
