/*
 * Feeds handmade shop pages to a collector run and checks where each page takes it and what it
 * stores in the staged orders. The browser tests set run->TaskStep to the awaited step and pass a
 * page to arrive(), which dispatches it; the run then moves from login to detail page to memo page
 * and on to the next order. One test goes without the browser and has the run fetch its pages from
 * a local server. The last one calls the discount calculation by itself, with no run or database
 * behind it.
 */
#include "core/AppGlobals.h"
#include "intake/capture/CollectorTestKit.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/CollectorRun.h"
#include "intake/capture/PageText.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "support/LocalHttpServer.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace taobaopages_test {

using collectortest::logEvents;

const QString Shop = QStringLiteral("淘宝小店");
const QString Host = QStringLiteral("http://127.0.0.1:9");

// One goods row of an order detail page.
QString itemRow(const QString &title, const QString &num, const QString &status,
                const QString &discount = "无优惠")
{
    // The title is in the link's title attribute while the visible text is just x, so a reader
    // that took the link text would match no staged line.
    return "<tr class=\"order-item\"><td><span class=\"name\"><a title=\"" + title +
           "\" href=\"#\">x</a></span></td><td class=\"price\">10</td><td class=\"num\">" + num +
           "</td><td class=\"status\">" + status + "</td><td class=\"discount\">" + discount +
           "</td></tr>";
}

// The payment number is derived from the trade number, T1 giving PAYT1, so a value stored with the
// wrong order shows up at once.
QString detailPage(const QString &tradeNo, const QStringList &items)
{
    return "<p>订单信息 成交时间</p><span class=\"order-num\">" + tradeNo +
           "</span><span class=\"alilay-num\">PAY" + tradeNo +
           "</span><a href=\"mailto:b@example.com\">mail</a><table>" + items.join(QString()) +
           "</table>";
}

QString memoPage(const QString &tradeNoPart, const QString &memo)
{
    // tradeNoPart is markup, not a bare number. Left empty, the page names no order and the run
    // has to rely on CurrentTradeNo.
    return "<p>标记 编辑备忘 备忘信息</p>" + tradeNoPart + "<textarea>" + memo + "</textarea>";
}

class TaobaoPagesTest : public collectortest::RunTest<>
{
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // Comes after the base set-up and before makeRun, so the run is created with these hosts
        // already in place.
        collectortest::setCollectorHosts(Host);
        makeRun(Shop);
        run->ShopUser = "seller";
        // Contains both kinds of quote and a semicolon, so the login test can see whether the
        // value is escaped when it goes into a script.
        run->ShopPassword = "secret\"';";
    }

    // The page arrives and the step it was awaited for runs.
    void arrive(const QString &body)
    {
        // The markup goes to the browser and its plain text to the run, both before the dispatch,
        // since a step may read either. What happens next depends on TaskStep, which the caller
        // sets first.
        browser->body = body;
        run->PageText = PageTextOfBody(body);
        run->DispatchPageStep();
    }
};

