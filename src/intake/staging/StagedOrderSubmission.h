#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct StagedOrder;

// Turning staged platform orders (qv_TradeLog with qv_OrderDetail) into orders of the order
// workflow. The API order window, the download staging window and the download itself submit
// through the one engine below, each with its policy.

// What the submitting places differ in.
struct StagedSubmitPolicy
{
    // Operator of a customer the submission adds for a new buyer.
    QString customerOperator;
    // Whether a new buyer of a shop of type "拍拍网" gets the nickname as QQ.
    bool qqForPaipaiBuyers = false;
    // The order's ship style (sndStyle) from the selected staged order; unset keeps the
    // platform's text.
    std::function<QString(const StagedOrder &selected)> shipStyle;
    // Whether the notices of a new order ("登记订单", mail and SMS) are queued once the order is
    // written.
    bool queueNotices = false;
    // Whether the order also gets Country, Currency, Operator, Seller, RcvStyle and Rate, and
    // each line purchases, as the download's own submission writes them.
    bool downloadColumns = false;
};

// The policy of the API order window: customers added by "下载", QQ for buyers of Paipai shops,
// the ship style by MapPlatformShipStyle, no notices, no further columns.
StagedSubmitPolicy ApiWindowSubmitPolicy();

// What became of one submission.
struct StagedSubmission
{
    enum class Kind {
        Written,        // the order was written
        Missing,        // no staged order has the key; nothing was written
        AlreadyPosted,  // the staged order is an order already; logged
        NothingToMerge, // no ready staged order to build from; the number is used
        NoLines,        // the staged orders have no goods lines; logged, the number is used
    };
    Kind kind = Kind::Missing;
    QString tradeNo;             // the order number taken, also when no order was written
    QString tradeId;             // the order's key (zt_Trade.ID) when written
    bool selectedPosted = false; // the selected staged order went into the order
    QStringList notices;         // what the queued SMS could not fill, for the caller to show

    bool written() const { return kind == Kind::Written; }
};

// Submits the staged order `orderId` as one order. A `finished` order (its platform status
// final) goes alone and enters the workflow complete ("交易完成"); any other is merged with
// every ready or held staged order of the same buyer, receiver, address and shop into one new
// order at "确认订单". On the way the buyer is added as a customer when new, bundles become
// one line per component, each written line reserves its goods, the staged orders that went
// in are marked posted with the order number, and the order's log starts with "录入订单"
// (user "下载"). Failures the staging log records (table Log) are outcomes; everything of one
// submission is one transaction, so any error (a pay time that is no date and time, a sum of
// amounts no currency column keeps, named with the staged orders, among them) leaves nothing
// written and throws.
StagedSubmission SubmitStagedOrder(const QString &orderId, bool finished,
                                   const StagedSubmitPolicy &policy);

// Whether a platform status is final, so that its order is submitted alone as complete.
bool IsFinishedPlatformStatus(const QString &tradeStatus);
