/*
 * Drives the real web engine, through the EmbeddedBrowser interface, against pages served by a
 * LocalHttpServer inside the test process. The tests mostly take the same path: set the server's
 * handler, create the browser in a host widget, start a signal spy, navigate, wait for
 * documentComplete, then compare what the page gave back or what the server was asked for. Answers
 * arrive through the event loop, so waits of up to 30 seconds stand between a request and its
 * checks. The main function at the end prepares the environment and installs the engine before the
 * application object exists, which the tests rely on.
 */
#include "companion/TaobaoTradePage.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/PageText.h"
#include "order/registration/OrderTextExtraction.h"
#include "order/review/Contact.h"
#include "order/shipping/Gatheringconsigment.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/webview/WebEngineBrowser.h"
#include "support/LocalHttpServer.h"
#include "support/RowBuilders.h"
#include "support/TestHome.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Both forms hold a nickname field, spelled BuyerNick in one and buyerNick in the other, so the
// form's name has to decide which one is filled and sent. The page field is there to show that
// inputs the caller does not mention go along with the query.
const QByteArray SoldPage =
    "<html><head><meta charset='utf-8'></head><body>"
    "<p>已卖出的宝贝 &amp; more&nbsp;</p>"
    "<form name='QueryConditionForm' action='/query' method='get'>"
    "<input name='BuyerNick' value=''><input name='page' value='1'></form>"
    "<form name='other' action='/other' method='get'><input name='buyerNick'></form>"
    "</body></html>";

// The real engine against a page of the local server: what a window asks of the browser
// reaches the page, and the nickname arrives as plain text whatever it holds.
TEST(WebEngineBrowserTest, ReadsTheBodyAndSubmitsTheBuyerQuery)
{
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        reply.body =
            request.path() == "/sold" ? SoldPage : QByteArray("<html><body>ok</body></html>");
        return reply;
    });
    // Locals are destroyed in reverse order, so the browser goes before the host widget it was
    // created with, and the server outlives both.
    QWidget host;
    std::unique_ptr<EmbeddedBrowser> browser = createEmbeddedBrowser(&host);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->widget(), nullptr);
    browser->setSilent(true);
    // The spy must exist before navigate is called: it records only signals emitted after its
    // construction.
    QSignalSpy loads(browser.get(), &EmbeddedBrowser::documentComplete);

    browser->navigate(QUrl(server.baseUrl() + QStringLiteral("/sold")));
    ASSERT_TRUE(loads.wait(30000));
    EXPECT_EQ(browser->currentAddress(), server.baseUrl() + QStringLiteral("/sold"));

    QString body;
    bool answered = false;
    // The HTML comes by callback, not as a return value. The lambda writes to the locals by
    // reference, and qWaitFor keeps events running until the flag is set.
    browser->requestBodyHtml([&](const QString &html) {
        body = html;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000));
    // The body is serialized HTML, not plain text: the ampersand stays &amp; and the no-break
    // space stays &nbsp;.
    EXPECT_TRUE(body.contains(QStringLiteral("已卖出的宝贝 &amp; more&nbsp;")))
        << body.toStdString();

    // The quotes, the backslash and the closing script tag would each break a script or markup
    // into which the nickname was pasted unescaped. The server must get back exactly this string.
    const QString nick = QStringLiteral("买\"家'\\</script><b>x");
    loads.clear();
    // Form and field are asked for in lower case while the page writes QueryConditionForm and
    // BuyerNick, so both names have to match without regard to case.
    browser->submitForm(QStringLiteral("queryconditionform"), QStringLiteral("buyernick"), nick);
    ASSERT_TRUE(loads.wait(30000));
    ASSERT_FALSE(server.requests().isEmpty());
    const LocalHttpServer::Request &query = server.requests().last();
    EXPECT_EQ(query.path(), QByteArray("/query"));
    EXPECT_EQ(QString::fromUtf8(query.formValue("BuyerNick")), nick);
    EXPECT_EQ(query.formValue("page"), QByteArray("1"));
    for (const LocalHttpServer::Request &request : server.requests())
        EXPECT_NE(request.path(), QByteArray("/other"));
}

