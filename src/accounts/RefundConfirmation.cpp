#include "accounts/RefundConfirmation.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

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
    if (!row->value(0).isNull())
        figures.received = Text::generalNumber(row->value(0).toDouble());
    figures.refunded = row->value(1).toDouble();
    return figures;
}

QString RefundedBeforeText(double refunded)
{
    return refunded > 0 ? QStringLiteral("已经退款：") + Text::generalNumber(refunded) : QString();
}

RefundDecision ConfirmRefund(const QString &received, const QString &refund, const AskUser &ask)
{
    RefundDecision decision;
    double amount = 0;
    if (!ParseMoneyText(refund, &amount)) {
        decision.message = QStringLiteral("请正确输入退款金额！");
        return decision;
    }
    double receivedAmount = 0;
    if (!ParseMoneyText(received, &receivedAmount))
        receivedAmount = 0;
    if (Db::ToCurrency(receivedAmount) < Db::ToCurrency(amount) &&
        !ask({QStringLiteral("退款额大于实际已经收款，确认该操作吗？")}))
        return decision;
    if (!ask({QStringLiteral("该操作将影响该笔交易利润，确认该操作吗？")}))
        return decision;
    decision.confirmed = true;
    decision.amount = amount;
    return decision;
}
