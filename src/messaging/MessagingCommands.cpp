/*
 * Connects the messaging windows to the program at start-up: menu commands are bound to factories
 * that create a window when called, and openers receive functions that other modules can call
 * without knowing the window classes.
 */
#include "messaging/MessagingCommands.h"

#include "messaging/CustomerNotify.h"
#include "messaging/DefineModel.h"
#include "messaging/MS.h"
#include "messaging/MSResult.h"
#include "messaging/Notes.h"
#include "messaging/Notify.h"
#include "shell/Main.h"
#include "shell/TrayIcon.h"
#include "ui/Openers.h"

#include <QAction>

void RegisterMessagingCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // Modal; the tray menu's 记事本 runs the same command.
    main.bindWindow(QStringLiteral("N140"), [owner] { return new TForm_notes(owner); });
    // There may be no tray icon, in which case only the menu command remains. The main window is
    // the connection's context, so the connection ends with it.
    if (TrayIcon *tray = main.trayIcon())
        QObject::connect(tray->notepadAction, &QAction::triggered, owner,
                         [owner] { owner->runMenuCommand(QStringLiteral("N140")); });

    // 手机短信, also toolbar key 139: modal, with no number, order or stage.
    main.bindWindow(QStringLiteral("N14"), [owner] { return new TForm_MS(owner); });
    Openers::orderSms().install(RunOrderSms);
    Openers::bulkSms().install(RunBulkSms);

    // Modal.
    main.bindWindow(QStringLiteral("N159"), [owner] { return new TForm_DefineModel(owner); });

    // The request is copied into the window before exec, and Sent is copied back afterwards, so
    // the caller reads the outcome from the same object it passed in.
    Openers::noticeMail().install([](QWidget *owner, Openers::NoticeMail &mail) {
        TForm_notify window(owner);
        window.TemplateCode = mail.TemplateCode;
        window.MailSubject = mail.MailSubject;
        window.MailTo = mail.MailTo;
        window.TradeID = mail.TradeID;
        window.exec();
        mail.Sent = window.Sent;
    });

    Openers::customerNotify().install(
        [](QWidget *owner, const Openers::CustomerNotifyRequest &request) {
            TForm_CustomerNotify window(owner);
            window.MailTo = request.MailTo;
            window.CustomerID = request.CustomerID;
            window.exec();
        });
}
