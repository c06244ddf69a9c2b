#pragma once

#include "core/LedgerPeriod.h"
#include "core/MoneyText.h"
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

// The sixteen figures of the business dashboard. Amounts are exact sums (a sum over no rows is
// 0); an exchange's intake at its rate is rounded to the ten-thousandth record by record.
struct DashboardFigures
{
    // The day.
    MoneyFigure dayTurnover;    // orders by the basis, plus the settled exchanges' net intake
    MoneyFigure dayProfit;      // the same orders and exchanges
    MoneyFigure receivables;    // unpaid orders not yet finished, whatever their date
    MoneyFigure dayExchangeOut; // the settled exchanges' payout
    int dayRegistered = 0;     // every order registered, cancelled ones too
    int dayPaid = 0;           // by settlement date
    int dayShipped = 0;        // by shipping date
    int dayNewExchanges = 0;   // exchange records registered
    // The month.
    MoneyFigure monthTurnover; // as the day's; the exchanges' intake at their rate
    MoneyFigure monthProfit;
    MoneyFigure monthPostage;    // orders shipped, plus every exchange's postage
    MoneyFigure monthExchangeIn; // the settled exchanges' net intake at their rate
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
