/*
 * Checks setting, changing and withdrawing a note's reminder, in the reminder dialog by itself and
 * from the notepad. The dialog writes straight into the row named by NoteRecID as soon as a time
 * is accepted, whereas a withdrawal made in the notepad waits there until the window closes.
 * Several tests therefore read the table at both moments, to see that neither way of writing
 * undoes the other. The clock of the test folder stands at 2012-03-19 10:00:00, and the dates in
 * the cases are chosen around it.
 */
#include "NotesWindowFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Sets the pickers of the reminder dialog and presses 确定.
void pickAndConfirm(TForm_NotesSeting &dialog, const QDate &date, const QTime &time)
{
    // The date and the time sit in two separate pickers and are joined when the dialog is
    // confirmed. The click is handled before it returns, so callers can check the result right
    // after this function.
    dialog.DateTimePicker1->setDate(date);
    dialog.DateTimePicker2->setTime(time);
    dialog.suiButton1->click();
}

TEST_F(NotesWindowTest, APendingReminderOpensTheDialogWithItsTime)
{
    // The sixth value marks the reminder as set. The note added next has a seventh value too, so
    // its reminder counts as already given.
    noterows::add({"约见", "", "2012-03-01", "2012-03-01 09:00:00", "2012-03-20 08:00:00", true});
    noterows::add(
        {"已提醒", "", "2012-03-02", "2012-03-02 09:00:00", "2012-03-10 08:00:00", true, true});
    TForm_notes &w = show();
    // Fatal, because the steps below rely on row 0 being the given reminder and row 1 the pending
    // one.
    ASSERT_EQ(listTitles(), (QStringList{"已提醒", "约见"}));
    QStringList captions;
    QDateTime pickers;
    // Used for both dialogs: the captions add up, while the pickers are overwritten, so the
    // comparison at the end sees those of the second dialog, the one with the pending reminder.
    const auto look = [&](TForm_NotesSeting &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "提醒设置");
        captions << dialog.tix->text();
        pickers = QDateTime(dialog.DateTimePicker1->date(), dialog.DateTimePicker2->time());
    };
    // Has to be registered before the click that opens the dialog, and again for the second
    // dialog.
    testkit::onNextDialog<TForm_NotesSeting>(look);
    w.ToolButtonRemind->click();
    w.DBGrid1->moveTo(1);
    testkit::onNextDialog<TForm_NotesSeting>(look);
    w.actRemind->trigger();
    // A reminder already given is not shown, so the first caption has no time after it.
    EXPECT_EQ(captions, (QStringList{"提醒：", "提醒时间：2012-03-20 08:00:00"}));
    // The pickers start at now, not at the reminder.
    EXPECT_EQ(pickers, QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0)));
}

// A moment to pick and the message it leads to, judged against the folder's clock.
struct PickCase
{
    QDate date;
    QTime time;
    const char *message; // empty: accepted and written
};

class ReminderDialogTest : public ::testing::TestWithParam<PickCase>
{
protected:
    TestProgramFolder folder; // 2012-03-19 10:00:00
};

