#include "shell/Kelvo.h"

#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QApplication>

int RunKelvo(QApplication &app, const CommandRegistration &registerCommands,
             const QString &programFile)
{
    int result = 1;
    RunGuarded([&] {
        KelvoWindows windows;
        const KelvoStart start = StartKelvo(windows, registerCommands, programFile);
        if (!start.message.isEmpty())
            dialogs().message(start.message);
        result = start.started ? app.exec() : 0;
    });
    Db::closeAllConnectionsAtExit();
    return result;
}
