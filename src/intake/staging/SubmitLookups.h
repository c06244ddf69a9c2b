#pragma once

#include <QString>

// The look-ups of the staged-order submission that no other posting shares. Each reads and
// writes on MainConnStr with its values bound; a database error propagates.

// Makes sure the buyer exists as a customer: a nickname not yet in zt_Customer is added with
// the receiver's name, address and contact, registered today by `operatorName`; with
// `qqForPaipaiBuyers` a buyer of a shop of type "拍拍网" also gets the nickname as QQ. An
// existing customer is never changed. Always true.
bool FindOrCreateCustomer(const QString &nickname, const QString &name, const QString &city,
                          const QString &email, const QString &phone, const QString &adr,
                          const QString &zip, const QString &province, const QString &town,
                          const QString &shopName, const QString &operatorName,
                          bool qqForPaipaiBuyers);

// The program's ship style for the platform's ship-style text, by the three pairs of the
// settings (SndStyleN_Shop replaced by SndStyleN_Soft, the lowest pair that matches wins); a
// text that matches no pair comes back as it is. The destination takes no part.
QString MapPlatformShipStyle(const QString &platformStyle, const QString &province,
                             const QString &town, const QString &adr);
