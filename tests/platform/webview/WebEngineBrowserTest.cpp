#include "platform/http/EmbeddedBrowser.h"
#include "platform/webview/WebEngineBrowser.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's sandbox refuses to run as root, as test machines often do.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    installWebEngineBrowser();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    setEmbeddedBrowserFactory({});
    return result;
}
