/*
 * Drives the notepad window through its daily work: new notes, saving, deleting, searching,
 * exporting, editing and the colours of the list. Most tests put rows into zt_Notes, open the
 * window, work its buttons and actions, and then compare what it shows with what the table holds.
 * The two may differ for a while, because edits and deletions are kept in the window until they
 * are saved, searched past or written by closing. Questions to the user are answered from a queue,
 * which must be filled before the command that asks.
 */
#include "NotesWindowFixture.h"
#include "platform/datetime/Clock.h"

#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

TEST_F(NotesWindowTest, AnEmptyNotepadCountsNothingAndItsNoteCommandsDoNothing)
{
    TForm_notes &w = show();
    EXPECT_EQ(w.windowTitle(), "记事本");
    EXPECT_EQ(w.StatusPanel1->text(), " 总条目：0");
    EXPECT_TRUE(w.StatusPanel2->text().isEmpty());
    // The guard closes a modal dialog that opens by mistake and fails the test, which would
    // otherwise wait for a user.
    expectNoModal([&] {
        for (QToolButton *button : {w.ToolButtonDelete, w.ToolButtonExport, w.ToolButtonRemind})
            button->click();
        for (QAction *action : {w.actDelete, w.actExport, w.actRemind})
            action->trigger();
    });
    // This covers the messages and questions that go through the scripted dialogs, which the modal
    // guard does not see.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty())
        << folder.dialogs().texts().join('|').toStdString();
    popUp();
    EXPECT_FALSE(w.PopupDelete->isEnabled());
    EXPECT_FALSE(w.PopupWithdraw->isEnabled());
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(noterows::titles(), QStringList());
}

TEST_F(NotesWindowTest, ASavedNoteGetsItsCreationTimeAndComesFirstOnReopening)
{
    noterows::add({"旧记事", "x"});
    TForm_notes &w = show();
    EXPECT_EQ(w.StatusPanel2->text(), " 时间：2012-03-01 09:00:00，主题：旧记事");
    EXPECT_FALSE(w.ToolButtonSave->isEnabled());

    w.ToolButtonNew->click();
    // A new note is added at the end of the list. It moves to the top when the window is opened
    // again and the notes are read newest first.
    EXPECT_EQ(listTitles(), (QStringList{"旧记事", ""}));
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    EXPECT_EQ(w.focusWidget(), w.DBEdit1);
    typeTitle("进货");
    EXPECT_TRUE(w.ToolButtonSave->isEnabled());
    // The list follows the title while it is typed, before anything is saved.
    EXPECT_EQ(listTitles(), (QStringList{"旧记事", "进货"}));
    // Return in the title field moves on to the text, so the next typing lands there.
    QTest::keyClick(w.DBEdit1, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.DBMemo1);
    typeText("周一去批发市场");

    w.ToolButtonSave->click();
    EXPECT_FALSE(w.ToolButtonSave->isEnabled());
    const Db::Rows stored = Db::select(MainConnStr, "SELECT * FROM zt_Notes WHERE title = '进货'");
    ASSERT_EQ(stored.size(), 1);
    // Date and Time come from the test clock, which stands at 2012-03-19 10:00:00, and the list
    // shows the time as soon as the note is saved.
    EXPECT_EQ(stored.first().value("Date").toString(), "2012-03-19");
    EXPECT_EQ(stored.first().value("Time").toString(), "2012-03-19 10:00:00");
    EXPECT_EQ(stored.first().value("content").toString(), "周一去批发市场");
    EXPECT_EQ(w.DBGrid1->records()->text(1, "Time"), "2012-03-19 10:00:00");
    w.close();

    TForm_notes &again = show();
    EXPECT_EQ(listTitles(), (QStringList{"进货", "旧记事"}));
    EXPECT_EQ(again.StatusPanel1->text(), " 总条目：2");
    EXPECT_EQ(again.StatusPanel2->text(), " 时间：2012-03-19 10:00:00，主题：进货");
    EXPECT_EQ(again.DBMemo1->toPlainText(), "周一去批发市场");
}

