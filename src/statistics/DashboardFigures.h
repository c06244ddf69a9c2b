#pragma once

#include "core/LedgerPeriod.h"
#include "statistics/DateBasis.h"

#include <QDate>

// The day and the calendar month the business dashboard shows: the day itself (up to the next
// day), and the first of its month up to the first of the next month.
struct DashboardPeriods
{
    LedgerPeriod day;
    LedgerPeriod month;
};
DashboardPeriods DashboardPeriodsOf(const QDate &today);

// The sixteen figures of the business dashboard. Amounts are sums read as currency (a sum over
// no rows is 0) and combined in floating point.
struct DashboardFigures
{
    // The day.
    double dayTurnover = 0;    // orders by the basis, plus the settled exchanges' net intake
    double dayProfit = 0;      // the same orders and exchanges
    double receivables = 0;    // unpaid orders not yet finished, whatever their date
    double dayExchangeOut = 0; // the settled exchanges' payout
    int dayRegistered = 0;     // every order registered, cancelled ones too
    int dayPaid = 0;           // by settlement date
    int dayShipped = 0;        // by shipping date
    int dayNewExchanges = 0;   // exchange records registered
    // The month.
    double monthTurnover = 0; // as the day's; the exchanges' intake at their rate
    double monthProfit = 0;
    double monthPostage = 0;    // orders shipped, plus every exchange's postage
    double monthExchangeIn = 0; // the settled exchanges' net intake at their rate
    int monthRegistered = 0;
    int monthPaid = 0;
    int monthShipped = 0;
    int monthExchanges = 0;
};

// The figures of `today` and its month. Only the orders' turnover and profit count by
// `basis`; the counts keep their own dates (registration, settlement, shipping), the postage
// the shipping date. Exchange records count by their settlement date, their registration
// counts by its date.
DashboardFigures ComputeDashboardFigures(const QDate &today, DateBasis basis);
