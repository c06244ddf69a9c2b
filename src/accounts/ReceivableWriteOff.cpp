/*
 * Books money that comes in on an order's receivable, writes the rest off or sets the collection
 * back. The three bookings share one path: open the transaction, read the order, return early when
 * its state forbids the booking, then store status and collected amount together, log and commit.
 * The ChargeState that was read is changed in memory and handed back, so a caller can show the
 * result without reading again.
 */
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
    // Nulls in the two amounts come back as 0. Should several rows share the ID, the one with the
    // lowest RecID counts.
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

MoneyFigure ChargeState::Cashleft() const
{
    // Turns negative when more came in than is owed; 100 owed and 30 collected leave 70.
    return MoneyFigure::of(RcvValue) - MoneyFigure::of(CashMoney);
}

std::optional<ChargeState> ReadChargeState(const QString &tradeId)
{
    return receivablewriteoff_detail::readState(tradeId);
}

ChargeCommands ChargeCommandsFor(const QString &cashStatus)
{
    // A collected order can just be set back, and a waiting one has nothing to set back. Any other
    // status, an empty one included, takes the struct's defaults, which offer all three.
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
    const QString box = QStringLiteral("本次收款");
    const TypedMoney typed = ReadTypedMoney(amountText);
    if (!typed.ok()) {
        // Bad text is answered before the transaction opens, with a separate read of the state.
        // When the order is gone too, the result still speaks of the amount, beside an empty
        // state.
        ChargeOutcome refused{typed.unheld() ? ChargeResult::Refused : ChargeResult::NotANumber,
                              ReadChargeState(tradeId).value_or(ChargeState())};
        if (typed.unheld())
            refused.refusal = MoneyBoxRefusal(box, typed.fault);
        return refused;
    }
    const MoneyFigure amount = MoneyFigure::of(typed.value);

    Db::Transaction tx(MainConnStr);
    std::optional<ChargeState> state = readState(tradeId);
    if (!state)
        return {ChargeResult::Missing, ChargeState()};
    if (state->CashStatus == CashStatus::Collected)
        return {ChargeResult::AlreadyComplete, *state};
    const MoneyFigure collected = MoneyFigure::of(state->CashMoney) + amount;
    const MoneyFigure receivable = MoneyFigure::of(state->RcvValue);
    // With 100 owed and 60 collected, 50 makes 110 and is too large, 40 makes 100 and completes,
    // -10 makes 50 and stays partial.
    if (receivable < collected)
        return {ChargeResult::TooLarge, *state};
    // A negative sum passes the check against the receivable, so whether a currency column keeps
    // it is tested separately.
    if (!collected.kept())
        return {ChargeResult::Refused, *state,
                FigureRefusal(box, QStringLiteral("累计收款"), collected)};

    const bool complete = collected == receivable;
    state->CashStatus = complete ? CashStatus::Collected : CashStatus::Partial;
    state->CashMoney = collected.value();
    setCollection(tradeId, state->CashStatus, state->CashMoney);
    AddTradeLog(tradeId, QStringLiteral("本次收款:") + amount.text() +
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
    // CashMoney stays as read, so Cashleft of the returned state still tells the amount given up.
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
    // No status is refused here, so this also reopens an order that was collected or written off.
    state->CashStatus = CashStatus::Waiting;
    state->CashMoney = 0;
    setCollection(tradeId, state->CashStatus, 0.0);
    AddTradeLog(tradeId, QStringLiteral("收款清零！ 备注:") + remark + QStringLiteral(" 。"));
    tx.commit();
    return {ChargeResult::Reset, *state};
}
