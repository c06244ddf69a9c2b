/*
 * Drives the staged-order window through real button clicks and checks what the download button
 * reports, opens and launches, how the shop box fills and remembers, and what the export button
 * writes. The base fixture pins the clock, stores program keys and swaps the download runner for a
 * recorder, so a click that passes the window's checks ends up as an entry in a list instead of a
 * real download. Tests put rows in the database before opening the window, unless late arrival is
 * the point, then click and compare dialogs, launches and list state. The export fixture builds on
 * the same setup and reads the written workbook back.
 */
#include "core/AppGlobals.h"
#include "intake/staged/APIPost.h"
#include "intake/staged/DownloadLaunch.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/secrets/Secrets.h"
#include "platform/settings/Settings.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace downloadlaunch_test {

// Every session age in the tests is counted back from this moment, so days-left figures do not
// depend on the day the tests run.
const QDateTime Now(QDate(2013, 6, 1), QTime(12, 0));

class DownloadLaunchTest : public testkit::WindowTest<TForm_APIPost>
{
protected:
    // The settings stored here are a complete, valid set. A test that wants a refusal has to blank
    // one of them itself; the others can click download without preparing the program's keys.
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::pin(Now);
        Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoAppKeyKey), "12345678");
        Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoRestHostKey),
                           "https://gw.example.com");
        PeerSettings::setTaobaoAppSecret("0123456789abcdef0123456789abcdef");
        m_saved = downloadRunner();
        // The replacement captures the fixture, so it must not outlive it; TearDown puts the saved
        // runner back for that reason. The launch is recorded before the hook runs, and the hook
        // finishes before control returns to the window, so rows it adds are there when the window
        // carries on after the download.
        downloadRunner() = [this](QWidget *owner, const DownloadLaunch &launch) {
            EXPECT_NE(owner, nullptr);
            launches.append(launch);
            if (stageDuringRun)
                stageDuringRun();
        };
    }
    void TearDown() override
    {
        downloadRunner() = m_saved;
        Clock::unpin();
        WindowTest::TearDown();
    }

    // The window with `shop` chosen.
    std::unique_ptr<TForm_APIPost> openWithShop(const QString &shop)
    {
        // The shop must be in the database before this call, because the box has to list it by the
        // time the window is open. An unknown name makes findText return -1, which leaves no shop
        // chosen.
        auto window = open();
        window->ComboBox2->setCurrentIndex(window->ComboBox2->findText(shop));
        return window;
    }

    QList<DownloadLaunch> launches;
    // Empty by default, in which case a launch is only recorded. When set, it plays the part of
    // orders arriving while the download runs.
    std::function<void()> stageDuringRun;

private:
    DownloadRunner m_saved;
};

// Gives the time in the text form the shop row stores. For example, 360 * 24 + 6 hours before the
// pinned noon of 1 June 2013 is 6:00 on 6 June 2012.
QString hoursAgo(qint64 hours)
{
    return Clock::dateTimeText(Now.addSecs(-hours * 3600));
}

