/*
 * Runs the Paipai download against a local HTTP server and checks the requests sent, the staged
 * rows, the log and the progress bars. A test sets its replies with answer(), calls one fetch step
 * or the whole run, and then reads what arrived at the server and what was written to the
 * database. The first fixture drives the closed, unpaid and paid steps one by one; the second,
 * derived from it, starts complete runs, and some of its tests use the real window. Tests that
 * loop over cases clear the traces of the case before, since the database, the server and the
 * download object last for the whole test.
 */
#include "PaipaiFixtures.h"

#include "core/AppGlobals.h"
#include "intake/api/Apidownload.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace paipaidownload_test {

using namespace paipaifixtures;
using taobaofixtures::loggedEvents;
using taobaofixtures::RecordedRun;
using taobaofixtures::xmlReply;
using Reply = LocalHttpServer::Reply;

const QString kShop = QStringLiteral("拍拍店");
// The separator line that the run writes to its memo when it ends, whether after the check or
// after a connection failure.
const QString kHyphens = QString(56, u'-');

// Stands for a failed exchange, which is tried again. A refusal is different: it arrives as a good
// reply with an error envelope and is not retried.
Reply failedReply()
{
    Reply failed;
    failed.status = 500;
    return failed;
}

class PaipaiDownloadTest : public ::testing::Test
{
protected:
    // Directs the API calls to the local server and answers every list as empty, so a test only
    // has to supply the lists it is about. The other steps of a full run then finish after one
    // request each.
    PaipaiDownloadTest()
    {
        useApiHost(server);
        download = paipaiRun(kShop);
        // Every list empty unless a test answers otherwise.
        answer([](const QByteArray &, int) { return xmlReply(emptyDealList()); });
    }
    ~PaipaiDownloadTest() override { BaseSettings = m_settings; }

    // Answers each page by its deal state and page number.
    void answer(std::function<Reply(const QByteArray &state, int page)> lists)
    {
        // The handler keeps its own copy of lists, because it outlives the call to answer(). It
        // looks at onRequest anew for each request, so a test may set that before or after its
        // replies. The hook runs before the reply is made and thus sees the state the download was
        // in when it asked.
        server.setHandler([this, lists](const LocalHttpServer::Request &request) {
            if (onRequest)
                onRequest(request);
            return lists(request.formValue("dealState"), request.formValue("pageIndex").toInt());
        });
    }

    // "state:page" of every request.
    QStringList asked() const
    {
        // The pages come in order of arrival with repeats included, which makes retries and the
        // sequence of the steps visible in one comparison.
        QStringList pages;
        for (const auto &request : server.requests())
            pages << QString::fromUtf8(request.formValue("dealState") + ":" +
                                       request.formValue("pageIndex"));
        return pages;
    }

    // Resets the log table, the recorded requests, the memo and the stop flag, which a failed case
    // leaves at 1. Staged rows, the bars and the current replies stay as they are; a test that
    // depends on those has to reset them itself.
    void clearRun()
    {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        download->log.clear();
        download->StopFlag = 0;
    }

    // Each of the three calls runs one step alone, without the check and the closing log line that
    // start() adds.
    void fetchClosed() { download->FetchPaipaiClosedDeals(kShop, kUin, kToken, kSpid, kSeckey); }
    void fetchUnpaid() { download->FetchPaipaiUnpaidDeals(kShop, kUin, kToken, kSpid, kSeckey); }
    void fetchPaid() { download->FetchPaipaiPaidDeals(kShop, kUin, kToken, kSpid, kSeckey); }

    // Bar 1 follows the deals of the whole step, bar 2 the pages and bar 3 the deals of the
    // current page.
    QList<int> bars() const
    {
        return {download->bar(1), download->bar(2),
                download->bar(3)};
    }

    // An empty string stands for an empty memo, since last() must not be called on an empty list.
    QString memoLast() const { return download->log.isEmpty() ? QString() : download->log.last(); }

    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
    // Declared after the folder and before the download, so on destruction the download goes
    // first, then the server it talks to, and the folder last.
    LocalHttpServer server;
    // Optional hook for looking at or changing the run in the middle of an exchange. Left empty,
    // it is skipped.
    std::function<void(const LocalHttpServer::Request &)> onRequest;
    std::unique_ptr<RecordedRun> download;

private:
    TBaseSettings m_settings = BaseSettings;
};

