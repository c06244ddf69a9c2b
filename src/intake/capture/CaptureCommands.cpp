/*
 * Binds two command names to factories that make a new window per call; only the Excel import's
 * receives the main window.
 */
#include "intake/capture/CaptureCommands.h"

#include "intake/capture/Inputtrade_excel.h"
#include "intake/capture/Postorder.h"
#include "shell/Main.h"

void RegisterCaptureCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    main.bindWindow(QStringLiteral("N171"), [] { return new TForm_PostOrder; });
    main.bindWindow(QStringLiteral("Excel1"), [owner] { return new TForm_InputTrade_Excel(owner); });
}