// Each case is one shop row plus settings, with the dialogs, the opened page and the launch
// expected from one click. A session lasts 365 days and the remainder is cut to whole days: at 360
// days 6 hours, 4.75 days are left and the message says 4; at 364 days 1 hour, 23 hours are left,
// which counts as 0 and reads as expired. Expiry only warns and the download still runs, whereas a
// missing key, host or Paipai field stops it.
TEST_F(DownloadLaunchTest, TheChecksOfTheChosenShopDecideTheMessagesAndTheDownload)
{
    // The %1 takes either the help page address or the note naming the unset setting, depending on
    // the case.
    const QString noSession = QStringLiteral(
        "淘宝店铺：“无钥店” 没有获取 Session(为空),该店铺将不能通过“淘宝api接口”获取订单！\r\n"
        "           如果要设置,请参考此贴“%1”修改店铺设置！\r\n 确定可跳转！");
    const struct
    {
        const char *name;
        QString shop;
        QString type;
        QString session;
        QString obtained;
        QStringList paipai; // uin, token, spid, seckey
        QString helpPage;   // the setting
        QString appKey = QStringLiteral("12345678");
        QStringList messages;
        QString opened;
        bool downloads;
        // Last in the struct so that a case can leave it out and get a valid host; only the cases
        // about a missing host pass an empty one.
        QString restHost = QStringLiteral("https://gw.example.com");
    } cases[] = {
        {"360 days and 6 hours ago: 4 days left, the fraction dropped", "淘宝店", "淘宝网", "sk",
         hoursAgo(360 * 24 + 6), {}, {}, "12345678",
         {"淘宝店铺：“淘宝店” Session 还有4天到期(1年)请尽快重新获取session！"}, {}, true},
        {"11 days left: no message", "淘宝店", "淘宝网", "sk", hoursAgo(354 * 24), {}, {},
         "12345678", {}, {}, true},
        {"under a day left: expired, the download runs", "淘宝店", "淘宝网", "sk",
         hoursAgo(364 * 24 + 1), {}, {}, "12345678",
         {"淘宝店铺：“淘宝店” Session (1年)已到期！请重新获取Session，才能抓单！"}, {}, true},
        {"past its year: expired, the download runs", "淘宝店", "淘宝网", "", hoursAgo(400 * 24),
         {}, {}, "12345678",
         {"淘宝店铺：“淘宝店” Session (1年)已到期！请重新获取Session，才能抓单！"}, {}, true},
        {"a session key without its time: no message", "淘宝店", "淘宝网", "sk", "", {}, {},
         "12345678", {}, {}, true},
        {"neither: the help page is opened, no download", "无钥店", "淘宝网", "", "", {},
         "https://help.example.com/session", "12345678",
         {noSession.arg("https://help.example.com/session")}, "https://help.example.com/session",
         false},
        {"neither, the help page not set: the message names the setting", "无钥店", "淘宝网", "",
         "", {}, {}, "12345678",
         {noSession.arg("（帮助页面未设置：设置项 Peers/TaobaoSessionHelpPage）")}, {}, false},
        {"a help page that is not https is not opened", "无钥店", "淘宝网", "", "", {},
         "http://help.example.com/session", "12345678",
         {noSession.arg("（帮助页面未设置：设置项 Peers/TaobaoSessionHelpPage）")}, {}, false},
        {"a Paipai shop lacking only spid", "拍拍店", "拍拍网", "", "", {"10001", "tk", "", "sc"},
         {}, "12345678", {"该店铺的 Spid 未设置,请到店铺目录中设置！"}, {}, false},
        {"a Paipai shop lacking uin and token: uin alone", "拍拍店", "拍拍网", "", "",
         {"", "", "sp", "sc"}, {}, "12345678", {"该店铺的 Uin 未设置,请到店铺目录中设置！"}, {},
         false},
        {"a Paipai shop complete", "拍拍店", "拍拍网", "", "", {"10001", "tk", "sp", "sc"}, {},
         "12345678", {}, {}, true},
        {"an empty application key stops a Taobao shop", "淘宝店", "淘宝网", "sk", "", {}, {}, "",
         {"程序的淘宝应用 AppKey 未设置（设置项 Peers/TaobaoAppKey），不能下载订单！"}, {}, false},
        {"the program's settings are named before the shop's session", "无钥店", "淘宝网", "", "",
         {}, {}, "", {"程序的淘宝应用 AppKey 未设置（设置项 Peers/TaobaoAppKey），不能下载订单！"},
         {}, false},
        {"an empty router host stops a Taobao shop", "无钥店", "淘宝网", "", "", {}, {},
         "12345678", {"淘宝接口的地址未设置（设置项 Peers/TaobaoRestHost），不能下载订单！"}, {},
         false, ""},
        {"a Paipai shop needs no router host", "拍拍店", "拍拍网", "", "",
         {"10001", "tk", "sp", "sc"}, {}, "12345678", {}, {}, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the case's own shop as the only one, so shops from earlier cases cannot appear in
        // the box.
        Db::exec(MainConnStr, "DELETE FROM zt_Shop");
        // Taobao cases give no Paipai values, so a copy is padded to four empty strings. That
        // keeps at(0) to at(3) in range and also serves as the expected value further down.
        QStringList paipai = c.paipai;
        while (paipai.size() < 4)
            paipai.append(QString());
        rows::shop(c.shop)
            .type(c.type)
            .sessionFetched(c.obtained)
            .set("Ssession", c.session)
            .set("uin", paipai.at(0))
            .set("token", paipai.at(1))
            .set("spid", paipai.at(2))
            .set("seckey", paipai.at(3))
            .set("ChargeType", "支付宝")
            .add();
        // All three settings are written again for every case, since an earlier case may have left
        // one blank.
        Settings::setValue(QString::fromLatin1(SessionHelpPageKey), c.helpPage);
        Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoAppKeyKey), c.appKey);
        Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoRestHostKey), c.restHost);
        // The fixture lives through the whole loop, so launches and dialogs of the previous case
        // must go before the next click.
        launches.clear();
        folder.dialogs().clear();
        // Created anew for each case and before the click, so a page opened by one case is not
        // counted for the next.
        UrlCatcher browser;

        auto window = openWithShop(c.shop);
        QTest::mouseClick(window->BitBtn2, Qt::LeftButton);

        EXPECT_EQ(folder.dialogs().texts(), c.messages);
        EXPECT_EQ(browser.urls.isEmpty() ? QString() : browser.urls.first().toString(), c.opened);
        // A wrong count ends the whole test, not just this case, and so protects the first() below
        // from an empty list.
        ASSERT_EQ(launches.size(), c.downloads ? 1 : 0);
        if (c.downloads) {
            // The stand-in gets the shop's fields and the program's keys.
            const DownloadLaunch &launch = launches.first();
            EXPECT_EQ(launch.ShopName, c.shop);
            EXPECT_EQ(launch.ShopType, c.type);
            EXPECT_EQ(launch.SessionKey, c.session);
            EXPECT_EQ((QStringList{launch.PaipaiUin, launch.PaipaiToken, launch.PaipaiSpid,
                                   launch.PaipaiSeckey}),
                      paipai);
            EXPECT_EQ(launch.ShopChargeType, "支付宝");
            EXPECT_EQ(launch.AppKey, "12345678");
            EXPECT_EQ(launch.AppSecret, "0123456789abcdef0123456789abcdef");
        }
    }
}

