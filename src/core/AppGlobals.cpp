#include "core/AppGlobals.h"

#include "platform/db/Database.h"

#include <QSqlRecord>

QString AppDir;
QString DbFilePath;
QString LocalDbFilePath;
QString InitDbFilePath;
QString MainDbPath;
const QString MainConnStr = QStringLiteral("db23");
const QString AuxConnStr = MainConnStr;
const QString LocalConnStr = QStringLiteral("Local");
const QString InitConnStr = QStringLiteral("init");
bool LoginOk = false;
TForm_waiting *Form_waiting = nullptr;
const QString BuildTag = QStringLiteral("120319");
QString CurrentOperator;
QString CurrentRole;
TBaseSettings BaseSettings;
int F8KeyData = 0;

namespace {

bool flag(const QSqlRecord &row, const char *name)
{
    return row.indexOf(QLatin1String(name)) >= 0 && row.value(QLatin1String(name)).toInt() != 0;
}

QString text(const QSqlRecord &row, const QString &name)
{
    return row.indexOf(name) >= 0 ? row.value(name).toString() : QString();
}

} // namespace

void LoadBaseSettings()
{
    TBaseSettings settings;
    const Db::Rows rows = Db::select(MainConnStr, QStringLiteral("SELECT * FROM zt_baseInfo"));
    if (!rows.isEmpty()) {
        const QSqlRecord &row = rows.first();
        settings.nPageSize = row.value(QStringLiteral("nPageSize")).toInt();
        settings.negativeStock = flag(row, "negativeStock");
        settings.bWarningZeroCost = flag(row, "bWarningZeroCost");
        settings.bWarningProfitAftSnd = flag(row, "bWarningProfitAftSnd");
        settings.SkipPreView = flag(row, "SkipPreView");
        settings.bRefuseCreateOrder = flag(row, "bRefuseCreateOrder");
        settings.bSkipZeroPrice = flag(row, "bSkipZeroPrice");
        settings.bCloseStock = flag(row, "bCloseStock");
        settings.bSndSysAftP = flag(row, "bSndSysAftP");
        settings.bHideTray = flag(row, "bHideTray");
        settings.bSearchGoodsNO = flag(row, "bSearchGoodsNO");
        settings.GoodsNOTagHead = text(row, QStringLiteral("GoodsNOTagHead"));
        settings.GoodsNOTagTail = text(row, QStringLiteral("GoodsNOTagTail"));
        settings.bTradeNameAsGoodsName = flag(row, "bTradeNameAsGoodsName");
        settings.bAutoSpecDel = flag(row, "bAutoSpecDel");
        for (int i = 0; i < 16; ++i)
            settings.sSpecDel[i] = text(row, QStringLiteral("sSpecDel%1").arg(i + 1));
        settings.TaobaoCode2GoodsSpec = flag(row, "TaobaoCode2GoodsSpec");
        settings.bSkipTaobaoCode = flag(row, "bSkipTaobaoCode");
        settings.bIE8 = flag(row, "bIE8");
        settings.FoldAdr = flag(row, "FoldAdr");
        settings.SndBillOrder = text(row, QStringLiteral("SndBillOrder"));
    }
    if (settings.nPageSize == 0)
        settings.nPageSize = 30;
    BaseSettings = settings;
}

bool GetRefuseBlackList()
{
    const QVariant refuse = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT bRefuseBlackList FROM zt_baseInfo ORDER BY RecID LIMIT 1"));
    return refuse.toInt() != 0;
}