TEST_F(TaobaoPagesTest, TheLoginLayoutDecidesTheFormAndTheAccountStaysOnTheLoginHost)
{
    struct Case
    {
        const char *page;
        const char *formId;
        bool clicksStandard;
    };
    // The first page also contains 子账户登录, the marker of the third, yet expects j_standardform. The
    // marker 什么是安全登录 therefore has to win when both are present.
    const Case cases[] = {
        {"什么是安全登录 子账户登录", "j_standardform", true},
        {"随时随地购物", "j_staticform", true},
        {"子账户登录", "j_secureform", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        // Scripts and clicks pile up in the browser, so they are cleared to let the counts below
        // speak for one layout.
        browser->scripts.clear();
        browser->clickedLinks.clear();
        browser->address = Host + "/member/login.jhtml";
        run->TaskStep = CollectorRun::LoginAwaited;
        arrive(QString::fromUtf8(c.page) +
               "<input name=\"TPL_username\"><input name=\"TPL_password\">");
        EXPECT_EQ(run->TaskStep, CollectorRun::LoggedIn);
        ASSERT_EQ(browser->scripts.size(), 1);
        // The values are passed as a quoted argument list. The double quote in the password has to
        // arrive with a backslash, or it would end the string early.
        EXPECT_TRUE(browser->scripts.first().contains(
            "[\"seller\",\"secret\\\"';\",\"" + QString::fromUtf8(c.formId) + "\"]"))
            << browser->scripts.first().toStdString();
        EXPECT_EQ(browser->clickedLinks.contains("标准登陆"), c.clicksStandard);
        EXPECT_EQ(status, "登陆淘宝网...");
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // another host gets no account: the seller signs in by hand
    browser->scripts.clear();
    // The form is the same as in the third case and just the host differs, so it is the address
    // that keeps the account out of the page.
    browser->address = "http://elsewhere.invalid/login";
    run->TaskStep = CollectorRun::LoginAwaited;
    arrive("子账户登录<input name=\"TPL_username\"><input name=\"TPL_password\">");
    EXPECT_TRUE(browser->scripts.isEmpty());
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(folder.dialogs().shown().last().text, "用户名或密码错，请手工输入！");

    // none of the layouts: nothing happens
    run->TaskStep = CollectorRun::LoginAwaited;
    arrive("淘宝 忘记密码 免费注册");
    // An unknown page leaves the step as it was, so the run can still take up the login when a
    // later page shows a known layout.
    EXPECT_EQ(run->TaskStep, CollectorRun::LoginAwaited);
}

TEST_F(TaobaoPagesTest, ThreeWaitingOrdersSkipTheSoldListAndAreReadOldestFirst)
{
    // Status 3 marks the orders as waiting for their detail page, so the run can start on them
    // straight after login.
    for (const char *tradeNo : {"T1", "T2", "T3"})
        rows::stagedOrder(tradeNo).shop(Shop).getStatus(3).key(QString(tradeNo) + "-K")
            .line(rows::stagedLine("G1", 1).title("衬衫")).add();
    run->TaskStep = CollectorRun::LoggedIn;
    arrive("已卖出的宝贝");
    EXPECT_TRUE(browser->clickedLinks.isEmpty()); // no sold list
    int opened = 0;
    for (const char *tradeNo : {"T1", "T2", "T3"}) {
        ASSERT_EQ(run->TaskStep, CollectorRun::DetailPage);
        // The bar moves when a page is opened, not when it has been read: it stands at 1 while
        // T1's page is still awaited.
        EXPECT_EQ(run->bar(3), ++opened);
        EXPECT_EQ(run->barMaximum(3), 3);
        EXPECT_EQ(run->CurrentTradeNo, tradeNo);
        EXPECT_TRUE(browser->visited.last().toString().endsWith(
            QString("biz_order_id=") + tradeNo + "&his=false"));
        arrive(detailPage(tradeNo, {itemRow("衬衫", "1", "")}));
        ASSERT_EQ(run->TaskStep, CollectorRun::MemoPage);
        // The memo page ends one order and opens the next. After T3 nothing is waiting and the run
        // stops.
        arrive(memoPage("<span>订单编号：<b>" + QString(tradeNo) + "</b></span>", "备忘"));
    }
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
    const StagedOrder first = StagedOrdersOfTradeNo("T1").value(0);
    EXPECT_EQ(first.GetStatus, GetStatusCode::Complete);
    EXPECT_EQ(first.PayID, "PAYT1");
    EXPECT_EQ(first.Email, "b@example.com");
}

TEST_F(TaobaoPagesTest, DetailLinesAreUpdatedOrDroppedOnlyWhenOneMatches)
{
    rows::stagedOrder("T1").shop(Shop).getStatus(3).key("T1-K")
        .line(rows::stagedLine("G1", 2).title("红裙").price(10))
        .line(rows::stagedLine("G2", 1).title("蓝裙").price(10))
        .line(rows::stagedLine("G3", 3).title("帽子").price(10))
        .line(rows::stagedLine("G4", 1).title("外套").price(10))
        .line(rows::stagedLine("G5", 1).title("外套").price(10))
        .add();
    run->CurrentTradeNo = "T1";
    run->TaskStep = CollectorRun::DetailPage;
    // Titles are compared without blanks, so 红 裙 on the page finds the staged 红裙. The last row
    // fits two staged lines, G4 and G5, and none can be chosen.
    arrive(detailPage("T1", {itemRow("红 裙", "2", "", "其它优惠 减5元"),
                             itemRow("蓝裙", "1", "交易已取消"),
                             itemRow("帽子", "三", ""),
                             itemRow("外 套", "1", "退款中")}));
    QStringList left;
    // Each entry reads goods number, ratio, total. 帽子 was staged with 3 pieces, but 三 is no
    // integer and counts 1, so its total is 1 × 10 and not 30.
    for (const StagedLine &line : StagedLinesOf("T1-K"))
        left << line.GoodsNO + "=" + QString::number(line.Dis) + "/" +
                    QString::number(line.TotalPrice);
    // 红裙: 1 − 5 ÷ 20; 蓝裙 cancelled and dropped; 帽子 counts 1; the two 外套 match twice
    // and keep what they had
    EXPECT_EQ(left, (QStringList{"G1=0.75/15", "G3=1/10", "G4=1/0", "G5=1/0"}));
    EXPECT_TRUE(logEvents().contains("退款或取消记录被剔除：T1(蓝裙)"));
    EXPECT_EQ(run->TaskStep, CollectorRun::MemoPage);
    EXPECT_EQ(browser->clickedLinks.last(), "备忘");
}

TEST_F(TaobaoPagesTest, TheMemoIsStoredBareAndCompletesOnlyAnOrderWithLines)
{
    rows::stagedOrder("T1").shop(Shop).getStatus(3).key("T1-K").add();
    rows::stagedOrder("T2").shop(Shop).getStatus(1).key("T2-K").add();
    run->CurrentTradeNo = "T1";
    run->TaskStep = CollectorRun::MemoPage;
    // The page names no order, so the memo goes to CurrentTradeNo. Both 已读 marks are removed and
    // the text between them is stored in TradeFlag.
    arrive(memoPage("", "[已读]尽快发[已读]"));
    EXPECT_EQ(StagedOrdersOfTradeNo("T1").value(0).TradeFlag, "尽快发");
    EXPECT_EQ(StagedOrdersOfTradeNo("T1").value(0).GetStatus, GetStatusCode::Complete);

    // opened by the first pass without lines: back to the list for the next report
    run->TaskStep = CollectorRun::MemoPage;
    arrive(memoPage("<span>订单编号：<b>T2</b></span>", "x"));
    // Neither order has lines here. T1 started at status 3 and ended Complete; T2 starts at 1 and
    // ends Listed.
    EXPECT_EQ(StagedOrdersOfTradeNo("T2").value(0).GetStatus, GetStatusCode::Listed);

    run->TaskStep = CollectorRun::MemoPage;
    arrive(memoPage("<span>订单编号：<b>T9</b></span>", "x"));
    // No staged order is numbered T9, so the memo is dropped and the failure logged with the
    // number from the page.
    EXPECT_EQ(logEvents().last(), "备注记录定位失败：T9");
}

// The pass without the browser reads the pages as the server writes them, with the browser's
// session cookies, and needs no memo page.
TEST_F(TaobaoPagesTest, WithoutTheBrowserThePagesAreFetchedAndReadRaw)
{
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        const QByteArray id = request.formValue("biz_order_id");
        // T2 gets an error instead of a page, which shows that one failed fetch does not undo what
        // was read for T1.
        if (id == "T2") {
            reply.status = 404;
            return reply;
        }
        // Here the title is in the alt text of the image, not in a link title as in itemRow, so
        // this pass has to read it from another place.
        reply.body = "<html><body><span class=\"order-num\">" + id +
                     "</span><span class=\"alilay-num\">PAY" + id +
                     "</span><a href=\"mailto:r@example.com\">m</a><table>"
                     "<tr class=\"order-item\"><td><img alt=\"红 裙\" src=\"x.jpg\"></td>"
                     "<td class=\"price\">10</td><td class=\"num\">2</td>"
                     "<td class=\"status\"></td><td class=\"discount\">其它优惠 减5元</td></tr>"
                     "<tr class=\"order-item\"><td><img alt=\"外套\" src=\"y.jpg\"></td>"
                     "<td class=\"price\">10</td><td class=\"num\">1</td>"
                     "<td class=\"status\"></td><td class=\"discount\">无优惠</td></tr>"
                     "</table></body></html>";
        return reply;
    });
    // Replaces the seller host from SetUp and has to be set before the pass begins, or the
    // requests would not reach this server.
    Settings::setValue(CollectorHosts::TaobaoSellerHostKey, server.baseUrl());
    browser->cookieHeader = "session=abc";
    BaseSettings.bIE8 = true;
    rows::stagedOrder("T1").shop(Shop).getStatus(3).key("T1-K").memo("旧备忘")
        .line(rows::stagedLine("G1", 2).title("红裙").price(10))
        .line(rows::stagedLine("G4", 1).title("外套").price(10))
        .line(rows::stagedLine("G5", 1).title("外套").price(10))
        .add();
    rows::stagedOrder("T2").shop(Shop).getStatus(3).key("T2-K").add();
    // The pass is over when this call returns, so the results can be checked directly without
    // feeding any page.
    run->BeginDetailPass();

    // One request for each order, the failed one included. A memo page would have added a third.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().first().header("Cookie"), "session=abc");
    const StagedOrder read = StagedOrdersOfTradeNo("T1").value(0);
    EXPECT_EQ(read.GetStatus, GetStatusCode::Complete);
    EXPECT_EQ(read.PayID, "PAYT1");
    EXPECT_EQ(read.Email, "r@example.com");
    EXPECT_EQ(read.TradeFlag, "旧备忘"); // no memo page in this pass
    // Same sum as in the browser pass: 2 × 10 less 5 leaves 15 of 20.
    EXPECT_DOUBLE_EQ(StagedLinesOf("T1-K").first().Dis, 0.75);
    // A line that cannot be matched is logged but does not hold the order back: T1 still became
    // Complete.
    EXPECT_TRUE(logEvents().contains("订单记录定位失败：T1")); // the two 外套
    // a page that cannot be had waits for the next task
    EXPECT_EQ(StagedOrdersOfTradeNo("T2").value(0).GetStatus, 3);
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
    EXPECT_FALSE(QFile::exists(QDir(AppDir).filePath("temp.txt")));
}