TEST_F(PaipaiDownloadTest, RequestsArePostedSignedAndInTheirOrder)
{
    // Both lists are answered as empty, so each step sends exactly one request, and the two
    // indexes below are the unpaid and the closed one.
    fetchUnpaid();
    fetchClosed();
    ASSERT_EQ(server.requests().size(), 2);

    const LocalHttpServer::Request &unpaid = server.requests()[0];
    EXPECT_EQ(unpaid.method, "POST");
    EXPECT_EQ(unpaid.path(), "/deal/sellerSearchDealList.xhtml");
    EXPECT_TRUE(unpaid.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(unpaid.header("Accept"), "text/html, */*");
    EXPECT_EQ(unpaid.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    QStringList names;
    for (const auto &[name, value] : unpaid.formFields())
        names << QString::fromUtf8(name);
    EXPECT_EQ(names, QStringList({"charset", "dealState", "format", "listItem", "pageIndex",
                                  "pageSize", "sellerUin", "spid", "token", "uin", "sign"}));
    // The expected hash is made from the plain values. In the closed request further down, the
    // blank and the colons of the times are signed as they stand and not in their form-encoded
    // shape.
    EXPECT_EQ(unpaid.formValue("sign"),
              taobaofixtures::md5Hex("deal.sellerSearchDealListcharsetutf-8dealState"
                                     "DS_WAIT_BUYER_PAYformatxmllistItem1pageIndex1pageSize20"
                                     "sellerUin" +
                                     kUin + "spid" + kSpid + "token" + kToken + "uin" + kUin +
                                     kSeckey));

    // The closed list asks for the deals created within the last 7 days.
    const LocalHttpServer::Request &closed = server.requests()[1];
    EXPECT_EQ(closed.formValue("listItem"), "0");
    // The window ends at the test clock's time and begins 7 days earlier at the same hour: 19
    // March 10:00 gives 12 March 10:00.
    EXPECT_EQ(closed.formValue("timeBegin"), "2012-03-12 10:00:00");
    EXPECT_EQ(closed.formValue("timeEnd"), "2012-03-19 10:00:00");
    EXPECT_EQ(closed.formValue("timeType"), "CREATE");
    EXPECT_EQ(closed.formValue("sign"),
              taobaofixtures::md5Hex(
                  "deal.sellerSearchDealListcharsetutf-8dealStateDS_DEAL_CANCELLEDformatxml"
                  "listItem0pageIndex1pageSize20sellerUin10001spidspid-1timeBegin2012-03-12 "
                  "10:00:00timeEnd2012-03-19 10:00:00timeTypeCREATEtokentoken-abcuin10001"
                  "seckey-xyz"));
}

TEST_F(PaipaiDownloadTest, ClosedDealsWithATotalOfZeroChangeNothing)
{
    // The placeholder is there to show that an empty closed list is no reason to withdraw
    // anything. The count line is still logged, with 0.
    rows::stagedOrder("D1").unpaid().source(GetStyleCode::Paipai).buyer("20001").add();
    fetchClosed();
    EXPECT_EQ(loggedEvents(), QStringList({"开始获取拍拍订单|", "分析7天内关闭的订单：0|"}));
    EXPECT_EQ(StagedOrdersOfTradeNo("D1").size(), 1);
    EXPECT_EQ(download->StopFlag, 0);
}

TEST_F(PaipaiDownloadTest, ClosedDealsArePagedWithOneTimeWindowAndOneCountLine)
{
    // Every page repeats the total of 45, yet the count is logged once. The window has to be the
    // same on all pages, or the page numbers would refer to different sets of deals.
    answer([](const QByteArray &, int page) {
        return xmlReply(dealListReply(45, 3, page, {unpaidDeal("D" + QString::number(page))}));
    });
    fetchClosed();
    EXPECT_EQ(asked(),
              QStringList({"DS_DEAL_CANCELLED:1", "DS_DEAL_CANCELLED:2", "DS_DEAL_CANCELLED:3"}));
    for (const auto &request : server.requests()) {
        EXPECT_EQ(request.formValue("timeBegin"), "2012-03-12 10:00:00");
        EXPECT_EQ(request.formValue("timeEnd"), "2012-03-19 10:00:00");
    }
    EXPECT_EQ(loggedEvents(), QStringList({"开始获取拍拍订单|", "分析7天内关闭的订单：45|"}));
}

TEST_F(PaipaiDownloadTest, ARetryOfAClosedPageAsksTheOtherState)
{
    int attempts = 0;
    answer([&attempts](const QByteArray &, int page) {
        // attempts rises only for page 2, because the page is tested first. So just the first
        // request for that page fails and the second one succeeds.
        if (page == 2 && attempts++ == 0)
            return failedReply();
        return xmlReply(dealListReply(45, 3, page, {}));
    });
    fetchClosed();
    // The other state is used for the retry alone: page 2 is asked again as DS_CLOSED, and page 3
    // goes back to DS_DEAL_CANCELLED.
    EXPECT_EQ(asked(), QStringList({"DS_DEAL_CANCELLED:1", "DS_DEAL_CANCELLED:2", "DS_CLOSED:2",
                                    "DS_DEAL_CANCELLED:3"}));
    EXPECT_EQ(download->StopFlag, 0);
}

TEST_F(PaipaiDownloadTest, FourFailedAttemptsStopTheRun)
{
    Reply notXml;
    // The element is never closed, so the body does not parse even though the exchange itself
    // succeeds. It must count as a failed attempt just like status 500.
    notXml.body = "<html>维护中";
    const struct
    {
        const char *what;
        Reply reply;
    } cases[] = {{"an error status", failedReply()}, {"a reply that is not XML", notXml}};
    // Shared by both cases. A run that could not read the closed list must not take the deal for
    // cancelled.
    rows::stagedOrder("D1").unpaid().source(GetStyleCode::Paipai).buyer("20001").add();
    for (const auto &c : cases) {
        clearRun();
        answer([&c](const QByteArray &, int) { return c.reply; });
        fetchClosed();
        // Four attempts in all: the first with the usual state and three retries with the other
        // one. The failure is logged once, after the last attempt, and not for each of them.
        EXPECT_EQ(asked(),
                  QStringList({"DS_DEAL_CANCELLED:1", "DS_CLOSED:1", "DS_CLOSED:1", "DS_CLOSED:1"}))
            << c.what;
        EXPECT_EQ(
            loggedEvents(),
            QStringList({"开始获取拍拍订单|", "连接拍拍服务器失败，强制终止！|连接拍拍服务器失败"}))
            << c.what;
        EXPECT_EQ(memoLast(), kHyphens) << c.what;
        EXPECT_EQ(download->StopFlag, 1) << c.what;
        EXPECT_EQ(StagedOrdersOfTradeNo("D1").size(), 1) << c.what;
    }
}

TEST_F(PaipaiDownloadTest, ACancelledDealWithdrawsItsPlaceholderAndMayReleaseTheBuyer)
{
    const struct
    {
        const char *what;
        std::function<void()> stage;
        // The rows every case begins with are P1 (Paipai, held), D1 and T2 (both Taobao), all of
        // buyer B. "D1:1" is in every expected list since the Taobao row of that number must
        // survive; "D1:3" is the Paipai row that may be withdrawn.
        QStringList rowsLeft; // "TradeNO:GetStyle", sorted
        int paidFlag;         // sFlag of the buyer's paid Paipai row P1 afterwards
    } cases[] = {
        {"a placeholder: its rows go and the buyer's paid order is released",
         [] { rows::stagedOrder("D1").unpaid().source(GetStyleCode::Paipai).buyer("B").add(); },
         {"D1:1", "P1:3", "T2:1"},
         FlagCode::Ready},
        {"a placeholder of another shop is handled alike",
         [] {
             rows::stagedOrder("D1")
                 .unpaid()
                 .source(GetStyleCode::Paipai)
                 .shop("别店")
                 .buyer("B")
                 .add();
         },
         {"D1:1", "P1:3", "T2:1"},
         FlagCode::Ready},
        {"another unpaid deal of the buyer holds the paid order",
         [] {
             rows::stagedOrder("D1").unpaid().source(GetStyleCode::Paipai).buyer("B").add();
             rows::stagedOrder("D2").unpaid().source(GetStyleCode::Paipai).buyer("B").add();
         },
         {"D1:1", "D2:3", "P1:3", "T2:1"},
         FlagCode::Held},
        {"a deal staged as paid changes nothing",
         [] { rows::stagedOrder("D1").source(GetStyleCode::Paipai).buyer("B").add(); },
         {"D1:1", "D1:3", "P1:3", "T2:1"},
         FlagCode::Held},
        {"no row of the deal", [] {}, {"D1:1", "P1:3", "T2:1"}, FlagCode::Held},
    };
    // The same cancelled deal answers every case, so the outcome depends on the staged rows alone.
    answer([](const QByteArray &, int) {
        return xmlReply(dealListReply(1, 1, 1, {unpaidDeal("D1", "B")}));
    });
    for (const auto &c : cases) {
        // The rows left by the case before would otherwise count as further deals of buyer B.
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        // The paid order starts as held, so Ready afterwards can only come from the step. It is
        // released once a placeholder was withdrawn and no unpaid Paipai row of the buyer remains.
        // The unpaid Taobao D1 does not hold it, and without a withdrawal it stays held even if
        // nothing is unpaid.
        rows::stagedOrder("P1").source(GetStyleCode::Paipai).buyer("B").flag(FlagCode::Held).add();
        // Taobao rows of the same number and buyer are never touched.
        rows::stagedOrder("D1").unpaid().buyer("B").add();
        rows::stagedOrder("T2").buyer("B").flag(FlagCode::Held).add();
        c.stage();
        fetchClosed();
        QStringList numbers; // "TradeNO:GetStyle"
        for (const QSqlRecord &r :
             Db::select(MainConnStr, "SELECT TradeNO, GetStyle FROM qv_TradeLog"))
            numbers << r.value(0).toString() + u':' + r.value(1).toString();
        // The query asks for no order, so the list is sorted before it is compared.
        numbers.sort();
        EXPECT_EQ(numbers, c.rowsLeft) << c.what;
        EXPECT_EQ(StagedOrdersOfTradeNo("P1").value(0).sFlag, c.paidFlag) << c.what;
        EXPECT_EQ(StagedOrdersOfTradeNo("T2").value(0).sFlag, FlagCode::Held) << c.what;
    }
}

TEST_F(PaipaiDownloadTest, AnUnpaidDealIsStagedAsAPlaceholder)
{
    answer([](const QByteArray &, int) {
        return xmlReply(dealListReply(1, 1, 1, {unpaidDeal("D1")}));
    });
    fetchUnpaid();
    // A placeholder records who bought and when the deal was created, but has no OrderID and no
    // dTimeStamp. Its status 1 is what sets it apart from a completed order, which has 4.
    const QList<StagedOrder> staged = StagedOrdersOfTradeNo("D1");
    ASSERT_EQ(staged.size(), 1);
    const StagedOrder &row = staged.first();
    EXPECT_EQ(row.TradeStatus, "等待买家付款");
    EXPECT_EQ(row.ShopName, kShop);
    EXPECT_EQ(row.ChargeType, "款到发货");
    EXPECT_EQ(row.CustomerID, "20001");
    EXPECT_EQ(row.CustomerName, "张三");
    EXPECT_EQ(row.GetStatus, 1);
    EXPECT_EQ(row.PostStatus, 0);
    EXPECT_EQ(row.GetStyle, 3);
    EXPECT_EQ(row.TradeGetTime, "2012-03-19 10:00:00");
    EXPECT_EQ(row.TradeTime, "2012-03-18 09:30:00");
    EXPECT_EQ(row.OrderID, "");
    EXPECT_FALSE(row.dTimeStamp.has_value());
    EXPECT_EQ(loggedEvents(), QStringList({"获取等待买家付款订单： 1|", "写入数据库记录数：1|"}));
    // The first bar counts one more than the deals done and gives this step a quarter per total:
    // (1 + 1) × 25 ÷ 1 = 50.
    EXPECT_EQ(download->bar(1), 50);
}

TEST_F(PaipaiDownloadTest, AnUnpaidDealWhoseNumberAnyRowHoldsGetsNothing)
{
    // The number alone decides. Neither the source, the shop nor the submission state of the
    // existing row matters, so the check is wider than the one that withdraws closed deals, which
    // touches Paipai rows only.
    const struct
    {
        const char *what;
        std::function<void()> stage;
    } cases[] = {
        {"a Taobao row", [] { rows::stagedOrder("D1").buyer("淘宝买家").add(); }},
        {"a row of another shop",
         [] { rows::stagedOrder("D1").source(GetStyleCode::Paipai).shop("别店").add(); }},
        {"a submitted row",
         [] { rows::stagedOrder("D1").source(GetStyleCode::Paipai).postStatus(1).add(); }},
    };
    answer([](const QByteArray &, int) {
        return xmlReply(dealListReply(1, 1, 1, {unpaidDeal("D1")}));
    });
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        c.stage();
        // Whole rows are compared before and after, so an update in place would be noticed as well
        // as an added row.
        const QList<StagedOrder> before = StagedOrdersOfTradeNo("D1");
        clearRun();
        fetchUnpaid();
        EXPECT_EQ(StagedOrdersOfTradeNo("D1"), before) << c.what;
        EXPECT_TRUE(loggedEvents().contains("写入数据库记录数：0|")) << c.what;
    }

    // Downloading twice appends nothing the second time.
    Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
    // The first call stages the placeholder, and the second finds its number already taken.
    fetchUnpaid();
    fetchUnpaid();
    EXPECT_EQ(StagedOrdersOfTradeNo("D1").size(), 1);
}

TEST_F(PaipaiDownloadTest, UnpaidBarsFollowThePagesAndDeals)
{
    QList<QList<int>> atPage2;
    // The second page is asked for once the deals of the first are done, so this catches the bars
    // between two pages.
    onRequest = [this, &atPage2](const LocalHttpServer::Request &request) {
        if (request.formValue("pageIndex") == "2")
            atPage2 << bars();
    };
    answer([](const QByteArray &, int page) {
        QList<Deal> deals;
        // 20 deals on the first page and 5 on the second make up the total of 25. The page is part
        // of each number, because a repeated number would not be staged again.
        for (int i = 1; i <= (page == 1 ? 20 : 5); ++i)
            deals << unpaidDeal(QStringLiteral("D%1-%2").arg(page).arg(i));
        return xmlReply(dealListReply(25, 2, page, deals));
    });
    fetchUnpaid();
    // At that moment one of two pages is done, which gives 50, and all 20 deals of the page, which
    // gives 100.
    ASSERT_EQ(atPage2.size(), 1);
    EXPECT_EQ(atPage2[0], QList<int>({21, 50, 100})); // (20 + 1) × 25 ÷ 25
    EXPECT_EQ(bars(), QList<int>({26, 100, 100}));    // the last page's divisor is 5
    EXPECT_EQ(loggedEvents(), QStringList({"获取等待买家付款订单： 25|", "写入数据库记录数：25|"}));
}

TEST_F(PaipaiDownloadTest, ListsThatEndEarly)
{
    const struct
    {
        // A total of 0 fills the page and deal bars and puts the first at 25. After an error the
        // first and third stay at 0, and the second differs by step: full for the unpaid list, 0
        // for the paid one. An error is logged with its message as both event and detail, so an
        // empty message leaves just "|".
        const char *what;
        std::function<void()> fetch;
        QByteArray reply;
        QStringList events;
        QList<int> bars;
    } cases[] = {
        {"unpaid: a total of 0",
         [this] { fetchUnpaid(); },
         emptyDealList(),
         {"等待买家付款订单为：0|", "写入数据库记录数：0|"},
         {25, 100, 100}},
        {"unpaid: an error reply",
         [this] { fetchUnpaid(); },
         dealListError("<errorMessage>token无效</errorMessage>"),
         {"token无效|token无效", "写入数据库记录数：0|"},
         {0, 100, 0}},
        {"unpaid: an empty error message",
         [this] { fetchUnpaid(); },
         dealListError("<errorMessage/>"),
         {"|", "写入数据库记录数：0|"},
         {0, 100, 0}},
        {"paid: a total of 0",
         [this] { fetchPaid(); },
         emptyDealList(),
         {"买家已付款订单为：0|", "写入数据库记录数：0|"},
         {25, 100, 100}},
        {"paid: an error reply",
         [this] { fetchPaid(); },
         dealListError("<errorMessage>系统繁忙</errorMessage>"),
         {"系统繁忙|系统繁忙", "写入数据库记录数：0|"},
         {0, 0, 0}},
    };
    for (const auto &c : cases) {
        clearRun();
        // clearRun() keeps the bars, and values left from the case before could pass for the
        // expected ones.
        download->SetBars(0, 0, 0);
        answer([&c](const QByteArray &, int) { return xmlReply(c.reply); });
        c.fetch();
        EXPECT_EQ(loggedEvents(), c.events) << c.what;
        EXPECT_EQ(bars(), c.bars) << c.what;
        EXPECT_EQ(download->StopFlag, 0) << c.what;
        // One request shows that a refusal is not retried. The stop flag stays 0 as well, so a run
        // would go on to its next step.
        EXPECT_EQ(server.requests().size(), 1) << c.what;
    }
}

TEST_F(PaipaiDownloadTest, AnUnpaidDealWithoutItsNumberIsLeftOut)
{
    // The element is removed altogether and not just emptied. The total still says 3 while two
    // rows are written, since a deal without a number is logged and passed over, whereas a missing
    // receiver only leaves the name empty.
    Deal noCode = unpaidDeal("");
    noCode.fields = taobaofixtures::without(noCode.fields, "dealCode");
    Deal noReceiver = unpaidDeal("D2");
    noReceiver.fields = taobaofixtures::without(noReceiver.fields, "receiverName");
    answer([&](const QByteArray &, int) {
        return xmlReply(dealListReply(3, 1, 1, {unpaidDeal("D1"), noCode, noReceiver}));
    });
    fetchUnpaid();
    EXPECT_EQ(rows::keysFound("qv_TradeLog", "TradeNO", {}), QStringList({"D1", "D2"}));
    // A missing element is empty, never the deal before it.
    EXPECT_EQ(StagedOrdersOfTradeNo("D2").value(0).CustomerName, "");
    EXPECT_TRUE(loggedEvents().contains("拍拍订单没有订单号，已跳过|"));
    EXPECT_TRUE(loggedEvents().contains("写入数据库记录数：2|"));
}

TEST_F(PaipaiDownloadTest, APaidDealIsStagedWithItsLines)
{
    answer(
        [](const QByteArray &, int) { return xmlReply(dealListReply(1, 1, 1, {paidDeal("D1")})); });
    fetchPaid();
    EXPECT_EQ(server.requests().value(0).formValue("dealState"), "DS_WAIT_SELLER_DELIVERY");
    EXPECT_EQ(server.requests().value(0).formValue("listItem"), "1");
    const QList<StagedOrder> staged = StagedOrdersOfTradeNo("D1");
    ASSERT_EQ(staged.size(), 1);
    EXPECT_EQ(staged[0].GetStatus, 4);
    EXPECT_EQ(staged[0].ShopName, kShop);
    // The key is generated by the download, so the test checks its ending only. The lines are then
    // looked up by the key actually stored, which proves that header and lines share it.
    EXPECT_TRUE(staged[0].OrderID.endsWith("1332151200")) << staged[0].OrderID.toStdString();
    const QList<StagedLine> lines = StagedLinesOf(staged[0].OrderID);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].TradeName, "拍拍货品");
    EXPECT_DOUBLE_EQ(lines[0].Price, 10);
    EXPECT_EQ(loggedEvents(), QStringList({"获取买家已付款订单： 1|", "写入数据库记录数：1|"}));
    // All three bars end full, as the paid list is the last of the three steps.
    EXPECT_EQ(bars(), QList<int>({100, 100, 100}));
}

