/*
 * Drives a collector run poll by poll against fake browsers, without a real page or a running
 * timer. A test names the markers it waits for with AwaitPage, puts a body into the browser and
 * calls Timer1Timer, which reads the page and picks a step. CountingRun replaces those steps by
 * counters, so a test sees which one was chosen. The outcome is then read from the run's state,
 * the visits and reloads of the browser, the download log and the staged orders. The page text
 * conversion and the folder deletion are tested on their own.
 */
#include "core/AppGlobals.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/CollectorRun.h"
#include "intake/capture/CollectorTestKit.h"
#include "intake/capture/PageText.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "platform/text/TextUtil.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

namespace collectorrun_test {

// The collector with its platform steps counted instead of taken.
class CountingRun : public CollectorRun
{
public:
    using CollectorRun::CollectorRun;
    // These overrides do not call the base class, so a recognised page changes nothing but the
    // counter and the next poll starts from a known state.
    void DispatchPageStep() override { ++pageSteps; }
    void OpenNextTaobaoDetail() override { ++nextDetails; }
    void DispatchPaipaiStep() override { ++paipaiSteps; }

    int pageSteps = 0;
    int nextDetails = 0;
    int paipaiSteps = 0;
};

class CollectorRunTest : public collectortest::RunTest<CountingRun>
{
protected:
    // The hosts are stored before the run is made, and the shop name given here is the one that
    // decides which staged orders a refused page may remove.
    void SetUp() override
    {
        RunTest::SetUp();
        collectortest::setCollectorHosts("http://127.0.0.1:9");
        makeRun("小店");
    }

