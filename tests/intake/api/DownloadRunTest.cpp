/*
 * Runs the order download from start to finish against a local HTTP server standing in for the
 * Taobao router, and compares three traces of it: the requests the server received, the rows of
 * the Log table and the lines of the memo. The fixture builds a window and a bare recorded run for
 * one shop, and a handler that answers by trade state, page and trade number. Tests change the
 * lists through answer() and look into a run under way through onRequest, which fires before each
 * reply is chosen. A full run asks for two closed lists, the unpaid list and the paid list with
 * its details, then checks the orders. The other tests stop, close, slow down or misconfigure that
 * run and check where it ends.
 */
#include "TaobaoFixtures.h"

#include "core/AppGlobals.h"
#include "intake/api/Apidownload.h"
#include "platform/db/Database.h"
#include "support/HttpLimits.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace downloadrun_test {

using namespace taobaofixtures;
using Reply = LocalHttpServer::Reply;

const QString kShop = QStringLiteral("小店");
// The line that closes the memo of a completed run; a stopped run must not end with it.
const QString kHyphens = QString(56, u'-');

class DownloadRunTest : public ::testing::Test
{
protected:
    DownloadRunTest()
    {
        useRouter(server);
        window = taobaoWindow(kShop, false);
        download = taobaoRun(kShop);
        // Every list empty unless a test answers otherwise.
        answer([](const QByteArray &, int) { return xmlReply(emptyReply()); });
    }

    // Answers each list exchange by its state and page; a detail with the trade's full data.
    void answer(std::function<Reply(const QByteArray &status, int page)> lists)
    {
        // The handler keeps its own copy of lists but reads onRequest through this at each
        // request, so a test may set onRequest before or after calling answer().
        server.setHandler([this, lists](const LocalHttpServer::Request &request) {
            if (onRequest)
                onRequest(request);
            // Detail requests are answered here and never reach lists, so a test's lambda deals
            // with states and pages only.
            if (request.formValue("method") == "taobao.trade.fullinfo.get") {
                // The number asked for is echoed back, because a detail reply for another trade
                // counts as a mismatch.
                const QString tid = QString::fromUtf8(request.formValue("tid"));
                return xmlReply(fullinfoReply({{"tid", tid},
                                               {"pay_time", "2012-03-18 20:15:00"},
                                               {"payment", "10.00"},
                                               {"post_fee", "0.00"}},
                                              {{{"status", "WAIT_SELLER_SEND_GOODS"},
                                                {"refund_status", "NO_REFUND"},
                                                {"title", "货品"},
                                                {"num", "1"},
                                                {"price", "10.00"},
                                                {"total_fee", "10.00"}}}));
            }
            return lists(request.formValue("status"), request.formValue("page_no").toInt());
        });
    }

    // The run performed.
    void run() { download->start(); }
    // The window shown as the API order window shows it, and its run performed.
    void runWindow()
    {
        window->show();
        // Calling the timer's slot directly performs the run before this method returns, without
        // waiting for the 100 ms interval, so callers can check results on the next line.
        window->Timer1Timer();
    }

    // Turns the requests into steps in order of arrival, such as "WAIT_BUYER_PAY:2" for the second
    // page or "detail 7001". A repeated attempt shows up as a repeated step.
    QStringList asked() const
    {
        QStringList steps;
        for (const auto &request : server.requests()) {
            steps << QString::fromUtf8(request.formValue("method") == "taobao.trade.fullinfo.get"
                                           ? "detail " + request.formValue("tid")
                                           : request.formValue("status") + ":" +
                                                 request.formValue("page_no"));
        }
        return steps;
    }

    // Reads what the run wrote to the database, which outlives a single run: a test that runs
    // several cases must empty Log between them.
    static QStringList events()
    {
        QStringList lines;
        for (const QSqlRecord &r : Db::select(MainConnStr, "SELECT Event FROM Log"))
            lines << r.value(0).toString();
        return lines;
    }