TEST_F(PaipaiDownloadTest, APlaceholderIsCompletedUnderANewKey)
{
    // The old shop, buyer and receiver differ from those in the reply on purpose, so that each
    // checked value shows whether it came from the placeholder or from the deal.
    rows::stagedOrder("D1")
        .unpaid()
        .source(GetStyleCode::Paipai)
        .shop("旧店")
        .buyer("旧买家")
        .receiver("旧收货人")
        .add();
    answer(
        [](const QByteArray &, int) { return xmlReply(dealListReply(1, 1, 1, {paidDeal("D1")})); });
    fetchPaid();
    const QList<StagedOrder> staged = StagedOrdersOfTradeNo("D1");
    // One row means that the placeholder was turned into the order and not joined by a second one.
    ASSERT_EQ(staged.size(), 1);
    const StagedOrder &row = staged[0];
    // Shop, buyer and receiver stay as the placeholder has them, while status, payment number and
    // mail address come from the paid deal. The address is therefore built from the deal's buyer
    // 20001 and not from the CustomerID that was kept.
    EXPECT_EQ(row.ShopName, "旧店");
    EXPECT_EQ(row.CustomerID, "旧买家");
    EXPECT_EQ(row.CustomerName, "旧收货人");
    EXPECT_EQ(row.PostStatus, 0);
    EXPECT_FALSE(row.OrderID.isEmpty());
    EXPECT_EQ(row.GetStatus, 4);
    EXPECT_EQ(row.TradeStatus, "买家已付款");
    EXPECT_EQ(row.PayID, "TPD1");
    EXPECT_EQ(row.Email, "20001@qq.com");
    // The lines hang on the OrderID, so they are found only if they were written under the same
    // new key as the header.
    EXPECT_EQ(StagedLinesOf(row.OrderID).size(), 1);
    EXPECT_TRUE(loggedEvents().contains("写入数据库记录数：1|"));
}

