#include "stock/StockCommands.h"

#include "shell/Main.h"
#include "stock/Viewstock.h"

void RegisterStockCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N86"), [] { return new TForm_viewstock; });
}
