#pragma once

#include "core/AppGlobals.h"

#include <QString>

// The settings row of zt_baseInfo and the seller row of zt_UserInfo as typed records, each
// with one reader and one writer. Each table is meant to hold one row; the reader takes the
// first (the lowest key) and the writer writes back to that row by its key only the columns
// that changed, so a second row and what Quilldesk saved meanwhile in other columns stay.
//
// Fields carry the column names. A table without a row, and a column an old file lacks, read
// as false, 0 and empty text.

struct BaseInfoRecord
{
    qint64 RecID = 0; // 0: the table has no row

    // Stock, orders and printing.
    bool negativeStock = false;
    bool bWarningProfitAftSnd = false;
    bool bWarningZeroCost = false;
    bool SkipPreView = false;
    bool bRefuseCreateOrder = false;
    QString SndBillOrder;
    double nMaxWeight = 0;
    bool bCloseStock = false;
    bool bSndSysAftP = false;
    bool bSkipZeroPrice = false;
    bool bRefuseBlackList = false;
    bool bRefuseCreateGoods = false;
    bool bRemarkControl = false;

    // Customer points.
    bool bScore = false;
    int ScoreStyle = 0;
    double bScore_Value = 0;
    bool bIncludePostage = false;

    // Program behaviour.
    QString bakPath;
    int nPageSize = 0;
    bool bHotKey = false;
    bool bHideTray = false;

    // Platform orders: matching and clean-up.
    bool bSkipTaobaoCode = false;
    bool FoldAdr = false;
    bool bTradeNameAsGoodsName = false;
    bool TaobaoCode2GoodsSpec = false;
    bool bSearchGoodsNO = false;
    QString GoodsNOTagHead;
    QString GoodsNOTagTail;
    QString SndStyleShop[3]; // SndStyle1_Shop .. SndStyle3_Shop
    QString SndStyleSoft[3]; // SndStyle1_Soft .. SndStyle3_Soft
    QString SndStyleType[3]; // SndStyle1_Type .. SndStyle3_Type
    bool bAutoSpecDel = false;
    QString sSpecDel[16]; // sSpecDel1 .. sSpecDel16
    bool bIE8 = false;

    // The companion's change queue for the seller's web peer (see QueuesQlnChanges).
    bool bQLN = false;
    QString QLNURL;

    // SMS gateway account. The password stays as the column holds it (sealed); read it with
    // SmsPasswordOf and change it with SetSmsPassword.
    QString SMSUserName;
    QString SMSPWD;

    // Housekeeping.
    QString flag;
    QString FX_ID;
    QString initDate;
    bool upgrade = false;
    bool ShowTip = false;

    bool hasRow() const { return RecID != 0; }
};

// The first row of zt_baseInfo (blank when there is none). Database errors propagate.
BaseInfoRecord ReadBaseInfo();

// Writes the columns in which `after` differs from `before` (the record as read) to the row
// `before` was read from; when `before` has no row, or that row is gone, appends a row with
// those columns, the others taking their defaults. One transaction. Returns the row's key.
qint64 WriteBaseInfo(const BaseInfoRecord &before, const BaseInfoRecord &after);

// The SMS gateway password in the clear: a sealed value is opened, the clear value of an older
// file is taken as it stands. Throws Secrets::Error when a sealed value cannot be opened.
QString SmsPasswordOf(const BaseInfoRecord &record);
// Puts `password` sealed into the record, unless the record holds it sealed already (the
// column then keeps its value and is not written).
void SetSmsPassword(BaseInfoRecord &record, const QString &password);

// Whether registrations are written to the change queue zt_QLNInterface: bQLN, off while
// QLNURL is empty.
bool QueuesQlnChanges(const BaseInfoRecord &record);

// The page size lists use for a stored nPageSize: a whole number from 1 up that an int holds
// (as the column does) as it stands; anything else (0, a negative number, one beyond an int,
// text, nothing) gives 30. The column keeps what it holds.
constexpr int DefaultPageSize = 30;
int PageSizeOf(const QVariant &stored);

// The run-time copy the main window loads: the copied columns as they stand, except the page
// size (PageSizeOf).
TBaseSettings BaseSettingsOf(const BaseInfoRecord &record);

// What the settings dialog's confirmation refreshes in `settings` at once; the other copies
// (SndBillOrder, FoldAdr, ...) wait for the next start. Page sizes as above.
void CopyConfirmedSettings(const BaseInfoRecord &record, TBaseSettings &settings);

// The seller's own data, all text.
struct UserInfoRecord
{
    qint64 rowId = 0; // 0: the table has no row

    QString nikemane;
    QString name;
    QString MS;
    QString Phone;
    QString Email;
    QString QQ;
    QString Adr;
    QString Zip;
    QString website;
    QString Province;
    QString City;
    QString Area;
    QString PackageInclude;
    QString Country;

    bool hasRow() const { return rowId != 0; }
};

// The first row of zt_UserInfo (blank when there is none).
UserInfoRecord ReadUserInfo();
// As WriteBaseInfo, for zt_UserInfo.
qint64 WriteUserInfo(const UserInfoRecord &before, const UserInfoRecord &after);
