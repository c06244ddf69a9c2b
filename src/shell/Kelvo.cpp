#include "shell/Kelvo.h"

#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QEvent>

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
    // Every window has gone, those left to a later deletion too; then every connection closes,
    // the last one of each file folding the write-ahead log into the file and removing it and
    // the shared index beside it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Db::closeAllConnections();
    return result;
}