// The link to /other is a decoy that must not be followed. The cell has a lower-case sdealid
// attribute and a quoted class, which is how the engine writes markup and not how the collector's
// markers expect it.
const QByteArray CollectorPage =
    "<html><head><meta charset='utf-8'></head><body>"
    "<table><tr><td class=\"fontSize14\" sdealid=\"D100\">红色 连衣裙</td></tr></table>"
    "<a href='/other'>其它</a> <a href='/clicked'>下一页</a> "
    "<a href='/report.csv'>下载报表</a>"
    "</body></html>";

// The body HTML a window asks for, once the engine has answered.
QString bodyOf(EmbeddedBrowser &browser)
{
    // A function that returns a value cannot use ASSERT, so a timeout is recorded as a failure and
    // the caller gets an empty string.
    QString body;
    bool answered = false;
    browser.requestBodyHtml([&](const QString &html) {
        body = html;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000)) << "the engine did not answer";
    return body;
}

// What the web order collector asks of the engine: the page read in the form its markers are
// written against, a link clicked by its text, and a download kept in tempCSV.
TEST(WebEngineBrowserTest, ServesTheOrderCollector)
{
    TestProgramFolder folder;
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &request) {
        LocalHttpServer::Reply reply;
        // The attachment header makes the engine download the answer instead of showing it. Its
        // filename, OrderList.csv, differs from the address, report.csv, so the test can tell
        // which of the two names the saved file.
        if (request.path() == "/report.csv") {
            reply.contentType = "text/csv";
            reply.headers.append(
                qMakePair(QByteArray("Content-Disposition"),
                          QByteArray("attachment; filename=\"OrderList.csv\"")));
            reply.body = "订单编号,买家会员名\r\nT1,buyer\r\n";
        } else {
            reply.body = request.path() == "/orders" ? CollectorPage
                                                     : QByteArray("<html><body>ok</body></html>");
        }
        return reply;
    });
    QWidget host;
    std::unique_ptr<EmbeddedBrowser> browser = createEmbeddedBrowser(&host);
    ASSERT_NE(browser, nullptr);
    browser->setSilent(true);
    const QString downloads = CollectorDownloadFolder();
    QDir().mkpath(downloads);
    browser->setDownloadFolder(downloads);
    QSignalSpy loads(browser.get(), &EmbeddedBrowser::documentComplete);
    browser->navigate(QUrl(server.baseUrl() + QStringLiteral("/orders")));
    ASSERT_TRUE(loads.wait(30000));
    EXPECT_FALSE(browser->isLoading());

    // The cell served as <td class="fontSize14" sdealid="D100"> must come out with an upper-case
    // tag, the class unquoted and sDealId in mixed case with its quotes kept.
    const QString text = PageTextOfBody(bodyOf(*browser));
    EXPECT_TRUE(text.contains(QStringLiteral("<TD class=fontSize14 sDealId=\"D100\">红色 连衣裙</TD>")))
        << text.toStdString();

    QSignalSpy saved(browser.get(), &EmbeddedBrowser::downloadFinished);
    browser->clickLinkByText(QStringLiteral("下载报表"));
    ASSERT_TRUE(saved.wait(30000));
    // The signal carries the saved file's path as its first argument and whether the download
    // succeeded as its second.
    EXPECT_TRUE(saved.first().at(1).toBool());
    const QString file = QDir(downloads).filePath(QStringLiteral("OrderList.csv"));
    EXPECT_EQ(saved.first().at(0).toString(), file);
    EXPECT_TRUE(QFile::exists(file));

    loads.clear();
    browser->clickLinkByText(QStringLiteral("下一页"));
    ASSERT_TRUE(loads.wait(30000));
    EXPECT_EQ(browser->currentAddress(), server.baseUrl() + QStringLiteral("/clicked"));
    for (const LocalHttpServer::Request &request : server.requests())
        EXPECT_NE(request.path(), QByteArray("/other"));
    // Only the returned bool is checked; the new title is not read back.
    EXPECT_TRUE(browser->runPageScript(QStringLiteral("document.title = 'x';")));
}

