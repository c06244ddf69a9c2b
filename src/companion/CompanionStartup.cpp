#include "companion/CompanionStartup.h"

#include "companion/CompanionTradeDetail.h"
#include "companion/Reg.h"
#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "goods/EditGoods.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/BrowserLink.h"
#include "shell/MainSetup.h"
#include "shell/Startup.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QSqlRecord>

bool bQLN = false;

namespace companionstartup_detail {

// The openers stay installed while the window runs and are taken away after it.
class CompanionOpeners
{
public:
    CompanionOpeners() { InstallCompanionOpeners(); }
    ~CompanionOpeners()
    {
        Openers::goodsEditor().uninstall();
        Openers::tradeDetail().uninstall();
    }
    CompanionOpeners(const CompanionOpeners &) = delete;
    CompanionOpeners &operator=(const CompanionOpeners &) = delete;
};

} // namespace companionstartup_detail

bool StartCompanion(const QString &programFile)
{
    bool present = false;
    // A file that cannot be opened or read ends the start with the database's own message.
    const bool ran = RunGuarded([&] {
        present = OpenProgramFolder(programFile);
        if (!present)
            return;
        // Dates are written by the one date module, "yyyy-MM-dd" whatever the locale.
        QApplication::setApplicationDisplayName(QStringLiteral("订单登记"));
        LoadCompanionSettings();
    });
    if (ran && !present)
        dialogs().error(QStringLiteral("数据文件不存在！"));
    return ran && present;
}

void LoadCompanionSettings()
{
    BaseSettings = TBaseSettings();
    BaseSettings.nPageSize = DefaultPageSize;
    bQLN = false;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT nPageSize, bQLN, QLNURL FROM zt_baseInfo ORDER BY RecID LIMIT 1"));
    if (rows.isEmpty()) {
        dialogs().message(QStringLiteral("基本信息获取失败"));
        AppendSettingsRow();
        return;
    }
    const QSqlRecord &row = rows.first();
    BaseSettings.nPageSize = PageSizeOf(row.value(0));
    bQLN = row.value(1).toInt() != 0 && !row.value(2).toString().isEmpty();
}

void InstallCompanionOpeners()
{
    Openers::goodsEditor().install(&RunCompanionGoodsEditor);
    // A new run asks for Kelvo's login password again before its first order detail.
    ResetCompanionTradeDetailLogin();
    Openers::tradeDetail().install([](QWidget *owner, const Openers::TradeDetailRequest &request) {
        OpenCompanionTradeDetail(owner, request.tradeId);
    });
}

int RunQuilldesk(const QStringList &arguments, const QString &programFile)
{
    const CompanionClick click = CompanionClickOf(arguments);
    if (click.flag == 1) {
        dialogs().message(CompanionPrintFlagMessage);
        return 0;
    }
    if (!StartCompanion(programFile))
        return 1;
    companionstartup_detail::CompanionOpeners openers;
    TForm_Reg window;
    window.Click = click;
    window.exec();
    return 0;
}