    // Shows `body` in the working browser and runs one poll.
    void poll(const QString &body)
    {
        browser->body = body;
        run->Timer1Timer();
    }
};

TEST(PageTextTest, BodiesReadAsTheMarkersExpect)
{
    // Tag names become upper case and some attributes regain their mixed case, since the markers
    // are compared with text in that form. Quotes go from class and target but stay on sDealId,
    // href and an empty value. Comments and script bodies pass unchanged, so the "<" in "a<b"
    // opens no tag.
    const QList<QPair<QString, QString>> cases = {
        {R"(<td class="fontSize14">价</td>)", "<TD class=fontSize14>价</TD>"},
        {R"(<div sdealid="123" sitemtitle="a b">x</div>)",
         R"(<DIV sDealId="123" sItemTitle="a b">x</DIV>)"},
        {R"(<span nbuyeruin="9" mouseaction="on">q</span>)",
         R"(<SPAN nBuyerUin="9" mouseAction="on">q</SPAN>)"},
        {"a<br>b<br/>c", "a<BR>b<BR>c"},
        {R"(<a href="http://x/y?a=1&amp;b=2" target="_blank">链接</a>)",
         R"(<A href="http://x/y?a=1&b=2" target=_blank>链接</A>)"},
        {R"(<input type="checkbox" checked value="">)", R"(<INPUT type=checkbox checked value="">)"},
        {"x&nbsp;y &amp;&amp; <!-- <b>c</b> -->", "x y && <!-- <b>c</b> -->"},
        {"<script>if (a<b) x = '<td>';</script>", "<SCRIPT>if (a<b) x = '<td>';</SCRIPT>"},
        {"1 < 2", "1 < 2"}};
    for (const auto &[body, text] : cases)
        EXPECT_EQ(PageTextOfBody(body), text) << body.toStdString();
}

TEST_F(CollectorRunTest, APageIsRecognisedOnlyWhenLongerThanTheLeast)
{
    const QString body = "淘宝 忘记密码 免费注册 xxxx";
    // The least length is measured on the converted page text, not on the body, and in the units
    // of Text::gbkLength. A page exactly as long as the least is refused, and one unit less lets
    // the same page through.
    const int length = Text::gbkLength(PageTextOfBody(body));
    run->AwaitPage("淘宝", "忘记密码", "免费注册", "54525252554", "146546487876", length);
    poll(body);
    EXPECT_EQ(run->pageSteps, 0);
    EXPECT_TRUE(run->Timer1->isActive());

    run->AwaitPage("淘宝", "忘记密码", "免费注册", "54525252554", "146546487876", length - 1);
    poll(body);
    EXPECT_EQ(run->pageSteps, 1);
    EXPECT_FALSE(run->Timer1->isActive());
    EXPECT_EQ(run->PageText, PageTextOfBody(body));
}

TEST_F(CollectorRunTest, MarkersDecideWhatIsRecognised)
{
    struct Case
    {
        QStringList markers;
        QString body;
        int pageSteps;
        int paipaiSteps;
    };
    // The first three markers must all be on the page and the last two must be absent. An empty
    // marker among the last two is ignored, but an empty third one keeps the page from being
    // recognised. The Paipai reminder wins over a page that would otherwise match.
    const QList<Case> cases = {
        {{"甲", "乙", "丙", "12131364654", "564465464"}, "甲乙丙", 1, 0},
        {{"甲", "乙", "丙", "丁", "564465464"}, "甲乙丙丁", 0, 0},
        {{"甲", "乙", "丙", "12131364654", "丁"}, "甲乙丙丁", 0, 0},
        {{"甲", "乙", "丙", "", ""}, "甲乙丙", 1, 0},
        {{"甲", "乙", "", "x", "y"}, "甲乙丙", 0, 0},
        {{"甲", "乙", "丙", "x", "y"}, "甲乙丙 拍拍网提醒您", 0, 1}};
    for (const Case &c : cases) {
        // The run is shared by all cases, so its counters start again at zero for each.
        run->pageSteps = 0;
        run->paipaiSteps = 0;
        run->AwaitPage(c.markers.at(0), c.markers.at(1), c.markers.at(2), c.markers.at(3),
                          c.markers.at(4), 0);
        poll(c.body);
        EXPECT_EQ(run->pageSteps, c.pageSteps) << c.body.toStdString();
        EXPECT_EQ(run->paipaiSteps, c.paipaiSteps) << c.body.toStdString();
    }
    // Paipai pages keep the wait running.
    EXPECT_TRUE(run->Timer1->isActive());
}

TEST_F(CollectorRunTest, AWaitNeverSatisfiedEndsByTheTimeOut)
{
    run->StartTask();
    // The empty second marker can never be satisfied, so every poll of this page counts towards
    // the time-out.
    run->AwaitPage("甲", "", "丙", "x", "y", 0);
    for (int i = 0; i < 501; ++i)
        poll("甲乙丙");
    // The limit is passed by the 502nd poll, not reached by the 501st: the task is still alive
    // here and stops with the next one.
    EXPECT_EQ(run->PollCount, 501);
    EXPECT_NE(run->TaskStep, CollectorRun::Stopped);
    poll("甲乙丙");
    EXPECT_EQ(run->pageSteps, 0);
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
    EXPECT_FALSE(run->Timer1->isActive());
    EXPECT_TRUE(collectortest::logEvents().contains("超期：" + run->LastUrl)) << collectortest::logEvents().join(",").toStdString();
    ASSERT_FALSE(browser->visited.isEmpty());
    EXPECT_EQ(browser->visited.last(),
              QUrl::fromLocalFile(QDir(AppDir).filePath("OverDue.html")));
    // Giving up also leaves the site, by clicking its 退出 link once.
    EXPECT_EQ(browser->clickedLinks, QStringList{"退出"});
}

TEST_F(CollectorRunTest, AnErrorPageIsReloadedElevenTimesThenGivenUp)
{
    run->StartTask();
    run->NavigateTo("http://127.0.0.1:9/list?page=2");
    run->AwaitPage("甲", "乙", "丙", "x", "y", 0);
    // Each of the first eleven polls answers the error text with a reload. The twelfth finds the
    // allowance used up, stops the task without another reload and logs the address last navigated
    // to.
    for (int i = 0; i < 11; ++i)
        poll("数据查询错误");
    EXPECT_EQ(browser->reloads, 11);
    EXPECT_NE(run->TaskStep, CollectorRun::Stopped);
    poll("数据查询错误");
    EXPECT_EQ(browser->reloads, 11);
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
    EXPECT_TRUE(collectortest::logEvents().contains("超期：http://127.0.0.1:9/list?page=2"));
}

TEST_F(CollectorRunTest, ARefusedDetailDropsOnlyTheOpenOrderOfTheShop)
{
    rows::stagedOrder("T1").shop("小店").add();
    rows::stagedOrder("T1").shop("别的店").add();
    // No order is open yet, so the refusal moves on to the next detail and deletes nothing.
    run->AwaitPage("甲", "乙", "丙", "x", "y", 0);
    poll("您无权查看该订单");
    EXPECT_EQ(run->nextDetails, 1);
    EXPECT_EQ(StagedOrdersOfTradeNo("T1").size(), 2);

    // With an order open, trade number and shop together select what is dropped. The order of the
    // same number in 别的店 has to survive.
    run->CurrentTradeNo = "T1";
    poll("您无权查看该订单");
    EXPECT_EQ(run->nextDetails, 2);
    const QList<StagedOrder> left = StagedOrdersOfTradeNo("T1");
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().ShopName, "别的店");
}

TEST_F(CollectorRunTest, ATaskStartsUnlessTheFilterRuns)
{
    // While the filter runs, start() returns before it touches the browser and leaves the step at
    // NotStarted, so a later start() can still succeed.
    run->captureTask().FilterRunning = true;
    run->start();
    EXPECT_EQ(run->TaskStep, CollectorRun::NotStarted);
    EXPECT_TRUE(browser->visited.isEmpty());

    // tempCSV is emptied, and only it.
    const QString downloads = CollectorDownloadFolder();
    QDir().mkpath(downloads);
    QFile old(QDir(downloads).filePath("old.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // This file lies next to the download folder and shows that the emptying does not reach the
    // folder above.
    QFile beside(QDir(AppDir).filePath("keep.csv"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();

    run->captureTask().FilterRunning = false;
    run->start();
    EXPECT_EQ(run->TaskStep, CollectorRun::LoginAwaited);
    EXPECT_TRUE(browser->silent);
    EXPECT_EQ(browser->downloadFolder, downloads);
    EXPECT_TRUE(FolderExists(downloads));
    EXPECT_FALSE(QFile::exists(QDir(downloads).filePath("old.csv")));
    EXPECT_TRUE(beside.exists());
    EXPECT_EQ(browser->visited.last().toString(), "http://127.0.0.1:9/member/login.jhtml");
    EXPECT_EQ(run->WaitMarkers,
              QStringList({"淘宝", "忘记密码", "免费注册", "54525252554", "146546487876"}));
    EXPECT_EQ(run->MinPageLength, 100);
    EXPECT_TRUE(collectortest::logEvents().contains("开始任务"));

    // Shown again while the task runs: nothing new starts.
    browser->visited.clear();
    // The step is already LoginAwaited, so a second call must not navigate again and lose the
    // login page.
    run->start();
    EXPECT_TRUE(browser->visited.isEmpty());
}

TEST_F(CollectorRunTest, AHostNotSetIsNamedAndNothingStarts)
{
    // One empty host is enough to refuse the start, even though the login host is set. The dialog
    // quotes the settings key, so the user can tell which one is absent.
    Settings::setValue(CollectorHosts::PaipaiSellerHostKey, "");
    run->start();
    EXPECT_EQ(run->TaskStep, CollectorRun::NotStarted);
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_TRUE(folder.dialogs().shown().last().text.contains(CollectorHosts::PaipaiSellerHostKey));
    EXPECT_FALSE(run->Timer1->isActive());
}

TEST_F(CollectorRunTest, ACompletedTopDocumentArmsTheWait)
{
    // A document that completes while the browser is still loading does not arm the wait; the same
    // document does once loading has ended.
    browser->loading = true;
    browser->complete("http://127.0.0.1:9/a", "x");
    EXPECT_FALSE(run->WaitArmed);
    browser->loading = false;
    browser->complete("http://127.0.0.1:9/a", "x");
    EXPECT_TRUE(run->WaitArmed);
    EXPECT_TRUE(run->DocumentDone);
    EXPECT_EQ(browser->newWindowHost, exportPage.get());
}

TEST(CollectorFilesTest, DeleteFolderKeepsToTheFolder)
{
    TestProgramFolder folder;
    EXPECT_FALSE(DeleteFolder("C:\\"));
    EXPECT_FALSE(DeleteFolder("/tm"));
    EXPECT_FALSE(DeleteFolder(""));

    const QString target = QDir(folder.path()).filePath("tempCSV");
    QDir().mkpath(target + "/sub");
    for (const QString &name : {QStringLiteral("a.csv"), QStringLiteral("sub/b.csv")}) {
        QFile file(QDir(target).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder inside stays, and so does the folder holding it.
    EXPECT_FALSE(DeleteFolder(target + "/"));
    // A false result does not mean that nothing happened: the files directly in the folder are
    // gone, while the subfolder and its file remain.
    EXPECT_FALSE(QFile::exists(target + "/a.csv"));
    EXPECT_TRUE(QFile::exists(target + "/sub/b.csv"));
    EXPECT_TRUE(FolderExists(target + "/"));

    // Once the subfolder is gone nothing holds the folder, so the same call now removes it and
    // returns true.
    QDir(target + "/sub").removeRecursively();
    EXPECT_TRUE(DeleteFolder(target));
    EXPECT_FALSE(FolderExists(target));
}

} // namespace collectorrun_test
