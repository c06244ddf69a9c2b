/*
 * Puts recorders in place of the three message openers and takes them out again; the recorders
 * capture this object, so uninstall them before it goes.
 */
#include "support/MessageWindows.h"

void MessageWindows::install()
{
    Openers::orderSms().install(
        [this](QWidget *, const Openers::SmsRequest &request) { sms << request; });
    Openers::bulkSms().install(
        [this](QWidget *, const QList<Openers::BulkSmsRow> &rows) { bulk << rows; });
    Openers::noticeMail().install([this](QWidget *, Openers::NoticeMail &mail) {
        // This copy is taken before onMail can change the mail.
        mails << mail;
        if (onMail)
            onMail(mail);
    });
}

void MessageWindows::uninstall()
{
    Openers::orderSms().uninstall();
    Openers::bulkSms().uninstall();
    Openers::noticeMail().uninstall();
}
