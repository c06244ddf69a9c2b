/*
 * Runs the companion's start-up from the arguments and the clipboard to the open window, and
 * checks what the user is told on the way. RunQuilldesk gets the link as its argument and the
 * program's path; it returns 1 when the start ends for lack of a usable data file and 0 in the
 * other cases. Because it runs message boxes and the window to their end, each test registers its
 * callback first and notes in a flag that the window really appeared. Clipboard, display name,
 * base settings and openers are shared by the whole process, so tests put back what they change.
 */
#include "ClickedPages.h"
#include "companion/CompanionStartup.h"
#include "companion/Quilldesk.h"
#include "companion/Reg.h"
#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "support/DiskFaults.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace companionstartuptest {

using Kind = ScriptedDialogs::Kind;
using Icon = UserDialogs::Icon;

// The companion's start-up on a program folder of its own; the folder is not started as Kelvo
// starts it.
class CompanionStartupTest : public ::testing::Test
{
protected:
    // Prepares a folder without starting the program on it, so that the start under test does all
    // the opening itself. The data files can be left out, and the folder name can be changed to
    // try unusual paths.
    static TestProgramFolder::Options notStarted(bool withDataFiles = true,
                                                 const QString &folderName = "Zorbin")
    {
        TestProgramFolder::Options options;
        options.start = false;
        options.withDataFiles = withDataFiles;
        options.folderName = folderName;
        return options;
    }

    // The start sets the application's display name for the whole process, so the old name is kept
    // here and put back in TearDown.
    void SetUp() override { m_displayName = QGuiApplication::applicationDisplayName(); }
    void TearDown() override
    {
        QGuiApplication::setApplicationDisplayName(m_displayName);
        // Loading the settings, and one test directly, changes this global record; a fresh one
        // keeps a page size from reaching the next test.
        BaseSettings = TBaseSettings();
    }

    // The program's file need not exist; the path tells the start which folder to work in.
    static QString programIn(const TestProgramFolder &folder)
    {
        return folder.filePath("quilldesk");
    }

    // Changes the one settings row in place. The page size is a QVariant so that NULL, a fraction
    // or a text can be stored as well as a number.
    static void setSettings(const QVariant &pageSize, bool qln, const QString &url)
    {
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = ?, bQLN = ?, QLNURL = ?",
                 {pageSize, qln ? 1 : 0, url});
    }

private:
    QString m_displayName;
};

TEST_F(CompanionStartupTest, WithoutItsDataFileTheProgramSaysSoOnceAndCreatesNothing)
{
    TestProgramFolder folder(notStarted(false));
    EXPECT_EQ(RunQuilldesk({"zorbin-quilldesk:0"}, programIn(folder)), 1);

    // The size is asserted first because first() on an empty list is not allowed.
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().icon, Icon::Error);
    EXPECT_EQ(folder.dialogs().lastText(), "数据文件不存在！");
    // Opening a missing SQLite file would normally create it, so the empty listing shows that the
    // check comes before any connection is opened.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(Settings::value("Path").isValid());
    EXPECT_FALSE(Openers::goodsEditor().installed());
}

// The digit after the colon decides: 1 shows this message and ends the run with 0, while 0 goes on
// to the registration window.
TEST_F(CompanionStartupTest, TheExpressPrintFlagOnlySaysWhereWaybillsArePrinted)
{
    TestProgramFolder folder(notStarted());
    EXPECT_EQ(RunQuilldesk({"zorbin-quilldesk:1"}, programIn(folder)), 0);
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"快递单请在Kelvo中打印！"}));
}

// The flag's message, the first box of a fresh run, carries the program's title, not the name
// of its file.
TEST_F(CompanionStartupTest, TheFlagsMessageCarriesTheProgramsTitle)
{
    TestProgramFolder folder(notStarted());
    // As the program starts: no title but its file's name.
    QGuiApplication::setApplicationDisplayName(QString());
    // The title can only be read from a real message box, so the scripted dialogs are swapped out
    // for this run. installDialogs hands back the previous ones, which are kept and installed
    // again.
    auto scripted = installDialogs(std::make_unique<QtUserDialogs>());
    QString text;
    QString title;
    // Copies the texts out while the box exists; the expectations come after the scripted dialogs
    // are back in place.
    testkit::whenShown<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        title = box->windowTitle();
    });
    EXPECT_EQ(RunQuilldesk({"zorbin-quilldesk:1"}, programIn(folder)), 0);
    installDialogs(std::move(scripted));
    EXPECT_EQ(text, "快递单请在Kelvo中打印！");
    EXPECT_EQ(title, "订单登记");
}