// A missing page process is reported by the browser, and the program goes on.
TEST(WebEngineBrowserTest, AMissingPageProcessIsAFailureNotAnEnd)
{
    // The bad path is needed only while the browser is created. The earlier value is put back
    // before the first assertion, since a failing ASSERT leaves the test at once and would hand
    // the bad path to later tests in this process.
    const QByteArray before = qgetenv("QTWEBENGINE_PROCESS_PATH");
    qputenv("QTWEBENGINE_PROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    QWidget host;
    std::unique_ptr<EmbeddedBrowser> browser = createEmbeddedBrowser(&host);
    if (before.isEmpty())
        qunsetenv("QTWEBENGINE_PROCESS_PATH");
    else
        qputenv("QTWEBENGINE_PROCESS_PATH", before);
    ASSERT_NE(browser, nullptr);
    // The browser object exists even though its engine could not start: failure() names the
    // missing path, widget() is null, and navigate leaves the address empty. Callers therefore
    // have to test the widget as well as the pointer.
    EXPECT_TRUE(browser->failure().contains("/nonexistent/QtWebEngineProcess"))
        << browser->failure().toStdString();
    EXPECT_EQ(browser->widget(), nullptr);
    browser->navigate(QUrl("http://127.0.0.1:1/"));
    EXPECT_EQ(browser->currentAddress(), QString());
}

// The review and shipping windows with the real engine (as root on test machines): both
// open, their web tab holds the engine's view, and the view loads a page.
TEST(WebEngineBrowserTest, OrderWindowsRunTheEngine)
{
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &) {
        LocalHttpServer::Reply reply;
        reply.body = "<html><body>ok</body></html>";
        return reply;
    });
    TestProgramFolder folder;
    // One order for each window's stage, so each list must show exactly one row; two would mean
    // that a window lists the other's stage.
    rows::order("A").stage("确认订单").add();
    rows::order("B").stage("收款发货").add();
    // A failing ASSERT in here leaves only this lambda, so the second window is still checked when
    // the first one fails.
    const auto check = [&](OrderStageFrame &window) {
        window.resize(1200, 700);
        window.show();
        QCoreApplication::processEvents();
        // The engine starts with the web tab, not with the window.
        EXPECT_EQ(window.CppWebBrowser1, nullptr) << window.windowTitle().toStdString();
        // No events are processed between this call and the next check, so the tab change itself
        // has to create the browser.
        window.PageControl1->setCurrentWidget(window.TabSheet2);
        ASSERT_NE(window.CppWebBrowser1, nullptr) << window.windowTitle().toStdString();
        EXPECT_EQ(window.TabSheet2->findChild<QLabel *>("WebTabFailure"), nullptr);
        ASSERT_NE(window.CppWebBrowser1->widget(), nullptr);
        EXPECT_EQ(window.CppWebBrowser1->widget()->parentWidget(), window.TabSheet2);
        QSignalSpy loads(window.CppWebBrowser1, &EmbeddedBrowser::documentComplete);
        window.CppWebBrowser1->navigate(QUrl(server.baseUrl() + QStringLiteral("/page")));
        EXPECT_TRUE(loads.wait(30000)) << window.windowTitle().toStdString();
        EXPECT_EQ(window.ListView2->rows()->rowCount(), 1);
    };
    TForm_contact review;
    check(review);
    // The review window is still open here, so two engine views live side by side in one process.
    TForm_gatheringconsigment shipping;
    check(shipping);
}

// A Taobao trade page as the old browser wrote it.
const QString OldTaobaoPage = QStringLiteral(
    "<DIV>尽享淘宝乐趣</DIV>\r\n<SPAN class=order-num>123456789</SPAN>\r\n"
    "<SPAN class=alilay-num>2012031900001</SPAN>\r\n"
    "<SPAN class=trade-time>2012-03-19 10:20:30</SPAN>\r\n"
    "<SPAN class=nickname>买家小王</SPAN>\r\n<A href=\"mailto:wang@example.com\">邮件</A>\r\n"
    "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TH>收货地址：</TH>\r\n"
    "<TD>王小明，13800138000，，浙江省 杭州市 西湖区 文三路1号，310000</TD></TR>\r\n"
    "<TR>\r\n<TH>运送方式：</TH>\r\n<TD>快递</TD></TR>\r\n"
    "<TR>\r\n<TH>买家留言：</TH>\r\n<TD colSpan=3>请尽快发货</TD></TR></TBODY></TABLE>\r\n"
    "<DIV class=memo>备忘：<BR>老客户</DIV>\r\n<TABLE>\r\n<TBODY>\r\n"
    "<TR class=order-item>\r\n<TD><SPAN class=name><A title=\"连衣裙 [A001]\" "
    "href=\"http://item/1\">连衣裙</A></SPAN><DIV class=props><SPAN>颜色:红</SPAN>"
    "<SPAN>尺码:M</SPAN></DIV><SPAN>套餐：情侣装</SPAN></TD>\r\n<TD class=price>50.00</TD>\r\n"
    "<TD class=num>2</TD>\r\n<TD class=discount>省5.00元</TD>\r\n"
    "<TD class=status>等待发货</TD></TR>\r\n"
    "<TR><TH class=post-fee>运费</TH><TD class=post-fee><SPAN>10.00</SPAN></TD></TR>"
    "</TBODY></TABLE>");