    QStringList memoLines() const { return download->log; }
    QStringList windowMemoLines() const
    {
        const QString text = window->cxMemo1->toPlainText();
        // Splitting an empty text would give a list with one empty line, so an empty memo is
        // turned into an empty list here.
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    // Members are destroyed in reverse order, so the run and the window go before the server they
    // talk to, and the program folder goes last.
    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
    LocalHttpServer server;
    // Empty unless a test sets it; the handler checks for that before calling it.
    std::function<void(const LocalHttpServer::Request &)> onRequest;
    std::unique_ptr<TForm_APIDownload> window;
    std::unique_ptr<RecordedRun> download;
};

TEST_F(DownloadRunTest, ShowingTheWindowStartsTheRunOnceAfterAShortWhile)
{
    // The spy has to be attached before the window is shown, or the end of the run could be
    // missed.
    QSignalSpy finished(window.get(), &TForm_APIDownload::runFinished);
    EXPECT_FALSE(window->Timer1->isActive());
    window->show();
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), 100);
    EXPECT_TRUE(window->Timer1->isSingleShot());
    // Waiting turns the event loop, which lets the timer fire; it gives up after five seconds.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(window->Timer1->isActive());
    // Every list is empty, so the four list requests are followed by no detail request.
    EXPECT_EQ(asked().size(), 4);
    ASSERT_FALSE(events().isEmpty());
    EXPECT_EQ(events().first(), "开始抓单");
    EXPECT_EQ(windowMemoLines().last(), kHyphens);
    EXPECT_TRUE(window->isVisible()); // the log stays on view
}

TEST_F(DownloadRunTest, TheTaobaoStepsRunInOrderAndEndWithTheCheck)
{
    // Two staged rows with the same trade number give the final check a duplicate to work on,
    // which is why 处理重复订单 is expected among the events.
    rows::stagedOrder("T1").shop(kShop).add();
    rows::stagedOrder("T1").shop(kShop).add();
    QList<bool> panelShown;
    onRequest = [this, &panelShown](const LocalHttpServer::Request &) {
        // Sampled while the run waits for each reply: four lists and one detail make five samples,
        // and all of them must find the panel shown.
        panelShown << download->panelShown;
    };
    answer([](const QByteArray &status, int) {
        if (status == "WAIT_SELLER_SEND_GOODS")
            return xmlReply(paidListReply(1, {{"7001", {}}}));
        return xmlReply(emptyReply());
    });

    run();

    EXPECT_EQ(asked(),
              QStringList({"TRADE_CLOSED:1", "TRADE_CLOSED_BY_TAOBAO:1", "WAIT_BUYER_PAY:1",
                           "WAIT_SELLER_SEND_GOODS:1", "detail 7001"}));
    EXPECT_EQ(panelShown, QList<bool>(5, true));
    EXPECT_FALSE(download->panelShown);
    EXPECT_EQ(events(),
              QStringList({"开始抓单", "分析7天内主动关闭的订单：0", "分析7天内淘宝关闭的订单：0",
                           "等待买家付款订单为：0", "获取买家已付款订单当前量：1",
                           "写入数据库记录数：1", "正在订单检测", "处理重复订单", "抓单结束"}));
    // The hyphens end the view only.
    const QStringList memo = memoLines();
    // The log has nine events, while the memo has eight lines and the hyphens, so the two can't be
    // compared line by line.
    ASSERT_EQ(memo.size(), 9);
    EXPECT_TRUE(memo[7].endsWith("小店:   抓单结束"));
    EXPECT_EQ(memo[8], kHyphens);
    EXPECT_EQ(rows::keysFound("qv_TradeLog", "TradeNO", {}), QStringList{"7001"});
}

