#include "system/SystemCommands.h"

#include "shell/Main.h"
#include "system/BaseSet.h"
#include "system/DefineField.h"
#include "system/DefineGoodsDesc.h"
#include "system/DefineToolbar.h"
#include "system/DefineTradeFlag.h"
#include "system/Init.h"

void RegisterSystemCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // 系统 > 系统设置: a modal dialog.
    main.bindWindow(QStringLiteral("N130"), [owner] { return new TForm_baseSet(owner); });
    // 系统 > 系统初始化: a modal dialog.
    main.bindWindow(QStringLiteral("N131"), [owner] { return new TForm_init(owner); });
    // 自定义 > 自定义字段 and 其它界面布局: modal dialogs.
    main.bindWindow(QStringLiteral("N193"), [owner] { return new TForm_DefineField(owner); });
    main.bindWindow(QStringLiteral("N57"), [owner] { return new TForm_DefineOther(owner); });
    // 自定义 > 货运单货品项: a modal dialog.
    main.bindWindow(QStringLiteral("N223"), [owner] { return new TForm_DefineGoodsDesc(owner); });
    // 自定义 > 工具栏, also the toolbar's double-click: the designer, then the band.
    main.bindAction(QStringLiteral("N209"), [owner](QObject *) { OpenToolbarDesigner(*owner); });
    // 自定义 > 订单标记: a modal dialog.
    main.bindWindow(QStringLiteral("N12"), [owner] { return new TForm_DefineTradeFlag(owner); });
}
