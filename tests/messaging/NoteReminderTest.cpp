/*
 * Checks the functions beneath the note list: whether a reminder time is accepted, how it is
 * stored and read back, and how a note is turned into text and saved to a file. The time check
 * takes the current time as an argument, so its cases are fixed; storing is checked on the table
 * columns, and saving on the exact bytes.
 */
#include "NoteRows.h"
#include "messaging/NoteRecords.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

struct ReminderCase
{
    QDate date;
    QTime time;
    ReminderCheck expected;
};

class ReminderTimeTest : public ::testing::TestWithParam<ReminderCase>
{
};

// Around 2012-03-19 10:00:00.
TEST_P(ReminderTimeTest, RefusesADayOrATimeAlreadyPast)
{
    const QDateTime now(QDate(2012, 3, 19), QTime(10, 0, 0));
    EXPECT_EQ(CheckReminderTime(GetParam().date, GetParam().time, now), GetParam().expected);
}

// The day is judged first. 23:00 on the 18th is DateInvalid although its clock time is later than
// 10:00, and 08:00 on the 20th is accepted although it is earlier. On the same day the present
// second still passes, while 09:59:59 is TimeInvalid.
INSTANTIATE_TEST_SUITE_P(
    AroundNow, ReminderTimeTest,
    ::testing::Values(
        ReminderCase{QDate(2012, 3, 19), QTime(10, 1, 0), ReminderCheck::Accepted},
        ReminderCase{QDate(2012, 3, 19), QTime(10, 0, 0), ReminderCheck::Accepted},
        ReminderCase{QDate(2012, 3, 19), QTime(9, 59, 0), ReminderCheck::TimeInvalid},
        ReminderCase{QDate(2012, 3, 19), QTime(9, 59, 59), ReminderCheck::TimeInvalid},
        ReminderCase{QDate(2012, 3, 20), QTime(8, 0, 0), ReminderCheck::Accepted},
        ReminderCase{QDate(2013, 1, 1), QTime(0, 0, 0), ReminderCheck::Accepted},
        ReminderCase{QDate(2012, 3, 18), QTime(23, 0, 0), ReminderCheck::DateInvalid},
        ReminderCase{QDate(2011, 12, 31), QTime(10, 30, 0), ReminderCheck::DateInvalid}));

TEST(NoteReminderTest, SettingATimeMakesTheReminderPendingAndInForce)
{
    TestProgramFolder folder;
    // The last three values are the set, given and withdrawn flags. One note has been reminded and
    // the other withdrawn, so a new time has to clear bWarning_OK in the first and bWarning_Cancel
    // in the second before either is pending again.
    const qint64 given = noterows::add({"已提醒", "", "2012-03-01", "2012-03-01 09:00:00",
                                        "2012-03-10 08:00:00", true, true, false});
    const qint64 withdrawn = noterows::add({"已撤销", "", "2012-03-01", "2012-03-01 09:00:00",
                                            "2012-03-18 08:00:00", true, false, true});
    for (const qint64 id : {given, withdrawn}) {
        ASSERT_TRUE(SetNoteReminder(id, QDate(2012, 3, 19), QTime(10, 5, 7)));
        const QSqlRecord stored = noterows::row(id);
        EXPECT_EQ(stored.value("warningDateTime").toString(), "2012-03-19 10:05:07");
        EXPECT_EQ(stored.value("bWarning_Set").toInt(), 1);
        EXPECT_EQ(stored.value("bWarning_OK").toInt(), 0);
        EXPECT_EQ(stored.value("bWarning_Cancel").toInt(), 0);
        const NoteReminder read = *ReadNoteReminder(id);
        EXPECT_TRUE(read.pending());
    }
    // No note has this id: setting reports false, and reading gives an empty optional, which must
    // be tested before it is dereferenced.
    EXPECT_FALSE(SetNoteReminder(9999, QDate(2012, 3, 19), QTime(11, 0, 0)));
    EXPECT_FALSE(ReadNoteReminder(9999).has_value());
}

struct FileTextCase
{
    const char *text;
    QByteArray bytes;
};

class NoteFileTextTest : public ::testing::TestWithParam<FileTextCase>
{
};

TEST_P(NoteFileTextTest, WritesEachLineWithCrLf)
{
    EXPECT_EQ(NoteFileText(QString::fromUtf8(GetParam().text)), GetParam().bytes);
}

// A break ends a line and does not start another, so "a" and "a\n" both give one line, while
// "a\n\n" adds an empty one. A lone \r counts as a break too, and empty text gives no bytes at
// all. Chinese text comes out as UTF-8 without a byte order mark.
INSTANTIATE_TEST_SUITE_P(
    Texts, NoteFileTextTest,
    ::testing::Values(FileTextCase{"", ""}, FileTextCase{"a", "a\r\n"},
                      FileTextCase{"a\nb", "a\r\nb\r\n"}, FileTextCase{"a\n", "a\r\n"},
                      FileTextCase{"a\n\n", "a\r\n\r\n"},
                      FileTextCase{"a\r\nb\rc", "a\r\nb\r\nc\r\n"},
                      FileTextCase{"进货\n发货",
                                   "\xe8\xbf\x9b\xe8\xb4\xa7\r\n\xe5\x8f\x91\xe8\xb4\xa7\r\n"}));

TEST(NoteFileTest, ReplacesTheFileWholeOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("2012-03-19_记事.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new text, so any part of the old content left behind would show in the
        // bytes read back.
        old.write("a much longer text that was there before\r\n");
    }
    QString error;
    ASSERT_TRUE(WriteNoteFile(path, "短\n", &error)) << error.toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xe7\x9f\xad\r\n"));

    EXPECT_FALSE(WriteNoteFile(dir.filePath("no such folder/x.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
