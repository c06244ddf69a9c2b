/*
 * Checks how a session of the program starts, pauses and ends: login, lock, tray and the backup
 * made on exit. Dialogs that hold their caller are answered by whenShown(), which must be called
 * just before the step that opens the dialog, because its single timer looks only once. The exit
 * question is answered through the scripted dialogs instead.
 */
#include "MainWindowFixture.h"
#include "platform/db/Database.h"
#include "shell/Key.h"
#include "shell/Login.h"
#include "shell/LoginPassword.h"
#include "shell/Startup.h"
#include "shell/TrayIcon.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next modal dialog of type T from inside its own event loop.
template<typename T>
void whenShown(std::function<void(T *)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<T *>(w); dialog && dialog->isVisible()) {
                act(dialog);
                return;
            }
        }
    });
}

} // namespace

TEST(MainSessionTest, TwoExitsOnOneDayLeaveOneBackupAndOneLogRow)
{
    MainWindowFixture fixture;
    for (int exit = 0; exit < 2; ++exit) {
        TForm_main &main = fixture.open();
        // Closing asks first, so the Ok is queued before close(); each exit needs its own.
        fixture.folder.dialogs().answer(UserDialogs::Answer::Ok);
        main.close();
        EXPECT_FALSE(main.isVisible());
    }
    EXPECT_TRUE(QFile::exists(fixture.folder.filePath("databak/20120319_Kelvo.bak")));
    // The backup is named after the day, so both exits share one file name, and the log has to
    // stay at one row as well.
    EXPECT_EQ(QDir(fixture.folder.filePath("databak")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_BakLog").toInt(), 1);
}

TEST(MainSessionTest, CancelledLoginOpensNoWindowAndMakesNoBackup)
{
    MainWindowFixture fixture;
    ASSERT_EQ(ChangeLoginPassword("", "abc", "abc"), PasswordChange::Changed);
    KelvoWindows windows;
    whenShown<TForm_login>([](TForm_login *login) { login->BitBtn2->click(); });
    EXPECT_FALSE(StartKelvo(windows, {}, fixture.folder.programFile()).started);
    EXPECT_FALSE(windows.main);
    EXPECT_FALSE(QDir(fixture.folder.filePath("databak")).exists());

    // The same `windows` serves a second start, so a cancelled login must leave nothing behind
    // that blocks it.
    whenShown<TForm_login>([](TForm_login *login) {
        login->Edit1->setText("abc");
        login->BitBtn1->click();
    });
    EXPECT_TRUE(StartKelvo(windows, {}, fixture.folder.programFile()).started);
    EXPECT_TRUE(windows.main);
}

TEST(MainSessionTest, LockCommandWaitsForThePasswordAndRestoresTheWork)
{
    MainWindowFixture fixture;
    ASSERT_EQ(ChangeLoginPassword("", "abc", "abc"), PasswordChange::Changed);
    TForm_main &main = fixture.open();
    const QStringList tabsBefore = fixture.tabs();
    // N70 returns only after the lock window has closed, so the password is queued first; after
    // that the tabs and the status text must be back.
    whenShown<TForm_Key>([](TForm_Key *lock) {
        lock->Edit1->setText("abc");
        lock->BitBtn1->click();
    });
    main.runMenuCommand("N70");
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.tabs(), tabsBefore);
    EXPECT_EQ(main.statusPanelText(2), " 欢迎您使用。");
    EXPECT_TRUE(main.isVisible());
}

TEST(MainSessionTest, TrayToggleHidesAndShowsTheProgram)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    ASSERT_TRUE(main.trayIcon());
    main.trayIcon()->toggle();
    // AppHidden and the window's visibility have to change together in both directions.
    EXPECT_TRUE(main.trayIcon()->AppHidden);
    EXPECT_FALSE(main.isVisible());
    main.trayIcon()->toggle();
    EXPECT_FALSE(main.trayIcon()->AppHidden);
    EXPECT_TRUE(main.isVisible());
    const QStringList menu = [&] {
        QStringList texts;
        for (QAction *a : main.trayIcon()->PopupMenu1->actions())
            if (!a->isSeparator())
                texts << a->text();
        return texts;
    }();
    EXPECT_EQ(menu, (QStringList{"关于", "记事本", "计算器", "退出"}));
}
