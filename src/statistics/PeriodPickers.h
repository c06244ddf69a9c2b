#pragma once

#include <QString>

class QBoxLayout;
class QDateEdit;

// The period as the statistics windows lay it out: the first picker, "至", the last picker.
void AddPeriodPickers(QBoxLayout *row, QDateEdit *from, QDateEdit *to);

// For the windows that compare the last day itself with the first: a last day before the first
// shows `message`, puts the focus on the first picker and answers false. The same day is
// allowed.
bool CheckLastDayNotBeforeFirst(QDateEdit *from, QDateEdit *to, const QString &message);
