#pragma once

#include "operations/OrderRow.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the shipping window reads and writes besides its list rows. Every statement runs on
// MainConnStr with its values bound; a failure throws (Db::SqlError) to the window's guard.

// The children the filter tree root `root` gets at its first click: the shops (zt_Shop), the
// order marks that have a name (zt_TradeFlag), the print states, or the shipping styles
// (zt_SndStyle), in table order. Nothing for any other root.
QStringList ReadTreeChildren(const QString &root);

// The suggestions of search mode `mode` for the search box: the values of its field that are
// not empty, in the order read, repeats kept.
QStringList ReadSearchSuggestions(int mode);

// The order as the selected-order pane shows it.
struct ShippingOrderInfo
{
    QString customerId;
    QString customerNeeds;
    QString chargeType;
    QString tradeNo;
    QString actionUrl;
    QString remark;
    QString flag;
    QString sndStyle;
    QString sndTime;
    QString postId;
    bool paid = false;             // bRcv
    bool shipped = false;          // bSnd
    bool picked = false;           // bPackage
    qint64 waybillPrints = 0;      // PrintExpressCHK
    qint64 deliveryNotePrints = 0; // PrintSndBillCHK
};
// Order `key`; nullopt when there is none.
std::optional<ShippingOrderInfo> ReadShippingOrder(const QString &key);

// The remark and the shipping style (修改物流) of an order are stored through
// operations/OrderRow.h.