TEST_F(PaipaiDownloadTest, ADealStagedOtherwiseWritesNothingButMovesTheBars)
{
    // Only a placeholder may be completed. A row that is already complete or closed keeps its
    // values and gets no lines, so a repeated download cannot double them.
    for (const int getStatus : {GetStatusCode::Complete, GetStatusCode::Closed}) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        Db::exec(MainConnStr, "DELETE FROM qv_OrderDetail");
        rows::stagedOrder("D1").source(GetStyleCode::Paipai).getStatus(getStatus).add();
        const QList<StagedOrder> before = StagedOrdersOfTradeNo("D1");
        clearRun();
        download->SetBars(0, 0, 0);
        answer([](const QByteArray &, int) {
            return xmlReply(dealListReply(1, 1, 1, {paidDeal("D1")}));
        });
        fetchPaid();
        EXPECT_EQ(StagedOrdersOfTradeNo("D1"), before) << getStatus;
        EXPECT_EQ(Db::select(MainConnStr, "SELECT * FROM qv_OrderDetail").size(), 0) << getStatus;
        // The deal counts as handled although nothing was written; otherwise the bars would stop
        // short whenever a deal is already known.
        EXPECT_EQ(bars(), QList<int>({100, 100, 100})) << getStatus;
        EXPECT_TRUE(loggedEvents().contains("写入数据库记录数：0|")) << getStatus;
    }
}

