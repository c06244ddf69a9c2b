/*
 * Checks that the notepad's text area takes its font and colours from zt_NotesSet and falls back
 * to its designed look for what is not stored. The tests queue an answer for the font or colour
 * dialog, trigger the command, and then look at both the text area and the table. Closing and
 * calling show again gives a new window that has to read the row afresh. The designed look is a
 * background of 216, 244, 245 with black text 12 pixels high.
 */
#include "NotesWindowFixture.h"

#include <QToolButton>

namespace {

// The colours are read from the palette and not from painted pixels, so these tests need no
// rendering.
QColor textColour(const QPlainTextEdit *memo)
{
    return memo->palette().color(QPalette::Text);
}

QColor background(const QPlainTextEdit *memo)
{
    return memo->palette().color(QPalette::Base);
}

TEST_F(NotesWindowTest, TheTextAreaStartsAsDesigned)
{
    TForm_notes &w = show();
    EXPECT_EQ(background(w.DBMemo1), QColor(216, 244, 245));
    EXPECT_EQ(textColour(w.DBMemo1), QColor(Qt::black));
    // The designed size is in pixels while a chosen one is in points. QFont reports a pixel size
    // of -1 once a point size is set, so 12 here also proves that no stored size was applied.
    EXPECT_EQ(w.DBMemo1->font().pixelSize(), 12);
    EXPECT_FALSE(w.DBMemo1->font().bold());
}

// 设置 itself chooses the font; the font and the background are stored at once and shown
// again at the next opening.
TEST_F(NotesWindowTest, FontAndBackgroundAreStoredAndShownAtTheNextOpening)
{
    TForm_notes &w = show();
    QFont chosen("黑体");
    chosen.setPointSize(14);
    chosen.setBold(true);
    // The answer must be queued before the click, since the dialog is asked for while the click is
    // being handled.
    folder.dialogs().answerFont(chosen, Qt::red);
    w.ToolButtonSetup->click();
    EXPECT_EQ(folder.dialogs().shown().last().kind, ScriptedDialogs::Kind::Font);
    EXPECT_EQ(w.DBMemo1->font().family(), "黑体");
    EXPECT_EQ(textColour(w.DBMemo1), QColor(Qt::red));
    // Read while the window is still open, which shows that the choice is stored at once and not
    // on closing. The dereference needs the row to exist.
    const QSqlRecord stored = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_NotesSet");
    EXPECT_EQ(stored.value("Notes_FontStyle").toString(), "黑体");
    EXPECT_EQ(stored.value("Notes_FontSize").toString(), "14");
    EXPECT_EQ(stored.value("Notes_FontColor").toString(), "255");
    EXPECT_EQ(stored.value("Notes_FontBold").toInt(), 1);

    folder.dialogs().answerColour(Qt::yellow);
    w.actBackground->trigger();
    // The colour dialog starts from the present background: d8, f4 and f5 are 216, 244 and 245 in
    // hexadecimal.
    EXPECT_EQ(folder.dialogs().shown().last().initial, "#d8f4f5");
    EXPECT_EQ(background(w.DBMemo1), QColor(Qt::yellow));
    // Cancelled choices change nothing.
    w.actFont->trigger();
    // No answer is queued for this command or the one before it, and the scripted dialogs treat
    // that as a cancelled choice.
    w.actBackground->trigger();
    EXPECT_EQ(background(w.DBMemo1), QColor(Qt::yellow));
    EXPECT_EQ(textColour(w.DBMemo1), QColor(Qt::red));
    w.close();

    // show replaces the window held by the fixture, so the reference w must not be used from here
    // on.
    TForm_notes &again = show();
    EXPECT_EQ(again.DBMemo1->font().family(), "黑体");
    EXPECT_EQ(again.DBMemo1->font().pointSize(), 14);
    EXPECT_TRUE(again.DBMemo1->font().bold());
    EXPECT_EQ(textColour(again.DBMemo1), QColor(Qt::red));
    EXPECT_EQ(background(again.DBMemo1), QColor(Qt::yellow));
    // Font and background were saved separately but share one row.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_NotesSet").toInt(), 1);
}

TEST_F(NotesWindowTest, ABackgroundAloneKeepsTheDesignedFont)
{
    TForm_notes &w = show();
    folder.dialogs().answerColour(QColor(0, 0, 255));
    w.ToolButtonSetup->menu()->actions().at(1)->trigger(); // 设置背景 of the drop-down
    w.close();
    const QSqlRecord stored = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_NotesSet");
    EXPECT_EQ(stored.value("Notes_BGColor").toString(), "16711680");
    // The missing font name is what makes the next window keep its designed font, while the
    // background from the same row is applied.
    EXPECT_TRUE(stored.value("Notes_FontStyle").isNull());

    TForm_notes &again = show();
    EXPECT_EQ(background(again.DBMemo1), QColor(0, 0, 255));
    EXPECT_EQ(again.DBMemo1->font().pixelSize(), 12);
    EXPECT_EQ(textColour(again.DBMemo1), QColor(Qt::black));
}

// A size that is no number is passed over; the rest of the row still applies and the window
// opens without a message.
TEST_F(NotesWindowTest, AStoredSizeThatIsNoNumberIsPassedOver)
{
    // The row has to be there before show, because the window reads its look while opening.
    Db::insertRow(MainConnStr, "zt_NotesSet",
                  {{"Notes_FontStyle", "楷体"},
                   {"Notes_FontSize", "abc"},
                   {"Notes_FontColor", "32768"},
                   {"Notes_FontItalic", 1}});
    TForm_notes &w = show();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(w.DBMemo1->font().family(), "楷体");
    // The designed 12 pixels stay, although the family, the italic style and the colour of the
    // same row are taken over.
    EXPECT_EQ(w.DBMemo1->font().pixelSize(), 12);
    EXPECT_TRUE(w.DBMemo1->font().italic());
    EXPECT_EQ(textColour(w.DBMemo1), QColor(0, 128, 0));
    EXPECT_EQ(background(w.DBMemo1), QColor(216, 244, 245));
}

} // namespace