TEST_F(DownloadRunTest, AStopEndsTheRunBeforeTheNextStepAndTheCheck)
{
    // A reply with status 500 is tried again, unlike an error reply from the API, so this case
    // expects the same step four times in a row.
    Reply failed;
    failed.status = 500;
    const struct
    {
        const char *what;
        QByteArray stopAt;
        Reply reply;
        QStringList asked;
    } cases[] = {
        {"closed list refused", "TRADE_CLOSED", xmlReply(errorReply(27, "")), {"TRADE_CLOSED:1"}},
        {"closed by the platform unreachable",
         "TRADE_CLOSED_BY_TAOBAO",
         failed,
         {"TRADE_CLOSED:1", "TRADE_CLOSED_BY_TAOBAO:1", "TRADE_CLOSED_BY_TAOBAO:1",
          "TRADE_CLOSED_BY_TAOBAO:1", "TRADE_CLOSED_BY_TAOBAO:1"}},
        {"unpaid list refused",
         "WAIT_BUYER_PAY",
         xmlReply(errorReply(15, "会话已过期")),
         {"TRADE_CLOSED:1", "TRADE_CLOSED_BY_TAOBAO:1", "WAIT_BUYER_PAY:1"}},
        {"paid list refused",
         "WAIT_SELLER_SEND_GOODS",
         xmlReply(errorReply(7, "")),
         {"TRADE_CLOSED:1", "TRADE_CLOSED_BY_TAOBAO:1", "WAIT_BUYER_PAY:1",
          "WAIT_SELLER_SEND_GOODS:1"}},
    };
    // The cases share one run, one server and one database, so the traces of the case before are
    // cleared first.
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        download->log.clear();
        answer([&c](const QByteArray &status, int) {
            return status == c.stopAt ? c.reply : xmlReply(emptyReply());
        });
        run();
        EXPECT_EQ(asked(), c.asked) << c.what;
        // The flag is still 1 when the next case starts on the same run. That case gets further
        // than this one, so start() has to begin afresh.
        EXPECT_EQ(download->StopFlag, 1) << c.what;
        const QStringList logged = events();
        EXPECT_FALSE(logged.contains("正在订单检测")) << c.what;
        EXPECT_FALSE(logged.contains("抓单结束")) << c.what;
        EXPECT_NE(memoLines().last(), kHyphens) << c.what;
        EXPECT_FALSE(download->panelShown) << c.what;
    }
}

