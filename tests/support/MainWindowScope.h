#pragma once

#include "core/AppGlobals.h"
#include "shell/Main.h"

namespace testkit {

// The program's main window for one test: Form_main and MainFormRef name it while it lives.
class MainWindowScope
{
public:
    MainWindowScope()
    {
        Form_main = &window;
        MainFormRef = &window;
    }
    ~MainWindowScope()
    {
        Form_main = nullptr;
        MainFormRef = nullptr;
    }
    MainWindowScope(const MainWindowScope &) = delete;
    MainWindowScope &operator=(const MainWindowScope &) = delete;

    TForm_main window;
};

} // namespace testkit
