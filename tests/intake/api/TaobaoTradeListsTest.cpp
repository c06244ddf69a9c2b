/*
 * Runs the steps that fetch lists of closed and unpaid Taobao trades against a local HTTP server
 * and checks the requests sent, the rows staged, the log and the progress bars. A closed trade
 * withdraws its unpaid placeholder and may release the buyer's held orders; an unpaid trade
 * becomes a placeholder that holds no goods lines. An error reply, a failed exchange or a missing
 * setting sets StopFlag, while a single bad trade is merely logged. Log, request list, flag and
 * staged rows outlive a case, so loops reset the ones they check.
 */
#include "TaobaoFixtures.h"

#include "core/AppGlobals.h"
#include "intake/api/ApiDownloadRun.h"
#include "intake/api/TaobaoListReply.h"
#include "intake/api/TaobaoTradeLists.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace taobaotradelists_test {

using namespace taobaofixtures;
using Reply = LocalHttpServer::Reply;

const QString kShop = QStringLiteral("小店");

// Buyer and receiver are built from the trade number, so a staged row shows which trade it came
// from.
Fields unpaidTrade(const QString &tid, const QString &created = "2012-03-18 09:30:00")
{
    return {{"tid", tid},
            {"buyer_nick", "买家" + tid},
            {"created", created},
            {"receiver_name", "收货人" + tid}};
}

// Each test gets its own program folder, server and run. The run keeps StopFlag, UnpaidCount and
// the bars between calls, which matters for tests that call it several times.
class TaobaoTradeListsTest : public ::testing::Test
{
protected:
    TaobaoTradeListsTest()
    {
        // Makes the local server the router the run talks to. The test of missing settings calls
        // it again to bring back the host it has cleared.
        useRouter(server);
        download = taobaoRun(kShop);
    }

    // Answers each page of a list with the reply `pages` gives for its state and page number.
    void answer(std::function<QByteArray(const QByteArray &status, int page)> pages)
    {
        // The handler keeps its own copy of `pages`, as it is called long after this method has
        // returned.
        server.setHandler([pages](const LocalHttpServer::Request &request) {
            return xmlReply(
                pages(request.formValue("status"), request.formValue("page_no").toInt()));
        });
    }

    // Gives the requests in the order of arrival, as in "TRADE_CLOSED:2", so one comparison covers
    // which pages were asked for, how often and in what order.
    QList<QByteArray> pagesAsked() const
    {
        QList<QByteArray> pages;
        for (const auto &request : server.requests())
            pages << request.formValue("status") + ":" + request.formValue("page_no");
        return pages;
    }

    QList<int> bars() const
    {
        return {download->bar(1), download->bar(2),
                download->bar(3)};
    }

    // Every staged row as "number/buyer/GetStyle/PostStatus/sFlag", in RecID order.
    static QStringList staged()
    {
        // A row without an sFlag ends in "-", as placeholders do: 2003/B/1/0/- is a Taobao
        // placeholder, 2004/C/1/0/2 a paid row that is held.
        return rows::stagedRows({"TradeNO", "CustomerID"}, {"GetStyle", "PostStatus", "sFlag"});
    }

    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
    LocalHttpServer server;
    // Declared last and so destroyed first, while the server and the program folder still exist.
    std::unique_ptr<RecordedRun> download;
};

