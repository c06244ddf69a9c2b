#pragma once

class QDateEdit;

// The period the statistics start from: the first day of the current month to today.
void SetCurrentMonthPeriod(QDateEdit *first, QDateEdit *last);
