#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The password dialog: sets, changes or (with two empty new boxes) removes the login password.
class TForm_changePWD : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_changePWD(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // old password
    QLineEdit *Edit2 = nullptr; // new password
    QLineEdit *Edit3 = nullptr; // repeat
    QPushButton *BitBtn1 = nullptr; // "确认[&O]"
    QPushButton *BitBtn2 = nullptr; // "关闭[&C]"

    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};
