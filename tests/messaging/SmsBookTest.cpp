/*
 * Checks how message templates and address book entries get from a dialog into their tables and
 * back into the lists of the SMS window. The entry rules are tested alone first, then through the
 * dialogs, with the table read directly to see what was stored. A click that opens a dialog
 * returns only when it is closed, so the steps inside it are handed to testkit::whenUp before the
 * click. Page 1 of the window holds the templates and page 2 the addresses.
 */
#include "SmsFixture.h"

#include "messaging/MS.h"
#include "messaging/SmsAddressList.h"
#include "messaging/SmsBook.h"
#include "messaging/SmsTitle.h"
#include "platform/db/Database.h"
#include "support/WindowTest.h"
#include "ui/EntryEditState.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace smsbooktest_detail {

// Gives one text per row, the first two columns joined by a bar, as in 甲|1. Ordering by rowid
// keeps rows in the order they were added, so whole lists can be compared.
QStringList bookTexts(const char *table)
{
    QStringList texts;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("select * from %1 order by rowid").arg(table)))
        texts << row.value(0).toString() + u'|' + row.value(1).toString();
    return texts;
}

} // namespace smsbooktest_detail

class SmsBookTest : public SmsFixture
{
protected:
    // Clears the log after showing, so messages raised while the window comes up do not count in
    // the test.
    std::unique_ptr<TForm_MS> openOnPage(int page)
    {
        auto window = std::make_unique<TForm_MS>();
        window->show();
        window->PageControl1->setCurrentIndex(page);
        folder.dialogs().clear();
        return window;
    }
};

TEST(SmsBookEntryTest, EmptyOrBlankFieldsAreRefused)
{
    const struct
    {
        SmsBook book;
        const char *first;
        const char *second;
        // The refused field, counted from 1; 0 means the entry is accepted and the message is
        // empty.
        int field;
        const char *message;
    } cases[] = {
        {SmsBook::Templates, "", "x", 1, "主题不能为空！"},
        {SmsBook::Templates, "  ", "x", 1, "主题不能为空！"},
        {SmsBook::Templates, "t", " \r\n", 2, "内容不能为空！"},
        {SmsBook::AddressBook, "", "139", 1, "姓名不能为空！"},
        {SmsBook::AddressBook, "a", "", 2, "号码不能为空！"},
        {SmsBook::AddressBook, "a", "139", 0, ""},
        {SmsBook::Templates, " t", "　", 0, ""}, // a full-width blank is text
    };
    for (const auto &c : cases) {
        // Blanks and line ends alone count as empty, but the text itself is not trimmed: the title
        // with a leading blank passes.
        const SmsBookRefusal refusal =
            CheckSmsBookEntry(c.book, {QString::fromUtf8(c.first), QString::fromUtf8(c.second)});
        EXPECT_EQ(refusal.field, c.field) << c.first << "/" << c.second;
        EXPECT_EQ(refusal.message, QString::fromUtf8(c.message));
    }
}

// 新建 on the template page: a refused save keeps editing; after a save "新建[&N]" starts the
// next one, and closing while it is unsaved drops only that one.
TEST_F(SmsBookTest, TheTemplateDialogAddsSeveralAndDropsTheUnsavedOne)
{
    using smsbooktest_detail::bookTexts;
    auto window = openOnPage(1);
    // Proves that the dialog came up; otherwise the checks inside the callback could be skipped
    // unnoticed.
    bool ran = false;
    testkit::whenUp<TForm_sms_title>([&](TForm_sms_title *dialog) {
        ran = true;
        EXPECT_EQ(dialog->windowTitle(), "自定义信息");
        // The leading blank is kept and shows up again in the stored row.
        dialog->DBEdit1->setText(" 催付");
        dialog->SpeedButton5->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"内容不能为空！"});
        EXPECT_EQ(dialog->SpeedButton5->text(), EntryEditState::saveCaption());
        EXPECT_FALSE(dialog->DBMemo1->isReadOnly());

        dialog->DBMemo1->setPlainText("您好，");
        // The placeholder goes in at the cursor, which setPlainText() leaves at the start.
        dialog->DBMemo1->moveCursor(QTextCursor::End);
        dialog->PlaceholderButtons.at(10)->click(); // [客户网名]
        dialog->SpeedButton5->click();
        EXPECT_EQ(dialog->SpeedButton5->text(), "新建[&N]");
        EXPECT_TRUE(dialog->DBMemo1->isReadOnly());
        dialog->PlaceholderButtons.at(0)->click(); // read-only: nothing
        EXPECT_EQ(dialog->DBMemo1->toPlainText(), "您好，{.客户网名.}");

        // The same button now starts a new entry: its caption turns back to saving and the fields
        // are emptied.
        dialog->SpeedButton5->click();
        EXPECT_EQ(dialog->SpeedButton5->text(), "保存[&S]");
        EXPECT_TRUE(dialog->DBEdit1->text().isEmpty());
        dialog->DBEdit1->setText("第二");
        dialog->DBMemo1->setPlainText("不存");
        // Closes with 第二 unsaved, so the table must hold just the first entry.
        dialog->SpeedButton6->click();
    });
    window->SpeedButton4->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(bookTexts("zt_sms_title"), QStringList{" 催付|您好，{.客户网名.}"});
    // The page behind the dialog has to show the new row without being reopened.
    EXPECT_EQ(window->DBGrid1->records()->rowCount(), 1);
    EXPECT_EQ(window->DBMemo1->toPlainText(), "您好，{.客户网名.}");
}