// The row holds the sealed form while the launch must carry the plain text, so unsealing has to
// happen between reading the shop and calling the runner.
TEST_F(DownloadLaunchTest, SecretsOfTheShopReachTheDownloadOpened)
{
    // The shop editor keeps the session key and the token sealed.
    rows::shop("淘宝店").type("淘宝网").set("Ssession", Secrets::seal("secret-session")).add();
    auto window = openWithShop("淘宝店");
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches.first().SessionKey, "secret-session");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(DownloadLaunchTest, NoShopChosenStopsWithTheMessageAndFocusesTheShopBox)
{
    // No shop row exists, so the box is empty and the click meets the state without a choice.
    auto window = open();
    ASSERT_EQ(window->ComboBox2->count(), 0);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"           请选择要下载的店铺再下载！\r\n如果没有店铺可选,请先到“店铺"
                          "目录”菜单下正确建立类型为“淘宝网”或者“拍拍网”的店铺！"});
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_TRUE(window->ComboBox2->hasFocus());
}

TEST_F(DownloadLaunchTest, AfterTheDownloadTheListShowsPageOneWithTheNewOrders)
{
    // With two rows a page, three orders make two pages, which gives the test a second page to
    // leave.
    BaseSettings.nPageSize = 2;
    rows::shop("淘宝店").type("淘宝网").set("Ssession", "sk").add();
    for (const char *number : {"T1", "T2", "T3"})
        rows::stagedOrder(number).add();
    auto window = openWithShop("淘宝店");
    QTest::mouseClick(window->SpeedButton31, Qt::LeftButton);
    ASSERT_EQ(window->CurrentPage(), 2);
    // The fourth order appears only during the run. Four orders still fill two pages, so the page
    // count alone would not reveal a stale list; the total of 4 in the panel shows that the rows
    // were read again.
    stageDuringRun = [] { rows::stagedOrder("T4").add(); };
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_EQ(window->PageCount(), 2);
    EXPECT_EQ(window->panelText(0), "总记录：4条");
}

