#include "system/SystemCommands.h"

#include "shell/Main.h"
#include "system/BaseSet.h"

void RegisterSystemCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // 系统 > 系统设置: a modal dialog.
    main.bindWindow(QStringLiteral("N130"), [owner] { return new TForm_baseSet(owner); });
}