TEST_F(CompanionStartupTest, TheLinkOpensTheWindowOnTheClipboardPageAndWritesNoSettings)
{
    TestProgramFolder folder(notStarted(true, "程序 目录"));
    // The clipboard text carries the click's marker line, whose code equals the one in the link
    // below. The window must receive the page without that line and with each line break turned
    // into CR LF.
    QGuiApplication::clipboard()->setText(AsClickedPage("<html>\n尽享淘宝乐趣\n</html>"));
    // Without this flag the test would pass even if no window ever opened, since the checks inside
    // the callback would simply not run.
    bool opened = false;
    testkit::whenShown<TForm_Reg>([&](TForm_Reg *window) {
        opened = true;
        EXPECT_EQ(window->PageText, "<html>\r\n尽享淘宝乐趣\r\n</html>");
        EXPECT_EQ(window->PageKind, CompanionPageKind::Taobao);
        // Its windows reach the goods editor and the order detail window.
        EXPECT_TRUE(Openers::goodsEditor().installed());
        EXPECT_TRUE(Openers::tradeDetail().installed());
    });
    EXPECT_EQ(RunQuilldesk({"zorbin-quilldesk:0/0123456789abcdef"}, programIn(folder)), 0);

    EXPECT_TRUE(opened);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "订单登记");
    // The path holds its blank and its Chinese characters unchanged.
    EXPECT_EQ(AppDir, folder.path());
    EXPECT_EQ(DbFilePath, folder.filePath("db23.db"));
    EXPECT_FALSE(Settings::value("Path").isValid());
    EXPECT_FALSE(Settings::value("Ver").isValid());
    // The openers go with the window.
    EXPECT_FALSE(Openers::goodsEditor().installed());
    EXPECT_FALSE(Openers::tradeDetail().installed());
    // The clipboard outlives the test, so the page is removed for the next one.
    QGuiApplication::clipboard()->clear();
}

