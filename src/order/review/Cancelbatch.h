#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;

// "批量取消交易": cancels every waiting order (stage "确认订单", neither shipped nor received)
// older than the days typed, releasing its reservations. Closes after telling how many were
// cancelled; the caller reloads its list whatever happened.
class TForm_cancelbatch : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_cancelbatch(QWidget *owner = nullptr);

    QLineEdit *suiEdit1 = nullptr; // days
    QProgressBar *suiProgressBar1 = nullptr;
    QPushButton *suiButton1 = nullptr; // 确定
    QPushButton *suiButton2 = nullptr; // 取消

    void FormShow();
    void suiButton1Click();
    void suiButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
};
