#include "order/review/Contact.h"
#include "order/shipping/Gatheringconsigment.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/webview/WebEngineBrowser.h"
#include "support/LocalHttpServer.h"
#include "support/RowBuilders.h"
#include "support/TestHome.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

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
    QWidget host;
    std::unique_ptr<EmbeddedBrowser> browser = createEmbeddedBrowser(&host);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->widget(), nullptr);
    browser->setSilent(true);
    QSignalSpy loads(browser.get(), &EmbeddedBrowser::documentComplete);

    browser->navigate(QUrl(server.baseUrl() + QStringLiteral("/sold")));
    ASSERT_TRUE(loads.wait(30000));
    EXPECT_EQ(browser->currentAddress(), server.baseUrl() + QStringLiteral("/sold"));

    QString body;
    bool answered = false;
    browser->requestBodyHtml([&](const QString &html) {
        body = html;
        answered = true;
    });
    for (int i = 0; i < 300 && !answered; ++i)
        QTest::qWait(100);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(body.contains(QStringLiteral("已卖出的宝贝 &amp; more&nbsp;")))
        << body.toStdString();

    const QString nick = QStringLiteral("买\"家'\\</script><b>x");
    loads.clear();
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

// A missing page process is reported by the browser, and the program goes on.
TEST(WebEngineBrowserTest, AMissingPageProcessIsAFailureNotAnEnd)
{
    const QByteArray before = qgetenv("QTWEBENGINE_PROCESS_PATH");
    qputenv("QTWEBENGINE_PROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    QWidget host;
    std::unique_ptr<EmbeddedBrowser> browser = createEmbeddedBrowser(&host);
    if (before.isEmpty())
        qunsetenv("QTWEBENGINE_PROCESS_PATH");
    else
        qputenv("QTWEBENGINE_PROCESS_PATH", before);
    ASSERT_NE(browser, nullptr);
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
    rows::order("A").stage("确认订单").add();
    rows::order("B").stage("收款发货").add();
    const auto check = [&](OrderStageFrame &window) {
        window.resize(1200, 700);
        window.show();
        QCoreApplication::processEvents();
        ASSERT_NE(window.CppWebBrowser1, nullptr) << window.windowTitle().toStdString();
        EXPECT_EQ(window.TabSheet2->findChild<QLabel *>("WebTabFailure"), nullptr);
        ASSERT_NE(window.CppWebBrowser1->widget(), nullptr);
        EXPECT_EQ(window.CppWebBrowser1->widget()->parentWidget(), window.TabSheet2);
        QSignalSpy loads(window.CppWebBrowser1, &EmbeddedBrowser::documentComplete);
        window.PageControl1->setCurrentWidget(window.TabSheet2);
        window.CppWebBrowser1->navigate(QUrl(server.baseUrl() + QStringLiteral("/page")));
        EXPECT_TRUE(loads.wait(30000)) << window.windowTitle().toStdString();
        EXPECT_EQ(window.ListView2->rows()->rowCount(), 1);
    };
    TForm_contact review;
    check(review);
    TForm_gatheringconsigment shipping;
    check(shipping);
}

} // namespace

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
    setEmbeddedBrowserFactory({});
    return result;
}
