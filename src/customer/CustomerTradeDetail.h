#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TForm_Customer;

// "客户业务情况统计": the count and three sums over every order of one customer.
class TForm_CustomerTradeDetail : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerTradeDetail(QWidget *owner = nullptr);

    void FormShow();
    void suiButton1Click(); // 确定

    QString CustomerID;

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *suiButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// 统计 of the customer file: the summary of the selected customer.
void OpenCustomerTradeDetail(TForm_Customer &window);