TEST(TaobaoListReplyTest, RepliesAreClassedInTheirOrder)
{
    using Kind = TaobaoListReply::Kind;
    // Errors are looked for before the total: a message that happens to contain total_results>0
    // must not pass for an empty list. An error is worded by its detailed message if it has one,
    // else by its code, and 未知 stands for a code without a wording. A reply that is no error needs
    // a readable total, as the number of pages comes from it.
    const struct
    {
        const char *what;
        QByteArray reply;
        Kind kind;
        int total;
        QString message;
    } cases[] = {
        {"trades", tradesReply(41, {unpaidTrade("1")}), Kind::Data, 41, ""},
        {"no trades", emptyReply(), Kind::Empty, 0, ""},
        {"detailed message", errorReply(15, "会话已过期"), Kind::Error, 0, "会话已过期"},
        {"known code", errorReply(27, ""), Kind::Error, 0, "无效的SessionKey参数"},
        {"unknown code", errorReply(99999, ""), Kind::Error, 0, "未知"},
        {"error that names zero results",
         "<error_response><code>7</code><msg>total_results>0</msg></error_response>", Kind::Error,
         0, "应用调用次数超限"},
        {"unreadable total", "<r><total_results>many</total_results></r>", Kind::Error, 0,
         "返回的订单总数无法识别"},
        {"no total", "<r><trades/></r>", Kind::Error, 0, "返回的订单总数无法识别"},
    };
    for (const auto &c : cases) {
        const TaobaoListReply reply = ClassifyTaobaoListReply(QString::fromUtf8(c.reply));
        EXPECT_EQ(reply.kind, c.kind) << c.what;
        EXPECT_EQ(reply.total, c.total) << c.what;
        EXPECT_EQ(reply.message, c.message) << c.what;
    }

    // Forty trades to a page, rounded up: 40 still fits on one page, 41 needs a second, and 81 = 2
    // * 40 + 1 needs a third.
    const QList<QPair<int, int>> pages = {{1, 1}, {39, 1}, {40, 1}, {41, 2}, {80, 2}, {81, 3}};
    for (const auto &[total, count] : pages)
        EXPECT_EQ(TaobaoPageCount(total), count) << total;
}

TEST_F(TaobaoTradeListsTest, ClosedListsArePagedByFortyAndTheirTotalLoggedOnce)
{
    // The totals sit on either side of a page limit. Each page repeats the total in its reply, yet
    // a single log line is expected however many pages follow.
    const struct
    {
        QString status;
        int total;
        QList<QByteArray> asked;
        QString line;
    } cases[] = {
        {"TRADE_CLOSED", 40, {"TRADE_CLOSED:1"}, "分析7天内主动关闭的当前量订单：40|"},
        {"TRADE_CLOSED",
         41,
         {"TRADE_CLOSED:1", "TRADE_CLOSED:2"},
         "分析7天内主动关闭的当前量订单：41|"},
        {"TRADE_CLOSED_BY_TAOBAO",
         81,
         {"TRADE_CLOSED_BY_TAOBAO:1", "TRADE_CLOSED_BY_TAOBAO:2", "TRADE_CLOSED_BY_TAOBAO:3"},
         "分析7天内淘宝关闭的当前量订单：81|"},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        answer([&c](const QByteArray &, int page) {
            // The page number serves as trade number. Nothing is staged in this test, so the
            // withdrawals find no row and add nothing to the log.
            return tradesReply(c.total, {{{"tid", QString::number(page)}}});
        });
        download->FetchClosedTrades(c.status);
        EXPECT_EQ(pagesAsked(), c.asked) << c.total;
        EXPECT_EQ(loggedEvents(), QStringList{c.line}) << c.total;
        EXPECT_EQ(download->StopFlag, 0);
    }

    // An empty list logs its zero line only.
    const QList<QPair<QString, QString>> empty = {
        {"TRADE_CLOSED", "分析7天内主动关闭的订单：0|"},
        {"TRADE_CLOSED_BY_TAOBAO", "分析7天内淘宝关闭的订单：0|"}};
    // The zero line is worded differently from the one with a count, and no second page is asked
    // for.
    for (const auto &[status, line] : empty) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        answer([](const QByteArray &, int) { return emptyReply(); });
        download->FetchClosedTrades(status);
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_EQ(loggedEvents(), QStringList{line});
    }
}

