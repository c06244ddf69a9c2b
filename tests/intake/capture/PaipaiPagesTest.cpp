/*
 * Runs the collector over hand-written pages of the seller site, with a fake browser in place of a
 * real one. Control follows TaskStep: from the sign-in page to the list of pending deals, then one
 * detail page per staged deal until none is left and the run stops. A test puts a page in the
 * browser's body and triggers one timer tick, or sets PageText and dispatches the step directly.
 * Results are read from the staged orders, the log, the clicked links and the visited addresses.
 */
#include "core/AppGlobals.h"
#include "intake/capture/CollectorTestKit.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/CollectorRun.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"

#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

namespace paipaipages_test {

using collectortest::logEvents;

const QString Shop = QStringLiteral("拍拍小店");
const QString Notice = QStringLiteral("<p>拍拍网提醒您</p>");

// One row of the list of deals waiting for shipment, as the seller site writes it.
QString listRow(const QString &dealId, const QString &time = "2012-03-01<br>09:30:00")
{
    // Date and clock are split by a line break, which staging must turn into one blank. The title
    // carries the deal number, so a test can see that each row was read with its own goods.
    return "<tr mouseaction=\"over\"><td><input type=\"checkbox\" sdealid=\"" + dealId +
           "\"></td><td class=\"fontGray\">" + time +
           "<i></i></td><td><div class=\"DealStateInfo\"><span>等待卖家发货</span></div></td>"
           "<td><a nbuyeruin=\"10001\" sitemtitle=\"连衣裙 " + dealId +
           "\">x</a></td><td><a href=\"#\">点击查看交易详情</a></td></tr>";
}

// The words in the paragraph are the three markers that the run waits for before it reads the
// list.
QString listPage(const QStringList &rows)
{
    return Notice + "<p>近期交易记录 成交时间 全选</p><table>" + rows.join(QString()) + "</table>";
}

// A detail page of the newer layout: the deal block with state, buyer, goods row and address.
struct LayoutB
{
    // The defaults describe one deal whose amounts agree: 25.00 × 2 for goods and 10.00 freight
    // make 60. Tests change single members and then call page().
    QString dealId = "D1";
    QString state = "等待卖家发货";
    QString freight = "10.00";
    QString price = "25.00";
    QString count = "2";
    QString message = "请发顺丰[加急]谢谢";
    QString phones = "<span>电话:未知</span><span>手机:13900000000</span>";

    QString page() const
    {
        return Notice + "<div class=\"m950\"><span class=\"state_desc\">" + state +
               "</span><table><tr><td>买家信息</td><td><a target=\"_blank\">小王</a>"
               "(<script>showUinInfo(10001,1); var email = \"wang@example.com\";</script>)</td></tr>"
               "<tr class=\"deal_info_value_tr\"><td>x</td><td valign=\"middle\">" + price +
               "</td><td>×" + count + "</td><td>+" + freight +
               "<span>运费</span></td></tr></table><span class=\"transport_desc\">(快递)</span>"
               "<table><tr><td>商品名称</td><td><a target=\"_blank\">连衣裙</a></td></tr>"
               "<tr><td>收货信息</td><td><span class=\"recv_addr\">李四 广东省 深圳市 南山区 某路1号 "
               "(518000)<br>" + phones + "</span></td></tr></table>"
               "<span>填写购买留言：" + message + "</span>"
               "<p>该笔交易订单号为：" + dealId + "。</p></div>";
    }
};

// A detail page of the older layout.
QString layoutAPage(const QString &dealId, const QString &phone)
{
    // Fields are found by their labels, and most list items are left unclosed, so a value ends
    // where the next item starts. The receiver has no label of their own: the name is the last
    // word of the address.
    return Notice + "<p>订单状态：等待买家确认收货。</p>"
           "<span>买家昵称：</span><a href=\"#\">小王</a>(<i uin=\"10001\"></i>)"
           "<div>商品列表<table><tr><td><span class=\"name\"><a href=\"#\">连衣裙</a></span></td>"
           "<td class=\"price\">25.00</td><td>×2</td><td class=\"freight\">10.00</td></tr></table>"
           "买家购买信息<ul><li><span>收货地址：</span>广东省 深圳市 南山区 某路1号 张三"
           "<li><span>联系电话：</span>" + phone + "<li><span>附言：</span>轻放"
           "<li><span>财付通订单号：</span>CFT1</li><li><span>订单编号：</span>" + dealId +
           "<li>状态 单价</ul></div>";
}

class PaipaiPagesTest : public collectortest::RunTest<>
{
protected:
    void SetUp() override
    {
        // The base class comes first, as it prepares what makeRun and the tests use.
        RunTest::SetUp();
        // A loopback address keeps page requests on this machine; the expected detail address
        // further down is built from it.
        collectortest::setCollectorHosts("http://127.0.0.1:9");
        makeRun(Shop); // the test polls itself
        run->WaitArmed = true;
    }

