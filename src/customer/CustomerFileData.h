#pragma once

#include "core/DataHelpers.h"
#include "ui/LayoutList.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the customer file window reads and writes, without the window: its list, the tree and
// search filters with their suggestions, the row colours, the commands on one customer, the
// orders tab, the contact links and the window memory. Everything runs on MainConnStr (the
// memory on AuxConnStr) with its values bound.

// The search modes, in the order of the mode box.
enum CustomerSearchMode {
    CustomerShowAll,
    CustomerByNickname,
    CustomerByName,
    CustomerByEmail,
    CustomerByCity,
    CustomerByAddress,
    CustomerByZip,
    CustomerByTel,
    CustomerByCellphone,
    CustomerByQQ,
    CustomerByStyle,
    CustomerByPurchasingPower,
    CustomerByPriceSensitivity,
    CustomerByFeelings,
    CustomerByMemberID,
    CustomerFuzzy,
    CustomerBlacklist,
};
QStringList CustomerSearchModes();

// The customers a search in `mode` finds for `text` (already trimmed): every customer whose
// times is not -1000 (so never one whose times is empty), and whose mode column contains the
// text, letter case of A to Z ignored. CustomerShowAll adds no term; CustomerFuzzy,
// CustomerBlacklist and no mode (-1) look in twelve columns. The text is bound, its % and _ are
// plain characters.
BoundSql CustomerSearchCondition(int mode, const QString &text);
// What the search box offers in `mode`: up to 50 values of the mode's column, newest customer
// first, or every distinct value (style, purchasing power, price sensitivity, feelings);
// empty values left out. Nothing for the modes that filter at once.
QStringList CustomerSearchSuggestions(int mode);
// What choosing `mode` does to the list: every customer (显示全部, 模糊查询, no mode), the
// blacklisted ones (显示黑名单), or nothing (nullopt: the other modes only fill suggestions).
std::optional<BoundSql> CustomerModeFilter(int mode);

// The tree's two roots and its node of customers without a class.
inline const QString CustomerClassRootText = QStringLiteral("客户分类");
inline const QString MemberGradeRootText = QStringLiteral("会员级别");
inline const QString UnclassifiedCustomerText = QStringLiteral("未分类");
// The filter of the tree node `text` whose parent node reads `parentText` (empty for a
// root): a root lists every customer, "未分类" the customers without a class, a node under
// "客户分类" its class, any other node its member grade. The texts decide in that order.
BoundSql CustomerTreeFilter(const QString &text, const QString &parentText);

// The list of the window: layout "客户档案" of zt_Customer, the hidden values RecID,
// customerID, blacklist, flag (each with a zero-width column) and Class, newest customer first
// by RecID, the amounts and counts sorted as numbers.
LayoutListSpec CustomerListSpec();

// A customer row's colours from its hidden values: blacklisted white on black, marked white on
// teal (also when blacklisted).
LayoutRowColours CustomerRowColours(const QString &blacklist, const QString &flag);

// --- commands on one customer, found by nickname (the first row by RecID when two carry it)

// Marks or unmarks the customer (flag), or puts it on or takes it off the blacklist. False,
// and nothing written, when no customer carries the nickname.
enum class CustomerFlag { Mark, Blacklist };
bool SetCustomerFlag(const QString &customerId, CustomerFlag flag, bool on);
// Gives the customer the class `className`. False when no customer carries the nickname.
bool AssignClassToCustomer(const QString &customerId, const QString &className);
// Deletes every customer row of the nickname (its orders and ledgers stay); false when there
// is none.
bool DeleteCustomerRows(const QString &customerId);
// The customer's e-mail address or QQ value; nullopt when no customer carries the nickname.
std::optional<QString> ReadCustomerEmail(const QString &customerId);
std::optional<QString> ReadCustomerQQ(const QString &customerId);
// The customer's Remark by RecID; nullopt when the row is gone.
std::optional<QString> ReadCustomerRemarkByRecId(qint64 recId);

// --- the orders tab

// The columns of the order list: title, field, width; the last (RecID) has no title and no
// width. The order key ID is read from the rows without a column.
struct CustomerTradeColumn
{
    const char *title;
    const char *field;
    int width;
};
QList<CustomerTradeColumn> CustomerTradeColumns();
// The first and last money columns, which a title click sorts as numbers.
inline constexpr int FirstTradeMoneyColumn = 6;
inline constexpr int LastTradeMoneyColumn = 11;
// Every order of the nickname, of every stage, in table order.
Db::Rows ReadCustomerTrades(const QString &customerId);
// True when an order of key `tradeId` exists.
bool CustomerTradeExists(const QString &tradeId);

// --- contact links

// True for a QQ number: digits only, at least one.
bool IsQqNumber(const QString &qq);
// The QQ web chat with `qq` at `host` (a base address), naming `site` as the asking site.
QUrl QqChatUrl(const QString &host, const QString &qq, const QString &site);
// The Wangwang contact page of `nickname` at `host`; the nickname is percent-encoded.
QUrl WangwangUrl(const QString &host, const QString &nickname);

// --- export

// Whether an export writes the column titled `caption` as text: every column except the
// amounts and counts (titles holding "交易额" or "邮资", and 交易次数, 毛利, 预存余额, 挂账金额,
// 实际收费, 其他费用, 最后成交价, 货款合计).
bool IsCustomerExportTextColumn(const QString &caption);

// --- window memory (MyStyle)

// The remembered search mode (1 "按网名查询" when none is stored) and its storing.
int LoadCustomerSearchMode();
void SaveCustomerSearchMode(int mode);
// The tree's width and the height of the tabs; -1 when none is stored.
int LoadCustomerTreeWidth();
int LoadCustomerTabsHeight();
void SaveCustomerTreeWidth(int width);
void SaveCustomerTabsHeight(int height);