// The companion's bookmarklet hands over the page as today's engine writes it; read in the
// old form, it gives what the old page gave.
TEST(WebEngineBrowserTest, TheCompanionReadsTheEnginesPageAsTheOldOne)
{
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &) {
        LocalHttpServer::Reply reply;
        reply.body = "<html><head><meta charset='utf-8'></head><body>" +
                     OldTaobaoPage.toUtf8() + "</body></html>";
        return reply;
    });
    QWidget host;
    std::unique_ptr<EmbeddedBrowser> browser = createEmbeddedBrowser(&host);
    ASSERT_NE(browser, nullptr);
    browser->setSilent(true);
    QSignalSpy loads(browser.get(), &EmbeddedBrowser::documentComplete);
    browser->navigate(QUrl(server.baseUrl() + QStringLiteral("/trade")));
    ASSERT_TRUE(loads.wait(30000));
    const QString engines = bodyOf(*browser);
    // Guards the test's worth: if the engine kept upper-case tags, the comparison below would only
    // read the old form twice.
    ASSERT_FALSE(engines.contains(QStringLiteral("<TD")));

    const ParsedPage expected = ParseTaobaoTradePage(OldTaobaoPage);
    // HTML parsing turns CR LF into LF, so the line ends are put back before the page is read.
    const ParsedPage read = ParseTaobaoTradePage(ToCrLfLineEnds(engines));
    EXPECT_EQ(read.orderNo, expected.orderNo);
    EXPECT_EQ(read.payNo, expected.payNo);
    EXPECT_EQ(read.time, expected.time);
    EXPECT_EQ(read.nickname, expected.nickname);
    EXPECT_EQ(read.email, expected.email);
    EXPECT_EQ(read.postage, QStringLiteral("10"));
    // The address cell is split at its full-width commas into name, phone, an empty part, address
    // and postcode.
    EXPECT_EQ(read.name, QStringLiteral("王小明"));
    EXPECT_EQ(read.phone, expected.phone);
    EXPECT_EQ(read.address, expected.address);
    EXPECT_EQ(read.postcode, QStringLiteral("310000"));
    EXPECT_EQ(read.shipText, QStringLiteral("快递"));
    // The message marker stops before the cell's attributes, which stay in the text.
    EXPECT_EQ(read.message, expected.message);
    // The engine writes colspan="3" where the old page has colSpan=3; both have to end as the same
    // text.
    EXPECT_EQ(read.message, QStringLiteral("colSpan3请尽快发货"));
    EXPECT_EQ(read.memo, QStringLiteral("老客户"));
    EXPECT_EQ(read.notices, expected.notices);
    EXPECT_TRUE(read.linesFirst);
    ASSERT_EQ(read.lines.size(), 1);
    ASSERT_EQ(expected.lines.size(), 1);
    EXPECT_EQ(read.lines.first().tradeName, expected.lines.first().tradeName);
    EXPECT_EQ(read.lines.first().spec, expected.lines.first().spec);
    // Two pieces at 50.00 make 100.00, and 5.00 off leaves 95.00, hence 0.95.
    EXPECT_DOUBLE_EQ(read.lines.first().discount, 0.95);
}

} // namespace

// The order matters: the environment variables have to be set before Qt and the engine read them,
// and Qt WebEngine has to be set up before the QApplication is constructed. Variables that already
// hold a value are kept, so a caller can choose another platform or other engine flags.
int main(int argc, char *argv[])
{
    IsolateUserFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No sandbox switch here: run as root (as test machines often are), the engine starts only
    // because installWebEngineBrowser switches its sandbox off, as it does in Kelvo.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    installWebEngineBrowser();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The factory is emptied while the application object still exists, which is why the result is
    // held back until afterwards.
    setEmbeddedBrowserFactory({});
    return result;
}