    // Another run of the shop on the same browsers, its status text in `shown`.
    std::unique_ptr<CollectorRun> otherRun(QString *shown)
    {
        // The new run works on the same fake browser and export page as `run`. The caller's string
        // must outlive it, because the status handler writes through the pointer; the tests
        // therefore declare the string first.
        auto other = std::make_unique<CollectorRun>(browser.get(), exportPage.get());
        other->captureTask().TaskShopName = Shop;
        QObject::connect(other.get(), &CollectorRun::statusText,
                         [shown](const QString &text) { *shown = text; });
        return other;
    }

    // One tick of the run's timer with `body` as the loaded page. WaitArmed is set each time, so a
    // poll does not depend on how the previous one left it.
    void poll(const QString &body)
    {
        browser->body = body;
        run->WaitArmed = true;
        run->Timer1Timer();
    }

    // Opens the detail page of staged deal `dealId` as the pass would, and reads `page`.
    void readDetail(const QString &dealId, const QString &page)
    {
        // Staged as the list step leaves a deal: status 0, no key and no GetStyle. That makes it
        // the next one OpenNextPaipaiDetail picks.
        rows::stagedOrder(dealId).shop(Shop).getStatus(0).without("OrderID").status("买家已付款")
            .without("GetStyle").add();
        run->OpenNextPaipaiDetail();
        // A failed ASSERT here leaves only this helper, not the calling test, so the caller's own
        // checks still run.
        ASSERT_EQ(run->CurrentTradeNo, dealId);
        poll(page);
    }
};

TEST_F(PaipaiPagesTest, ASignInPageThatListsPendingDealsOpensTheListInTheSamePoll)
{
    run->TaskStep = CollectorRun::LoginAwaited;
    // The page holds both the sign-in words and the link to pending deals. The link decides: the
    // run counts as signed in and clicks it without waiting for another tick.
    poll(Notice + "<p>快速登录</p><a href=\"#\">等待卖家发货</a>");
    EXPECT_EQ(run->TaskStep, CollectorRun::OrderList);
    EXPECT_EQ(browser->clickedLinks, QStringList{"等待卖家发货"});
    // The markers already belong to the list page, so the next poll waits for that page and does
    // not read the old one.
    EXPECT_EQ(run->WaitMarkers.mid(0, 3), (QStringList{"近期交易记录", "成交时间", "全选"}));
    EXPECT_EQ(status, "获取订单列表...");

    // signed in, not yet on a page with the pending link: the wait for the seller pages
    QString otherStatus;
    auto other = otherRun(&otherStatus);
    other->TaskStep = CollectorRun::LoginAwaited;
    // Here the sign-in words come without the link, so the step advances only to LoggedIn and the
    // list is not opened yet.
    other->PageText = Notice + "快速登录";
    other->DispatchPaipaiStep();
    EXPECT_EQ(other->TaskStep, CollectorRun::LoggedIn);
    EXPECT_EQ(otherStatus, "登陆拍拍网...");
}

TEST_F(PaipaiPagesTest, TheListStagesNewDealsLastCollectedFirstAndOpensTheOldest)
{
    // D2 is already staged for another shop, and the list must still treat it as a duplicate: the
    // trade number decides, not the shop.
    rows::stagedOrder("D2").shop("别的店").add();
    run->TaskStep = CollectorRun::OrderList;
    poll(listPage({listRow("D1"), listRow("D2"), listRow("D3"), listRow("D4", "未知<br>x")}));

    const QStringList staged = rows::stagedRows({"TradeNO", "ShopName", "TradeName"}, {"GetStatus"});
    // The row staged above, plus D3 and D1. D2 is skipped as a duplicate and D4 because its time
    // cannot be read; both are logged.
    ASSERT_EQ(staged.size(), 3) << staged.join('\n').toStdString();
    // The last column is GetStatus: 1 for D3, whose detail page is being opened, and 0 for D1,
    // which still waits its turn.
    EXPECT_EQ(staged.at(1), "D3/拍拍小店/连衣裙 D3/1"); // collected last, staged first and opened
    EXPECT_EQ(staged.at(2), "D1/拍拍小店/连衣裙 D1/0");
    EXPECT_EQ(StagedOrdersOfTradeNo("D3").value(0).TradeTime, "2012-03-01 09:30:00");
    EXPECT_EQ(StagedOrdersOfTradeNo("D3").value(0).CustomerID, "10001");
    const QStringList events = logEvents();
    EXPECT_TRUE(events.contains("重复订单：D2"));
    EXPECT_TRUE(events.contains("成交时间无法识别：D4 未知 x")) << events.join('\n').toStdString();
    EXPECT_EQ(run->TaskStep, CollectorRun::DetailPage);
    EXPECT_EQ(run->CurrentTradeNo, "D3");
    EXPECT_EQ(browser->visited.last().toString(),
              "http://127.0.0.1:9/cgi-bin/deal_detail/view?deal_id=D3&flag=0");
    // The bar counts the two deals taken from the list, not its four rows, and stands at the one
    // now open.
    EXPECT_EQ(run->barMaximum(2), 2);
    EXPECT_EQ(run->bar(2), 1);

    // a list without rows ends the task, the window staying open
    QString emptyStatus;
    auto empty = otherRun(&emptyStatus);
    empty->TaskStep = CollectorRun::OrderList;
    empty->PageText = listPage({});
    empty->DispatchPaipaiStep();
    EXPECT_EQ(empty->TaskStep, CollectorRun::Stopped);
    EXPECT_EQ(logEvents().last(), "退出任务");
}

TEST_F(PaipaiPagesTest, ALayoutBPageStagesItsDealWithOneLine)
{
    LayoutB page;
    readDetail("D1", page.page());
    const StagedOrder order = StagedOrdersOfTradeNo("D1").value(0);
    EXPECT_EQ(order.GetStatus, GetStatusCode::Complete);
    EXPECT_EQ(order.TradeStatus, "买家已付款");
    // The customer is staged as nickname with the account number in brackets, while QQ holds the
    // number alone.
    EXPECT_EQ(order.CustomerID, "小王(10001)");
    EXPECT_EQ(order.CustomerName, "李四");
    EXPECT_EQ(order.QQ, "10001");
    EXPECT_EQ(order.Email, "wang@example.com");
    EXPECT_EQ(order.Province, "广东省");
    EXPECT_EQ(order.City, "深圳市");
    EXPECT_EQ(order.Town, "南山区");
    EXPECT_EQ(order.Adr, "广东省 深圳市 南山区 某路1号");
    EXPECT_EQ(order.Zip, "518000");
    // phone and mobile both unread up to a blank: the mobile up to the end of its span
    EXPECT_EQ(order.Phone, "13900000000");
    // Of the buyer's message only the part in square brackets is kept; the goods line gets the
    // same text.
    EXPECT_EQ(order.Remark, "加急");
    EXPECT_EQ(order.SndStyle, "快递");
    EXPECT_EQ(order.PayID, "D1");
    EXPECT_EQ(order.PostFee, 10);
    // 25 × 2 + 10 = 60. The goods amount leaves out the freight, hence 50.
    EXPECT_EQ(order.TotalPrice, 60); // goods and freight
    EXPECT_EQ(order.GoodsFee, 50);
    const QList<StagedLine> lines = StagedLinesOf(order.OrderID);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).TradeName, "连衣裙");
    EXPECT_EQ(lines.at(0).Price, 25);
    EXPECT_EQ(lines.at(0).GoodsCount, 2);
    EXPECT_EQ(lines.at(0).Remark, "加急");
    // no deal left: the pass is over
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
}

