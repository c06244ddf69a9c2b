#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The recount of the customers' running totals from their completed orders ("交易完成").

struct CustomerRecountChoice
{
    bool times = false;         // times
    bool amounts = false;       // amount, amount_include_ship, Profit
    bool score = false;         // score, memberGrade
    bool lastTradeDate = false; // LastTradeDate
    bool any() const { return times || amounts || score || lastTradeDate; }
};

// How points are earned (zt_baseInfo), read once per run.
struct CustomerScoreSettings
{
    int ScoreStyle = 0;      // 1: per goods item (zt_Goods.nScore), else per trade amount
    double bScore_Value = 0; // money per point
    bool bIncludePostage = false;
};
CustomerScoreSettings ReadCustomerScoreSettings();

// The points of one customer: per goods item the goods of its completed orders, else its
// amount (with postage when so set) per point, 0 without a positive money per point.
double ComputeCustomerScore(const CustomerScoreSettings &settings, double amountIncludeShip,
                            double amount, const QString &nickname);

// What a recount did: the customers written, and those left as they were because a figure of
// theirs cannot be kept in its currency column.
struct CustomerRecountOutcome
{
    int recounted = 0;
    // One sentence per customer left as it was, naming it, the figures and why:
    // "客户“amy”的交易额9223372036854700000超出了可记的范围，未重新统计".
    QStringList notRecounted;

    // The message for the user: how many were recounted and how many not, then the sentences
    // of those left as they were, the first twenty and a count of the rest; empty when all
    // were recounted.
    QString message() const;
};

// Recomputes the chosen totals of every customer, each customer written on its own; a
// customer with a figure that cannot be kept is left as it was and the run goes on. `start`
// receives the number of customers, `step` is called after each one done.
CustomerRecountOutcome RecountCustomerTotals(const CustomerRecountChoice &choice,
                                             const std::function<void(int count)> &start,
                                             const std::function<void()> &step);

// The four lines of the business summary of the customer `nickname`, over all its orders, each
// sum exact in plain decimals whatever its size.
QStringList CustomerTradeSummary(const QString &nickname);