TEST_F(PaipaiDownloadTest, AnUnreadableOrNumberlessPaidDealIsSkippedAndTheRestStaged)
{
    // Each deal has another gap: a total that does not convert, no number, none at all, and no
    // remark. The first two are left out, and the missing remark is simply empty.
    Deal unreadable = paidDeal("D1");
    unreadable.fields = taobaofixtures::with(unreadable.fields, "totalCash", "十五元");
    Deal noCode = paidDeal("");
    noCode.fields = taobaofixtures::without(noCode.fields, "dealCode");
    Deal noRemark = paidDeal("D3");
    noRemark.fields = taobaofixtures::without(noRemark.fields, "buyerRemark");
    answer([&](const QByteArray &, int) {
        return xmlReply(dealListReply(4, 1, 1, {unreadable, noCode, paidDeal("D2"), noRemark}));
    });
    fetchPaid();
    EXPECT_EQ(rows::keysFound("qv_TradeLog", "TradeNO", {}), QStringList({"D2", "D3"}));
    EXPECT_EQ(StagedOrdersOfTradeNo("D3").value(0).Remark, "");
    // Two detail rows for two staged orders: the skipped deals leave no lines behind without a
    // header.
    EXPECT_EQ(Db::select(MainConnStr, "SELECT * FROM qv_OrderDetail").size(), 2);
    // The skips are logged in reply order between the count of deals received, 4, and the count
    // written, 2.
    EXPECT_EQ(loggedEvents(), QStringList({"获取买家已付款订单： 4|",
                                           "订单数据无法识别，跳过订单：D1！|totalCash：十五元",
                                           "拍拍订单没有订单号，已跳过|", "写入数据库记录数：2|"}));
}

