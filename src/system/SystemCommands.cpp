#include "system/SystemCommands.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Main.h"
#include "system/BaseSet.h"
#include "system/DBGridCfg.h"
#include "system/DataClear.h"
#include "system/DataInput.h"
#include "system/DefineField.h"
#include "system/DefineGoodsDesc.h"
#include "system/DefineToolbar.h"
#include "system/DefineTradeFlag.h"
#include "system/Init.h"
#include "system/InputAccess.h"
#include "system/InputGoods.h"
#include "system/InputdataCustomer.h"
#include "system/Upgrade.h"
#include "ui/Openers.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace systemcommands_detail {

// A modal window of a command that runs its own sequence: the command names itself in the
// status bar while the window is up.
void runModal(TForm_main &main, const QString &status, const std::function<QDialog *()> &create)
{
    main.setStatusPanel(2, status);
    std::unique_ptr<QDialog> window(create());
    window->exec();
    main.setStatusPanel(2, QStringLiteral(" 欢迎使用"));
}

} // namespace systemcommands_detail

void RunExcelImport(QWidget &owner)
{
    QString connStr;
    QString sheet;
    QString kind;
    {
        TForm_dataInput start(&owner);
        start.exec();
        connStr = start.ExcelConnStr;
        sheet = start.SheetName;
        kind = start.ImportKind;
    }
    std::unique_ptr<SheetImportWindow> import;
    if (kind == QStringLiteral("1"))
        import = std::make_unique<TForm_InputGoods>(&owner);
    else if (kind == QStringLiteral("2"))
        import = std::make_unique<TForm_inputdata_customer>(&owner);
    else
        return;
    import->ExcelConnStr = connStr;
    import->SheetName = sheet;
    import->exec();
}

void RegisterSystemCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // 系统 > 系统设置: a modal dialog.
    main.bindWindow(QStringLiteral("N130"), [owner] { return new TForm_baseSet(owner); });
    // 系统 > 系统初始化: a modal dialog.
    main.bindWindow(QStringLiteral("N131"), [owner] { return new TForm_init(owner); });
    // 系统 > 历史数据归档 (hidden): a modal window that shows a period.
    main.bindWindow(QStringLiteral("N146"), [owner] { return new TForm_DataClear(owner); });
    // 系统 > 导入个人版（2.1）数据 (hidden): for the super user alone, a role no login gives.
    main.bindAction(QStringLiteral("N55"), [owner](QObject *) {
        if (CurrentRole != QStringLiteral("超级用户")) {
            dialogs().message(QStringLiteral("您没有此操作权限！"));
            return;
        }
        systemcommands_detail::runModal(*owner, QStringLiteral(" 导入个人版数据"),
                                        [owner] { return new TForm_InputAccess(owner); });
    });
    // 系统 > 从Excel导入数据: the start dialog, then the import window of the kind chosen.
    main.bindAction(QStringLiteral("Excel2"), [owner](QObject *) { RunExcelImport(*owner); });
    // 系统 > 导入2.1个人版数据: the command runs its own sequence; the start-up offers the same
    // window while the upgrade is not done.
    main.bindAction(QStringLiteral("N191"), [owner](QObject *) { RunUpgradeCommand(owner); });
    Openers::upgradeFrom21().install(&OfferUpgradeAtStart);
    // 表格布局配置: no menu item opens it, so the command runs its own sequence.
    main.bindAction(QStringLiteral("N83"), [owner](QObject *) {
        systemcommands_detail::runModal(*owner, QStringLiteral(" 显示表格布局"),
                                        [owner] { return new TForm_DBGridCfg(owner); });
    });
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