// Typing into an empty notepad starts a note, as the title field of an empty list does.
TEST_F(NotesWindowTest, TypingIntoAnEmptyNotepadStartsANote)
{
    TForm_notes &w = show();
    // The title starts the note and the text joins the same one. A single entry in the list shows
    // that the second field did not start another.
    typeTitle("电话");
    typeText("13900000001");
    EXPECT_EQ(listTitles(), QStringList{"电话"});
    EXPECT_EQ(w.DBEdit1->text(), "电话");
    w.close();
    EXPECT_EQ(noterows::titles(), QStringList{"电话"});
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT content FROM zt_Notes").toString(), "13900000001");
}

// A new note nobody typed into is not stored by closing, and 新建 again fills it.
TEST_F(NotesWindowTest, AnUntouchedNewNoteIsNotStored)
{
    TForm_notes &w = show();
    w.ToolButtonNew->click();
    // The note from the click before is still untouched, so it is used again and the list keeps
    // one entry.
    w.actNew->trigger();
    EXPECT_EQ(listTitles(), QStringList{""});
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Notes").toInt(), 0);
}

TEST_F(NotesWindowTest, ADeletionIsWrittenByClosingNotBySavingAnotherNote)
{
    noterows::add({"甲", "a"});
    noterows::add({"乙", "b"});
    TForm_notes &w = show();
    ASSERT_EQ(listTitles(), (QStringList{"乙", "甲"}));

    // Row 1 is 甲, the older note. Deleting it should leave 乙 as the current row.
    w.DBGrid1->moveTo(1);
    // The first attempt is cancelled, so two questions have been asked by the time the note leaves
    // the list.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    w.ToolButtonDelete->click();
    EXPECT_EQ(listTitles(), (QStringList{"乙", "甲"}));
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    w.ToolButtonDelete->click();
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(folder.dialogs().shown().last().text, "确定删除吗？");
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(listTitles(), QStringList{"乙"});
    EXPECT_EQ(w.DBGrid1->currentRow(), 0);
    EXPECT_EQ(w.DBMemo1->toPlainText(), "b");

    typeText("b2");
    w.ToolButtonSave->click();
    // Saving 乙 writes its new text, yet 甲 is still in the table though it has left the list. Its
    // row goes when the window closes.
    EXPECT_EQ(noterows::titles(), (QStringList{"乙", "甲"}));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT content FROM zt_Notes WHERE title = '乙'").toString(),
              "b2");
    w.close();
    EXPECT_EQ(noterows::titles(), QStringList{"乙"});
}

TEST_F(NotesWindowTest, SearchListsTheNotesHoldingTheKeywordAndAllAgain)
{
    // The keyword 50% must be taken literally. If the percent sign worked as an SQL wildcard,
    // "满50x件" would match as well.
    noterows::add({"折扣", "全场50%折扣"});
    noterows::add({"五十", "满50x件"});
    noterows::add({"引号", "it's 周末"});
    TForm_notes &w = show();
    // An edit not yet saved survives the search.
    w.DBGrid1->moveTo(1);
    // Row 1 is 五十, as the newest note, 引号, stands first.
    typeText("满50x件，下周补货");

    folder.dialogs().answerText("50%");
    w.ToolButtonFind->click();
    const ScriptedDialogs::Shown asked = folder.dialogs().shown().last();
    EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(asked.title, "查找");
    EXPECT_EQ(asked.text, "请输入要查找的关键词:  ");
    EXPECT_EQ(listTitles(), QStringList{"折扣"});
    EXPECT_EQ(w.ToolButtonFind->text(), "全部");
    EXPECT_EQ(w.StatusPanel1->text(), " 总条目：1");
    // Searching wrote the pending edit to the table first. The note is not among the results, so
    // its edit would otherwise have no place in the list.
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT content FROM zt_Notes WHERE title = '五十'").toString(),
        "满50x件，下周补货");

    // While results are shown, the same button lists all notes again without asking, so no answer
    // is queued for this click.
    w.ToolButtonFind->click();
    EXPECT_EQ(listTitles(), (QStringList{"引号", "五十", "折扣"}));
    EXPECT_EQ(w.ToolButtonFind->text(), "查找");
    EXPECT_EQ(w.StatusPanel1->text(), " 总条目：3");

    // The menu item does what the button shows; a quote is just a character.
    folder.dialogs().answerText("it's");
    w.actFind->trigger();
    EXPECT_EQ(listTitles(), QStringList{"引号"});
    EXPECT_EQ(w.ToolButtonFind->text(), "全部");
    w.actFind->trigger();
    EXPECT_EQ(listTitles().size(), 3);

    // An empty answer or Cancel does nothing.
    folder.dialogs().answerText("");
    // The first click takes the empty answer. The second finds none queued, which counts as
    // Cancel.
    w.ToolButtonFind->click();
    w.ToolButtonFind->click();
    EXPECT_EQ(w.ToolButtonFind->text(), "查找");
    EXPECT_EQ(listTitles().size(), 3);
}

