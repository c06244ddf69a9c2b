/*
 * Runs the paid-trade step of a download against a local server and compares what it leaves in the
 * staging tables, the log, the progress bars and the stop flag. The step asks for a list of paid
 * trades, then for the details of each trade not yet complete, and either adds a staged order or
 * completes the unpaid placeholder already there. The fixture's handler looks up its replies at
 * the moment of each request, so a test sets them before it starts the step. Tests with several
 * cases share one run and one database, and reset between cases whatever the next one compares.
 */
#include "TaobaoFixtures.h"

#include "core/AppGlobals.h"
#include "intake/MatchingCatalogue.h"
#include "intake/api/ApiDownloadRun.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace taobaopaidtrades_test {

using namespace taobaofixtures;

const QString kShop = QStringLiteral("小店");

// The trade number is worked into the buyer and receiver names, so a staged row shows whether
// those values came from this reply or from the older placeholder.
Fields detailOf(const QString &tid)
{
    return {{"tid", tid},
            {"buyer_nick", "新买家" + tid},
            {"type", "fixed"},
            {"pay_time", "2012-03-18 20:15:00"},
            {"created", "2012-03-18 20:00:00"},
            {"payment", "70.00"},
            {"post_fee", "10.00"},
            {"receiver_name", "新收货人" + tid},
            {"receiver_address", "文三路1号"},
            {"receiver_mobile", "13800000000"},
            {"shipping_type", "post"}};
}

// The total equals the price because the quantity is 1. The refund status has to be there: a trade
// with a line lacking it is not staged.
Fields lineOf(const QString &title, const QString &price = "30.00")
{
    return {{"status", "WAIT_SELLER_SEND_GOODS"},
            {"refund_status", "NO_REFUND"},
            {"title", title},
            {"num", "1"},
            {"price", price},
            {"total_fee", price}};
}

Fields codes(const QString &iid, const QString &skuId)
{
    return {{"outer_iid", iid}, {"outer_sku_id", skuId}};
}

class TaobaoPaidTradesTest : public ::testing::Test
{
protected:
    // The handler captures the fixture and reads its members on each request, so replies assigned
    // later in a test still take effect. Any method other than the list request is answered as a
    // detail request.
    TaobaoPaidTradesTest()
    {
        useRouter(server);
        download = taobaoRun(kShop);
        server.setHandler([this](const LocalHttpServer::Request &request) {
            if (request.formValue("method") == "taobao.trades.sold.get")
                return xmlReply(listPages(request.formValue("page_no").toInt()));
            const QString tid = QString::fromUtf8(request.formValue("tid"));
            // Runs before the reply goes out, so a test can change the staging table after the run
            // has looked up the trade but before it writes it.
            if (onDetail)
                onDetail(tid);
            // A trade with no reply of its own gets a valid one with a single line, so tests
            // prepare only the trades whose content matters.
            return xmlReply(details.value(tid, fullinfoReply(detailOf(tid), {lineOf("连衣裙XY")})));
        });
    }

    // The paid list in one page.
    void listTrades(const QList<PaidListTrade> &trades)
    {
        // The list is captured by value because the handler uses it after this call has returned.
        // The page number is ignored and the total is the list's size, so this suits lists of at
        // most 40 trades.
        listPages = [trades](int) { return paidListReply(int(trades.size()), trades); };
    }

    // Keeps the order of the requests and any repeats, so retries of one trade show up as well.
    QStringList detailsAsked() const
    {
        QStringList tids;
        for (const auto &request : server.requests()) {
            if (request.formValue("method") == "taobao.trade.fullinfo.get")
                tids << QString::fromUtf8(request.formValue("tid"));
        }
        return tids;
    }

    // "number/buyer/GetStatus/PostStatus" of every staged row.
    static QStringList staged()
    {
        // A NULL column shows as "-", which tells an untouched NULL from a written 0.
        return rows::stagedRows({"TradeNO", "CustomerID"}, {"GetStatus", "PostStatus"});
    }

    // The left join keeps lines whose order header is missing, so lines left behind by a failed
    // trade still show up here instead of vanishing from the result.
    static QStringList lines()
    {
        return rows::cellTexts(Db::select(
            MainConnStr, "SELECT l.GoodsNO, l.RecNO, t.TradeNO FROM qv_OrderDetail l "
                         "LEFT JOIN qv_TradeLog t ON t.OrderID = l.OrderID ORDER BY l.RecID"));
    }

