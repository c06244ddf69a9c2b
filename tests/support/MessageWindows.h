#pragma once

#include "ui/Openers.h"

#include <QList>

#include <functional>

// Stands in for the SMS, bulk SMS and notice-mail windows the contact commands open: records
// what each was asked, and lets a test answer the mail window.
class MessageWindows
{
public:
    void install();
    void uninstall();

    QList<Openers::SmsRequest> sms;
    QList<QList<Openers::BulkSmsRow>> bulk;
    QList<Openers::NoticeMail> mails;
    // Runs on each mail once it is recorded (a test may set its Sent).
    std::function<void(Openers::NoticeMail &)> onMail;
};