TEST_F(PaipaiDownloadTest, ABarWhoseDivisorIsNotPositiveShowsFull)
{
    // A last page that claims fewer deals than the pages before it hold.
    answer([](const QByteArray &, int) {
        // The second page should hold what the first left over, but 10 − 20 = −10. The bar is
        // shown full in place of a negative share.
        return xmlReply(dealListReply(10, 2, 2, {paidDeal("D1")}));
    });
    fetchPaid();
    EXPECT_EQ(download->bar(3), 100);
    // A page total of 0.
    clearRun();
    // With no pages claimed, the page bar would have to divide by 0. The reply still carries a
    // deal, so the list is not treated as empty.
    answer([](const QByteArray &, int) {
        return xmlReply(dealListReply(1, 0, 1, {unpaidDeal("D9")}));
    });
    fetchUnpaid();
    EXPECT_EQ(download->bar(2), 100);
}

// Covers what the single steps cannot show: their order, which failures end the run, and the check
// and submission that follow them.
class PaipaiRunTest : public PaipaiDownloadTest
{
protected:
    PaipaiRunTest() { download = paipaiRun(kShop); }

    void run() { download->start(); }

    // Reads the event alone, so these entries lack the "|" and detail that loggedEvents() appends.
    // Expected texts of the two are not interchangeable.
    static QStringList events()
    {
        QStringList lines;
        for (const QSqlRecord &r : Db::select(MainConnStr, "SELECT Event FROM Log"))
            lines << r.value(0).toString();
        return lines;
    }
};