TEST_F(DownloadRunTest, ClosingTheWindowStopsTheRunAtTheExchangeUnderWay)
{
    const struct
    {
        const char *what;
        QByteArray closeAt; // the exchange during which the user closes the window
        QStringList asked;
    } cases[] = {
        {"unpaid list",
         "WAIT_BUYER_PAY:1",
         {"TRADE_CLOSED:1", "TRADE_CLOSED_BY_TAOBAO:1", "WAIT_BUYER_PAY:1"}},
        {"a trade's detail",
         "detail 8001",
         {"TRADE_CLOSED:1", "TRADE_CLOSED_BY_TAOBAO:1", "WAIT_BUYER_PAY:1", "WAIT_BUYER_PAY:2",
          "WAIT_SELLER_SEND_GOODS:1", "detail 8001"}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        server.clearRequests();
        // Each case needs a new window, since the last one was closed; the spy below belongs to
        // this window alone.
        window = taobaoWindow(kShop, false);
        QSignalSpy finished(window.get(), &TForm_APIDownload::runFinished);
        onRequest = [this, &c](const LocalHttpServer::Request &request) {
            const QByteArray step =
                request.formValue("method") == "taobao.trade.fullinfo.get"
                    ? "detail " + request.formValue("tid")
                    : request.formValue("status") + ":" + request.formValue("page_no");
            // The close happens inside the handler, while the run is still waiting for this very
            // reply.
            if (step == c.closeAt)
                window->close();
        };
        answer([](const QByteArray &status, int) {
            if (status == "WAIT_BUYER_PAY") // two pages, of which the second is never asked
                return xmlReply(
                    tradesReply(41, {{{"tid", "9001"}, {"created", "2012-03-18 09:00:00"}}}));
            if (status == "WAIT_SELLER_SEND_GOODS")
                return xmlReply(paidListReply(2, {{"8001", {}}, {"8002", {}}}));
            return xmlReply(emptyReply());
        });

        runWindow();

        EXPECT_EQ(asked(), c.asked) << c.what;
        // The end is signalled exactly once, also for a run cut short by closing.
        EXPECT_EQ(finished.size(), 1) << c.what;
        EXPECT_FALSE(window->isVisible()) << c.what;
        EXPECT_EQ(window->result(), QDialog::Rejected) << c.what;
        EXPECT_FALSE(events().contains("抓单结束")) << c.what;
    }

    // Closed before the run began: no run at all.
    window = std::make_unique<TForm_APIDownload>();
    window->PlatformType = "淘宝网";
    server.clearRequests();
    window->show();
    window->close();
    QApplication::processEvents();
    // The timer would need 100 ms to fire, so its being inactive is what shows that no run is
    // still to come.
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(server.requests().isEmpty());
}

// A router that drips its reply a byte at a time never falls silent: each attempt ends at the
// total limit and the run stops with nothing staged; closing the window ends the exchange under
// way at once, however long the limit.
TEST_F(DownloadRunTest, ADrippingPeerNeitherHangsTheRunNorItsClosing)
{
    answer([](const QByteArray &, int) {
        Reply drip = xmlReply(tradesReply(1, {{{"tid", "9001"}}}));
        // At 20 ms a byte, a limit of 200 ms lets through about ten bytes, far less than the
        // reply.
        drip.dripMs = 20;
        return drip;
    });
    QElapsedTimer clock;
    clock.start();
    {
        // The braces confine the short limit to this run; the later parts work with the usual
        // total time again.
        const testkit::ScopedHttpLimits limits(200);
        run();
    }
    // Four attempts of 200 ms come to 800 ms, which leaves ample room for pauses between them.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(asked().size(), 4); // the attempts of the first list
    EXPECT_TRUE(events().contains("连接淘宝服务器失败，强制终止！"));
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 0);

    // A reply beyond the size limit is dropped whole: nothing of it is staged.
    const Reply unpaid =
        xmlReply(tradesReply(1, {{{"tid", "9001"}, {"created", "2012-03-18 09:00:00"}}}));
    // The empty reply has to fit under the limit set below, so that the unpaid list is the only
    // reply dropped.
    ASSERT_LT(xmlReply(emptyReply()).body.size(), unpaid.body.size());
    answer([&unpaid](const QByteArray &status, int) {
        return status == "WAIT_BUYER_PAY" ? unpaid : xmlReply(emptyReply());
    });
    {
        // The limit is one byte less than the unpaid reply, the smallest excess there can be; the
        // time limit stays as it was.
        const testkit::ScopedHttpLimits limits(Http::limits().totalMs, unpaid.body.size() - 1);
        run();
    }
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 0);
    EXPECT_FALSE(events().contains("抓单结束"));

    // Closed while the first list drips in.
    answer([this](const QByteArray &, int) {
        // The close is queued rather than done here, so it arrives after the handler has returned
        // and the reply has begun to drip. With the window as context, the call is dropped if the
        // window is gone.
        QTimer::singleShot(0, window.get(), [this] { window->close(); });
        Reply drip = xmlReply(tradesReply(1, {{{"tid", "9001"}}}));
        drip.dripMs = 20;
        return drip;
    });
    window = taobaoWindow(kShop, false);
    server.clearRequests();
    clock.restart();
    runWindow();
    EXPECT_LT(clock.elapsed(), 3000);
    // A single request shows that closing also prevents the further attempts a failed exchange
    // would get.
    EXPECT_EQ(asked().size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rows::countRows("qv_TradeLog"), 0);
}

TEST_F(DownloadRunTest, AShopOfAnotherPlatformTypeShowsAnEmptyLog)
{
    // 淘宝 is only the beginning of the type 淘宝网, so the type has to match as a whole. Nothing may
    // be logged for the others, not even the start of a run.
    for (const QString type : {"", "京东", "淘宝"}) {
        download->PlatformType = type;
        run();
        EXPECT_TRUE(server.requests().isEmpty()) << type.toStdString();
        EXPECT_TRUE(events().isEmpty()) << type.toStdString();
        EXPECT_TRUE(memoLines().isEmpty()) << type.toStdString();
        EXPECT_FALSE(download->panelShown) << type.toStdString();
    }
}

} // namespace downloadrun_test