// Only the page the bookmarklet copied for this very click fills the window: a page left by
// an earlier click (this click's copy failed), any other clipboard text and the link of an
// older bookmarklet fill nothing and say why; started by hand, the clipboard is not read.
TEST_F(CompanionStartupTest, OnlyThePageCopiedForThisClickFillsTheWindow)
{
    TestProgramFolder folder(notStarted());
    const QString page = "<html>\n尽享淘宝乐趣\n</html>";
    // Each case gives a link, a clipboard text and the one message expected, where an empty text
    // means no message. The earlier click's page differs from the right one only in its code,
    // 89abcdef01234567 against 0123456789abcdef.
    const struct
    {
        const char *what;
        QStringList args;
        QString clipboard;
        QString told;
    } cases[] = {
        {"this click's page", {"zorbin-quilldesk:0/0123456789abcdef"}, AsClickedPage(page), ""},
        {"an earlier click's page",
         {"zorbin-quilldesk:0/0123456789abcdef"},
         AsClickedPage(page, "89abcdef01234567"),
         StaleClickedPageMessage},
        {"a page without the bookmarklet's line",
         {"zorbin-quilldesk:0/0123456789abcdef"},
         page,
         NoClickedPageMessage},
        {"nothing on the clipboard",
         {"zorbin-quilldesk:0/0123456789abcdef"},
         "",
         NoClickedPageMessage},
        {"an older bookmarklet's link", {"zorbin-quilldesk:0"}, page, OldBookmarkletMessage},
        {"started by hand", {}, AsClickedPage(page), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        folder.dialogs().clear();
        QGuiApplication::clipboard()->setText(c.clipboard);
        // A page fills the window only when a link was given and no message is due. The case
        // started by hand shows why both parts are needed: it has no message, yet the fitting page
        // on the clipboard must stay unused.
        const bool fills = c.told.isEmpty() && !c.args.isEmpty();
        bool opened = false;
        testkit::whenShown<TForm_Reg>([&](TForm_Reg *window) {
            opened = true;
            EXPECT_EQ(window->PageKind,
                      fills ? CompanionPageKind::Taobao : CompanionPageKind::None);
            EXPECT_EQ(window->PageText, fills ? "<html>\r\n尽享淘宝乐趣\r\n</html>" : "");
        });
        // In every case the run ends normally with the window shown; a page that does not fit only
        // leaves the window empty.
        EXPECT_EQ(RunQuilldesk(c.args, programIn(folder)), 0);
        EXPECT_TRUE(opened);
        EXPECT_EQ(folder.dialogs().texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
    QGuiApplication::clipboard()->clear();
}

// A page of any size a platform serves reaches the window whole.
TEST_F(CompanionStartupTest, ATenMegabytePageReachesTheWindow)
{
    TestProgramFolder folder(notStarted());
    // The page has no line breaks, so the text in the window can be compared with it directly. The
    // filler is 10 * 1024 * 1024 characters in a single script string, and the words that mark the
    // shop stand before it.
    QString page = "<html><body><p>尽享淘宝乐趣</p><script>var s='";
    page += QString(10 * 1024 * 1024, u'x');
    page += "';</script></body></html>";
    QGuiApplication::clipboard()->setText(AsClickedPage(page));
    bool opened = false;
    testkit::whenShown<TForm_Reg>([&](TForm_Reg *window) {
        opened = true;
        EXPECT_EQ(window->PageKind, CompanionPageKind::Taobao);
        EXPECT_EQ(window->PageText, page);
    });
    EXPECT_EQ(RunQuilldesk({"zorbin-quilldesk:0/0123456789abcdef"}, programIn(folder)), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    QGuiApplication::clipboard()->clear();
}

TEST_F(CompanionStartupTest, PageSizeAndChangeQueueFollowTheSettingsRow)
{
    // One settings row and what it must lead to. The change queue is on only if the flag is set
    // and the address is not empty; a single blank already counts as an address.
    struct Case
    {
        QVariant pageSize;
        bool qln;
        QString url;
        int expectedPageSize;
        bool expectedQln;
    };
    // Whole numbers from 1 up to the largest int are taken as they are, and everything else gives
    // 30. The value 5000000000 matters most: cut down to 32 bits it would become 705032704, a
    // believable page size, whereas 3000000000 would turn negative and be rejected anyway.
    const QList<Case> cases{
        {-5, true, "", 30, false},
        {0, true, "http://127.0.0.1/qln", 30, true},
        {QVariant(), false, "http://127.0.0.1/qln", 30, false},
        {12, false, "", 12, false},
        {1, true, " ", 1, true},
        {9999, false, "", 9999, false},
        {10000, false, "", 10000, false},
        {2147483647, false, "", 2147483647, false},
        // Beyond an int (no wrapping round), a fraction and text: 30.
        {qlonglong(2147483648), false, "", 30, false},
        {qlonglong(5000000000), false, "", 30, false},
        {qlonglong(3000000000), false, "", 30, false},
        {12.5, false, "", 30, false},
        {"abc", false, "", 30, false},
    };
    TestProgramFolder folder(notStarted());
    // The companion is started once; after that each case rewrites the row and loads it again,
    // which shows that a later load replaces the values of the earlier one.
    ASSERT_TRUE(StartCompanion(programIn(folder)).started);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.pageSize.toString() + " " + c.url).toStdString());
        setSettings(c.pageSize, c.qln, c.url);
        EXPECT_TRUE(LoadCompanionSettings().isEmpty());
        EXPECT_EQ(PagedList::configuredPageSize(), c.expectedPageSize);
        EXPECT_EQ(QueuesQlnChanges(ReadBaseInfo()), c.expectedQln);
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(CompanionStartupTest, AnEmptySettingsTableIsToldAndRepairedOnce)
{
    TestProgramFolder folder(notStarted());
    ASSERT_TRUE(StartCompanion(programIn(folder)).started);
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    // A leftover value that is neither the default nor stored anywhere, so the 30 expected below
    // proves that the load set the page size itself.
    BaseSettings.nPageSize = 7;

    // The problem comes back as text and no dialog is shown; telling the user is left to the
    // caller. The same call puts a row with the flag OK into the table, so the second load finds
    // nothing to report.
    EXPECT_EQ(LoadCompanionSettings(), "基本信息获取失败");
    EXPECT_EQ(rows::countRows("zt_baseInfo"), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT flag FROM zt_baseInfo").toString(), "OK");
    EXPECT_EQ(PagedList::configuredPageSize(), 30);
    EXPECT_FALSE(QueuesQlnChanges(ReadBaseInfo()));

    // The next start finds the row.
    EXPECT_TRUE(LoadCompanionSettings().isEmpty());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// A data file that can only be read (as shipped, in its rollback journal): the start says so
// once, in the companion's words, before the window an order is typed in opens; the window opens
// all the same, for looking at the data. An empty settings table is told but left as it is.
TEST_F(CompanionStartupTest, ADataFileThatCannotBeWrittenIsSaidOnceBeforeTheWindowOpens)
{
    const QString note =
        "数据文件或它所在的文件夹是只读的，不能写入。\n"
        "本次登记的订单不能保存，只能查看数据。请把数据文件改为可写后重新打开订单登记。";
    for (const bool settingsRow : {true, false}) {
        SCOPED_TRACE(settingsRow ? "with its settings row" : "without a settings row");
        TestProgramFolder folder(notStarted());
        // The row is removed through a connection of its own before the program starts. Setting
        // the journal mode back to DELETE and closing the connection leaves a single plain file,
        // which then can be made read-only.
        if (!settingsRow) {
            Db::openConnection("prepare", folder.filePath("db23.db"));
            Db::exec("prepare", "DELETE FROM zt_baseInfo");
            Db::exec("prepare", "PRAGMA journal_mode=DELETE");
            Db::closeConnection("prepare");
        }
        DiskFaults faults;
        faults.makeFileReadOnly(folder.filePath("db23.db"));
        // Takes a copy of what had been told at the moment the window appeared. Comparing both
        // this copy and the final list with the same texts shows that nothing was said late or
        // twice.
        QStringList toldBeforeTheWindow;
        bool opened = false;
        testkit::whenShown<TForm_Reg>([&](TForm_Reg *) {
            opened = true;
            toldBeforeTheWindow = folder.dialogs().texts();
        });
        EXPECT_EQ(RunQuilldesk({}, programIn(folder)), 0);
        EXPECT_TRUE(opened);
        // The note about the read-only file comes first; the missing settings row is reported
        // after it, and only in the run that lacks the row.
        const QStringList told =
            settingsRow ? QStringList{note} : QStringList{note, "基本信息获取失败"};
        EXPECT_EQ(toldBeforeTheWindow, told);
        EXPECT_EQ(folder.dialogs().texts(), told);
        ASSERT_FALSE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(folder.dialogs().shown().first().title, "数据文件不能写入");
        EXPECT_EQ(folder.dialogs().shown().first().icon, Icon::Warning);
        // Both rounds use the same connection names on different folders, so the connections are
        // closed before this round's folder is removed.
        Db::closeAllConnections();
    }
}

TEST_F(CompanionStartupTest, AnUnreadableDataFileEndsTheStartWithTheDatabaseMessage)
{
    TestProgramFolder folder(notStarted());
    {
        // The inner block closes the file, so the text is on disk before the start reads it.
        // SQLite refuses a file that does not begin with its own header.
        QFile file(folder.filePath("db23.db"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a database file at all, not even close to one");
    }
    // Unlike a read-only file, an unreadable one ends the run: one error message, result 1, and no
    // openers left installed.
    EXPECT_EQ(RunQuilldesk({}, programIn(folder)), 1);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().icon, Icon::Error);
    EXPECT_FALSE(Openers::tradeDetail().installed());
}

} // namespace companionstartuptest
