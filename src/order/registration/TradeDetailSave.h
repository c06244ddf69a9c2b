#pragma once

#include <QString>

#include <functional>
#include <optional>

// The rows the order detail window shows and corrects: the order (zt_Trade) and the record of
// its customer (zt_Customer), each as text. Numbers are in their general form and dates as
// stored; a column holding no value is the empty text.

struct TradeDetailOrder
{
    QString ID; // the key; never edited
    QString TradeNO;
    QString TradeTime;
    QString sTradeNO;
    QString Shop;
    QString CustomerNeeds;
    QString actionURL;
    QString Total;
    QString PostFee;
    QString TradeValue;
    // Read only: the platform's discount, which TradeValue keeps when it is made again.
    QString favourableMoney;
    QString PayTime;
    QString otherFee;
    QString RcvTime;
    QString ChargeType;
    QString RcvValue;
    QString RcvID;
    QString sndStyle;
    QString PostFee2;
    QString sndTime;
    QString PostID;
    QString weight;
    QString weight2;
    QString packaging;
    QString drawbackValue;
    QString SndTo;
    QString phone;
    QString Zip;
    QString Province;
    QString City;
    QString Area;
    QString Adr;
    QString CustomerID; // the buyer's nickname, the customer's key
    QString CustomerName;
    QString Remark;
    // Read by the companion's window only; Kelvo's leaves them as read.
    QString Country; // the receiver's
    QString Currency;
    QString RcvStyle;
    QString Days;
    // Flags as "1" or "0" (the empty text: no value).
    QString bReach;
    QString bEvaluate_Get;
    QString bEvaluate_Post;
    QString bDrawback;
    QString bTrouble;
    // Shown only.
    bool bRcv = false;
    bool bPackage = false;
    bool bSnd = false;
};

struct TradeDetailCustomer
{
    QString RecID; // the row written back
    QString customerID;
    QString Name;
    QString Class;
    QString Tel;
    QString Country; // read by the companion's window only
    QString province;
    QString City;
    QString Area;
    QString Adr;
    QString Zip;
    QString eMail;
    QString QQ;
    QString memberGrade;
    QString memberID;
    QString purchasing_power;
    QString price_sensitive;
    QString feelings;
    QString style;
};

// The order whose ID is `tradeId`; nullopt when there is none.
std::optional<TradeDetailOrder> ReadTradeDetailOrder(const QString &tradeId);
// The first customer carrying the nickname `customerId`; nullopt when there is none.
std::optional<TradeDetailCustomer> ReadTradeDetailCustomer(const QString &customerId);

// What a column of the window accepts: any text, a number (the empty text clears it), or a
// date with an optional time (the empty text clears it).
enum class TradeDetailValueKind { Text, Number, DateTime };

// Why a column refuses `text` ("“x”不是有效的数值"), or the empty text when it takes it.
QString TradeDetailValueProblem(TradeDetailValueKind kind, const QString &text);

// A number as the window shows it after a recomputation: the Currency value of `value` in
// plain decimals, whole (MoneyFigure::text).
QString TradeDetailMoneyText(double value);

// What the window holds when the user saves: the rows as read and as edited. The customer row
// takes part only when it was read (the customer tab was shown and found it).
struct TradeDetailEdits
{
    std::optional<TradeDetailOrder> loadedOrder;
    TradeDetailOrder order;
    std::optional<TradeDetailCustomer> loadedCustomer;
    TradeDetailCustomer customer;
};

// Whether the save would write a value other than the one stored: a column of the order (a
// number or date by its value, so "82.90" is no change of 82.9, a text as typed) or, when it
// was read, of the customer. Nothing without an order.
bool TradeDetailChanged(const TradeDetailEdits &edits);

// The save of the order detail window. The order's CustomerName becomes the customer's trimmed
// name when that is not empty, its CustomerID the trimmed nickname when that is not empty; then
// the columns that differ from the rows as read (see TradeDetailChanged) are written (the order by its ID, the customer
// by its RecID), and the trade-log entry "修改订单" is added: all in one transaction, the entry
// last. The entry is written on every save, also when nothing changed. Without an order nothing
// is written. Throws on a failure (a value a column refuses, a database error), leaving
// nothing written. `writeLog` (tradeId, event) writes the entry in place of AddTradeLog when
// set: the companion signs its entries its own way.
using TradeLogWriter = std::function<void(const QString &tradeId, const QString &event)>;
void SaveTradeDetail(const TradeDetailEdits &edits, const TradeLogWriter &writeLog = {});

inline const QString TradeDetailSavedEvent = QStringLiteral("修改订单");