// The ratio, and the line's total: quantity × price less the discounts, exactly, which is what
// quantity × price × ratio comes to.
TEST(TaobaoRatioTest, DiscountTextsGiveTheirRatios)
{
    // An empty total stands for an amount that MoneyFigure could not keep.
    struct Case
    {
        const char *discount, *quantity, *price;
        double ratio;
        int count;
        const char *total;
    };
    // Several discounts in one text add up: 2 and 3 off 10 leave 5, a ratio of 0.5. With a price
    // of 0 there is nothing to divide by and the ratio stays 1. In the row with 0.0001 the product
    // is 749466780572.4432, and a double of that size cannot hold four exact decimals, so the
    // total must not be worked out from the ratio.
    const Case cases[] = {
        {"无优惠", "2", "10", 1, 2, "20"},
        {"其它优惠 减5元", "2", "10", 0.75, 2, "15"},
        {"优惠2元 减3元", "1", "10", 0.5, 1, "5"},
        {"优惠2元", "x", "10", 0.8, 1, "8"},  // a quantity that is no integer counts 1
        {"优惠abc元", "1", "10", 1, 1, "10"}, // no number: no discount
        {"优惠2元", "1", "abc", 1, 1, "0"},   // price 0
        {"优惠0.0001元", "3", "249822260190.8144", 1, 3, "749466780572.4431"},
        {"无优惠", "3", "922337203685477", 1, 3, ""}, // beyond the range: the total says so
    };
    for (const Case &c : cases) {
        // Starts at 0, so the count of 1 expected for an unreadable quantity has to be written by
        // the call.
        int quantity = 0;
        double price = 0;
        MoneyFigure total;
        EXPECT_NEAR(CollectorRun::TaobaoLineRatio(
                        QString::fromUtf8(c.discount), QString::fromUtf8(c.quantity),
                        QString::fromUtf8(c.price), &quantity, &price, &total),
                    c.ratio, 1e-12)
            << c.discount;
        EXPECT_EQ(quantity, c.count) << c.discount;
        // kept() is asked before text(), because three times the last price, 2767011611056431, is
        // too large to be kept as an amount.
        EXPECT_EQ(total.kept() ? total.text() : QString(), QString::fromUtf8(c.total))
            << c.discount;
    }
}

} // namespace taobaopages_test
