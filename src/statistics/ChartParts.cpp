#include "statistics/ChartParts.h"

#include "platform/datetime/Clock.h"

#include <QDateEdit>

void SetCurrentMonthPeriod(QDateEdit *first, QDateEdit *last)
{
    const QDate today = Clock::today();
    last->setDate(today);
    first->setDate(QDate(today.year(), today.month(), 1));
}