TEST_F(PaipaiRunTest, TheThreeStepsRunInOrderAndEndWithTheCheck)
{
    QList<bool> panelShown;
    // Notes at every request whether the panel is up. Three times true, and false after the run,
    // shows that it covers all three steps and is taken down again.
    onRequest = [this, &panelShown](const LocalHttpServer::Request &) {
        panelShown << download->panelShown;
    };
    answer([](const QByteArray &state, int) {
        if (state == "DS_WAIT_SELLER_DELIVERY")
            return xmlReply(dealListReply(1, 1, 1, {paidDeal("D1")}));
        return xmlReply(emptyDealList());
    });
    run();
    EXPECT_EQ(asked(), QStringList({"DS_DEAL_CANCELLED:1", "DS_WAIT_BUYER_PAY:1",
                                    "DS_WAIT_SELLER_DELIVERY:1"}));
    EXPECT_EQ(panelShown, QList<bool>(3, true));
    EXPECT_FALSE(download->panelShown);
    const QStringList logged = events();
    // The first seven entries are fixed, while the check may add some of its own before the
    // closing line, hence a minimum and not an exact number.
    ASSERT_GE(logged.size(), 8);
    EXPECT_EQ(logged.mid(0, 7),
              QStringList({"开始获取拍拍订单", "分析7天内关闭的订单：0", "等待买家付款订单为：0",
                           "写入数据库记录数：0", "获取买家已付款订单： 1", "写入数据库记录数：1",
                           "正在订单检测"}));
    EXPECT_EQ(logged.last(), "抓单结束");
    // Submission is not part of a run unless its setting is on, and this test leaves the setting
    // alone.
    EXPECT_FALSE(logged.contains("正在递交检测"));
    EXPECT_EQ(memoLast(), kHyphens);
    EXPECT_EQ(StagedOrdersOfTradeNo("D1").size(), 1);
}

