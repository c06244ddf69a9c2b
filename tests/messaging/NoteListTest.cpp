/*
 * Checks how NoteList holds edits in memory and when they reach zt_Notes. A test loads the list
 * from ReadNotes, changes it by row index, writes one note or all of them, and then reads the
 * table directly through noterows, so the list's own copy can't hide a missing write. Reminder
 * times take another path: SetNoteReminder writes the row at once, and takeReminder brings the
 * result into the list. The last group checks the keyword search of ReadNotes.
 */
#include "NoteRows.h"
#include "messaging/NoteList.h"
#include "messaging/NoteRecords.h"
#include "platform/datetime/Clock.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class NoteListTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
    NoteList notes;
    // A fixed time handed to every write, so the stored creation date and time can be compared as
    // exact text.
    const QDateTime now = QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0));
};

TEST_F(NoteListTest, ANewNoteIsStoredWithItsCreationDateAndTime)
{
    notes.load(ReadNotes());
    EXPECT_TRUE(notes.isEmpty());
    const int row = notes.append();
    notes.setTitle(row, "进货");
    notes.setContent(row, "周一去批发市场");
    notes.writeNote(row, now);

    const QSqlRecord stored = noterows::row(notes.at(row).RecID);
    EXPECT_EQ(stored.value("title").toString(), "进货");
    EXPECT_EQ(stored.value("content").toString(), "周一去批发市场");
    EXPECT_EQ(stored.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(stored.value("Time").toString(), "2012-03-19 10:00:00");
    EXPECT_EQ(notes.at(row).Time, "2012-03-19 10:00:00");
    EXPECT_FALSE(notes.hasPending());

    // An edit later keeps the creation time.
    notes.setContent(row, "周二去");
    // Written a day later, yet the stored time stays at 10:00:00 on the 19th: the time passed in
    // counts only when the note is first stored.
    notes.writeNote(row, now.addDays(1));
    EXPECT_EQ(noterows::row(notes.at(row).RecID).value("Time").toString(), "2012-03-19 10:00:00");
}

TEST_F(NoteListTest, DeletionsWaitForWritingAll)
{
    noterows::add({"旧", "a"});
    noterows::add({"新", "b"});
    notes.load(ReadNotes());
    ASSERT_EQ(notes.count(), 2);
    // Notes load newest first, so 新, added second, is row 0 and 旧 is row 1. Removing row 1
    // therefore leaves the index of 新 unchanged.
    EXPECT_EQ(notes.at(0).title, "新");

    notes.remove(1); // 旧
    notes.setTitle(0, "新2");
    notes.writeNote(0, now);
    // Writing a single note stores that note alone. The removed 旧 is still in the table and keeps
    // hasPending true until writeAll.
    EXPECT_EQ(noterows::titles(), (QStringList{"新2", "旧"}));
    EXPECT_TRUE(notes.hasPending());

    notes.writeAll(now);
    EXPECT_EQ(noterows::titles(), QStringList{"新2"});
    EXPECT_FALSE(notes.hasPending());
}

TEST_F(NoteListTest, ANewNoteNobodyTypedIntoIsLeftOutOfWritingAll)
{
    notes.load(ReadNotes());
    const int blank = notes.append();
    EXPECT_TRUE(notes.isBlank(blank));
    EXPECT_FALSE(notes.hasPending());
    notes.writeAll(now);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Notes").toInt(), 0);

    // Saved on purpose, it is stored empty.
    notes.writeNote(blank, now);
    EXPECT_GT(notes.at(blank).RecID, 0);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Notes").toInt(), 1);
}

// A write that fails leaves the file as it was and keeps every change pending, so it can be
// written again once the cause is gone.
TEST_F(NoteListTest, AFailedWriteLeavesNothingHalfDoneAndKeepsTheChanges)
{
    const qint64 doomed = noterows::add({"删掉", "x"});
    const qint64 edited = noterows::add({"改", "y"});
    notes.load(ReadNotes());
    notes.setContent(0, "改过的");
    notes.remove(1);
    const int added = notes.append();
    notes.setTitle(added, "新加");
    // Only updates are refused, so deleting 删掉 and inserting 新加 could succeed by themselves. That
    // both are absent from the table after the failure shows that the three changes are written as
    // one unit.
    noterows::refuseUpdates();

    EXPECT_THROW(notes.writeAll(now), Db::SqlError);
    EXPECT_FALSE(noterows::row(doomed).isEmpty());
    EXPECT_EQ(noterows::row(edited).value("content").toString(), "y");
    EXPECT_EQ(noterows::titles(), (QStringList{"改", "删掉"}));
    EXPECT_TRUE(notes.hasPending());
    EXPECT_EQ(notes.at(0).content, "改过的");
    // A RecID of 0 marks a note without a row. It has to stay 0 when the insert is undone, or the
    // second writeAll would take the note for a stored one and 新加 would be lost.
    EXPECT_EQ(notes.at(added).RecID, 0);

    Db::exec(MainConnStr, "DROP TRIGGER refuse_note_updates");
    notes.writeAll(now);
    EXPECT_EQ(noterows::titles(), (QStringList{"新加", "改"}));
    EXPECT_EQ(noterows::row(edited).value("content").toString(), "改过的");
}

// The reminder dialog writes the reminder columns itself; the list never writes its older copy
// of them back, and a withdrawal is written only as the withdrawal.
TEST_F(NoteListTest, ReminderColumnsAreNeverWrittenBackStale)
{
    const qint64 id = noterows::add({"约", "见客户"});
    notes.load(ReadNotes());
    // Goes to the table behind the list's back: the list still holds the note as loaded, without a
    // reminder. Writing the changed content must leave the new time and flag alone.
    ASSERT_TRUE(SetNoteReminder(id, QDate(2012, 3, 20), QTime(9, 30, 0)));
    notes.setContent(0, "见两个客户");
    notes.writeAll(now);
    QSqlRecord stored = noterows::row(id);
    EXPECT_EQ(stored.value("warningDateTime").toString(), "2012-03-20 09:30:00");
    EXPECT_EQ(stored.value("bWarning_Set").toInt(), 1);
    EXPECT_EQ(stored.value("content").toString(), "见两个客户");

    // The list learns of the stored reminder only here; before this it has none to withdraw. The
    // withdrawal then sets bWarning_Cancel and keeps the time in the row.
    notes.takeReminder(0, *ReadNoteReminder(id));
    ASSERT_TRUE(notes.at(0).reminderActive());
    notes.withdrawReminder(0);
    EXPECT_FALSE(notes.at(0).reminderActive());
    EXPECT_TRUE(notes.hasPending());
    notes.writeNote(0, now);
    stored = noterows::row(id);
    EXPECT_EQ(stored.value("bWarning_Cancel").toInt(), 1);
    EXPECT_EQ(stored.value("warningDateTime").toString(), "2012-03-20 09:30:00");
}

// A new reminder time set while a withdrawal is still pending replaces the withdrawal.
TEST_F(NoteListTest, ANewReminderTimeReplacesAPendingWithdrawal)
{
    const qint64 id =
        noterows::add({"约", "", "2012-03-01", "2012-03-01 09:00:00", "2012-03-19 12:00:00", true});
    notes.load(ReadNotes());
    notes.withdrawReminder(0);
    ASSERT_TRUE(SetNoteReminder(id, QDate(2012, 3, 21), QTime(8, 0, 0)));
    // Taking the new reminder has to drop the withdrawal still waiting in the list. Otherwise
    // writeAll would set bWarning_Cancel to 1 and switch off the time just chosen.
    notes.takeReminder(0, *ReadNoteReminder(id));
    EXPECT_TRUE(notes.at(0).reminderActive());
    notes.writeAll(now);
    EXPECT_EQ(noterows::row(id).value("bWarning_Cancel").toInt(), 0);
    EXPECT_EQ(noterows::row(id).value("warningDateTime").toString(), "2012-03-21 08:00:00");
}

struct SearchCase
{
    const char *keyword;
    QStringList titles; // found, newest first
};

class NoteSearchTest : public ::testing::TestWithParam<SearchCase>
{
protected:
    TestProgramFolder folder;
};

TEST_P(NoteSearchTest, FindsTheNotesWhoseTextHoldsTheKeywordAsTyped)
{
    noterows::add({"折扣", "全场50%折扣"});
    noterows::add({"五十", "满50x件"});
    noterows::add({"引号", "it's 周末"});
    noterows::add({"下划线", "a_b 货号"});
    noterows::add({"反斜杠", "路径 C:\\货"});
    noterows::add({"大写", "ABC 进货"});
    QStringList found;
    for (const NoteRecord &note : ReadNotes(QString::fromUtf8(GetParam().keyword)))
        found << note.title;
    EXPECT_EQ(found, GetParam().titles);
}

// % and _ are wildcards in SQL LIKE but must be matched as typed here: "50%" finds 折扣 and not
// 满50x件, and "_" finds one note instead of all six. "50" finds both, the newer first. "abc" finds
// ABC, so the case of Latin letters is ignored.
INSTANTIATE_TEST_SUITE_P(
    Keywords, NoteSearchTest,
    ::testing::Values(SearchCase{"50%", {"折扣"}}, SearchCase{"50", {"五十", "折扣"}},
                      SearchCase{"it's", {"引号"}}, SearchCase{"a_b", {"下划线"}},
                      SearchCase{"_", {"下划线"}}, SearchCase{"%", {"折扣"}},
                      SearchCase{"C:\\", {"反斜杠"}}, SearchCase{"abc", {"大写"}},
                      SearchCase{"进货", {"大写"}}, SearchCase{"没有", {}}));

} // namespace
