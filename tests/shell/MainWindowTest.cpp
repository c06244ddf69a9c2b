/*
 * Takes a main window through its life: patching at creation, the first show, the exit question
 * with its backup, and the end for an update. Each test has its own MainWindowFixture, spoils or
 * fills the data file before create() or open() reads it, then checks tabs, child captions and the
 * dialogs recorded. A dialog's answer has to be set before the command that asks, because the
 * command returns only after the question is answered.
 */
#include "MainWindowFixture.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "shell/MainTabStrip.h"
#include "shell/Startup.h"
#include "support/RowBuilders.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(MainWindowTest, CreationPatchesAnOldDataFile)
{
    MainWindowFixture fixture;
    // Only the level is emptied and the tables stay as they are, so creation must get back to
    // 111031 on a file that already has the session columns.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET FX_ID = ''");
    fixture.create();
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT FX_ID FROM zt_baseInfo").toString(), "111031");
    EXPECT_TRUE(fixture.folder.dialogs().shown().isEmpty());
}

TEST(MainWindowTest, FirstShowOpensTheSession)
{
    MainWindowFixture fixture;
    // A session lasts 365 days, so one fetched 360 days ago has 365 - 360 = 5 left, the number in
    // the warning below.
    rows::shop("小店")
        .type("淘宝网")
        .sessionFetched(Clock::dateTimeText(Clock::now().addDays(-360)))
        .add();
    // 0 is no usable page size, so the first show must put 30 in BaseSettings.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = 0");

    TForm_main &main = fixture.open();

    EXPECT_EQ(fixture.folder.dialogs().texts(),
              QStringList{"淘宝店铺：“小店” Session 还有5天到期(1年)请尽快重新获取session！"});
    EXPECT_EQ(BaseSettings.nPageSize, 30);
    EXPECT_EQ(main.statusPanelText(0), " 业务日期:2012-03-19");
    EXPECT_EQ(main.statusPanelText(2), " 欢迎您使用。");
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});
    EXPECT_TRUE(Form_Navigate);
    EXPECT_TRUE(main.CoolBar1->isVisibleTo(&main));
    EXPECT_FALSE(fixture.waiting->isVisible());
    // The fixture sets F8KeyData to 0, so this value can only come from opening the window.
    EXPECT_EQ(F8KeyData, 4325377);

    // A later show is no first show.
    main.hide();
    main.show();
    // Work started by a show may still be queued; without this the check could pass before a
    // second navigation page had its chance to open.
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});
}

TEST(MainWindowTest, EmptySettingsTableIsReportedAndRefilled)
{
    MainWindowFixture fixture;
    // Creation still succeeds on an empty table; the show then reports it, adds a row flagged OK
    // and goes on with the initial page size of 30.
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    fixture.open();
    EXPECT_EQ(fixture.folder.dialogs().texts(), QStringList{"基本信息获取失败"});
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT flag FROM zt_baseInfo").toString(), "OK");
    EXPECT_EQ(BaseSettings.nPageSize, 30);
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
}

TEST(MainWindowTest, UnreadableSettingsWarnAndAskToExit)
{
    MainWindowFixture fixture;
    Db::exec(MainConnStr, "DROP TABLE zt_baseInfo");
    // Set before open(), as the exit question comes up during the first show. Cancel keeps the
    // window, and the navigation page opens even without settings.
    fixture.folder.dialogs().answer(UserDialogs::Answer::Cancel);
    TForm_main &main = fixture.open();
    EXPECT_EQ(fixture.folder.dialogs().texts(),
              QStringList({"出现异常，请备份好数据！", "确定退出系统吗？"}));
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
}

