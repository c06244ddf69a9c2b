#pragma once

#include "core/AppGlobals.h"
#include "shell/Main.h"

namespace testkit {

// The program's main window for one test: MainWindow() names it while it lives.
class MainWindowScope
{
public:
    MainWindowScope() { SetMainWindow(&window); }
    ~MainWindowScope() { SetMainWindow(nullptr); }
    MainWindowScope(const MainWindowScope &) = delete;
    MainWindowScope &operator=(const MainWindowScope &) = delete;

    TForm_main window;
};

} // namespace testkit
