#pragma once

#include "messaging/SmsBookDialog.h"

// "通讯录信息": one entry of the SMS address book (姓名 and 号码).
class TForm_sms_addresslist : public SmsBookDialog
{
    Q_OBJECT

public:
    explicit TForm_sms_addresslist(QWidget *owner = nullptr);

    QLineEdit *DBEdit2 = nullptr;

protected:
    QString secondText() const override;
    void setSecondText(const QString &text) override;
};
