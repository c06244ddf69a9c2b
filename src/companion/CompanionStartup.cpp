#include "companion/CompanionStartup.h"

#include "companion/CompanionProfiles.h"
#include "companion/CompanionTradeDetail.h"
#include "core/AppGlobals.h"
#include "core/Failures.h"
#include "core/SettingsRecord.h"
#include "platform/db/WriteFailures.h"
#include "shell/MainSetup.h"
#include "shell/Startup.h"
#include "ui/Openers.h"

#include <QApplication>

void SetCompanionTitle()
{
    QApplication::setApplicationDisplayName(CompanionTitle);
}

CompanionStart StartCompanion(const QString &programFile)
{
    SetCompanionTitle();
    CompanionStart start;
    bool present = false;
    // A file that cannot be opened or read ends the start with the database's own message.
    const std::optional<QString> failure = FailureOf([&] {
        present = OpenProgramFolder(programFile);
        if (!present)
            return;
        if (DataFileReadOnly())
            start.readOnlyNote = Db::sentence(ReadOnlyDataFileReason()) +
                                 QStringLiteral("\n本次登记的订单不能保存，只能查看数据。"
                                                "请把数据文件改为可写后重新打开订单登记。");
        // Dates need no format of their own: the one date module writes "yyyy-MM-dd" whatever
        // the locale.
        if (const QString told = LoadCompanionSettings(); !told.isEmpty())
            start.messages << told;
    });
    if (failure)
        start.error = *failure;
    else if (!present)
        start.error = MissingDataFileMessage;
    start.started = start.error.isEmpty();
    return start;
}

QString LoadCompanionSettings()
{
    BaseSettings = TBaseSettings();
    const BaseInfoRecord settings = ReadBaseInfo();
    BaseSettings.nPageSize = PageSizeOf(settings.nPageSize);
    if (settings.hasRow())
        return QString();
    // A file that can only be read keeps the initial values: the start has told why.
    if (!DataFileReadOnly())
        AppendSettingsRow();
    return QStringLiteral("基本信息获取失败");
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