    QList<int> bars() const
    {
        return {download->bar(1), download->bar(2),
                download->bar(3)};
    }

    // Declared first, so it is in place before the constructor body writes the server address to
    // the settings, and is destroyed after the other members.
    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
    LocalHttpServer server;
    // Must be set before the list is requested, since calling an empty std::function throws.
    std::function<QByteArray(int page)> listPages;
    QHash<QString, QByteArray> details;
    std::function<void(const QString &tid)> onDetail;
    std::unique_ptr<RecordedRun> download;
};

TEST_F(TaobaoPaidTradesTest, PaidTradesAreStagedNewOrByCompletingTheirPlaceholders)
{
    // Lets lines without codes be matched by their title: "连衣裙XY" becomes XY9 here, while the
    // tests that add no catalogue get an empty GoodsNO for the same title.
    matching_catalogue::add();
    rows::stagedOrder("2002").unpaid().shop("别家").buyer("旧买家").receiver("旧收货人").add();
    // Gives the placeholder two values to carry through its completion. It is the only staged row
    // at this point, so the update needs no condition.
    Db::exec(MainConnStr, "UPDATE qv_TradeLog SET QQ = '12345', PostStatus = NULL");
    listTrades({{"2001", {codes("X", "XY9"), codes("Q1", "")}}, {"2002", {{}}}});
    details["2001"] =
        fullinfoReply(detailOf("2001"), {lineOf("一"), lineOf("二"), lineOf("情侣套装")});
    // Cash on delivery replaces the fixed type, which is what the TradeStatus and ChargeType
    // checks below rely on.
    details["2002"] = fullinfoReply(with(detailOf("2002"), "type", "cod"), {lineOf("连衣裙XY")});

    download->FetchPaidTrades();

    EXPECT_EQ(server.requests().first().formValue("status"), "WAIT_SELLER_SEND_GOODS");
    EXPECT_EQ(server.requests().first().formValue("fields"),
              "tid,orders.outer_iid,orders.outer_sku_id,pay_time");
    EXPECT_EQ(detailsAsked(), QStringList({"2001", "2002"}));
    // By position: the variant code, the item code, then a line the list did not have.
    EXPECT_EQ(lines(), QStringList({"XY9|1|2001", "Q1|2|2001", "K1|3|2001", "XY9|1|2002"}));
    // The placeholder comes first as the older row. It keeps its buyer and its NULL PostStatus,
    // while the new row takes the buyer from the reply and starts at 0.
    EXPECT_EQ(staged(), QStringList({"2002/旧买家/4/-", "2001/新买家2001/4/0"}));
    EXPECT_EQ(download->PaidCount, 2);
    EXPECT_EQ(loggedEvents(),
              QStringList({"获取买家已付款订单当前量：2|", "写入数据库记录数：2|"}));

    // The placeholder keeps its number, shop, buyer, receiver and posting state and what a
    // paid trade does not speak of; everything else is the paid trade's.
    const StagedOrder completed = StagedOrdersOfTradeNo("2002").first();
    EXPECT_EQ(completed.ShopName, "别家");
    EXPECT_EQ(completed.CustomerName, "旧收货人");
    EXPECT_EQ(completed.QQ, "12345");
    EXPECT_EQ(completed.TradeStatus, "货到付款");
    EXPECT_EQ(completed.ChargeType, "快递代收");
    EXPECT_EQ(completed.SndStyle, "平邮");
    // This is the payment time; the reply's creation time is 20:00:00.
    EXPECT_EQ(completed.TradeTime, "2012-03-18 20:15:00");
    EXPECT_EQ(completed.DownloadTime, "2012-03-19 10:00:00");
    // Payment less postage, 70.00 - 10.00 = 60, and not the 30.00 of the trade's only line.
    EXPECT_DOUBLE_EQ(completed.GoodsFee, 60);
    EXPECT_EQ(completed.sFlag, FlagCode::Ready);
    EXPECT_EQ(completed.GetStyle, GetStyleCode::Taobao);
    EXPECT_EQ(completed.dTimeStamp, 0);
    // The key: a unique id followed by the seconds of the clock counted as if it were UTC.
    EXPECT_TRUE(completed.OrderID.endsWith("1332151200"));
    EXPECT_EQ(StagedLinesOf(completed.OrderID).size(), 1);
    // The clock stands still, so both keys end in the same seconds and only the unique part keeps
    // them apart.
    EXPECT_NE(StagedOrdersOfTradeNo("2001").first().OrderID, completed.OrderID);
}

