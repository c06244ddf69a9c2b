/*
 * Reads an order's received and refunded amounts, and checks and confirms a refund by putting
 * questions through the caller's callback. ConfirmRefund writes nothing to the database; its
 * answer is the decision alone.
 */
#include "accounts/RefundConfirmation.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

std::optional<RefundFigures> ReadRefundFigures(const QString &tradeId)
{
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select RcvValue,drawbackValue from zt_Trade where ID=? "
                       "order by RecID limit 1"),
        {tradeId});
    if (!row)
        return std::nullopt;
    RefundFigures figures;
    // A null leaves the text empty, while a stored 0 is shown as a figure; a null refund reads as
    // 0.
    if (!row->value(0).isNull())
        figures.received = MoneyFigure::of(row->value(0).toDouble()).text();
    figures.refunded = row->value(1).toDouble();
    return figures;
}

QString RefundedBeforeText(double refunded)
{
    return refunded > 0 ? QStringLiteral("已经退款：") + MoneyFigure::of(refunded).text()
                        : QString();
}

RefundDecision ConfirmRefund(const QString &received, const QString &refund, const AskUser &ask)
{
    RefundDecision decision;
    const TypedMoney typed = ReadTypedMoney(refund);
    decision.message =
        AmountBoxRefusal(typed, QStringLiteral("退款额"), QStringLiteral("请正确输入退款金额！"));
    if (!decision.message.isEmpty())
        return decision;
    const double amount = typed.value;
    double receivedAmount = 0;
    // Text that does not parse counts as 0, so a positive refund then brings up the first
    // question.
    if (!ParseMoneyText(received, &receivedAmount))
        receivedAmount = 0;
    // With 50 received, a refund of 80 asks both questions and one of 50 just the second;
    // declining either ends unconfirmed.
    if (MoneyFigure::of(receivedAmount) < MoneyFigure::of(amount) &&
        !ask({QStringLiteral("退款额大于实际已经收款，确认该操作吗？")}))
        return decision;
    if (!ask({QStringLiteral("该操作将影响该笔交易利润，确认该操作吗？")}))
        return decision;
    decision.confirmed = true;
    decision.amount = amount;
    return decision;
}
