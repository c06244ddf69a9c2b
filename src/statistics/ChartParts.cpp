/*
 * Presets, builds and reads the date and number inputs from which a statistics run takes its
 * period.
 */
#include "statistics/ChartParts.h"

#include "platform/datetime/Clock.h"

#include <QDateEdit>
#include <QSpinBox>

void SetCurrentMonthPeriod(QDateEdit *first, QDateEdit *last)
{
    const QDate today = Clock::today();
    last->setDate(today);
    first->setDate(QDate(today.year(), today.month(), 1));
}

QSpinBox *NewChartSpinBox(const char *name, int lowest, int highest, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(lowest, highest);
    box->setValue(lowest);
    return box;
}

int TakeSpinValue(QSpinBox *box)
{
    bool isNumber = false;
    const int typed = box->cleanText().trimmed().toInt(&isNumber);
    // In a box of 1 to 12, a typed 15 becomes 12; empty or non-numeric text is left to the box's
    // own correction.
    if (isNumber)
        box->setValue(qBound(box->minimum(), typed, box->maximum()));
    else
        box->interpretText();
    return box->value();
}