TEST_F(NotesWindowTest, ExportProposesTheCreationDateAndAsksBeforeReplacingAFile)
{
    // The note's date differs from the test clock, so the proposed file name shows which of the
    // two it is built from.
    noterows::add({"清单", "第一行\n第二行", "2026-03-05", "2026-03-05 08:00:00"});
    QTemporaryDir dir;
    const QString path = dir.filePath("清单.txt");
    {
        // The block ends the life of this QFile, which closes it, so "old" is on disk before the
        // export looks at the path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TForm_notes &w = show();

    // Two answers for one command: the path goes to the file choice and Cancel to the question
    // about replacing the file.
    folder.dialogs().answerText(path);
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    w.ToolButtonExport->click();
    const QList<ScriptedDialogs::Shown> shown = folder.dialogs().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_TRUE(shown.at(0).initial.endsWith("/2026-03-05_记事.txt"))
        << shown.at(0).initial.toStdString();
    EXPECT_EQ(shown.at(1).text, "该文本已存在,是否覆盖?");
    EXPECT_EQ(shown.at(1).title, "请确认");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A refused replacement must leave the existing file untouched.
    EXPECT_EQ(file.readAll(), "old");
    file.close();

    folder.dialogs().answerText(path);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    w.actExport->trigger();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Line ends become CR LF, and the last line gets one too although the note does not end with
    // one.
    EXPECT_EQ(file.readAll(), QString("第一行\r\n第二行\r\n").toUtf8());

    // Cancelling the file choice writes nothing.
    folder.dialogs().answerCancel();
    w.ToolButtonExport->click();
    // Two dialogs for each of the first two exports and one for the cancelled file choice make 5.
    EXPECT_EQ(folder.dialogs().shown().size(), 5);
}

// A write the data file refuses is shown; the window stays open with everything typed.
TEST_F(NotesWindowTest, AFailedWriteIsShownAndTheWindowKeepsTheChanges)
{
    const qint64 id = noterows::add({"待办", "原文"});
    TForm_notes &w = show();
    typeText("改过的文字");
    // Set up after the typing, so the window holds an unsaved change that the table will now
    // refuse.
    noterows::refuseUpdates();

    w.ToolButtonSave->click();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().last().icon, UserDialogs::Icon::Error);
    EXPECT_TRUE(folder.dialogs().lastText().contains("拒绝修改"));
    // The button stays enabled because the change still counts as unsaved after the error.
    EXPECT_TRUE(w.ToolButtonSave->isEnabled());

    w.close();
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_TRUE(folder.dialogs().lastText().startsWith("记事没有保存"));
    // Closing is given up when the write fails, since closing would throw the typed text away.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.DBMemo1->toPlainText(), "改过的文字");
    EXPECT_EQ(noterows::row(id).value("content").toString(), "原文");

    // Esc goes the same way.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    // With the trigger gone the same pending change can be written, so a plain close succeeds
    // without typing anything again.
    Db::exec(MainConnStr, "DROP TRIGGER refuse_note_updates");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(noterows::row(id).value("content").toString(), "改过的文字");
}

