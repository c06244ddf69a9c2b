#pragma once

class QDateEdit;
class QSpinBox;
class QWidget;

// The period the statistics start from: the first day of the current month to today.
void SetCurrentMonthPeriod(QDateEdit *first, QDateEdit *last);

// A year or month box with its object name, from `lowest` to `highest`, on `lowest`.
QSpinBox *NewChartSpinBox(const char *name, int lowest, int highest, QWidget *parent);

// The number in the box, taken into its range first: a number typed and confirmed with Enter
// reaches the run before the box has clamped it.
int TakeSpinValue(QSpinBox *box);
