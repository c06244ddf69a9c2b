/*
 * Ties the main window's API1 command to a function creating the order window.
 */
#include "intake/staged/StagedOrderCommands.h"

#include "intake/staged/APIPost.h"
#include "shell/Main.h"

void RegisterStagedOrderCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("API1"), [] { return new TForm_APIPost; });
}
