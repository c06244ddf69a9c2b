/*
 * Turns a period's two dates into half-open text bounds and checks their order on such texts.
 */
#include "core/LedgerPeriod.h"

#include "platform/datetime/Clock.h"

QString LedgerPeriod::startText() const
{
    return Clock::dateText(from);
}

QString LedgerPeriod::endText() const
{
    return Clock::dateText(to.addDays(1));
}

bool LedgerPeriod::isReversed() const
{
    // Compared as texts, as the statements compare them.
    return endText() < startText();
}

bool LedgerPeriod::endsBeforeStart() const
{
    return Clock::dateText(to) < startText();
}

LedgerPeriod DefaultLedgerPeriod()
{
    // Read once, so that both dates agree even when midnight passes meanwhile.
    const QDate today = Clock::today();
    return {QDate(today.year(), today.month(), 1), today};
}