TEST_F(TaobaoTradeListsTest, AClosedTradeTakesEveryRowOfItsNumberAndMayReleaseTheBuyer)
{
    // 2001: A's placeholder, closed; A's other rows of that number go too, whatever they are.
    rows::stagedOrder("2001").unpaid().buyer("A").add();
    // This row came from Paipai and another shop, yet it goes too: once the placeholder is found,
    // rows are removed by trade number alone.
    rows::stagedOrder("2001").buyer("A").source(GetStyleCode::Paipai).shop("别家").add();
    // A's paid, unsubmitted Taobao row is released; a submitted one and a Paipai one are not.
    rows::stagedOrder("P1").buyer("A").flag(FlagCode::Held).add();
    // Already submitted, so its flag must stay as it is.
    rows::stagedOrder("P2").buyer("A").flag(FlagCode::Held).postStatus(1).add();
    rows::stagedOrder("P3").buyer("A").flag(FlagCode::Held).source(GetStyleCode::Paipai).add();
    // 2002: B's placeholder, closed, while B still waits on 2003: B's paid row stays held.
    rows::stagedOrder("2002").unpaid().buyer("B").add();
    rows::stagedOrder("2003").unpaid().buyer("B").add();
    // Release asks whether the buyer has another unpaid placeholder. 2003 is one, so this row
    // keeps its flag although 2002 goes.
    rows::stagedOrder("P4").buyer("B").flag(FlagCode::Held).add();
    // 2004: closed without a placeholder; its paid row and C's held row are not touched.
    rows::stagedOrder("2004").buyer("C").flag(FlagCode::Held).add();
    // 2005: a Paipai placeholder is no Taobao placeholder.
    rows::stagedOrder("2005").unpaid().buyer("D").source(GetStyleCode::Paipai).add();

    // The last trade carries two numbers, and neither is staged. 2003x begins like 2003 but must
    // not withdraw it, or B's held row would be released as well.
    answer([](const QByteArray &, int) {
        return tradesReply(5, {{{"tid", "2001"}},
                               {{"tid", "2002"}},
                               {{"tid", "2004"}},
                               {{"tid", "2005"}},
                               {{"tid", "9999"}, {"tid", "2003x"}}});
    });
    download->FetchClosedTrades("TRADE_CLOSED");

    // The one flag that changes is that of P1, from 2 to 1. P2 and P3 keep their 2, and both rows
    // of 2001 and the one of 2002 are gone.
    EXPECT_EQ(staged(), QStringList({"P1/A/1/0/1", "P2/A/1/1/2", "P3/A/3/0/2", "2003/B/1/0/-",
                                     "P4/B/1/0/2", "2004/C/1/0/2", "2005/D/3/0/-"}));
    EXPECT_EQ(loggedEvents(), QStringList{"分析7天内主动关闭的当前量订单：5|"});
}

TEST_F(TaobaoTradeListsTest, WithdrawingAClosedTradeReleasesTheBuyerOnlyWhenNoneIsLeft)
{
    // The result tells whether a placeholder was found. One call takes all placeholders of the
    // number, so a second one does not keep the buyer held. A paid row or a placeholder with
    // another status does not count, and the row stays. An empty nickname is treated as a buyer
    // like others, so the held row without a name is released.
    const struct
    {
        const char *what;
        // A function, because its rows may be added only after the table has been emptied for the
        // case.
        std::function<void()> setup;
        bool withdrawn;
        QStringList left;
    } cases[] = {
        {"placeholder alone",
         [] {
             rows::stagedOrder("1").unpaid().buyer("A").add();
             rows::stagedOrder("P").buyer("A").flag(FlagCode::Unclassed).add();
         },
         true,
         {"P/A/1/0/1"}},
        {"a second placeholder of the number",
         [] {
             rows::stagedOrder("1").unpaid().buyer("A").add();
             rows::stagedOrder("1").unpaid().buyer("A").add();
             rows::stagedOrder("P").buyer("A").flag(FlagCode::Held).add();
         },
         true,
         {"P/A/1/0/1"}},
        {"paid row of the number only",
         [] { rows::stagedOrder("1").buyer("A").flag(FlagCode::Held).add(); },
         false,
         {"1/A/1/0/2"}},
        {"placeholder of another status",
         [] { rows::stagedOrder("1").unpaid().status("交易关闭").buyer("A").add(); },
         false,
         {"1/A/1/0/-"}},
        {"buyer without a nickname",
         [] {
             rows::stagedOrder("1").unpaid().add();
             rows::stagedOrder("P").buyer("").flag(FlagCode::Held).add();
         },
         true,
         {"P//1/0/1"}},
    };
    for (const auto &c : cases) {
        // Rows left by the case before would show up in the expected list and could keep the buyer
        // held.
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        c.setup();
        EXPECT_EQ(WithdrawClosedTrade("1", GetStyleCode::Taobao), c.withdrawn) << c.what;
        EXPECT_EQ(staged(), c.left) << c.what;
    }
}

