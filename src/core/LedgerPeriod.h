#pragma once

#include <QDate>
#include <QString>

// A period of whole days as the ledgers and reports query it: a date column counts when it is
// at least the start text and less than the day after the last day, so the last day counts
// whole whatever the time of day a row holds.
struct LedgerPeriod
{
    QDate from;
    QDate to; // the last day included

    // "yyyy-MM-dd" of the first day.
    QString startText() const;
    // "yyyy-MM-dd" of the day after the last day: the exclusive end.
    QString endText() const;
    // A start more than one day after the end. A start exactly one day after it is not
    // reversed: the period is merely empty.
    bool isReversed() const;
    // A last day before the first: the rule of the reports that compare the last day itself
    // with the start, so a start one day after the end is refused too.
    bool endsBeforeStart() const;
};

// The period a ledger window opens with: from the first day of today's month up to today.
LedgerPeriod DefaultLedgerPeriod();
