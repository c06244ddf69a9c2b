#pragma once

#include <QString>

#include <optional>

// Hand-made changes of a customer's two balances: points (zt_Customer.score with the ledger
// zt_CustomerScore) and pre-deposit (zt_Customer.preDeposit with zt_preDeposit). Each change
// books its ledger row and moves the stored balance in one transaction, relative to the value
// stored at that moment, so that a booking made meanwhile (an order paid from the
// pre-deposit, points of a completed order) is kept.

// Adds `change` to the points of the customer `customerId` and books the ledger row dated
// `date`. Answers the new balance; nothing when there is no such customer or the balance
// would fall below 0 (nothing written then).
std::optional<double> BookScoreChange(const QString &customerId, double change, const QString &date,
                                      const QString &remark);

// One pre-deposit movement: "存" adds `amount`, "取" subtracts it (neither sign nor balance is
// checked). Books the ledger row with the balance after it and a new unique TradeID. Answers
// the new balance; nothing when there is no such customer.
std::optional<double> BookPreDepositEntry(const QString &customerId, const QString &type,
                                          double amount, const QString &date,
                                          const QString &remark);
