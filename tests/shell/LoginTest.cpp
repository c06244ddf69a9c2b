/*
 * Checks the login password from its stored form up to the windows that ask for it. The value
 * lives in one zt_SysCfg row under the key LoginPWD; the tests set it through ChangeLoginPassword,
 * try it through CheckLoginPassword and read the row directly to see that it holds a digest. The
 * window tests fill the real edit boxes, click the buttons and compare the dialog texts collected
 * by the program folder.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/changePWD.h"
#include "shell/Key.h"
#include "shell/Login.h"
#include "shell/LoginPassword.h"
#include "support/TestProgramFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString storedValue()
{
    return Db::scalar(MainConnStr, "SELECT \"Value\" FROM zt_SysCfg WHERE \"Key\" = 'LoginPWD'")
        .toString();
}

// A salted digest is printable text and can hold a short password's letters by
// chance, so clear text is ruled out by the digest's form rather than a search.
void expectDigestOnly(const QString &password)
{
    const QString stored = storedValue();
    // Encoded Argon2 strings begin with the variant's name, such as $argon2id$, so this prefix
    // fits each variant.
    EXPECT_TRUE(stored.startsWith("$argon2")) << qPrintable(stored);
    EXPECT_NE(stored, password);
}

// Passes an empty old password, so it only works while none is set; otherwise the change is
// refused with WrongOldPassword. The ASSERT leaves this helper alone, and the calling test runs
// on.
void setPassword(const QString &password)
{
    ASSERT_EQ(ChangeLoginPassword(QString(), password, password), PasswordChange::Changed);
}

} // namespace

TEST(LoginPasswordTest, StoredAsHashAndComparedExactly)
{
    TestProgramFolder folder;
    EXPECT_FALSE(LoginPasswordIsSet());
    // With no password stored, a text that matches nothing is still accepted.
    EXPECT_EQ(CheckLoginPassword("anything"), PasswordCheck::Accepted);
    setPassword("abc");
    EXPECT_TRUE(LoginPasswordIsSet());
    expectDigestOnly("abc");

    // Blanks at both ends are dropped before the comparison, but case counts. A quote or an equals
    // sign gives a result of its own instead of Wrong.
    const struct
    {
        const char *typed;
        PasswordCheck expected;
    } cases[] = {{"abc", PasswordCheck::Accepted},
                 {"  abc ", PasswordCheck::Accepted},
                 {"ABC", PasswordCheck::Wrong},
                 {"abd", PasswordCheck::Wrong},
                 {"", PasswordCheck::Wrong},
                 {"a'b", PasswordCheck::IllegalCharacters},
                 {"x' or '1'='1", PasswordCheck::IllegalCharacters},
                 {"a=b", PasswordCheck::IllegalCharacters}};
    for (const auto &c : cases)
        EXPECT_EQ(CheckLoginPassword(c.typed), c.expected) << c.typed;
}

TEST(LoginPasswordTest, ChangeChecksTheOldPasswordAndNeverStoresClearText)
{
    TestProgramFolder folder;
    // The second call must find the row and add none. The count takes in the whole table, so
    // zt_SysCfg starts empty in a new folder.
    EnsureLoginPasswordRow();
    EnsureLoginPasswordRow();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_SysCfg").toInt(), 1);
    setPassword("secret1");

    EXPECT_EQ(ChangeLoginPassword("wrong", "n", "n"), PasswordChange::WrongOldPassword);
    EXPECT_EQ(ChangeLoginPassword("", "n", "n"), PasswordChange::WrongOldPassword);
    // Illegal characters in the old password count as a wrong password; IllegalCharacters is the
    // answer for the new one, as with a=b below.
    EXPECT_EQ(ChangeLoginPassword("' or ''='", "n", "n"), PasswordChange::WrongOldPassword);
    EXPECT_EQ(ChangeLoginPassword("secret1", "n1", "n2"), PasswordChange::Mismatch);
    EXPECT_EQ(ChangeLoginPassword("secret1", "a=b", "a=b"), PasswordChange::IllegalCharacters);
    // None of the five refusals above may have touched the stored value.
    EXPECT_EQ(CheckLoginPassword("secret1"), PasswordCheck::Accepted);

    EXPECT_EQ(ChangeLoginPassword("secret1", "neu", "neu"), PasswordChange::Changed);
    EXPECT_EQ(CheckLoginPassword("secret1"), PasswordCheck::Wrong);
    EXPECT_EQ(CheckLoginPassword("neu"), PasswordCheck::Accepted);
    expectDigestOnly("neu");

    // Two empty new boxes remove the password.
    EXPECT_EQ(ChangeLoginPassword("neu", "", ""), PasswordChange::Changed);
    EXPECT_FALSE(LoginPasswordIsSet());
}

TEST(LoginPasswordTest, ClearTextFromAnOlderFileIsHashedOnceAccepted)
{
    TestProgramFolder folder;
    // Writes clear text straight into the row, past ChangeLoginPassword, which would hash it.
    Db::insertRow(MainConnStr, "zt_SysCfg", {{"Key", "LoginPWD"}, {"Value", "old"}});
    EXPECT_EQ(CheckLoginPassword("OLD"), PasswordCheck::Wrong);
    EXPECT_EQ(CheckLoginPassword("old"), PasswordCheck::Accepted);
    // The accepted check itself rewrote the row, so the next check runs against the digest.
    EXPECT_TRUE(storedValue().startsWith("$argon2"));
    EXPECT_EQ(CheckLoginPassword("old"), PasswordCheck::Accepted);
}

TEST(LoginWindowTest, MessagesAndAcceptance)
{
    TestProgramFolder folder;
    setPassword("abc");
    TForm_login login;
    EXPECT_EQ(login.windowTitle(), "Zorbin");
    auto *edit = login.findChild<QLineEdit *>("Edit1");
    auto *ok = login.findChild<QPushButton *>("BitBtn1");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

    edit->setText("a'b");
    QTest::mouseClick(ok, Qt::LeftButton);
    edit->setText("wrong");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"密码中有单引号\"'\"或者\"=\"，登陆失败！", "密码有误，请重新输入！"}));
    EXPECT_FALSE(LoginOk);

    edit->setText("abc");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(LoginOk);
    EXPECT_EQ(login.result(), QDialog::Accepted);

    // The second button is more than a plain cancel: it also records that the program is to end.
    TForm_login cancelled;
    QTest::mouseClick(cancelled.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
    EXPECT_TRUE(cancelled.exitRequested());
}

TEST(LockWindowTest, CannotBeClosedWhileLocked)
{
    TestProgramFolder folder;
    setPassword("abc");
    TForm_Key lock;
    // Starts with the failing value, so the test passes only if the callback gets as far as
    // measuring it.
    bool closedWhileLocked = true;
    // exec() blocks in its own event loop, so the steps are queued beforehand. The last one has to
    // unlock the window, or exec() would not return.
    QTimer::singleShot(0, &lock, [&] {
        EXPECT_TRUE(lock.Locked);
        EXPECT_EQ(lock.Label3->text(), "build 120319");
        // Two separate ways out: close() sends a close event, while Escape goes to the dialog's
        // reject(). The window has to refuse both, and neither shows a message.
        lock.close();
        QTest::keyClick(&lock, Qt::Key_Escape);
        lock.Edit1->setText("a=b");
        QTest::mouseClick(lock.BitBtn1, Qt::LeftButton);
        lock.Edit1->setText("ABC");
        QTest::mouseClick(lock.BitBtn1, Qt::LeftButton);
        closedWhileLocked = !lock.isVisible();
        lock.Edit1->setText(" abc ");
        // Return in the edit box does the same as clicking the button.
        QTest::keyClick(lock.Edit1, Qt::Key_Return);
    });
    lock.exec();
    EXPECT_FALSE(closedWhileLocked);
    EXPECT_FALSE(lock.Locked);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"非法登录被阻止！", "密码有误，请重新输入！"}));
}

TEST(ChangePasswordWindowTest, FirstPasswordThenChange)
{
    TestProgramFolder folder;
    {
        TForm_changePWD dialog;
        dialog.show();
        // With no password set there is no old one to type, so its box is read-only and stays
        // empty.
        EXPECT_TRUE(dialog.Edit1->isReadOnly());
        // Opening the window has already made the LoginPWD row, before anything is changed.
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_SysCfg").toInt(), 1);
        dialog.Edit2->setText("pw");
        dialog.Edit3->setText("pw");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "修改成功！");
    }
    expectDigestOnly("pw");
    // The first window is gone by now; a new one finds a password set and lets the old one be
    // typed.
    TForm_changePWD dialog;
    dialog.show();
    EXPECT_FALSE(dialog.Edit1->isReadOnly());
    dialog.Edit1->setText("bad");
    dialog.Edit2->setText("x");
    dialog.Edit3->setText("x");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "旧密码有误。请重新输入！");
    EXPECT_EQ(CheckLoginPassword("pw"), PasswordCheck::Accepted);
}