TEST_F(TaobaoTradeListsTest, UnpaidTradesBecomePlaceholdersWithTheirColumns)
{
    // Five seconds later than the fixture's clock, so the time of fetching is seen to come from
    // the clock at the moment of the call.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0, 5)));
    answer([](const QByteArray &, int) {
        return tradesReply(2, {unpaidTrade("3001"), unpaidTrade("3002", "2012-03-01")});
    });
    download->FetchUnpaidTrades();

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().formValue("status"), "WAIT_BUYER_PAY");
    // The list is asked for just the four fields that a placeholder is made of.
    EXPECT_EQ(server.requests().first().formValue("fields"),
              "tid,buyer_nick,created,receiver_name");
    const QList<StagedOrder> rows = StagedOrdersOfTradeNo("3001") + StagedOrdersOfTradeNo("3002");
    ASSERT_EQ(rows.size(), 2);
    StagedOrder expected;
    // The database assigns this number, so it is taken over from the row to let the other columns
    // be compared as a whole.
    expected.RecID = rows[0].RecID;
    expected.TradeNO = "3001";
    expected.TradeStatus = "等待买家付款";
    expected.ShopName = kShop;
    expected.ChargeType = "款到发货";
    expected.CustomerID = "买家3001";
    expected.CustomerName = "收货人3001";
    expected.GetStatus = GetStatusCode::Unpaid;
    expected.PostStatus = PostStatusCode::NotPosted;
    expected.GetStyle = GetStyleCode::Taobao;
    // Placeholders carry 1 here, where the header of a paid trade carries 0.
    expected.dTimeStamp = 1;
    expected.TradeGetTime = "2012-03-19 10:00:05";
    expected.TradeTime = "2012-03-18 09:30:00";
    EXPECT_EQ(rows[0], expected);
    // A placeholder has no order key and no flag yet. The flag is absent, not zero, which is what
    // shows as "-" in the row lists.
    EXPECT_TRUE(rows[0].OrderID.isEmpty());
    EXPECT_FALSE(rows[0].sFlag.has_value());
    // A date without a time of day is accepted and stored as it was sent.
    EXPECT_EQ(rows[1].TradeTime, "2012-03-01");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM qv_OrderDetail").toInt(), 0);

    EXPECT_EQ(download->UnpaidCount, 2);
    EXPECT_EQ(loggedEvents(),
              QStringList({"获取等待买家付款订单当前量： 2|", "写入数据库记录数：2|"}));
    // The third bar ends full once the trades of the list have been written.
    EXPECT_EQ(download->bar(3), 100);
}

TEST_F(TaobaoTradeListsTest, AStagedTradeIsLeftAloneAndABadOneLoggedWhileThePageGoesOn)
{
    // Three kinds of row that already hold a number in the list: paid, submitted and placeholder.
    // Their buyer, shop and state must survive, although the list names another buyer for them.
    rows::stagedOrder("4001").buyer("老买家").shop("别家").add();       // paid
    rows::stagedOrder("4002").postStatus(PostStatusCode::Posted).add(); // submitted
    rows::stagedOrder("4003").unpaid().buyer("老买家").add();           // placeholder
    answer([](const QByteArray &, int) {
        return tradesReply(6, {unpaidTrade("4001"), unpaidTrade("4002"), unpaidTrade("4003"),
                               unpaidTrade("4004", "昨天"), unpaidTrade("4005", ""),
                               unpaidTrade("4006")});
    });
    download->FetchUnpaidTrades();

    // 4006 comes after the two trades with a bad time and is staged all the same.
    EXPECT_EQ(staged(), QStringList({"4001/老买家/1/0/1", "4002//1/1/1", "4003/老买家/1/0/-",
                                     "4006/买家4006/1/0/-"}));
    // Counts new placeholders, not trades seen: of six, three were staged before and two failed,
    // which leaves one.
    EXPECT_EQ(download->UnpaidCount, 1);
    EXPECT_EQ(loggedEvents(),
              QStringList({"获取等待买家付款订单当前量： 6|", "订单号为：4004写入失败！|",
                           "订单号为：4005写入失败！|", "写入数据库记录数：1|"}));
    EXPECT_EQ(download->StopFlag, 0);
}

