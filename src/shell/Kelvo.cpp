#include "shell/Kelvo.h"

#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Main.h"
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
        if (!start.started) {
            result = 0;
            return;
        }
        // Ended by exit(), which leaves every loop of the thread and keeps them from starting:
        // the Quit that the closing of the last window posts is dropped by any window shown or
        // event loop begun before it is taken, and the end may come inside a read's loop.
        QObject::connect(windows.main.get(), &TForm_main::programEnds, &app,
                         [] { QCoreApplication::exit(0); });
        result = app.exec();
        // That Quit may still wait; it has nothing left to end.
        QCoreApplication::removePostedEvents(&app, QEvent::Quit);
    });
    Db::closeAllConnectionsAtExit();
    return result;
}
