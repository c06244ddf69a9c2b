/*
 * Checks the window that shows a download of API orders and the run object it exposes through
 * run(). Showing the window hands its shop to the run, so the shop is set before show(). An event
 * of the run is stored as a row of the Log table first and then added as a line to cxMemo1, while
 * the check for repeated staged orders writes to the table alone. The helpers read both places as
 * lists of texts, so a test can compare them whole, order included.
 */
#include "core/AppGlobals.h"
#include "intake/api/Apidownload.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace apidownload_test {

class ApidownloadTest : public ::testing::Test
{
protected:
    // The window as the API order window opens it for a Taobao shop.
    std::unique_ptr<TForm_APIDownload> openForShop(const QString &shop)
    {
        // The members are filled before show(), because the run takes its shop name at that
        // moment.
        auto window = std::make_unique<TForm_APIDownload>();
        window->ShopName = shop;
        window->PlatformType = "淘宝网";
        window->AppKey = "12345678";
        window->AppSecret = "app-secret";
        window->Session = "session-key";
        window->ChargeType = "款到发货";
        window->show();
        // The tests below drive the window's parts, not its run.
        window->Timer1->stop();
        // A timeout is delivered only while events are processed, so Timer1 has to be stopped
        // before this call and not after it.
        QApplication::processEvents();
        return window;
    }

    // Splitting an empty text would give a list with one empty line, so an empty view is answered
    // with an empty list instead.
    static QStringList memoLines(const TForm_APIDownload &window)
    {
        const QString text = window.cxMemo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    // One text per row, its cells joined by "|". An empty error therefore shows as a trailing "|".
    static QStringList logRows()
    {
        return rows::cellTexts(
            Db::select(MainConnStr, "SELECT \"Time\", Shop, Event, Error FROM Log"));
    }

    TestProgramFolder folder;
};

TEST_F(ApidownloadTest, AFreshWindowShowsTheEmptyLogAndHidesItsProgress)
{
    // Made without openForShop(), which would fill the members that are expected to be empty here.
    TForm_APIDownload window;
    for (const QString *member :
         {&window.ShopName, &window.PlatformType, &window.AppKey, &window.AppSecret,
          &window.Session, &window.Uin, &window.Token, &window.Spid, &window.Seckey,
          &window.ChargeType, &window.run().DownloadShopName})
        EXPECT_TRUE(member->isEmpty());
    EXPECT_EQ(window.run().StopFlag, 0);
    EXPECT_EQ(window.run().UnpaidCount + window.run().PaidCount + window.run().LineCount, 0);
    EXPECT_TRUE(window.run().OuterIids.isEmpty() && window.run().OuterSkuIds.isEmpty());
    // Checked before show(): making the window alone must not start the timer.
    EXPECT_FALSE(window.Timer1->isActive());
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), "API订单采集");
    EXPECT_EQ(window.findChild<QGroupBox *>("GroupBox1")->title(), "抓单日志");
    EXPECT_TRUE(window.cxMemo1->isReadOnly());
    EXPECT_TRUE(window.cxMemo1->isVisible());
    EXPECT_EQ(window.cxMemo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(window.GroupBox25->isVisible());

    const struct
    {
        const char *label;
        const char *bar;
        QString caption;
    } bars[] = {{"Label1", "cxProgressBar1", "总进度："},
                {"Label2", "cxProgressBar2", "获取当前返回数据："},
                {"Label3", "cxProgressBar3", "同步数据库："}};
    for (const auto &b : bars) {
        // Bars and labels are found by object name inside the group box, so renaming one or moving
        // it out of the box fails the test. The box is hidden at this point, but its children
        // exist already.
        auto *bar = window.GroupBox25->findChild<QProgressBar *>(b.bar);
        ASSERT_NE(bar, nullptr) << b.bar;
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        auto *label = window.GroupBox25->findChild<QLabel *>(b.label);
        ASSERT_NE(label, nullptr) << b.label;
        EXPECT_EQ(label->text(), b.caption);
        EXPECT_EQ(label->buddy(), bar);
    }
}