TEST(MainWindowTest, ExitAsksAndRunsTheBackupOnlyWhenConfirmed)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.openChild("货品目录");
    // The backup is made to fail, so the confirmed exit below also shows that a failed backup is
    // reported but does not keep the window open.
    fixture.countBackups(false);
    auto &dialogs = fixture.folder.dialogs();
    dialogs.clear();

    dialogs.answer(UserDialogs::Answer::Cancel);
    main.runMenuCommand("N151");
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "货品目录"}));
    EXPECT_EQ(fixture.backups, 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, "确定退出系统吗？");
    EXPECT_EQ(dialogs.shown().first().title, "请确认");

    dialogs.answer(UserDialogs::Answer::Ok);
    main.runMenuCommand("N151");
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(fixture.backups, 1);
    EXPECT_EQ(dialogs.lastText(), "数据备份失败，请检查您设置的备份路径是否有效!");
    EXPECT_FALSE(fixture.waiting->isVisible());
}

// A second 退出 while the question of the first is open, as a desktop tray can send it: the
// first question decides, and the window closes only after its backup.
TEST(MainWindowTest, ASecondExitWhileTheQuestionIsOpenIsLeftToTheFirst)
{
    // One backup at most: Cancel gives none, and Ok gives one although the exit was asked for
    // twice.
    const struct
    {
        UserDialogs::Answer answer;
        bool closed;
        int backups;
    } cases[] = {{UserDialogs::Answer::Cancel, false, 0}, {UserDialogs::Answer::Ok, true, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        MainWindowFixture fixture;
        TForm_main &main = fixture.open();
        fixture.countBackups(true);
        auto &dialogs = fixture.folder.dialogs();
        dialogs.clear();
        // The first question stays open until 300 while the second exit comes at 100, so the two
        // are sure to overlap.
        dialogs.answerAfter(300, c.answer);
        bool visibleAfterSecond = false;
        // Has to be started before the first exit, which does not return while its question is
        // open; the timer fires from the event loop running meanwhile.
        QTimer::singleShot(100, &main, [&] {
            main.runMenuCommand("N151");
            visibleAfterSecond = main.isVisible();
        });
        main.runMenuCommand("N151");
        EXPECT_TRUE(visibleAfterSecond);
        EXPECT_EQ(!main.isVisible(), c.closed);
        EXPECT_EQ(fixture.backups, c.backups);
        // One text in the list means that the second exit asked nothing of its own.
        EXPECT_EQ(dialogs.texts(), QStringList{"确定退出系统吗？"});
    }
}

TEST(MainWindowTest, ExitWithoutBackupJustCloses)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.folder.dialogs().answer(UserDialogs::Answer::Ok);
    // Closing the window directly asks the same question as the menu command N151.
    main.close();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(fixture.folder.dialogs().texts(), QStringList{"确定退出系统吗？"});
}

TEST(MainWindowTest, StartOpensTheMainWindowWithTheNavigationPage)
{
    MainWindowFixture fixture;
    // Declared after the fixture and so destroyed before it, while the program folder still
    // exists. The fixture's own main window is never created here.
    KelvoWindows windows;
    ASSERT_TRUE(StartKelvo(windows, {}, fixture.folder.programFile()).started);
    QCoreApplication::processEvents();

    ASSERT_TRUE(windows.main);
    EXPECT_EQ(MainWindow(), windows.main.get());
    EXPECT_EQ(Form_waiting, windows.waiting.get());
    EXPECT_TRUE(windows.main->isVisible());
    EXPECT_EQ(windows.main->PageControl1->count(), 1);
    EXPECT_EQ(windows.main->PageControl1->tabText(0), "功能导航");
    EXPECT_TRUE(Form_Navigate);
    EXPECT_FALSE(Form_Navigate->CppWebBrowser1->toPlainText().isEmpty());
}

TEST(MainWindowTest, UpdateEndsTheProgramWithoutTheExitQuestion)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    fixture.countBackups(true);
    auto &dialogs = fixture.folder.dialogs();

    dialogs.answer(UserDialogs::Answer::Cancel);
    main.runMenuCommand("N96");
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, "版本升级必须关闭当前运行的程序实例，确认退出吗？");
    EXPECT_EQ(dialogs.shown().first().title, "Zorbin");

    dialogs.answer(UserDialogs::Answer::Ok);
    main.runMenuCommand("N3");
    EXPECT_FALSE(main.isVisible());
    // The list was not cleared in between: one question from N96 and one from N3 make 2, and an
    // added exit question would make 3.
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(fixture.backups, 0);
}
