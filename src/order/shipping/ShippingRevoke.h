#pragma once

#include <QString>

// 返回上一阶段: an order of stage "收款发货" that has not been shipped goes back to review
// ("确认订单") with its settlement revoked. Each call writes in one transaction on MainConnStr,
// values bound; a failure throws (Db::SqlError) and changes nothing.

// Revokes the settlement of order `key`: a pre-deposit payment goes back to the customer's
// balance with a "返" ledger row (only for "客户预存款", when the ledger holds a row of the
// order and the customer is there), the order is no longer paid (RcvValue 0, RcvTime empty),
// and the log says "撤销结算". Answers "订单不存在!" (nothing written) when the order is gone,
// else the empty text. Joins the caller's transaction when there is one.
QString RevokeSettlement(const QString &key);

// Sends order `key` back to review: RevokeSettlement, then stage "确认订单" and the log
// "驳回上阶段到订单审核". Only an order still in "收款发货" moves. Answers the refusal
// (nothing written): "无效的订单！" for an order that is gone or has left the stage, the
// shipped-order text for a shipped one; the empty text when done.
QString ReturnOrderToReview(const QString &key);