// Calls the detail step directly, without a list. A single row that is already complete or closed
// stays as it is. With two rows for one number, those not yet posted are removed and a posted one
// is kept. In no case is the server asked, not even when both rows have just been removed.
TEST_F(TaobaoPaidTradesTest, StagedTradesAreLeftAloneAndDuplicatesRemoved)
{
    const struct
    {
        const char *what;
        std::function<void()> setup;
        QStringList left;
        QStringList log;
    } cases[] = {
        {"complete", [] { rows::stagedOrder("3001").getStatus(4).add(); }, {"3001/买家/4/0"}, {}},
        {"closed", [] { rows::stagedOrder("3001").getStatus(5).add(); }, {"3001/买家/5/0"}, {}},
        {"twice",
         [] {
             // The rows belong to different shops, yet still count as duplicates: the trade number
             // alone decides.
             rows::stagedOrder("3001").unpaid().add();
             rows::stagedOrder("3001").shop("别家").add();
         },
         {},
         {"发现异常订单3001|已做处理"}},
        {"twice, one an order",
         [] {
             rows::stagedOrder("3001").add();
             rows::stagedOrder("3001").postStatus(PostStatusCode::Posted).add();
         },
         {"3001/买家/4/1"},
         {"发现异常订单3001|已做处理"}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        c.setup();
        // Gives the rows one known buyer, so the expected texts hold whatever the row builder
        // fills in.
        Db::exec(MainConnStr, "UPDATE qv_TradeLog SET CustomerID = '买家'");
        download->DownloadTradeDetail("3001");
        EXPECT_TRUE(server.requests().isEmpty()) << c.what;
        EXPECT_EQ(staged(), c.left) << c.what;
        EXPECT_EQ(loggedEvents(), c.log) << c.what;
        EXPECT_EQ(download->StopFlag, 0) << c.what;
    }
}

// Trade 4001 fails in a different way in each case while 4002 is always good, so every case also
// proves that the run goes on to the next trade. One unusable value or line rejects the whole
// trade, including lines that were read before it.
TEST_F(TaobaoPaidTradesTest, ATradeThatCannotBeStagedLeavesNoLineAndTheRunGoesOn)
{
    const Fields line = lineOf("连衣裙XY");
    const struct
    {
        const char *what;
        QByteArray reply;
        // Changes the staging table while the details of 4001 are being fetched. It is empty for
        // the cases where the reply itself is at fault.
        std::function<void(const QString &)> duringExchange;
        QStringList log;
        QStringList left;
    } cases[] = {
        {"another trade named while reading",
         fullinfoReply(detailOf("4001"), {line}, {{"tid", "4009"}}),
         {},
         {"发现淘宝返回错误信息，跳过订单：4001！|已做处理"},
         {"4001/旧买家/1/0"}},
        {"another trade named by the reply",
         detailReply("4009"),
         {},
         {"线程中发现淘宝返回错误信息，跳过订单：4001！|已做处理"},
         {"4001/旧买家/1/0"}},
        {"a value that is none",
         fullinfoReply(with(detailOf("4001"), "payment", "七十"), {line}),
         {},
         {"订单数据无法识别，跳过订单：4001！|payment：七十"},
         {"4001/旧买家/1/0"}},
        {"a line without refund status",
         fullinfoReply(detailOf("4001"), {line, without(line, "refund_status")}),
         {},
         {"订单明细缺少退款状态，留待下次抓单：4001|未作处理"},
         {"4001/旧买家/1/0"}},
        {"placeholder gone meanwhile",
         fullinfoReply(detailOf("4001"), {line}),
         [](const QString &tid) {
             // A placeholder that disappears during the exchange is not replaced by a new order,
             // although the reply is complete; the trade is only logged.
             Db::exec(MainConnStr, "DELETE FROM qv_TradeLog WHERE TradeNO = ?", {tid});
         },
         {"没有找到未付款订单，单号为：4001|未作处理"},
         {}},
        {"staged twice meanwhile",
         fullinfoReply(detailOf("4001"), {line}),
         [](const QString &tid) { rows::stagedOrder(tid).buyer("买家").postStatus(1).add(); },
         {"发现异常订单4001，已做处理|写入做处理"},
         {"4001/买家/4/1"}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        Db::exec(MainConnStr, "DELETE FROM qv_OrderDetail");
        Db::exec(MainConnStr, "DELETE FROM Log");
        rows::stagedOrder("4001").unpaid().buyer("旧买家").add();
        rows::stagedOrder("4002").unpaid().buyer("旧买家").add();
        details["4001"] = c.reply;
        details["4002"] = fullinfoReply(detailOf("4002"), {line});
        // Holds a reference to the current case, which is enough because it is assigned anew in
        // each round. The exchange of 4002 is left undisturbed.
        onDetail = [&c](const QString &tid) {
            if (tid == "4001" && c.duringExchange)
                c.duringExchange(tid);
        };
        listTrades({{"4001", {{}}}, {"4002", {{}}}});

        download->FetchPaidTrades();

        QStringList log{"获取买家已付款订单当前量：2|"};
        log << c.log << "写入数据库记录数：1|";
        EXPECT_EQ(loggedEvents(), log) << c.what;
        // Both sides are sorted because row order differs between cases: a duplicate added during
        // the exchange comes after 4002, the original placeholder before it.
        QStringList left = c.left + QStringList{"4002/旧买家/4/0"};
        QStringList got = staged();
        left.sort();
        got.sort();
        EXPECT_EQ(got, left) << c.what;
        // The line of 4002 alone proves that nothing of 4001 was kept, since an orphaned line
        // would be listed too.
        EXPECT_EQ(lines(), QStringList{"|1|4002"}) << c.what;
        EXPECT_EQ(download->PaidCount, 1) << c.what;
        EXPECT_EQ(download->StopFlag, 0) << c.what;
    }

    // Replies naming another trade are kept for the seller's support under the number asked
    // for: the one the exchange found with "XC", the one found while reading without.
    for (const char *file : {"Error/4001XC.xml", "Error/4001.xml"})
        EXPECT_TRUE(QFile::exists(folder.filePath(file))) << file;
    QFile ini(folder.filePath("Error/Error.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString entries = QString::fromUtf8(ini.readAll());
    const QString summary = kAppKey + " 4001 2012-03-19 10:00:00\r\n";
    EXPECT_TRUE(entries.contains("[2012-03-19 10:00:00]\r\n")) << entries.toStdString();
    // The two checks cannot stand in for each other, because "4001XC=" does not contain "4001=".
    EXPECT_TRUE(entries.contains("4001XC=" + summary)) << entries.toStdString();
    EXPECT_TRUE(entries.contains("4001=" + summary)) << entries.toStdString();
}

// A trigger makes the database refuse trade 5001, once as an insert and once as an update of its
// placeholder. Its two lines must not remain, an existing placeholder must survive, and 5002 must
// still be staged and be the only one counted.
TEST_F(TaobaoPaidTradesTest, AFailedWriteShowsItsErrorKeepsNoLineAndIsNotCounted)
{
    const struct
    {
        const char *what;
        const char *trigger;
        bool placeholder;
    } cases[] = {
        {"new header",
         "CREATE TEMP TRIGGER refuse BEFORE INSERT ON qv_TradeLog WHEN NEW.TradeNO = '5001' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         false},
        {"completed placeholder",
         "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON qv_TradeLog WHEN NEW.TradeNO = '5001' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         true},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        Db::exec(MainConnStr, "DELETE FROM qv_OrderDetail");
        Db::exec(MainConnStr, "DELETE FROM Log");
        folder.dialogs().clear();
        if (c.placeholder)
            rows::stagedOrder("5001").unpaid().buyer("旧买家").add();
        // Comes after the placeholder is added and names only 5001, so the setup and the writes of
        // 5002 pass.
        Db::exec(MainConnStr, c.trigger);
        details["5001"] = fullinfoReply(detailOf("5001"), {lineOf("甲"), lineOf("乙")});
        details["5002"] = fullinfoReply(detailOf("5002"), {lineOf("丙")});
        listTrades({{"5001", {}}, {"5002", {}}});

        download->FetchPaidTrades();
        // Both cases use the same trigger name, so it has to go before the next one is created.
        Db::exec(MainConnStr, "DROP TRIGGER temp.refuse");

        EXPECT_EQ(folder.dialogs().texts(), QStringList{"Order Write error"}) << c.what;
        EXPECT_EQ(lines(), QStringList{"|1|5002"}) << c.what;
        EXPECT_EQ(staged().last(), "5002/新买家5002/4/0") << c.what;
        EXPECT_EQ(StagedOrdersOfTradeNo("5001").size(), c.placeholder ? 1 : 0) << c.what;
        const QStringList log = loggedEvents();
        ASSERT_EQ(log.size(), 3) << c.what;
        // Only the start is compared; the error text after the bar is left open.
        EXPECT_TRUE(log[1].startsWith("订单写入失败，跳过订单：5001！|")) << c.what;
        EXPECT_EQ(log[2], "写入数据库记录数：1|") << c.what;
    }
}

TEST_F(TaobaoPaidTradesTest, PagesBarsAndTheEndOfTheStep)
{
    // 41 trades make two pages; each page's trades are fetched one by one.
    listPages = [](int page) {
        QList<PaidListTrade> trades;
        // Page 1 gives 1000 to 1039 and page 2 only 2000, so no number repeats and each of the 41
        // trades needs its own detail request.
        for (int i = 0; i < (page == 1 ? 40 : 1); ++i)
            trades << PaidListTrade{QString::number(page * 1000 + i), {}};
        return paidListReply(41, trades);
    };
    download->FetchPaidTrades();
    EXPECT_EQ(detailsAsked().size(), 41);
    EXPECT_EQ(download->PaidCount, 41);
    EXPECT_EQ(bars(), QList<int>({75, 100, 100}));
    EXPECT_EQ(loggedEvents(),
              QStringList({"获取买家已付款订单当前量：41|", "写入数据库记录数：41|"}));

    const struct
    {
        const char *what;
        QByteArray reply;
        QStringList log;
        int stop;
        QList<int> bars;
    } cases[] = {
        {"no paid trade", emptyReply(), {"买家已付款订单为：0|"}, 0, {75, 100, 100}},
        {"error by code",
         errorReply(27, ""),
         {"信息错误：无效的SessionKey参数|无效的SessionKey参数"},
         1,
         {60, 60, 60}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM Log");
        server.clearRequests();
        download->StopFlag = 0;
        // Starts the bars at a value the step does not set itself: after an error they must still
        // read 60, while an empty list moves them to the same end as a full run.
        for (int bar = 1; bar <= 3; ++bar)
            download->setBar(bar, 60);
        listPages = [&c](int) { return c.reply; };
        download->FetchPaidTrades();
        // One request means that no details were asked for and that an error reply, unlike a
        // failed connection, is not retried.
        EXPECT_EQ(server.requests().size(), 1) << c.what;
        EXPECT_EQ(loggedEvents(), c.log) << c.what;
        EXPECT_EQ(download->StopFlag, c.stop) << c.what;
        EXPECT_EQ(bars(), c.bars) << c.what;
    }
}

// The list arrives but each detail request fails with status 502. Trade 6001 is tried four times,
// then the stop flag is set, so 6002 is never asked for and the closing count of written records
// is not logged.
TEST_F(TaobaoPaidTradesTest, AFailedDetailExchangeStopsThePage)
{
    server.setHandler([](const LocalHttpServer::Request &request) {
        if (request.formValue("method") == "taobao.trades.sold.get")
            return xmlReply(paidListReply(2, {{"6001", {}}, {"6002", {}}}));
        LocalHttpServer::Reply failed;
        failed.status = 502;
        return failed;
    });
    download->FetchPaidTrades();
    EXPECT_EQ(download->StopFlag, 1);
    EXPECT_EQ(detailsAsked(), QStringList({"6001", "6001", "6001", "6001"}));
    EXPECT_EQ(loggedEvents(), QStringList({"获取买家已付款订单当前量：2|",
                                           "连接淘宝服务器失败，强制终止！|连接淘宝服务器失败"}));
    EXPECT_TRUE(staged().isEmpty());
}

} // namespace taobaopaidtrades_test
