/*
 * Appends rows to two tables on MainConnStr, the order history zt_TradeLog and the
 * cash-on-delivery records zt_COD; both forms of AddTradeLog end in the same insert, and earlier
 * rows are neither read nor changed.
 */
#include "operations/TradeLog.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

void AddTradeLog(const QString &tradeID, const QString &event)
{
    AddTradeLog(tradeID, event, CurrentOperator);
}

void AddTradeLog(const QString &tradeID, const QString &event, const QString &user)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_TradeLog"),
                  {{"TradeID", tradeID},
                   {"Time", Clock::dateTimeText(Clock::now())},
                   {"User", user},
                   {"Event", event}});
}

void AddCodRecord(const QString &tradeID, const QString &packageBill, double tradeValue,
                  const QString &sndDate, const QString &freightCorp, const QString &summary,
                  const QString &remark, const QString &sndTo)
{
    // ChargeStatus 0 marks the money as not yet collected. The amount goes through
    // Db::CheckedCurrency before it is stored, while sndDate is stored as the text the caller
    // passes.
    Db::insertRow(MainConnStr, QStringLiteral("zt_COD"),
                  {{"TradeID", tradeID},
                   {"PackageBill", packageBill},
                   {"TradeValue", Db::CheckedCurrency(tradeValue)},
                   {"sndDate", sndDate},
                   {"FreightCorp", freightCorp},
                   {"ChargeStatus", 0},
                   {"Summary", summary},
                   {"Remark", remark},
                   {"SndTo", sndTo},
                   {"Operator", CurrentOperator}});
}
