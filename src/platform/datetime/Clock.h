#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The one clock of the system, and the date texts it stores and shows whatever the locale.
// Tests pin the clock to a fixed moment.
namespace Clock {

QDateTime now();
QDate today();

// Pins now() to `moment` until unpin(); a pinned clock does not advance.
void pin(const QDateTime &moment);
void unpin();
bool isPinned();

// "yyyy-MM-dd"
QString dateText(const QDate &date);
// "yyyy-MM-dd HH:mm:ss"
QString dateTimeText(const QDateTime &moment);
// "HH:mm:ss"
QString timeText(const QTime &time);
// The program's date-time form: "yyyy-MM-dd HH:mm:ss", the date alone at exactly midnight.
QString dateTimeOrDateText(const QDateTime &moment);
// "yyyymmdd" and "yymmdd", the forms of file names and document numbers.
QString yyyymmdd(const QDate &date);
QString yymmdd(const QDate &date);

// Reads the stored forms back ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", also with "/" or "T");
// an invalid QDateTime when the text is none of them.
QDateTime parseDateTime(const QString &text);
QDate parseDate(const QString &text);

} // namespace Clock
