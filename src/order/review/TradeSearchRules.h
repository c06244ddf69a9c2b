#pragma once

#include <QString>

// Which operations of the order search window an order allows: the five side buttons and the
// context menu entries that depend on the order. A plain function of the order's states; the
// window feeds the side buttons the order as stored, and the menu the stage and trade style
// of the row as loaded with the charge type and collection state read afresh.

struct SearchOrderState
{
    QString stage;      // TradeStatus
    QString chargeType; // ChargeType
    QString cashStatus; // CashStatus, the collection state
    QString postStatus; // PostStatus, the postage state
    QString tradeStyle; // TradeStyle
};

struct SearchEnables
{
    // Side buttons.
    bool confirmPayment = false;   // 确认到款 (SpeedButton10)
    bool returnToStock = false;    // 退货入库 (suiButton1)
    bool refund = false;           // 补偿退款 (suiButton2)
    bool receivable = false;       // 收应收款 (suiButton3)
    bool backToProcessing = false; // 返回处理 (SpeedButton4)
    // Context menu entries.
    bool deleteOrder = false;          // 删除 (N22)
    bool restoreOrder = false;         // 恢复交易 (N8)
    bool menuBackToProcessing = false; // 返回处理 (N14)
    bool menuReceivable = false;       // 收应收款 (N42), at any stage
    bool reverseConfirm = false;       // 反确认到款 (N23)
    bool cashReceipt = false;          // 现款销售单 (N37)

    bool operator==(const SearchEnables &) const = default;
};

SearchEnables SearchEnableRules(const SearchOrderState &order);
