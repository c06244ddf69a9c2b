#include "messaging/MessagingCommands.h"

#include "messaging/Notify.h"
#include "ui/Openers.h"

void RegisterMessagingCommands(TForm_main &main)
{
    Q_UNUSED(main);
    Openers::noticeMail().install([](QWidget *owner, Openers::NoticeMail &mail) {
        TForm_notify window(owner);
        window.TemplateCode = mail.TemplateCode;
        window.MailSubject = mail.MailSubject;
        window.MailTo = mail.MailTo;
        window.TradeID = mail.TradeID;
        window.exec();
        mail.Sent = window.Sent;
    });
}
