#include "stock/StockCommands.h"

#include "shell/Main.h"
#include "stock/StockIN.h"

void RegisterStockCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // 库存 > 入库管理 > 货品入库 (F10, toolbar, navigation "#HPRK").
    main.bindWindow(QStringLiteral("N46"), [owner] { return new TForm_StockIN(owner); });
}
