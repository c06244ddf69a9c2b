#include "goods/GoodsCommands.h"

#include "goods/EditGoods.h"
#include "goods/GoodsClass.h"
#include "goods/GoodsFit.h"
#include "goods/GoodsList.h"
#include "shell/Main.h"

void RegisterGoodsCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // Modal; the shell shows " 商品分类目录" in the status bar while it runs.
    main.bindWindow(QStringLiteral("N18"), [owner] { return new TForm_GoodsClass(owner); });
    // The goods picker's 新建.
    InstallGoodsEditorOpener();
    // A child window with its tab.
    main.bindWindow(QStringLiteral("N157"), [] { return new TForm_GoodsFit; });
    // 货品目录 (Ctrl+G): a child window with its tab, one at a time.
    main.bindWindow(QStringLiteral("N23"), [] { return new TForm_GoodsList; });
}
