#pragma once

#include <QDialog>

class DropDownComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "邮资收益": for the orders shipped in the period, of every shop or of one, the postage the
// customers were charged, what the carriers were paid, and the difference.
class TForm_staPostageProfit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_staPostageProfit(QWidget *parent = nullptr);

    void FormShow();
    void suiComboBox1Enter(); // the shop list, loaded once
    void suiButton1Click();   // 确定

    DropDownComboBox *suiComboBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr; // from
    QDateEdit *DateTimePicker2 = nullptr; // to
    QPushButton *suiButton1 = nullptr;    // 确定
    QLineEdit *Edit1 = nullptr;           // 预收邮资
    QLineEdit *Edit2 = nullptr;           // 实际邮资
    QLineEdit *Edit3 = nullptr;           // 邮资收益

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};