TEST_F(PaipaiPagesTest, DetailValuesFollowTheirRules)
{
    struct Case
    {
        const char *freight, *price, *count, *message;
        double postFee, unitPrice, quantity;
        const char *remark;
    };
    // Freight, price and count are read in that sequence, and the first unreadable one leaves
    // itself and those after it at 0: a bad freight also zeroes a valid price and count, while a
    // bad count keeps the other two. The message is independent of them; without brackets, or with
    // nothing between them, the remark is empty.
    const Case cases[] = {
        {"abc", "25.00", "2", "请发顺丰[加急]谢谢", 0, 0, 0, "加急"},
        {"10.00", "25.00", "x2", "没有括号", 10, 25, 0, ""},
        {"10.00", "abc", "2", "[]", 10, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.freight + std::string(" ") + c.price + " " + c.count);
        // Clears the staged orders so that D1 can be staged afresh; left in place, the earlier
        // case's D1 would stand beside the new one.
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        LayoutB page;
        page.freight = c.freight;
        page.price = c.price;
        page.count = c.count;
        page.message = c.message;
        readDetail("D1", page.page());
        const StagedOrder order = StagedOrdersOfTradeNo("D1").value(0);
        EXPECT_EQ(order.PostFee, c.postFee);
        EXPECT_EQ(order.Remark, QString::fromUtf8(c.remark));
        const QList<StagedLine> lines = StagedLinesOf(order.OrderID);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.at(0).Price, c.unitPrice);
        EXPECT_EQ(lines.at(0).GoodsCount, c.quantity);
    }
}

