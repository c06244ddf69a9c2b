#include "messaging/MessagingCommands.h"

#include "messaging/Notes.h"
#include "shell/Main.h"
#include "shell/TrayIcon.h"

#include <QAction>

void RegisterMessagingCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // Modal; the tray menu's 记事本 runs the same command.
    main.bindWindow(QStringLiteral("N140"), [owner] { return new TForm_notes(owner); });
    if (TrayIcon *tray = main.trayIcon())
        QObject::connect(tray->notepadAction, &QAction::triggered, owner,
                         [owner] { owner->runMenuCommand(QStringLiteral("N140")); });
}