// 修改: closing unsaved leaves the row; a save stores it and "编辑[&E]" edits it again.
TEST_F(SmsBookTest, EditingChangesTheRowOnlyWhenSaved)
{
    using smsbooktest_detail::bookTexts;
    // Inserted before the window opens, so that its list is filled with both rows.
    Db::exec(MainConnStr, "insert into zt_sms_addresslist (Name, TelNum) values ('甲', '1'), "
                          "('乙', '2')");
    auto window = openOnPage(2);
    window->DBGrid2->moveTo(1);
    testkit::whenUp<TForm_sms_addresslist>([](TForm_sms_addresslist *dialog) {
        EXPECT_EQ(dialog->DBEdit1->text(), "乙");
        dialog->DBEdit1->setText("丙");
        dialog->close();
    });
    window->SpeedButton9->click();
    EXPECT_EQ(bookTexts("zt_sms_addresslist"), (QStringList{"甲|1", "乙|2"}));

    // Set up again, since this second click opens another dialog.
    testkit::whenUp<TForm_sms_addresslist>([](TForm_sms_addresslist *dialog) {
        dialog->DBEdit2->setText("22");
        dialog->SpeedButton5->click();
        EXPECT_EQ(dialog->SpeedButton5->text(), "编辑[&E]");
        // After a save the button goes back to editing, and the fields must show the stored 22 and
        // not the value from before.
        dialog->SpeedButton5->click();
        EXPECT_EQ(dialog->DBEdit2->text(), "22");
        dialog->DBEdit2->setText("222");
        // Closes with 222 typed but not saved, so the row keeps 22 from the earlier save.
        dialog->SpeedButton6->click();
    });
    window->SpeedButton9->click();
    EXPECT_EQ(bookTexts("zt_sms_addresslist"), (QStringList{"甲|1", "乙|22"}));
    // The list is to stay on the edited row and not jump back to the first.
    EXPECT_EQ(window->DBGrid2->currentRow(), 1);
}

// Enter in the first field moves on to the second.
TEST_F(SmsBookTest, EnterMovesToTheSecondField)
{
    TForm_sms_addresslist dialog;
    dialog.EditMode = "Add";
    dialog.show();
    // hasFocus() is true only in the active window, so the dialog is made active before the key is
    // sent.
    QApplication::setActiveWindow(&dialog);
    dialog.DBEdit1->setFocus();
    QTest::keyClick(dialog.DBEdit1, Qt::Key_Return);
    EXPECT_TRUE(dialog.DBEdit2->hasFocus());
    // Return must not trigger a button that closes the dialog.
    EXPECT_TRUE(dialog.isVisible());
}

// 修改 and 删除 on an empty list do nothing; 删除 asks first.
TEST_F(SmsBookTest, DeleteAsksAndEmptyListsDoNothing)
{
    using smsbooktest_detail::bookTexts;
    auto window = openOnPage(1);
    // With no row to act on, neither an entry dialog nor the question may appear.
    window->SpeedButton6->click();
    window->SpeedButton7->click();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    Db::exec(MainConnStr, "insert into zt_sms_title (Title, Content) values ('a', '1'), "
                          "('b', '2')");
    // A second window, opened after the insert, so its list holds the two rows.
    auto filled = openOnPage(1);
    filled->DBGrid1->moveTo(1);
    // Each answer is queued before the click that asks. Cancel keeps both rows; the same click
    // answered with Ok removes only b, the row the list stands on.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    filled->SpeedButton7->click();
    EXPECT_EQ(bookTexts("zt_sms_title").size(), 2);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    filled->SpeedButton7->click();
    EXPECT_EQ(folder.dialogs().shown().last().text, "确定要删除吗？");
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(bookTexts("zt_sms_title"), QStringList{"a|1"});
    EXPECT_EQ(filled->DBGrid1->records()->rowCount(), 1);
}

// A template added on the page is offered by the send page's box only when its list was still
// empty.
TEST_F(SmsBookTest, TheTemplateBoxKeepsTheListItWasFilledWith)
{
    Db::exec(MainConnStr, "insert into zt_sms_title (Title, Content) values ('a', '1')");
    auto window = openOnPage(1);
    // Called directly to stand for entering the box; this fills its list with the single template
    // stored so far.
    window->ComboBox2Enter();
    testkit::whenUp<TForm_sms_title>([](TForm_sms_title *dialog) {
        dialog->DBEdit1->setText("b");
        dialog->DBMemo1->setPlainText("2");
        dialog->SpeedButton5->click();
        dialog->close();
    });
    window->SpeedButton4->click();
    EXPECT_EQ(window->DBGrid1->records()->rowCount(), 2);
    // The list moves to the added row, the second one.
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    window->ComboBox2Enter();
    // The table now has two templates, but a box that already has entries is not filled again, so
    // it still offers one.
    EXPECT_EQ(window->ComboBox2->count(), 1);
}
