#pragma once

#include <QString>

#include <optional>

// Remembered choices of the order windows: the table LocalMemory on AuxConnStr, one row per
// key (Name) holding its text (Value). The companion program keeps keys of its own there too.
namespace LocalMemory {

// The keys the order windows use.
namespace Keys {
inline const QString QuilldeskShop = QStringLiteral("Quilldesk_Shop");
inline const QString QuilldeskChargeType = QStringLiteral("TradeQuilldesk_ChargeType");
inline const QString QuilldeskSndStyle = QStringLiteral("Quilldesk_SndStyle");
inline const QString QuilldeskPriceSpec = QStringLiteral("Quilldesk_PriceSpec");
inline const QString SellShop = QStringLiteral("SellReg_Shop");
inline const QString SellChargeType = QStringLiteral("SellReg_ChargeType");
inline const QString SellPrint = QStringLiteral("Sell_Print");     // "1": print the receipt
inline const QString SellOpenBox = QStringLiteral("Sell_OpenBox"); // "1": open the drawer
inline const QString PackageOperator = QStringLiteral("MyPackageOperator");
// The companion's registration window.
inline const QString RegShop = QStringLiteral("Reg_Shop");
inline const QString RegChargeType = QStringLiteral("Quilldesk_ChargeType");
inline const QString RegSndStyle = QStringLiteral("Reg_SndStyle");
} // namespace Keys

// The value kept under `key`; nullopt when there is no row (an empty value is a value).
std::optional<QString> read(const QString &key);

// Keeps `value` under `key`: afterwards the key has exactly one row, holding `value`.
void write(const QString &key, const QString &value);

// Forgets `key`: every row of it goes.
void remove(const QString &key);

} // namespace LocalMemory