TEST_F(PaipaiPagesTest, ALayoutAPageReadsTheReceiverFromTheAddress)
{
    struct Case
    {
        const char *phones, *staged;
    };
    // This layout has one telephone field, and its text is staged as it stands.
    const Case cases[] = {{"0755-1234", "0755-1234"}};
    for (const Case &c : cases) {
        readDetail("A1", layoutAPage("A1", QString::fromUtf8(c.phones)));
        const StagedOrder order = StagedOrdersOfTradeNo("A1").value(0);
        EXPECT_EQ(order.TradeStatus, "卖家已发货");
        EXPECT_EQ(order.CustomerID, "小王(10001)");
        EXPECT_EQ(order.CustomerName, "张三");
        EXPECT_EQ(order.Province, "广东省");
        EXPECT_EQ(order.City, "深圳市");
        EXPECT_EQ(order.Town, "南山区");
        EXPECT_EQ(order.Phone, QString::fromUtf8(c.staged));
        EXPECT_EQ(order.Remark, "轻放");
        EXPECT_EQ(order.PayID, "CFT1");
        EXPECT_EQ(order.GetStatus, GetStatusCode::Complete);
    }
}

TEST_F(PaipaiPagesTest, TelephonesJoinAsTheyAreKnown)
{
    struct Case
    {
        const char *phones, *staged;
    };
    // A number followed by a blank is read up to that blank, and two such numbers are joined by
    // one blank. With only one of them on the page, no stray blank may remain. A telephone without
    // a trailing blank still counts when there is no mobile.
    const Case cases[] = {
        {"<span>电话:0755-1 </span><span>手机:139 </span>", "0755-1 139"},
        {"<span>手机:139 </span>", "139"},
        {"<span>电话:0755-1</span>", "0755-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phones);
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        LayoutB page;
        page.phones = QString::fromUtf8(c.phones);
        readDetail("D1", page.page());
        EXPECT_EQ(StagedOrdersOfTradeNo("D1").value(0).Phone, QString::fromUtf8(c.staged));
    }
}

TEST_F(PaipaiPagesTest, AnUnpaidOrUnknownStateWritesNothing)
{
    for (const char *state : {"等待买家付款", "奇怪的状态"}) {
        SCOPED_TRACE(state);
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        LayoutB page;
        page.state = QString::fromUtf8(state);
        readDetail("D1", page.page());
        const StagedOrder order = StagedOrdersOfTradeNo("D1").value(0);
        // No key means that no details were written, for a state that awaits payment as for one
        // the collector does not know.
        EXPECT_TRUE(order.OrderID.isEmpty());
        // the pass ended and put the shop's unfinished row back for the next task
        EXPECT_EQ(order.GetStatus, GetStatusCode::Listed);
    }
}

TEST_F(PaipaiPagesTest, TheEndOfAPassResetsOnlyTheShopsCapturedRows)
{
    // OWN and OTHER have no GetStyle, which marks rows staged by the collector, while API keeps
    // the one its builder gives. Only OWN is both of this shop and captured, so it alone goes back
    // to listed; with no deal waiting, the call goes straight to the end of the pass.
    rows::stagedOrder("OWN").shop(Shop).getStatus(1).without("GetStyle").add();
    rows::stagedOrder("OTHER").shop("别的店").getStatus(3).without("GetStyle").add();
    rows::stagedOrder("API").shop(Shop).unpaid().add();
    run->OpenNextPaipaiDetail();
    EXPECT_EQ(StagedOrdersOfTradeNo("OWN").value(0).GetStatus, GetStatusCode::Listed);
    EXPECT_EQ(StagedOrdersOfTradeNo("OTHER").value(0).GetStatus, 3);
    EXPECT_EQ(StagedOrdersOfTradeNo("API").value(0).GetStatus, 1);
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
    // The end of a pass also signs out, by clicking the site's own link.
    EXPECT_EQ(browser->clickedLinks.last(), "[退出]");
}

TEST(PaipaiTextTest, StatesAndWordsReadAsTheSiteMeansThem)
{
    // A state of no known group becomes the word for other here, unlike in the CSV import, which
    // keeps such a text as it is.
    const QList<QPair<QString, QString>> states = {
        {"等待买家确认收货", "卖家已发货"}, {"等待买家收货", "卖家已发货"},
        {"交易成功", "交易成功"},           {"交易取消", "交易关闭"},
        {"退款中", "交易关闭"},             {"等待买家付款", "等待买家付款"},
        {"等待卖家发货", "买家已付款"},     {"别的", "其它"}};
    for (const auto &[raw, state] : states)
        EXPECT_EQ(CollectorRun::PaipaiDealState(raw), state) << raw.toStdString();

    // A trailing blank does not count as the start of an empty word, so "a b " gives "b"; a text
    // without blanks is its own last word.
    const QList<QPair<QString, QString>> words = {
        {"a b ", "b"}, {"abc", "abc"}, {"广东省 深圳市 张三", "张三"}, {"", ""}};
    for (const auto &[text, word] : words)
        EXPECT_EQ(CollectorRun::LastWord(text), word) << text.toStdString();

    // The cut starts at the tag itself, dropping "head", and keeps 10000 characters including the
    // tag. The tag is in capitals with an unquoted class, a spelling the search must accept too.
    // Text without such a block comes back whole.
    const QString block = "head<DIV class=m950>" + QString(20000, u'x');
    EXPECT_TRUE(CollectorRun::CutPaipaiDealBlock(block).startsWith("<DIV class=m950>"));
    EXPECT_EQ(CollectorRun::CutPaipaiDealBlock(block).size(), 10000);
    EXPECT_EQ(CollectorRun::CutPaipaiDealBlock("short"), "short");
}

} // namespace paipaipages_test