TEST_F(TaobaoTradeListsTest, StagingAPlaceholderRefusesWhatIsNoTrade)
{
    // 2012-02-30 has the right form but is no day of the calendar, so checking the pattern alone
    // would let it through. Refusal is an exception and must leave no row behind.
    const struct
    {
        const char *what;
        UnpaidTrade trade;
    } cases[] = {
        {"no number", {"", "2012-03-18 09:30:00", "收货人", "买家"}},
        {"no time", {"1", "", "收货人", "买家"}},
        {"words for a time", {"1", "三月十八日", "收货人", "买家"}},
        {"impossible day", {"1", "2012-02-30 09:00:00", "收货人", "买家"}},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(StageUnpaidPlaceholder(c.trade, kShop, "款到发货", GetStyleCode::Taobao),
                     std::exception)
            << c.what;
        EXPECT_TRUE(staged().isEmpty()) << c.what;
    }
    // Names and charge type may be empty; number and time are what a placeholder cannot do
    // without.
    EXPECT_EQ(StageUnpaidPlaceholder({"1", "2012-03-18 09:30:00", "", ""}, kShop, "",
                                     GetStyleCode::Taobao),
              UnpaidStaging::Staged);
    // The number is looked up before the time is read: once trade 1 is staged, even 昨天 brings no
    // exception.
    EXPECT_EQ(StageUnpaidPlaceholder({"1", "昨天", "", ""}, kShop, "", GetStyleCode::Taobao),
              UnpaidStaging::AlreadyStaged);
}