TEST_F(NotesWindowTest, EditMenuWorksOnTheTextAreaAndRedoDropsTheUndoHistory)
{
    noterows::add({"草稿", "abc"});
    TForm_notes &w = show();
    // Without this the text would go in at the start, giving "dabc" and not "abcd".
    w.DBMemo1->moveCursor(QTextCursor::End);
    w.DBMemo1->insertPlainText("d");
    w.actUndo->trigger();
    EXPECT_EQ(w.DBMemo1->toPlainText(), "abc");

    w.DBMemo1->insertPlainText("e");
    // Undo after this leaves "abce" as it is. With its history intact it would have removed the
    // "e" again.
    w.actRedo->trigger();
    w.actUndo->trigger();
    EXPECT_EQ(w.DBMemo1->toPlainText(), "abce");

    w.actSelectAll->trigger();
    w.actClear->trigger();
    EXPECT_EQ(w.DBMemo1->toPlainText(), "");
    // The window's own copy of the note must follow the text area, because that is what gets
    // saved.
    EXPECT_EQ(w.notes().at(0).content, "");
    EXPECT_TRUE(w.ToolButtonSave->isEnabled());
}

// Green text for a note whose reminder was given, black for the others; the selected row on
// yellow.
TEST_F(NotesWindowTest, GivenRemindersAreGreenAndTheSelectedRowYellow)
{
    // The wide letters give enough coloured pixels to count. This note is the older one, so it
    // stands in row 1 and is not selected.
    noterows::add(
        {"MMMMMMMM", "", "2012-03-01", "2012-03-01 09:00:00", "2012-03-02 08:00:00", true, true});
    noterows::add({"WWWWWWWW", ""});
    TForm_notes &w = show();
    // The size is fixed and the pending events are handled before the list is grabbed, so that the
    // cells have their final place.
    w.resize(800, 500);
    QApplication::processEvents();
    const QImage image = w.DBGrid1->viewport()->grab().toImage();
    // Returns whether the row's background is yellow and how many green and dark pixels it holds.
    // The outermost pixels of the cell are left out so that grid lines do not count as text.
    const auto look = [&](int row) {
        const QRect cell = w.DBGrid1->visualRect(w.DBGrid1->records()->index(row, 0));
        int green = 0;
        int dark = 0;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            for (int x = cell.left() + 1; x < cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits leave room for smoothed letter edges. Pure green (0, 255, 0) counts,
                // while a darker green such as (0, 128, 0) does not, as 128 is not above 150.
                if (c.green() > 150 && c.red() < 120 && c.blue() < 120)
                    ++green;
                if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                    ++dark;
            }
        }
        // Taken near the right edge at half height, to meet the background and not the letters.
        // White fails the yellow test through its blue part.
        const QColor back = image.pixelColor(cell.right() - 3, cell.center().y());
        const bool yellow = back.red() > 200 && back.green() > 200 && back.blue() < 80;
        return std::make_tuple(yellow, green, dark);
    };
    const auto [selectedYellow, selectedGreen, selectedDark] = look(0); // WWWWWWWW, current
    EXPECT_TRUE(selectedYellow);
    EXPECT_EQ(selectedGreen, 0);
    // The letters of the selected row stay black on the yellow ground.
    EXPECT_GT(selectedDark, 0);
    const auto [givenYellow, givenGreen, givenDark] = look(1);
    EXPECT_FALSE(givenYellow);
    EXPECT_GT(givenGreen, 0);
    EXPECT_EQ(givenDark, 0);
}

} // namespace