TEST_F(DownloadLaunchTest, TheShopBoxRemembersTheChoiceAndFillsWhenEmptyOnDropDown)
{
    // Opened before any shop exists, so that the drop-down is what fills the box. The shop of type
    // “其它” must stay out of it.
    auto window = open();
    EXPECT_EQ(window->ComboBox2->count(), 0);
    rows::shop("淘宝店").type("淘宝网").add();
    rows::shop("普通店").type("其它").add();
    rows::shop("拍拍店").type("拍拍网").add();
    window->ComboBox2->showPopup();
    window->ComboBox2->hidePopup();
    EXPECT_EQ(window->ComboBox2->items(), (QStringList{"淘宝店", "拍拍店"}));

    // A filled box is not filled again.
    rows::shop("新店").type("淘宝网").add();
    window->ComboBox2->showPopup();
    window->ComboBox2->hidePopup();
    EXPECT_EQ(window->ComboBox2->count(), 2);

    window->ComboBox2->setCurrentIndex(1);
    // Changing the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it by hand to trigger saving.
    emit window->ComboBox2->activated(1);
    // The fallback of -1 differs from the expected 1, so a choice that was never saved cannot
    // pass.
    EXPECT_EQ(LoadStyleValue("DownShop_Index", -1), 1);
    EXPECT_EQ(Db::scalar(AuxConnStr, "SELECT Remark FROM MyStyle WHERE Type = 'DownShop_Index'")
                  .toString(),
              "订单下载导入-默认店铺");
}

class ListExportTest : public DownloadLaunchTest
{
protected:
    // Clicks export and returns the workbook as read back from disk. The path is kept in the
    // fixture so that a test can also look at cell formats afterwards. A failed read is reported
    // with its error, and the caller still receives a table.
    Sheet::Table exported(TForm_APIPost &window)
    {
        path = dir.filePath("orders.xlsx");
        // The answer to the file name dialog has to be queued before the click, because the click
        // runs the export.
        folder.dialogs().answerText(path);
        OpenedFiles opened;
        QTest::mouseClick(window.SpeedButton3, Qt::LeftButton);
        Sheet::Table table;
        QString error;
        EXPECT_TRUE(Sheet::readTable(path, QString(), &table, &error)) << error.toStdString();
        return table;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ListExportTest, EveryColumnOfTheListedRowsGoesOutAsTheListShowsIt)
{
    rows::stagedOrder("1234567890123").key("K-1").buyer("买家一").add();
    rows::stagedOrder("T2").key("K-2").add();
    auto window = open();
    ASSERT_EQ(window->cxListView5->records()->rowCount(), 2);
    const Sheet::Table table = exported(*window);

    // A to Q: every title of the list, the zero-width ones too.
    QStringList titles;
    for (const RecordColumn &column : window->cxListView5->records()->columns())
        titles.append(column.title);
    // Stops here on a different count, as the loop below reads columns 0 to 16 by position.
    ASSERT_EQ(titles.size(), 17);
    EXPECT_EQ(table.columns, titles);
    EXPECT_TRUE(table.columns.contains("货品摘要"));
    EXPECT_EQ(table.columns.last(), "sFlag");

    ASSERT_EQ(table.rowCount(), 2);
    const RecordTableModel *list = window->cxListView5->records();
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 17; ++column)
            EXPECT_EQ(table.rows.at(row).at(column), list->text(row, column))
                << row << "," << column;
    }
    // The last column is titled sFlag but carries the OrderID field, so the sheet is asked by
    // title and the list by field name.
    EXPECT_EQ(table.text(0, "sFlag"), list->text(0, "OrderID"));
    EXPECT_EQ(table.text(1, "sFlag"), list->text(1, "OrderID"));
    EXPECT_EQ(table.text(0, "交易编号"), "1234567890123");

    // The long order number stays text, not a number in exponent form.
    const int numberColumn = titles.indexOf("交易编号");
    // A missing title would give -1, and 'A' - 1 is '@', which names no cell.
    ASSERT_GE(numberColumn, 0);
    // Row 1 holds the titles, so the first order is in row 2; index 0 would give "A2". One letter
    // is enough for 17 columns.
    const QString cell = QString(QChar('A' + numberColumn)) + "2";
    EXPECT_EQ(sheetlook::lookOf(path, cell).numberFormat, 49);
    const sheetlook::CellLook first = sheetlook::lookOf(path, "A2");
    EXPECT_EQ(first.font, "宋体");
    EXPECT_EQ(first.fontSize, 9);
    EXPECT_TRUE(first.bordered);
    EXPECT_EQ(sheetlook::lookOf(path, "Q1").align, "center");
}

// With no orders the export still writes a readable workbook with all 17 titles, rather than
// refusing or leaving no file.
TEST_F(ListExportTest, AnEmptyListGivesTheTitleRowOnly)
{
    auto window = open();
    ASSERT_EQ(window->cxListView5->records()->rowCount(), 0);
    const Sheet::Table table = exported(*window);
    EXPECT_EQ(table.columns.size(), 17);
    EXPECT_EQ(table.rowCount(), 0);
}

} // namespace downloadlaunch_test
