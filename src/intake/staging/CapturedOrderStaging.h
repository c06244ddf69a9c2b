#pragma once

#include "core/MoneyText.h"
#include "intake/staging/CapturedGoodsMatching.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The writers that stage orders captured from platform seller pages, order reports and order
// CSV files: the web collector and the download staging window both stage through them, each
// with a CaptureTask of its own. Every value is bound; each writer notes duplicates and misses
// in the download log (table Log, without an error text) under the task's shop.

// A deal the collector took from a platform's order list page.
struct CollectedDeal
{
    QString TradeNO;
    QString Status;
    QString Title;
    QDateTime DealTime;
    QString Buyer;
    QString Extra;
};

// What the writers of one window work with.
struct CaptureTask
{
    QString TaskShopName;   // zt_Shop.Name: the shop of the log lines and of the flagging
    QString ShopChargeType; // zt_Shop.ChargeType: the charge type of a staged order
    // The run stamp of the current order report import (dTimeStamp of the rows met); 0 until
    // one runs, and always 0 in the staging window.
    qint64 ImportTimestamp = 0;
    QList<CollectedDeal> DealList; // deals collected by the current task
    bool FilterRunning = false;    // set while the flagging runs

    // A new task forgets the deals of the last one.
    void startTask() { DealList.clear(); }
};

// Whether a platform order number can be staged at all: not empty, not "未知" (a page could
// not read it), and at most 200 bytes.
bool IsUsableTradeNo(const QString &tradeNo);

// True when the number is usable and no staged row of any shop has it, so the caller may
// stage it; a number staged already is logged as "重复订单：" + number.
bool IsNotYetStaged(const CaptureTask &task, const QString &tradeNo);

// True when the number is usable and no deal of the task has it; a number the task collected
// already is logged as "重复订单2：" + number.
bool IsNewInTask(const CaptureTask &task, const QString &tradeNo);

// The platform status of the staged order of that number: empty when there is none (or the
// number is unusable), "等待买家付款" while its details are not yet written (GetStatus below 3),
// else its TradeStatus. The row found gets the task's run stamp; a row at PostStatus 4 moves on
// to 5 with GoodsList "部分成功".
QString FindStagedByTradeNo(const CaptureTask &task, const QString &tradeNo);

// Whether an order file or report stages the details and lines of an order, by its status
// (as staged) and what FindStagedByTradeNo answered for it: a paid, cash-on-delivery or closed
// order when it is new or staged unpaid; an unpaid one never; any other only when it is new.
bool DetailsWanted(const QString &status, const QString &stagedState);

// A platform order as a list page or a report lists it.
struct ListedOrder
{
    QString TradeNO;
    QString Status; // the platform status as listed
    QString ShopName;
    QString Title; // the item titles (TradeName)
    QDateTime TradeTime;
    QString CustomerID;   // the buyer's nickname or number
    QString CustomerName; // the receiver
};

// The capture state a listed order starts in by its platform status: listed (0) for a paid,
// cash-on-delivery, shipped, finished or refunded status, closed (5) for a closed or
// cancelled one, else unpaid (1). A refund is tested before a close.
int ListedGetStatus(const QString &status);

// Appends the staged row of a listed order (no check for a row of that number: the caller
// checks first). It carries the task's run stamp, PostStatus 0 and the capture state of its
// status; OrderID, sFlag, GetStyle and the detail columns stay empty.
void InsertListRow(const CaptureTask &task, const ListedOrder &order);

// The details of a captured order, as a detail page, a report or a CSV file gives them.
struct CapturedOrderDetail
{
    QString OrderID; // the new staging key the caller chose
    QString TradeNO; // finds the staged row
    QString CustomerID;
    QString CustomerName;
    QString GoodsList;
    QString Adr;
    QString Phone;
    QString City;
    QString Email;
    QString Zip;
    QString Province;
    QString TradeURL;
    QString Town;
    double TotalPrice = 0;
    double PostFee = 0;
    QString Remark;
    QString SndStyle;
    QString PayID;
    QString TradeStatus;
    QString QQ;
    QString TradeFlag;
    QString PayTime; // read in the program's date form when not empty
};

// One goods line of a captured order.
struct CapturedOrderLine
{
    int RecNO = 0;
    QString GoodsNO; // the source's number or seller code; empty or "未知" when it has none
    QString Title;
    QString Spec;
    double Price = 0;
    double GoodsCount = 0;
    double Dis = 1; // line total ÷ (quantity × price)
    QString Remark;
    QString OtherGoods;
    CapturedLineSource source = CapturedLineSource::Page;
};

// A captured line's total: discount × quantity × price, worked out exactly, each product of two
// currency values rounded to the ten-thousandth (the discount times the quantity first, so that
// a whole quantity leaves one rounding).
MoneyFigure CapturedLineTotal(const CapturedOrderLine &line);
// A captured order's goods fee: its total less its postage, exactly.
MoneyFigure CapturedGoodsFee(const CapturedOrderDetail &detail);

// Appends one goods line under the staging key `orderId`, matched to the catalogue
// (MatchCapturedLine); its total is CapturedLineTotal. Throws std::domain_error, writing
// nothing, for a total no currency column keeps: the callers check it first and say where it
// comes from.
void WriteOrderLine(const QString &orderId, const CapturedOrderLine &line);

// What a detail write came to.
enum class DetailWrite {
    Written,  // the row has its details and the lines are staged under its new key
    NoBuyer,  // the buyer is empty or "未知": nothing written, nothing logged
    NotFound, // no staged row has the number: nothing written, "订单定位失败：" logged
};

// Writes the details of a captured order into the staged row of its number (the first one)
// and stages its lines under the detail's key, in one transaction. The status becomes exactly
// "卖家已发货", "交易成功" or "交易关闭" when it holds one of them (in that order), which also
// classes the row as history (sFlag 3, else 0); a cash-on-delivery status takes the charge
// type "快递代收", any other the task's. GoodsFee is the total less the postage; the texts are
// trimmed; DownloadTime is now and PayTime is set only when a payment time is given. A payment
// time that is no date and time, and a goods fee or line total no currency column keeps,
// throw before anything is written.
DetailWrite WriteStagedOrderDetail(const CaptureTask &task, const CapturedOrderDetail &detail,
                                   const QList<CapturedOrderLine> &lines);

// Completes the staged row of that number (GetStatus 4) and empties its seller memo; nothing
// when no row has the number.
void CompleteStagedOrder(const QString &tradeNo);

// Whether an order already carries the platform order number: numbers of 8 characters or
// more are looked for inside the platform numbers (sTradeNO) of every order, which hold
// several after a merge; shorter ones never match.
bool IsOrderImported(const QString &tradeNo);

// How a flagging pass shows its progress: a text ("过滤可递交订单：i/n", empty, "就绪") and the
// bar's position and maximum. The window may let its events run here.
struct FlagProgress
{
    std::function<void(const QString &text)> showText;
    std::function<void(int position, int maximum)> showBar;
};

// Classes the task's shop's complete, not yet submitted, paid rows of a class below history:
// held (sFlag 2) when the buyer has an unpaid order of any shop dated after today, else ready
// (sFlag 1); a row whose number an order carries already (IsOrderImported) is closed as well.
// FilterRunning is set while the pass runs, also when it fails.
void FlagPostableOrders(CaptureTask &task, const FlagProgress &progress);

// The collector's filter step: "过滤可递交订单..." first, then FlagPostableOrders, then
// "就绪".
void RunPostableFilter(CaptureTask &task, const FlagProgress &progress);
