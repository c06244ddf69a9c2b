#pragma once

#include "shell/Startup.h"

#include <QString>

class QApplication;

// The whole run of Kelvo for the program file `programFile` (empty: the running program): its
// start-up, what the start-up has to tell, then the message loop; at its end, once every window
// has gone, every data connection is closed. Returns the process exit code.
int RunKelvo(QApplication &app, const CommandRegistration &registerCommands,
             const QString &programFile = QString());
