/*
 * Answers two questions of a staged order's submission: whether its buyer is already a customer,
 * adding one if not, and which ship style the settings give for the platform's text.
 */
#include "intake/staging/SubmitLookups.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "operations/CustomerRow.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

bool FindOrCreateCustomer(const QString &nickname, const QString &name, const QString &city,
                          const QString &email, const QString &phone, const QString &adr,
                          const QString &zip, const QString &province, const QString &town,
                          const QString &shopName, const QString &operatorName,
                          bool qqForPaipaiBuyers)
{
    // The nickname alone decides; the other values are used only for a new customer.
    if (FindCustomerByNickname(nickname))
        return true;
    CustomerValues values =
        NewBuyerValues(nickname, name, city, email, phone, adr, zip, province, town, operatorName);
    if (qqForPaipaiBuyers) {
        // Of several shops with the same name the one with the lowest RecID gives the type.
        const QString shopType =
            Db::scalar(MainConnStr,
                       QStringLiteral("SELECT Type FROM zt_Shop WHERE Name = ? ORDER BY RecID "
                                      "LIMIT 1"),
                       {shopName})
                .toString();
        if (shopType == ShopTypePaipai)
            values.QQ = nickname;
    }
    InsertCustomer(values);
    return true;
}

QString MapPlatformShipStyle(const QString &platformStyle, const QString & /*province*/,
                             const QString & /*town*/, const QString & /*adr*/)
{
    // A settings row that is missing has three empty pairs.
    const BaseInfoRecord settings = ReadBaseInfo();
    // With pairs A to X, B to Y and A to Z, the text A gives X, since the third pair is not
    // reached, and C comes back as C.
    for (int pair = 0; pair < 3; ++pair) {
        if (settings.SndStyleShop[pair] == platformStyle)
            return settings.SndStyleSoft[pair];
    }
    return platformStyle;
}
