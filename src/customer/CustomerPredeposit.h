#pragma once

#include <QDialog>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class RecordGrid;
class TForm_Customer;

// "预存款": the pre-deposit ledger of one customer, newest first, and one deposit (存入) or
// withdrawal (取出) at a time. Each entry books its ledger row and moves the stored balance at
// once.
class TForm_CustomerPredeposit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerPredeposit(QWidget *owner = nullptr);

    void FormShow();
    void suiButton1Click();   // 确定[&O]
    void SpeedButton1Click(); // 导出
    void BitBtn4Click();      // 关闭[&C]

    QString CustomerID;
    QString CustomerName;
    // The balance after the last entry.
    double Balance = 0;

    QDateTimeEdit *DateTimePicker1 = nullptr;
    QRadioButton *suiRadioButton1 = nullptr; // 存入
    QRadioButton *suiRadioButton2 = nullptr; // 取出
    QLineEdit *suiEdit2 = nullptr;           // 金额
    QLineEdit *suiEdit4 = nullptr;           // 摘要
    QPushButton *suiButton1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    RecordGrid *DBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadLedger();
};

// 预存款 of the customer file: the pre-deposit window for the selected customer, then its row
// read again.
void OpenCustomerPredeposit(TForm_Customer &window);
