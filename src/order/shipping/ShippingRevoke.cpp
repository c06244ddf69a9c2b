/*
 * Takes back the settlement of an order and, built on that, returns an unshipped order to review.
 * Each function checks the order inside its transaction before writing and answers a refusal as
 * text, empty meaning done. The return calls the revocation within its own transaction, so refund,
 * payment marks, stage and log entries belong together.
 */
#include "order/shipping/ShippingRevoke.h"

#include "core/AppGlobals.h"
#include "operations/CustomerTotals.h"
#include "operations/OrderRow.h"
#include "operations/TradeLog.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

namespace shippingrevoke_detail {

// The pre-deposit payment of the order back into the customer's balance, with its ledger row.
void refundPreDeposit(const QString &key, const QString &customerId, const QString &tradeNo,
                      double received)
{
    // Without a ledger row for this order nothing was taken from the balance on its account, so
    // nothing is given back.
    if (!Db::exists(MainConnStr, QStringLiteral("select 1 from zt_preDeposit where TradeID=?"),
                    {key}))
        return;
    const double value = Db::ToCurrency(received);
    BookPreDepositMovement(customerId, QStringLiteral("返"), value, value,
                           Clock::dateText(Clock::today()),
                           QStringLiteral("撤销订单号:") + tradeNo + QStringLiteral("的结算"), key);
}

} // namespace shippingrevoke_detail

QString RevokeSettlement(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    // Read before MarkOrderUnpaid, which resets RcvValue to 0; read afterwards, the refund would
    // be 0.
    const Db::Rows order = Db::select(
        MainConnStr,
        QStringLiteral("select ChargeType,RcvValue,CustomerID,TradeNO from zt_Trade where ID=? "
                       "order by RecID limit 1"),
        {key});
    if (order.isEmpty()) {
        // Nothing has been written yet, so this commit only ends the transaction.
        transaction.commit();
        return QStringLiteral("订单不存在!");
    }
    const QSqlRecord &row = order.first();
    if (row.value(0).toString() == ChargeType::PreDeposit)
        shippingrevoke_detail::refundPreDeposit(key, row.value(2).toString(),
                                                row.value(3).toString(), row.value(1).toDouble());
    MarkOrderUnpaid(key);
    AddTradeLog(key, QStringLiteral("撤销结算"));
    transaction.commit();
    return QString();
}

QString ReturnOrderToReview(const QString &key)
{
    // Opened before the checks so that they and the writes see the same order. In SQLite the +
    // before TradeStatus keeps an index on that column out of the lookup, leaving the search to
    // ID.
    Db::Transaction transaction(MainConnStr);
    // Only an order still waiting for shipping moves: one that moved on since the list was
    // read is left as it is.
    const Db::Rows order = Db::select(
        MainConnStr,
        QStringLiteral("select bSnd,CustomerName from zt_Trade where ID=? and +TradeStatus=? "
                       "order by RecID limit 1"),
        {key, TradeStage::PayAndShip});
    if (order.isEmpty()) {
        transaction.commit();
        return QStringLiteral("无效的订单！");
    }
    if (order.first().value(0).toBool()) {
        transaction.commit();
        return QStringLiteral("客户[") + order.first().value(1).toString() +
               QStringLiteral("]的交易已经发货，不能返回上个阶段！\n点击右键，“撤销发货”后再返回！");
    }
    // Runs before the stage change, so a refusal leaves the stage as it was.
    const QString refusal = RevokeSettlement(key);
    if (!refusal.isEmpty()) {
        transaction.commit();
        return refusal;
    }
    // The payment time is cleared with a null value and bRcv set to 0 along with the stage.
    ChangeOrderStage(key, TradeStage::PayAndShip, TradeStage::Confirm,
                     {{QStringLiteral("RcvTime"), QVariant()}, {QStringLiteral("bRcv"), 0}});
    AddTradeLog(key, QStringLiteral("驳回上阶段到订单审核"));
    transaction.commit();
    return QString();
}
