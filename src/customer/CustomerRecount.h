#pragma once

#include <QString>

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

// Recomputes the chosen totals of every customer, each customer written on its own. `start`
// receives the number of customers, `step` is called after each one written.
void RecountCustomerTotals(const CustomerRecountChoice &choice,
                           const std::function<void(int count)> &start,
                           const std::function<void()> &step);

// The four lines of the business summary of the customer `nickname`, over all its orders.
QStringList CustomerTradeSummary(const QString &nickname);