TEST_F(TaobaoTradeListsTest, UnpaidPagesEndWithTheCountAndAnEmptyListWithItsBars)
{
    answer([](const QByteArray &, int page) {
        QList<Fields> trades;
        // Page 1 gives 1000 to 1039 and page 2 gives 2000. The 41 numbers must differ, as a
        // repeated one would be found staged already and not be counted.
        for (int i = 0; i < (page == 1 ? 40 : 1); ++i)
            trades << unpaidTrade(QString::number(page * 1000 + i));
        return tradesReply(41, trades);
    });
    download->FetchUnpaidTrades();
    EXPECT_EQ(pagesAsked(), QList<QByteArray>({"WAIT_BUYER_PAY:1", "WAIT_BUYER_PAY:2"}));
    EXPECT_EQ(download->UnpaidCount, 41);
    EXPECT_EQ(loggedEvents(),
              QStringList({"获取等待买家付款订单当前量： 41|", "写入数据库记录数：41|"}));

    // An empty list and a page that announces one trade but holds none end differently. The first
    // fills bars 2 and 3 and logs its zero line; the second leaves both at 0 and still logs the
    // number of rows written.
    const struct
    {
        const char *what;
        QByteArray reply;
        QString line;
        QList<int> bars;
    } cases[] = {
        {"empty list", emptyReply(), "等待买家付款订单为：0|", {25, 100, 100}},
        {"page without trades",
         "<r><total_results>1</total_results></r>",
         "获取等待买家付款订单当前量： 1|",
         {25, 0, 0}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        // A value that none of the expected results contains, so a bar the run fails to set is
        // noticed.
        for (int bar = 1; bar <= 3; ++bar)
            download->setBar(bar, 60);
        answer([&c](const QByteArray &, int) { return c.reply; });
        download->FetchUnpaidTrades();
        EXPECT_EQ(server.requests().size(), 1) << c.what;
        EXPECT_EQ(bars(), c.bars) << c.what;
        // The run before counted 41, so this also shows that the count starts afresh with each
        // fetch.
        EXPECT_EQ(download->UnpaidCount, 0) << c.what;
        QStringList lines{c.line};
        if (c.reply != emptyReply())
            lines << "写入数据库记录数：0|";
        EXPECT_EQ(loggedEvents(), lines) << c.what;
    }
}

TEST_F(TaobaoTradeListsTest, AnErrorReplyIsLoggedAndStopsTheRun)
{
    using Step = std::function<void(ApiDownloadRun &)>;
    // Both list steps are held to the same behaviour on errors, so each is wrapped to fit one
    // table of cases.
    const Step closed = [](ApiDownloadRun &w) { w.FetchClosedTrades("TRADE_CLOSED"); };
    const Step unpaid = [](ApiDownloadRun &w) { w.FetchUnpaidTrades(); };
    // The log entry holds two parts around the bar: the message with the prefix 信息错误, then the
    // message alone.
    const struct
    {
        const char *what;
        Step step;
        QByteArray reply;
        QString line;
    } cases[] = {
        {"closed, detailed message", closed, errorReply(15, "会话已过期"),
         "信息错误：会话已过期|会话已过期"},
        {"closed, code only", closed, errorReply(27, ""),
         "信息错误：无效的SessionKey参数|无效的SessionKey参数"},
        {"unpaid, detailed message", unpaid, errorReply(15, "会话已过期"),
         "信息错误：会话已过期|会话已过期"},
        {"unpaid, code only", unpaid, errorReply(27, ""),
         "信息错误：无效的SessionKey参数|无效的SessionKey参数"},
        {"unpaid, unreadable total", unpaid, "<r><total_results>x</total_results></r>",
         "信息错误：返回的订单总数无法识别|返回的订单总数无法识别"},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        // Without the reset, the 1 set by the case before would satisfy the check below.
        download->StopFlag = 0;
        answer([&c](const QByteArray &, int) { return c.reply; });
        c.step(*download);
        EXPECT_EQ(download->StopFlag, 1) << c.what;
        // An error the service reports is final and is not asked about again, unlike the failed
        // exchange in the next test, which is tried four times.
        EXPECT_EQ(server.requests().size(), 1) << c.what;
        EXPECT_EQ(loggedEvents(), QStringList{c.line}) << c.what;
        EXPECT_TRUE(staged().isEmpty()) << c.what;
    }
}

TEST_F(TaobaoTradeListsTest, AFailedExchangeOrAMissingSettingStopsTheRunWithALine)
{
    // The body would pass for an empty list, so it is the status 500 alone that makes the exchange
    // fail.
    Reply serverError = xmlReply(emptyReply());
    serverError.status = 500;
    server.setReply(serverError);
    download->FetchUnpaidTrades();
    // The first try and three more, after which the run gives up and writes one log line.
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(download->StopFlag, 1);
    // The body of a failed exchange must not be left where a later step would take it for a list.
    EXPECT_TRUE(download->XMLOrderGet.isEmpty());
    EXPECT_EQ(loggedEvents(), QStringList{"连接淘宝服务器失败，强制终止！|连接淘宝服务器失败"});
    // Compared from the shop name on; what the run puts in front of it is left open.
    EXPECT_TRUE(download->log.join(u'\n').endsWith("小店:   连接淘宝服务器失败，强制终止！"));

    const struct
    {
        const char *what;
        std::function<void()> unset;
        QString setting;
    } cases[] = {
        {"router host",
         [] {
             Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoRestHostKey), QString());
         },
         "淘宝API服务器地址（Peers/TaobaoRestHost）"},
        {"application key", [this] { download->AppKey.clear(); }, "淘宝AppKey（Peers/TaobaoAppKey）"},
        {"application secret", [this] { download->AppSecret.clear(); },
         "淘宝AppSecret（Peers/TaobaoAppSecret）"},
    };
    for (const auto &c : cases) {
        // Host, key and secret are all put back before one is taken away, so that each message
        // names the setting of its own case. The host lives in the settings, the other two in the
        // run itself.
        useRouter(server);
        download->AppKey = kAppKey;
        download->AppSecret = kSecret;
        c.unset();
        // List and detail exchanges share the check. The detail exchange reports the failure in
        // its result as well as through StopFlag.
        for (const bool detail : {false, true}) {
            Db::exec(MainConnStr, "DELETE FROM Log");
            server.clearRequests();
            download->StopFlag = 0;
            if (detail)
                EXPECT_TRUE(download->RunDetailExchange("1001").ApiFailed) << c.what;
            else
                download->FetchClosedTrades("TRADE_CLOSED");
            // The settings are checked before anything is sent, so a missing one costs no request
            // and no retries.
            EXPECT_TRUE(server.requests().isEmpty()) << c.what;
            EXPECT_EQ(download->StopFlag, 1) << c.what;
            EXPECT_EQ(loggedEvents(),
                      QStringList{"未设置" + c.setting + "，强制终止！|未设置" + c.setting})
                << c.what;
        }
    }
}

