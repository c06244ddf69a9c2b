#pragma once

#include "core/DataHelpers.h"
#include "core/MoneyText.h"

#include <QString>
#include <QStringList>

#include <optional>

// The platform types of a shop, as zt_Shop.Type holds them.
inline const QString ShopTypeTaobao = QStringLiteral("淘宝网");
inline const QString ShopTypePaipai = QStringLiteral("拍拍网");
inline const QString ShopTypeOther = QStringLiteral("其它");

// One row of zt_Shop as the shop editor shows it: every value as text, the secrets in clear.
// Pass, Ssession, token, seckey and APIsecret are kept sealed in the table (platform/secrets).
struct ShopRecord
{
    QString RecID;
    QString Name;
    QString Type;
    QString PackageInclude;
    QString Linkman;
    QString Tel;
    QString Province;
    QString City;
    QString Area;
    QString Adr;
    QString Zip;
    QString Email;
    QString QQ;
    QString Website;
    QString CostRate;
    QString ChargeType;
    QString Remark;
    bool bSndAdr = false;
    QString User;
    QString Pass;
    QString Ssession;
    QString Sgettime; // "yyyy-MM-dd HH:mm:ss", empty when never obtained
    QString uin;
    QString token;
    QString spid;
    QString seckey;
    QString APIkey;
    QString APIsecret;
};

// The statement that lists every shop name (column "Name") in the order the shops were
// entered, for lists that run their suggestions as SQL; ReadShopNames() answers its rows.
BoundSql ShopNamesStatement();

// The shop names in the order the shops were entered; with `types`, only the shops of those
// types (ShopTypeTaobao, ...). Names are listed as stored, an empty one included.
QStringList ReadShopNames(const QStringList &types = {});

// The shop whose RecID is `shopRecID` (as text), or nullopt when there is no such row.
// Throws Secrets::Error when a stored secret cannot be opened.
std::optional<ShopRecord> LoadShop(const QString &shopRecID);

struct ShopSaveResult
{
    enum class Status { Saved, EmptyName, DuplicateName, BadCostRate, Missing };

    Status status = Status::Saved;
    QString message; // what to tell the user when not saved
    qint64 recId = 0;

    bool saved() const { return status == Status::Saved; }
};

// Saves the editor's values: a new row for `editMode` "Add", otherwise the row `shopRecID`.
// Values are trimmed and an empty commission counts as 0. Refuses an empty name, a name
// another shop has, and a commission that is not a number, before anything is written.
// Ssession and Sgettime are written only for a "淘宝网" shop with both filled; APIkey and
// APIsecret never.
ShopSaveResult SaveShop(const QString &editMode, const QString &shopRecID, ShopRecord values);

// Deletes every shop of that name; false when there was none. Orders naming it stay as
// they are.
bool DeleteShopsNamed(const QString &name);

// The shop's commission on `amount`: its CostRate times the amount, rounded as a product of two
// currency values is; 0 for an unknown shop.
MoneyFigure GetShopCostRate(const QString &shopName, double amount);
