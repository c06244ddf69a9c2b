#include "intake/capture/CaptureCommands.h"

#include "intake/capture/Postorder.h"
#include "shell/Main.h"

void RegisterCaptureCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N171"), [] { return new TForm_PostOrder; });
}
