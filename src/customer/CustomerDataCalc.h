#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class TForm_Customer;

// "整理客户数据": which of the customers' running totals the tidy-up recomputes from the
// orders. Each member is 1 when chosen, else 0 (also after 取消 or the title bar's close).
class TForm_CustomerDataCalc : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerDataCalc(QWidget *owner = nullptr);

    void FormShow();
    void suiButton1Click(); // 确定[&O]
    void suiButton2Click(); // 取消[&C]

    int RecountTimes = 0;
    int RecountAmounts = 0;
    int RecountScore = 0;
    int RecountLastTradeDate = 0;

    QCheckBox *suiCheckBox2 = nullptr; // 重新计算交易次数
    QCheckBox *suiCheckBox1 = nullptr; // 重新计算交易额毛利
    QCheckBox *suiCheckBox3 = nullptr; // 重新计算积分
    QCheckBox *suiCheckBox4 = nullptr; // 重新最后交易时间
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// 数据整理 of the customer file: the choice, the recount of every customer, the page again.
void RunCustomerTidyUp(TForm_Customer &window);
