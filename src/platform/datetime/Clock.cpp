/*
 * Gives the current moment, or a pinned one, and turns dates into fixed texts and back. now() and
 * today() both read the one optional moment that pin() sets and unpin() clears, and with none set
 * they ask the system clock. The texts are formatted with the C locale, so the user's settings do
 * not change them.
 */
#include "platform/datetime/Clock.h"

#include <QLocale>

#include <optional>

namespace Clock {

namespace {

std::optional<QDateTime> &pinned()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDateTime now()
{
    // A pinned moment comes back exactly as given, milliseconds included; the cut to whole seconds
    // below applies to the system time.
    if (pinned())
        return *pinned();
    QDateTime moment = QDateTime::currentDateTime();
    // Stored times have whole seconds.
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    return moment;
}

QDate today()
{
    return now().date();
}

void pin(const QDateTime &moment)
{
    pinned() = moment;
}

void unpin()
{
    pinned().reset();
}

bool isPinned()
{
    return pinned().has_value();
}

QString dateText(const QDate &date)
{
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dateTimeText(const QDateTime &moment)
{
    return moment.isValid()
        ? QLocale::c().toString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : QString();
}

QString timeText(const QTime &time)
{
    return time.isValid() ? QLocale::c().toString(time, QStringLiteral("HH:mm:ss")) : QString();
}

QString dateTimeOrDateText(const QDateTime &moment)
{
    // 2024-05-01 00:00:00 gives "2024-05-01", while 00:00:01 on that day keeps its time. An
    // invalid moment falls through to dateTimeText and gives an empty text.
    if (moment.isValid() && moment.time() == QTime(0, 0))
        return dateText(moment.date());
    return dateTimeText(moment);
}

QString yyyymmdd(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("yyyyMMdd"));
}

QString yymmdd(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("yyMMdd"));
}

QDateTime parseDateTime(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u'/', u'-');
    t.replace(u'T', u' ');
    static const char *const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                          "yyyy-M-d H:m:s", "yyyy-MM-dd", "yyyy-M-d"};
    // The whole text has to fit a format: "2024/5/1T8:30:00" has become "2024-5-1 8:30:00", which
    // the two-digit forms refuse and "yyyy-M-d H:m:s" takes. A date alone gives midnight.
    for (const char *format : formats) {
        const QDateTime moment = QDateTime::fromString(t, QString::fromLatin1(format));
        if (moment.isValid())
            return moment;
    }
    return {};
}

QDate parseDate(const QString &text)
{
    return parseDateTime(text).date();
}

} // namespace Clock
