#include "accounts/ReceivableWriteOff.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/OrderRow.h"
#include "operations/TradeLog.h"
#include "order/registration/TradeRecord.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace receivablewriteoff_detail {

// The collection as stored; read inside a booking's transaction it is the state the booking
// changes.
std::optional<ChargeState> readState(const QString &tradeId)
{
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select coalesce(RcvValue,0),coalesce(CashMoney,0),CashStatus "
                       "from zt_Trade where ID=? order by RecID limit 1"),
        {tradeId});
    if (!row)
        return std::nullopt;
    ChargeState state;
    state.RcvValue = Db::ToCurrency(row->value(0).toDouble());
    state.CashMoney = Db::ToCurrency(row->value(1).toDouble());
    state.CashStatus = row->value(2).toString();
    return state;
}

void setCollection(const QString &tradeId, const QString &status, double collected)
{
    StoreOrderCollection(tradeId, status, collected);
}

} // namespace receivablewriteoff_detail

double ChargeState::Cashleft() const
{
    return CurrencyArithmetic(RcvValue, u'-', CashMoney);
}

std::optional<ChargeState> ReadChargeState(const QString &tradeId)
{
    return receivablewriteoff_detail::readState(tradeId);
}

ChargeCommands ChargeCommandsFor(const QString &cashStatus)
{
    if (cashStatus == CashStatus::Collected)
        return {false, false, true};
    if (cashStatus == CashStatus::Waiting)
        return {true, true, false};
    return {};
}

ChargeOutcome BookChargeReceipt(const QString &tradeId, const QString &amountText,
                                const QString &remark)
{
    using namespace receivablewriteoff_detail;
    double typed = 0;
    if (!ParseMoneyText(amountText, &typed))
        return {ChargeResult::NotANumber, ReadChargeState(tradeId).value_or(ChargeState())};
    const double amount = Db::ToCurrency(typed);

    Db::Transaction tx(MainConnStr);
    std::optional<ChargeState> state = readState(tradeId);
    if (!state)
        return {ChargeResult::Missing, ChargeState()};
    if (state->CashStatus == CashStatus::Collected)
        return {ChargeResult::AlreadyComplete, *state};
    const double collected = CurrencyArithmetic(state->CashMoney, u'+', amount);
    if (collected > state->RcvValue)
        return {ChargeResult::TooLarge, *state};

    const bool complete = collected == state->RcvValue;
    state->CashStatus = complete ? CashStatus::Collected : CashStatus::Partial;
    state->CashMoney = collected;
    setCollection(tradeId, state->CashStatus, collected);
    AddTradeLog(tradeId, QStringLiteral("本次收款:") + Text::generalNumber(amount) +
                             QStringLiteral(",收款备注:") + remark + QStringLiteral(" 。"));
    tx.commit();
    return {complete ? ChargeResult::Complete : ChargeResult::Partial, *state};
}

ChargeOutcome WriteOffBadDebt(const QString &tradeId, const QString &remark)
{
    using namespace receivablewriteoff_detail;
    Db::Transaction tx(MainConnStr);
    std::optional<ChargeState> state = readState(tradeId);
    if (!state)
        return {ChargeResult::Missing, ChargeState()};
    if (state->CashStatus == CashStatus::Collected)
        return {ChargeResult::AlreadyComplete, *state};
    state->CashStatus = CashStatus::Collected;
    setCollection(tradeId, state->CashStatus, state->CashMoney);
    AddTradeLog(tradeId, QStringLiteral("坏账注销！ 备注:") + remark + QStringLiteral(" 。"));
    tx.commit();
    return {ChargeResult::WrittenOff, *state};
}

ChargeOutcome ResetCharge(const QString &tradeId, const QString &remark)
{
    using namespace receivablewriteoff_detail;
    Db::Transaction tx(MainConnStr);
    std::optional<ChargeState> state = readState(tradeId);
    if (!state)
        return {ChargeResult::Missing, ChargeState()};
    state->CashStatus = CashStatus::Waiting;
    state->CashMoney = 0;
    setCollection(tradeId, state->CashStatus, 0.0);
    AddTradeLog(tradeId, QStringLiteral("收款清零！ 备注:") + remark + QStringLiteral(" 。"));
    tx.commit();
    return {ChargeResult::Reset, *state};
}
