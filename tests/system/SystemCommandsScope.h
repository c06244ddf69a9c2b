#pragma once

#include "shell/Main.h"
#include "system/SystemCommands.h"
#include "ui/Openers.h"

namespace system_test {

// The system commands bound on a test's main window. Binding them installs the start-up's
// upgrade offer, an opener of the whole program; the scope takes it back when it ends.
class SystemCommandsScope
{
public:
    explicit SystemCommandsScope(TForm_main &main) { RegisterSystemCommands(main); }
    ~SystemCommandsScope() { Openers::upgradeFrom21().uninstall(); }
    SystemCommandsScope(const SystemCommandsScope &) = delete;
    SystemCommandsScope &operator=(const SystemCommandsScope &) = delete;
};

} // namespace system_test
