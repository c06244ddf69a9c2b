/*
 * Derives the set of allowed operations from an order's state texts, with no window or database
 * involved. Flags start out false and are set by comparing whole texts, so an unknown state leaves
 * the operations that depend on it disabled. Most side button rules require a finished order,
 * while the menu rules look at fewer states.
 */
#include "order/review/TradeSearchRules.h"

SearchEnables SearchEnableRules(const SearchOrderState &order)
{
    const auto is = [](const QString &value, std::initializer_list<const char *> texts) {
        for (const char *text : texts) {
            if (value == QString::fromUtf8(text))
                return true;
        }
        return false;
    };
    const bool finished = order.stage == QStringLiteral("交易完成");
    const bool cancelled = order.stage == QStringLiteral("交易取消");
    const bool onCredit = order.chargeType == QStringLiteral("欠款计应收");
    const bool escrow = order.chargeType == QStringLiteral("担保交易");

    SearchEnables enables;
    enables.returnToStock = finished;
    enables.refund = finished;
    // Back to processing while the postage is not settled, and the money is still to come or
    // was never collected by a carrier or booked as owed.
    enables.backToProcessing = finished &&
                               is(order.postStatus, {"邮资待付", "准备付", "邮资现付"}) &&
                               (is(order.cashStatus, {"待收款", "准备收"}) ||
                                !is(order.chargeType, {"快递代收", "欠款计应收"}));
    enables.receivable = finished && onCredit;
    // The empty text also matches a null cashStatus, so an escrow order with no collection state
    // can be confirmed.
    enables.confirmPayment = finished && escrow && is(order.cashStatus, {"待收款", ""});

    enables.deleteOrder = cancelled;
    enables.restoreOrder = cancelled;
    enables.menuBackToProcessing = finished;
    // The stage is left out here, unlike for the side button: a cancelled order on credit still
    // gets this entry.
    enables.menuReceivable = onCredit;
    enables.reverseConfirm = escrow && order.cashStatus == QStringLiteral("收款完毕");
    enables.cashReceipt = order.tradeStyle == QStringLiteral("现款销售");
    return enables;
}