TEST_P(ReminderDialogTest, RefusesPastTimesAndWritesTheOthersAtOnce)
{
    const PickCase &c = GetParam();
    const qint64 id = noterows::add({"约", ""});
    TForm_NotesSeting dialog;
    // Must be set before confirming, as it names the row the dialog writes to.
    dialog.NoteRecID = id;
    dialog.show();
    pickAndConfirm(dialog, c.date, c.time);
    const QSqlRecord stored = noterows::row(id);
    // A refusal has to leave the dialog open for another try and the row as it was.
    if (*c.message) {
        EXPECT_EQ(folder.dialogs().lastText(), QString::fromUtf8(c.message));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(stored.value("bWarning_Set").toInt(), 0);
        EXPECT_TRUE(stored.value("warningDateTime").toString().isEmpty());
    } else {
        EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The stored text joins both pickers, for example "2012-03-19 10:01:00" for the first
        // case.
        EXPECT_EQ(stored.value("warningDateTime").toString(),
                  QDateTime(c.date, c.time).toString("yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(stored.value("bWarning_Set").toInt(), 1);
        EXPECT_EQ(stored.value("bWarning_OK").toInt(), 0);
    }
}

// The date is judged first, and the time matters just on the present day. At 10:00 on the 19th,
// 9:59 is refused for its time, yet 9:00 on the 20th is accepted. 11:00 on the 18th is refused for
// its date although the hour is later than now.
INSTANTIATE_TEST_SUITE_P(
    AroundNow, ReminderDialogTest,
    ::testing::Values(PickCase{QDate(2012, 3, 19), QTime(10, 1, 0), ""},
                      PickCase{QDate(2012, 3, 19), QTime(9, 59, 0), "设置的提醒时间无效！"},
                      PickCase{QDate(2012, 3, 20), QTime(9, 0, 0), ""},
                      PickCase{QDate(2012, 3, 18), QTime(11, 0, 0), "设置的提醒日期无效！"}));

TEST(ReminderDialogCancelTest, CancelWritesNothing)
{
    TestProgramFolder folder;
    const qint64 id = noterows::add({"约", ""});
    TForm_NotesSeting dialog;
    dialog.NoteRecID = id;
    dialog.show();
    // A date that would be accepted, so that the cancelling alone explains why nothing is written.
    dialog.DateTimePicker1->setDate(QDate(2012, 3, 25));
    dialog.suiButton2->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(noterows::row(id).value("bWarning_Set").toInt(), 0);
}

// A withdrawn reminder given a new time is in force again: the notepad shows the time at once,
// offers to withdraw it, and shows the hint on a click.
TEST_F(NotesWindowTest, AWithdrawnNoteGivenANewTimeIsRemindedAgain)
{
    // The last three values make a reminder that is set, not given and withdrawn.
    const qint64 id = noterows::add({"回访", "", "2012-03-01", "2012-03-01 09:00:00",
                                     "2012-03-18 08:00:00", true, false, true});
    noterows::add({"其它", ""});
    TForm_notes &w = show();
    w.DBGrid1->moveTo(1);
    // The menu items are enabled or disabled when the menu is about to open, so popUp has to run
    // before each look at them.
    popUp();
    EXPECT_TRUE(w.PopupDelete->isEnabled());
    EXPECT_FALSE(w.PopupWithdraw->isEnabled());

    testkit::onNextDialog<TForm_NotesSeting>([](TForm_NotesSeting &dialog) {
        pickAndConfirm(dialog, QDate(2012, 3, 20), QTime(9, 0, 0));
    });
    w.ToolButtonRemind->click();
    // Read with the window still open: giving a new time has already cleared the withdrawal in the
    // table.
    EXPECT_EQ(noterows::row(id).value("bWarning_Cancel").toInt(), 0);
    EXPECT_EQ(w.StatusPanel2->text(),
              " 时间：2012-03-01 09:00:00，主题：回访；提醒时间：2012-03-20 09:00:00");
    popUp();
    EXPECT_TRUE(w.PopupWithdraw->isEnabled());

    // The later note stands first, so row 0 has no reminder and row 1 is the one just set.
    const QModelIndex other = w.DBGrid1->records()->index(0, 0);
    const QModelIndex reminded = w.DBGrid1->records()->index(1, 0);
    emit w.DBGrid1->clicked(reminded);
    EXPECT_EQ(w.DBGrid1->toolTip(), "预约时间：2012-03-20 09:00:00");
    // A click on a note without a reminder leaves the hint as it was.
    emit w.DBGrid1->clicked(other);
    EXPECT_EQ(w.DBGrid1->toolTip(), "预约时间：2012-03-20 09:00:00");

    // Withdrawn again, written by closing, with the time as the dialog wrote it.
    w.DBGrid1->moveTo(1);
    w.PopupWithdraw->trigger();
    popUp();
    EXPECT_FALSE(w.PopupWithdraw->isEnabled());
    // The menu already treats the reminder as withdrawn, but the table keeps 0 until the window
    // closes.
    EXPECT_EQ(noterows::row(id).value("bWarning_Cancel").toInt(), 0);
    w.close();
    const QSqlRecord stored = noterows::row(id);
    EXPECT_EQ(stored.value("bWarning_Cancel").toInt(), 1);
    EXPECT_EQ(stored.value("warningDateTime").toString(), "2012-03-20 09:00:00");
}

// The reminder goes into the note's row, so a new note is stored before the dialog opens.
TEST_F(NotesWindowTest, ANewNoteIsStoredBeforeItsReminderIsSet)
{
    TForm_notes &w = show();
    w.ToolButtonNew->click();
    typeTitle("交货");
    // Stays 0 if no dialog opens, which the check for a key above 0 then catches.
    qint64 dialogKey = 0;
    bool storedWhenAsked = false;
    testkit::onNextDialog<TForm_NotesSeting>([&](TForm_NotesSeting &dialog) {
        dialogKey = dialog.NoteRecID;
        // Looked up while the dialog is open, as this is the moment when the row must already
        // exist.
        storedWhenAsked = noterows::row(dialogKey).value("title").toString() == "交货";
        pickAndConfirm(dialog, QDate(2012, 3, 19), QTime(15, 30, 0));
    });
    w.ToolButtonRemind->click();
    EXPECT_GT(dialogKey, 0);
    EXPECT_TRUE(storedWhenAsked);
    // Opening the dialog has stored the note, so nothing is left to save.
    EXPECT_FALSE(w.ToolButtonSave->isEnabled());
    EXPECT_EQ(w.StatusPanel2->text(),
              " 时间：2012-03-19 10:00:00，主题：交货；提醒时间：2012-03-19 15:30:00");

    typeText("带发票");
    w.close();
    const Db::Rows all = Db::select(MainConnStr, "SELECT * FROM zt_Notes");
    // One row means that the text typed later went into the note stored earlier. The reminder
    // checks below show that writing this text did not put back the old, empty reminder.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().value("content").toString(), "带发票");
    EXPECT_EQ(all.first().value("warningDateTime").toString(), "2012-03-19 15:30:00");
    EXPECT_EQ(all.first().value("bWarning_Set").toInt(), 1);
}

// Closing the dialog without a time leaves a withdrawal the notepad has not yet written.
TEST_F(NotesWindowTest, ACancelledReminderDialogKeepsAPendingWithdrawal)
{
    const qint64 id = noterows::add(
        {"回访", "", "2012-03-01", "2012-03-01 09:00:00", "2012-03-20 08:00:00", true});
    TForm_notes &w = show();
    // From here the withdrawal is known to the window alone. Reloading the note from the table
    // after the cancelled dialog would lose it.
    w.PopupWithdraw->trigger();
    testkit::onNextDialog<TForm_NotesSeting>([](TForm_NotesSeting &dialog) { dialog.reject(); });
    w.ToolButtonRemind->click();
    w.close();
    EXPECT_EQ(noterows::row(id).value("bWarning_Cancel").toInt(), 1);
}

} // namespace
