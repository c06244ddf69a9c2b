/*
 * Pins the clock to one moment and checks that dates are written in fixed digits and order under a
 * foreign locale, then parsed back.
 */
#include "platform/datetime/Clock.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(ClockTest, PinnedClockAndFixedFormatsWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // Single-digit month, hour, minute and second show whether the zero padding is kept.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(8, 5, 9)));
    EXPECT_EQ(Clock::dateText(Clock::today()), "2012-03-19");
    EXPECT_EQ(Clock::dateTimeText(Clock::now()), "2012-03-19 08:05:09");
    EXPECT_EQ(Clock::yyyymmdd(Clock::today()), "20120319");
    EXPECT_EQ(Clock::yymmdd(Clock::today()), "120319");
    // Pin and default locale outlast the test, so both are put back.
    Clock::unpin();
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(Clock::isPinned());

    EXPECT_EQ(Clock::parseDateTime("2012-03-19 08:05:09"),
              QDateTime(QDate(2012, 3, 19), QTime(8, 5, 9)));
    EXPECT_EQ(Clock::parseDate("2012/3/9"), QDate(2012, 3, 9));
    EXPECT_FALSE(Clock::parseDateTime("yesterday").isValid());
}
