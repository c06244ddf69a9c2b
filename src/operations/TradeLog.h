#pragma once

#include <QString>

// Appends one line to the history of the order `tradeID` (zt_Trade.ID), stamped with the
// current time and CurrentOperator.
void AddTradeLog(const QString &tradeID, const QString &event);
// The same under the user name `user`, for writers that sign their own entries.
void AddTradeLog(const QString &tradeID, const QString &event, const QString &user);

// Appends one cash-on-delivery record (not yet collected) for a shipped order.
void AddCodRecord(const QString &tradeID, const QString &packageBill, double tradeValue,
                  const QString &sndDate, const QString &freightCorp, const QString &summary,
                  const QString &remark, const QString &sndTo);