TEST_F(ApidownloadTest, ShowingTheWindowTakesTheShopOfTheRun)
{
    const auto window = openForShop("小店");
    // No download has run yet; showing the window was enough to pass the shop on.
    EXPECT_EQ(window->run().DownloadShopName, "小店");
    EXPECT_TRUE(memoLines(*window).isEmpty());
}

TEST_F(ApidownloadTest, EachEventIsARowFirstAndThenAViewLineWithoutTheError)
{
    const auto window = openForShop("小店");
    // The three times cover the two forms of the time stamp. At exactly midnight only the date is
    // written, in the row and in the line alike, and one second later the time is back. The error
    // text belongs to the row and is left out of the line.
    const struct
    {
        QDateTime now;
        QString event;
        QString error;
        QString row;
        QString line;
    } cases[] = {
        {QDateTime(QDate(2012, 3, 19), QTime(10, 0, 5)), "开始抓单", "",
         "2012-03-19 10:00:05|小店|开始抓单|", "2012-03-19 10:00:05      小店:   开始抓单"},
        {QDateTime(QDate(2012, 3, 20), QTime(0, 0, 0)), "信息错误：非法签名", "非法签名",
         "2012-03-20|小店|信息错误：非法签名|非法签名",
         "2012-03-20      小店:   信息错误：非法签名"},
        {QDateTime(QDate(2012, 3, 20), QTime(0, 0, 1)), "线程中发现淘宝返回错误信息", "已做处理",
         "2012-03-20 00:00:01|小店|线程中发现淘宝返回错误信息|已做处理",
         "2012-03-20 00:00:01      小店:   线程中发现淘宝返回错误信息"},
    };
    // The expected lists grow with each case, which proves that an event is added at the end and
    // leaves the earlier ones alone.
    QStringList rowsSoFar;
    QStringList linesSoFar;
    for (const auto &c : cases) {
        // The clock is pinned before the event is written, as that is when the stamp is taken.
        Clock::pin(c.now);
        window->run().WriteDownloadLog(c.event, "小店", c.error);
        rowsSoFar << c.row;
        linesSoFar << c.line;
        EXPECT_EQ(logRows(), rowsSoFar) << c.event.toStdString();
        EXPECT_EQ(memoLines(*window), linesSoFar) << c.event.toStdString();
    }
    // An empty error is an empty text, not a missing one.
    EXPECT_FALSE(Db::select(MainConnStr, "SELECT Error FROM Log").first().isNull(0));
    // The last case had this error text. It is in the table, as its row showed, and must not
    // appear in the view.
    EXPECT_FALSE(window->cxMemo1->toPlainText().contains("已做处理"));
}

TEST_F(ApidownloadTest, AnEventThatCannotBeStoredReachesTheViewNever)
{
    const auto window = openForShop("小店");
    // Without the table the insert throws. Since the row is written before the line, the exception
    // also keeps the line out of the view.
    Db::exec(MainConnStr, "DROP TABLE Log");
    EXPECT_THROW(window->run().WriteDownloadLog("开始抓单", "小店", ""), Db::SqlError);
    EXPECT_TRUE(memoLines(*window).isEmpty());
}

TEST_F(ApidownloadTest, TheCheckRunsForTheShopOfTheRunAndLogsToTheTableOnly)
{
    // Two shops with a repeated order each, so the check can be seen to stay within the shop of
    // the run.
    rows::stagedOrder("T1").shop("小店").add();
    rows::stagedOrder("T1").shop("小店").add();
    rows::stagedOrder("T2").shop("别家").add();
    rows::stagedOrder("T2").shop("别家").add();
    const auto window = openForShop("小店");

    window->run().CheckStagedOrders();

    // Both rows of T1 are gone, not just the surplus one, while the other shop keeps its pair.
    EXPECT_EQ(rows::keysFound("qv_TradeLog", "TradeNO", {}), QStringList({"T2", "T2"}));
    // One row covers the whole check. The test pins no time of its own, so the stamp is the one
    // the clock holds under this fixture.
    EXPECT_EQ(logRows(), QStringList({"2012-03-19 10:00:00|小店|处理重复订单|处理重复订单"}));
    EXPECT_TRUE(memoLines(*window).isEmpty());
}

} // namespace apidownload_test
