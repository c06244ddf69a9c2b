#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Shipping orders of stage "收款发货" and finishing them as "交易完成". An order is always
// found by its key (zt_Trade.ID) together with its stage, so an order that has left the stage
// meanwhile is never shipped or finished. Each shipment and each completion is one
// transaction: a failure throws (Db::SqlError) and leaves that order as it was. Nothing here
// shows a message: what the shared operations have to say comes back with the result.

// The shipping columns of one order as a ship dialog hands them over.
struct ShipmentEntry
{
    QString shipDate; // "yyyy-MM-dd"
    QString sndStyle;
    QString waybillNo;
    QString packageName;
    double postage = 0.0;
    double weight = 0.0;
    // The courier is settled monthly: the postage is owed ("邮资待付"), nothing paid now.
    bool monthlyPostage = false;
    // The one-order dialog also hands back the seller remark; the batch leaves it alone.
    std::optional<QString> remark;
};

enum class ShipResult {
    Shipped,
    Missing,        // no order with that key in stage "收款发货": nothing written
    AlreadyShipped, // the order is shipped already: nothing written
};

// Why a batch or consignment run stops at the order numbered `tradeNo` (gone, or shipped).
QString ShipRunStopText(ShipResult result, const QString &tradeNo);

// A shipment's result and the notices of its shared operations (the stock-out's
// "订单记录不存在！", what the queued SMS could not fill), for the window to show first.
struct ShipRun
{
    ShipResult result = ShipResult::Missing;
    QStringList notices;
};

// Ships one order: its shipping columns, the stock-out (ShipTradeFromStock, after the columns
// because the profit it writes reads the postage and package cost), the platform staging
// marks, the log "发货确认交易完成" and the queued mail and SMS of "已经发货".
ShipRun WriteOrderShipment(const QString &tradeId, const ShipmentEntry &entry);

// The shipping columns of a consignment (the goods leave from someone else's stock):
// courier, waybill and date, no postage, package, weight or profit; the order's reservations
// are released, the staging rows marked, the log says "代销发货确认" and the mail and SMS of
// "已经发货" are queued. A paid order is then completed (customer totals, line profits, stage
// "交易完成") in a second transaction; its collection state is not touched. `completed` tells
// whether it was.
ShipRun WriteConsignmentShipment(const QString &tradeId, const QString &shipDate,
                                 const QString &sndStyle, const QString &waybillNo,
                                 bool *completed = nullptr);

// Whether the courier `style` is settled monthly (bMonth of zt_SndStyle); false for a courier
// that is not there.
bool IsMonthlyCourier(const QString &style);

// Whether the goods of order `tradeId` cost nothing: the unit cost of each line's goods
// number times its count add up to exactly 0 (a bundle line adds 0, as does an order without
// lines).
bool IsOrderGoodsCostZero(const QString &tradeId);

// The order as the one-order ship dialog starts from; nullopt when there is no order with
// that key in stage "收款发货".
struct ShipDialogOrder
{
    QString tradeNo;
    QString platformNumbers; // sTradeNO
    QString customerId;
    QString shop;
    QString actualPostage; // PostFee2 as text
    QString remark;
    QString sndStyle;
    QString waybillNo;
    QString packageName;
    QString weight; // as text
    bool shipped = false;
};
std::optional<ShipDialogOrder> ReadShipDialogOrder(const QString &tradeId);

// Whether the order is there to be shipped now (read again by the dialogs before they ship).
enum class ShipState { Ready, Missing, Shipped };
ShipState ReadShipState(const QString &tradeId);

// A row of the batch and consignment grids: an order of stage "收款发货" not shipped yet and,
// when it is cash on delivery, paid already; nullopt for any other order.
struct ShipGridOrder
{
    QString id;
    QString tradeNo;
    QString customerId;
    QString sndTo;
    QString sndStyle;
    QString postId;
    QString packaging;
    double weight = 0.0;
};
std::optional<ShipGridOrder> ReadShipGridOrder(const QString &tradeId);

// Finishing one order of stage "收款发货" that is paid and shipped: the customer's totals and
// the line profits (SettleTrade), the collection state by the settlement method ("待收款"
// with nothing collected for on-account, cash-on-delivery and escrow orders, else "收款完毕"
// with the amount received) and the stage "交易完成" with today as finish date.
enum class FinishResult {
    Finished,
    NotReady, // not paid or not shipped: nothing written
    Missing,  // no order with that key in stage "收款发货": nothing written
};
struct FinishOutcome
{
    FinishResult result = FinishResult::Missing;
    QString customerName;
};
FinishOutcome FinishTrade(const QString &tradeId);

// Why an order that is not both paid and shipped cannot be finished.
QString FinishRefusalText(const QString &customerName);

// The profit formula of the order (profitCalc); empty when there is none.
QString ReadProfitFormula(const QString &tradeId);
