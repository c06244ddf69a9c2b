#pragma once

#include <QString>

class TForm_waiting;

// The run-time copies of the settings row of zt_baseInfo (see core/SettingsRecord.h for the
// row itself). Fields carry the column names; they keep their initial values when the table
// has no row; nPageSize is never below 1.
struct TBaseSettings
{
    int nPageSize = 30;
    bool negativeStock = false;
    bool bWarningZeroCost = false;
    bool bWarningProfitAftSnd = false;
    bool SkipPreView = false;
    bool bRefuseCreateOrder = false;
    bool bSkipZeroPrice = false;
    bool bCloseStock = false;
    bool bSndSysAftP = false;
    bool bRemarkControl = false;
    bool bHideTray = false;
    bool bSearchGoodsNO = false;
    QString GoodsNOTagHead;
    QString GoodsNOTagTail;
    bool bTradeNameAsGoodsName = false;
    bool bAutoSpecDel = false;
    QString sSpecDel[16]; // sSpecDel1 .. sSpecDel16
    bool TaobaoCode2GoodsSpec = false;
    bool bSkipTaobaoCode = false;
    bool bIE8 = false;
    bool FoldAdr = false;
    QString SndBillOrder;
};

// Program-wide values, written at start-up (and BaseSettings when the main window is shown)
// and read everywhere by these names. The connection names are fixed: MainConnStr and
// AuxConnStr name the same connection to db23.db, LocalConnStr and InitConnStr the other two.
extern QString AppDir;
extern QString DbFilePath;
extern QString LocalDbFilePath;
extern QString InitDbFilePath;
extern QString MainDbPath;
extern const QString MainConnStr;
extern const QString AuxConnStr;
extern const QString LocalConnStr;
extern const QString InitConnStr;
extern bool LoginOk;
extern TForm_waiting *Form_waiting;
extern const QString BuildTag;
extern QString CurrentOperator;
extern QString CurrentRole;
extern TBaseSettings BaseSettings;
extern int F8KeyData;

// Reads the settings row of zt_baseInfo into BaseSettings (BaseSettingsOf of
// core/SettingsRecord.h).
void LoadBaseSettings();

// Whether the settings refuse orders of black-listed customers (bRefuseBlackList), read afresh
// from the settings row; false without one.
bool GetRefuseBlackList();