TEST_F(PaipaiRunTest, WhatEndsTheRunAndWhatDoesNot)
{
    const struct
    {
        const char *what;
        QByteArray failAt;   // the state whose every attempt fails
        QByteArray refuseAt; // the state answered with an error message
        QStringList asked;
        // Whether the run reaches the check and the closing line. An unreachable list prevents
        // both, a refused one neither.
        bool checked;
    } cases[] = {
        {"the closed list unreachable: the unpaid list still runs",
         "DS_DEAL_CANCELLED",
         "",
         {"DS_DEAL_CANCELLED:1", "DS_CLOSED:1", "DS_CLOSED:1", "DS_CLOSED:1",
          "DS_WAIT_BUYER_PAY:1"},
         false},
        {"the unpaid list unreachable",
         "DS_WAIT_BUYER_PAY",
         "",
         {"DS_DEAL_CANCELLED:1", "DS_WAIT_BUYER_PAY:1", "DS_WAIT_BUYER_PAY:1",
          "DS_WAIT_BUYER_PAY:1", "DS_WAIT_BUYER_PAY:1"},
         false},
        {"the paid list refused: the check still runs",
         "",
         "DS_WAIT_SELLER_DELIVERY",
         {"DS_DEAL_CANCELLED:1", "DS_WAIT_BUYER_PAY:1", "DS_WAIT_SELLER_DELIVERY:1"},
         true},
        {"the closed list refused",
         "",
         "DS_DEAL_CANCELLED",
         {"DS_DEAL_CANCELLED:1", "DS_WAIT_BUYER_PAY:1", "DS_WAIT_SELLER_DELIVERY:1"},
         true},
    };
    for (const auto &c : cases) {
        clearRun();
        answer([&c](const QByteArray &state, int) {
            // Retries of the closed list ask for DS_CLOSED, so that state has to fail too.
            // Otherwise the second attempt would succeed and the list would not count as
            // unreachable.
            if (state == c.failAt || (state == "DS_CLOSED" && c.failAt == "DS_DEAL_CANCELLED"))
                return failedReply();
            if (state == c.refuseAt)
                return xmlReply(dealListError("<errorMessage>拒绝访问</errorMessage>"));
            return xmlReply(emptyDealList());
        });
        run();
        EXPECT_EQ(asked(), c.asked) << c.what;
        const QStringList logged = events();
        EXPECT_EQ(logged.contains("正在订单检测"), c.checked) << c.what;
        EXPECT_EQ(logged.contains("抓单结束"), c.checked) << c.what;
        if (!c.refuseAt.isEmpty())
            EXPECT_TRUE(loggedEvents().contains("拒绝访问|拒绝访问")) << c.what;
        // After the check, or after the failure.
        EXPECT_TRUE(download->log.contains(kHyphens)) << c.what;
        EXPECT_FALSE(download->panelShown) << c.what;
    }
}

TEST_F(PaipaiRunTest, ClosingTheWindowStopsTheRunAfterTheExchangeUnderWay)
{
    // A window of its own and not the fixture's download object, so the result is read from the
    // server and the Log table, which both share, and not from the recorded memo.
    const auto window = paipaiWindow(kShop, false);
    // Closes the window while its first request is being answered. That reply still arrives and
    // announces 3 pages, so a run that missed the closing would go on to page 2.
    onRequest = [&window](const LocalHttpServer::Request &request) {
        if (request.formValue("dealState") == "DS_DEAL_CANCELLED")
            window->close();
    };
    answer([](const QByteArray &, int page) { return xmlReply(dealListReply(45, 3, page, {})); });
    window->show();
    // Called directly, so the test does not wait for the timer; the run is over when the call
    // returns.
    window->Timer1Timer();
    EXPECT_EQ(asked(), QStringList{"DS_DEAL_CANCELLED:1"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(events().contains("抓单结束"));
}

TEST_F(PaipaiRunTest, TheReadyOrdersAreSubmittedWhenTheSettingAsks)
{
    int calls = 0;
    // A copy of the log taken at the moment of the call. The final log could not show whether the
    // submission came after the check or before it.
    QStringList loggedBeforeCall;
    const struct
    {
        const char *what;
        bool setting;
        bool called;
    } cases[] = {
        {"on", true, true},
        {"off", false, false},
    };
    download->setAutoSubmission([&] {
        ++calls;
        loggedBeforeCall = events();
    });
    for (const auto &c : cases) {
        clearRun();
        calls = 0;
        // Written before every run, as the run itself reads the setting; the same download object
        // serves both cases.
        Settings::setValue("Download/AutoSubmitAfterDownload", c.setting);
        run();
        // Has to stop the test on failure, because the copied log is empty if the call never came,
        // and last() needs an entry.
        ASSERT_EQ(calls, c.called ? 1 : 0) << c.what;
        EXPECT_EQ(events().contains("正在递交检测"), c.called) << c.what;
        EXPECT_EQ(events().last(), "抓单结束") << c.what;
        if (c.called) {
            EXPECT_EQ(loggedBeforeCall.last(), "正在递交检测");
            EXPECT_TRUE(loggedBeforeCall.contains("正在订单检测"));
        }
    }
}

TEST_F(PaipaiRunTest, TheWindowShowsTheSubmissionsCountAndBar)
{
    const auto window = paipaiWindow(kShop, false);
    // The window is not shown yet, so isVisible() would be false for any child. isVisibleTo()
    // tells whether the label would appear along with the window, which makes the check
    // meaningful.
    EXPECT_FALSE(window->cxLabel43->isVisibleTo(window.get()));
    EXPECT_FALSE(window->cxProgressBar5->isVisibleTo(window.get()));
    // Set after the window was created, which shows that the label and bar are brought up by
    // showing or running the window and not fixed at construction.
    Settings::setValue("Download/AutoSubmitAfterDownload", true);
    window->show();
    window->Timer1Timer();
    // No ready order: none of none, the bar full.
    EXPECT_TRUE(window->cxLabel43->isVisible());
    EXPECT_EQ(window->cxLabel43->text(), "递交订单:0/0");
    EXPECT_TRUE(window->cxProgressBar5->isVisible());
    // With nothing to submit the share would be 0 of 0, and the bar shows it as finished.
    EXPECT_EQ(window->cxProgressBar5->value(), 100);
}

} // namespace paipaidownload_test