TEST_F(TaobaoTradeListsTest, ADetailExchangeLogsAReplyItCouldNotKeep)
{
    // Each request is answered with trade 1002, so both cases get a reply about another trade.
    server.setReply(xmlReply(detailReply("1002")));
    // A mismatch alone does not prevent saving: the reply for 1001 is kept and nothing is logged.
    // A number with characters other than digits is not used for a saved file, and the log says
    // so.
    const struct
    {
        QString tid;
        QStringList lines;
        bool saved;
    } cases[] = {
        {"1001", {}, true},
        {"1001/../x", {"订单号不是数字，返回内容未保存：1001/../x|"}, false},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        const NewAPIResult result = download->RunDetailExchange(c.tid);
        EXPECT_TRUE(result.ApiTidMismatch) << c.tid.toStdString();
        EXPECT_EQ(!result.SavedReplyFile.isEmpty(), c.saved) << c.tid.toStdString();
        EXPECT_EQ(loggedEvents(), c.lines) << c.tid.toStdString();
        // Neither the mismatch nor the unsaved reply ends the run.
        EXPECT_EQ(download->StopFlag, 0) << c.tid.toStdString();
    }

    server.setReply(xmlReply(detailReply("1003")));
    const NewAPIResult matching = download->RunDetailExchange("1003");
    EXPECT_FALSE(matching.ApiTidMismatch);
    EXPECT_EQ(matching.ApiDetailReply, QString::fromUtf8(detailReply("1003")));
}

TEST(UnixSecondsNowTest, LocalTimeCountedAsIfItWereUniversal)
{
    // The time zone of the machine must not show in the result, so the clock reading is counted as
    // it stands. From 2012-01-01 00:00 to 2012-03-19 10:00 are 78 days and 10 hours, or 6775200
    // seconds, and 1325376000 + 6775200 = 1332151200. Milliseconds are cut: 999 of them do not
    // reach the next second.
    const struct
    {
        QDateTime now;
        qint64 seconds;
    } cases[] = {
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0)), 0},
        {QDateTime(QDate(2012, 1, 1), QTime(0, 0)), 1325376000},
        {QDateTime(QDate(2012, 3, 19), QTime(10, 0)), 1332151200},
        {QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0, 999)), 1332151200},
    };
    for (const auto &c : cases) {
        Clock::pin(c.now);
        EXPECT_EQ(ApiDownloadRun::UnixSecondsNow(), c.seconds)
            << c.now.toString(Qt::ISODate).toStdString();
    }
    // The pinned time is shared by the whole program and this test has no fixture, so it lets go
    // of the clock itself before other tests run.
    Clock::unpin();
}

} // namespace taobaotradelists_test
