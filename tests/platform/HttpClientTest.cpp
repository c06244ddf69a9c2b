/*
 * Drives Http::Client against a LocalHttpServer in the same process and checks both ends of the
 * exchange: the Response handed to the caller and the requests the server recorded. The reply or
 * handler has to be set before the request goes out, since sending blocks until the exchange is
 * over. Events still run during that wait, so the tests stop a run or close a dialog in
 * mid-exchange from zero timers queued by the server's handler. Apart from the transfers, the form
 * encoding and the joining of addresses are checked on their own.
 */
#include "platform/http/HttpClient.h"
#include "support/HttpLimits.h"
#include "support/LocalHttpServer.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

using Reply = LocalHttpServer::Reply;

// A port on which nothing listens.
quint16 closedPort()
{
    // The port is read while the server still holds it. The server is gone by the time the caller
    // gets the number, which is what leaves the port without a listener.
    LocalHttpServer server;
    return server.port();
}

// A peer that sends a byte every 20 ms of a reply that would take ten seconds.
Reply dripping()
{
    Reply drip;
    // 500 bytes at 20 ms each make the ten seconds. The gaps are short, so a limit on silence
    // alone would not end the transfer; it takes a limit on the whole exchange or a stop.
    drip.body = QByteArray(500, 'x');
    drip.dripMs = 20;
    return drip;
}

} // namespace

TEST(HttpFormTest, EncodesFieldsInOrderAsFormText)
{
    struct Case
    {
        QString name;
        QString value;
        QByteArray encoded;
    };
    // A space becomes a plus sign, so a real plus has to be escaped as %2B or the receiver could
    // not tell them apart. Text goes out as its UTF-8 bytes, three for the one Chinese character,
    // and an empty value still keeps its name and equals sign.
    const QList<Case> cases = {
        {"a", "1 2", "a=1+2"},
        {"b", "中", "b=%E4%B8%AD"},
        {"c", "x&y=z", "c=x%26y%3Dz"},
        {"d", "-._~", "d=-._~"},
        {"e", "", "e="},
        {"f", "+/%", "f=%2B%2F%25"},
    };
    // Gathers the same fields in one form, to check that they are joined by & in the order they
    // were added.
    Http::Form all;
    QList<QByteArray> expected;
    for (const Case &c : cases) {
        Http::Form one;
        one.add(c.name, c.value);
        EXPECT_EQ(one.encoded(), c.encoded) << c.name.toStdString();
        all.add(c.name, c.value);
        expected.append(c.encoded);
    }
    EXPECT_EQ(all.encoded(), expected.join('&'));

    // addBytes takes a value already encoded by the caller: the two GBK bytes D6 D0 are escaped as
    // they stand, where add would have sent the UTF-8 bytes E4 B8 AD.
    Http::Form raw;
    raw.addBytes("g", QStringEncoder("GBK").encode(QStringLiteral("中")));
    EXPECT_EQ(raw.encoded(), "g=%D6%D0");
}

TEST(HttpClientTest, PostsTheFormWithItsHeaders)
{
    LocalHttpServer server;
    Reply answer;
    answer.body = QStringLiteral("好的").toUtf8();
    server.setReply(answer);
    Http::Client client;

    Http::Request request;
    request.method = Http::Request::Method::Post;
    // The address has a query of its own, which must stay in the request target while the form
    // travels in the body.
    request.url = QUrl(server.baseUrl() + "/api/call.xhtml?x=1");
    // The names are deliberately out of alphabetical order, so a form that sorted its fields would
    // fail the comparison below.
    request.form.add("zeta", "1");
    request.form.add("alpha", "商品 A&B");
    request.form.add("mid", "");
    request.headers = {{"Accept", "text/html, */*"}};
    const Http::Response response = client.send(request);

    EXPECT_TRUE(response.ok()) << response.errorText.toStdString();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.attemptsMade, 1);
    EXPECT_EQ(response.text(), "好的");
    // Must stop the test on failure, because first() on an empty list is not allowed.
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &received = server.requests().first();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/api/call.xhtml?x=1");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.header("Accept"), "text/html, */*");
    // Compared as an ordered list: the order, the UTF-8 bytes and the field with an empty value
    // must all survive the trip.
    const LocalHttpServer::HeaderList expected = {
        {"zeta", "1"}, {"alpha", QStringLiteral("商品 A&B").toUtf8()}, {"mid", ""}};
    EXPECT_EQ(received.formFields(), expected);
}

TEST(HttpClientTest, ReadsTheAnswerInItsCharset)
{
    const QByteArray gbk = QStringEncoder("GBK").encode(QStringLiteral("对不起，无权访问"));
    struct Case
    {
        QByteArray contentType;
        QByteArray body;
    };
    // Each row must decode to the same sentence. The third has its charset name in quotes, which
    // must not become part of the name; the fourth names none and is read as UTF-8 because its
    // bytes are valid as such.
    const QList<Case> cases = {
        {"text/html; charset=utf-8", QStringLiteral("对不起，无权访问").toUtf8()},
        {"text/html; charset=GBK", gbk},
        {"text/xml; charset=\"gb2312\"", gbk},
        {"text/html", QStringLiteral("对不起，无权访问").toUtf8()},
        {"text/html", gbk}, // no charset and not UTF-8: the platforms' own code page
    };
    LocalHttpServer server;
    Http::Client client;
    for (const Case &c : cases) {
        Reply reply;
        reply.contentType = c.contentType;
        reply.body = c.body;
        server.setReply(reply);
        const Http::Response response = client.get(QUrl(server.baseUrl() + "/"));
        EXPECT_EQ(response.text(), QStringLiteral("对不起，无权访问")) << c.contentType.data();
    }
}

TEST(HttpClientTest, LeavesRedirectsToTheCaller)
{
    LocalHttpServer server;
    Reply redirect;
    redirect.status = 302;
    // The target is relative and must reach the caller unchanged, since it is the caller who
    // decides whether to go there.
    redirect.headers = {{"Location", "/elsewhere?top_session=abc"}};
    server.setReply(redirect);
    Http::Client client;

    const Http::Response response = client.get(QUrl(server.baseUrl() + "/start"));
    EXPECT_EQ(response.status, 302);
    // A 302 counts as success here, not as a failure to be retried; the single request counted
    // below shows that it was neither followed nor repeated.
    EXPECT_TRUE(response.ok());
    // Asked for in lower case although the server sent "Location": header names are matched
    // without regard to case.
    EXPECT_EQ(response.header("location"), "/elsewhere?top_session=abc");
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpClientTest, SendsBackTheCookiesItReceived)
{
    LocalHttpServer server;
    // Only /login sets the cookie, so a cookie arriving with /orders can only have come from the
    // client's own store.
    server.setHandler([](const LocalHttpServer::Request &request) {
        Reply reply;
        if (request.path() == "/login")
            reply.headers = {{"Set-Cookie", "sid=S123; Path=/"}};
        return reply;
    });
    Http::Client client;
    client.get(QUrl(server.baseUrl() + "/login"));
    client.get(QUrl(server.baseUrl() + "/orders"));

    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[0].header("Cookie").isEmpty());
    EXPECT_EQ(server.requests()[1].header("Cookie"), "sid=S123");

    // Cookies belong to one client object. A second client on the same server starts with none, so
    // two sessions do not mix.
    Http::Client otherSession;
    otherSession.get(QUrl(server.baseUrl() + "/orders"));
    EXPECT_TRUE(server.requests()[2].header("Cookie").isEmpty());
}

TEST(HttpClientTest, TriesAgainAfterAFailure)
{
    LocalHttpServer server;
    int calls = 0;
    server.setHandler([&calls](const LocalHttpServer::Request &) {
        ++calls;
        Reply reply;
        // Calls one and two fail with different server errors and the third succeeds, so three of
        // the four permitted attempts are used and the fourth is never made.
        if (calls == 1)
            reply.status = 503;
        else if (calls == 2)
            reply.status = 500;
        else
            reply.body = "done";
        return reply;
    });
    Http::Client client;
    Http::Request request;
    request.url = QUrl(server.baseUrl() + "/");
    request.attempts = 4;

    const Http::Response response = client.send(request);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.attemptsMade, 3);
    EXPECT_EQ(response.body, "done");
    // The errors of the earlier attempts must not linger in a response that succeeded in the end.
    EXPECT_TRUE(response.errorText.isEmpty());
}

TEST(HttpClientTest, ReportsFailureAfterTheLastAttempt)
{
    struct Case
    {
        const char *what;
        Reply reply;
        int status;
    };
    Reply error;
    error.status = 500;
    error.body = "broken";
    Reply dropped;
    dropped.dropConnection = true;
    // Status 0 means that no HTTP answer came at all, as opposed to an answer that reports an
    // error.
    const QList<Case> cases = {{"error status", error, 500}, {"dropped", dropped, 0}};
    for (const Case &c : cases) {
        // A new server for each case, so that its request count starts from zero.
        LocalHttpServer server;
        server.setReply(c.reply);
        Http::Client client;
        Http::Request request;
        // Failed posts are repeated just like other requests: the caller asks for four attempts
        // and gets four.
        request.method = Http::Request::Method::Post;
        request.url = QUrl(server.baseUrl() + "/");
        request.attempts = 4;
        const Http::Response response = client.send(request);
        EXPECT_TRUE(response.failed()) << c.what;
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(response.attemptsMade, 4) << c.what;
        // Qt itself may send a request once more on a connection closed before any answer.
        if (c.status != 0)
            EXPECT_EQ(server.requests().size(), 4) << c.what;
        else
            EXPECT_GE(server.requests().size(), 4) << c.what;
        EXPECT_FALSE(response.errorText.isEmpty()) << c.what;
    }

    Http::Client client;
    Http::Request request;
    // Nothing accepts the connection here, so there is no server to count requests; attemptsMade
    // alone shows that a refused connection is tried again.
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
    request.attempts = 2;
    const Http::Response refused = client.send(request);
    EXPECT_TRUE(refused.failed());
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.attemptsMade, 2);
}

TEST(HttpClientTest, GivesUpAStalledTransfer)
{
    LocalHttpServer server;
    Reply silent;
    silent.silent = true;
    server.setReply(silent);
    Http::Client client;
    Http::Request request;
    request.url = QUrl(server.baseUrl() + "/slow");
    // The server never answers, so only this limit can end the wait. The five seconds allowed
    // below are generous, to leave room for a slow machine.
    request.timeoutMs = 300;

    QElapsedTimer clock;
    clock.start();
    const Http::Response response = client.send(request);
    EXPECT_TRUE(response.failed());
    EXPECT_EQ(response.status, 0);
    EXPECT_LT(clock.elapsed(), 5000);
}

// However the bytes trickle in, one try ends at the total limit and is not tried again; a
// reply longer than the size limit is dropped, whether it says so or it just keeps coming.
TEST(HttpClientTest, EveryExchangeEndsWithinItsLimits)
{
    LocalHttpServer server;
    // Total time first, then size in bytes, in force until the end of the test. In 300 ms only
    // about 15 dripped bytes can arrive, far below 1000, so it is the time limit that ends the
    // first exchange.
    const testkit::ScopedHttpLimits limits(300, 1000);
    Http::Client client;
    Http::Request request;
    request.url = QUrl(server.baseUrl() + "/drip");
    request.attempts = 3;

    server.setReply(dripping());
    QElapsedTimer clock;
    clock.start();
    Http::Response response = client.send(request);
    EXPECT_TRUE(response.failed());
    EXPECT_TRUE(response.overLimit);
    // The bytes that did arrive are discarded, so a caller cannot mistake a part for the whole
    // reply.
    EXPECT_TRUE(response.body.isEmpty());
    // Three attempts were allowed, but passing a limit is final, unlike the errors that are
    // retried.
    EXPECT_EQ(response.attemptsMade, 1);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_LT(clock.elapsed(), 3000);

    // The size limit is inclusive: 1000 bytes pass whole, 1001 are one too many and leave an empty
    // body.
    const struct
    {
        int size;
        int dripMs;
        bool over;
    } sizes[] = {{1000, 0, false}, {1001, 0, true}, {5000000, 0, true}};
    for (const auto &c : sizes) {
        SCOPED_TRACE(c.size);
        Reply answer;
        answer.body = QByteArray(c.size, 'y');
        answer.dripMs = c.dripMs;
        server.setReply(answer);
        response = client.send(request);
        EXPECT_EQ(response.failed(), c.over);
        EXPECT_EQ(response.overLimit, c.over);
        EXPECT_EQ(response.body.size(), c.over ? 0 : c.size);
    }
}

// A stop ends the exchange under way at once, and no later exchange of the run is sent.
TEST(HttpClientTest, AStoppedRunEndsItsExchangesAtOnce)
{
    LocalHttpServer server;
    Http::Client client;
    {
        // The handler below refers to this run, whose life ends with the block, so a plain reply
        // is set before the next request is sent.
        Http::Run run;
        // Stopped once the server has the request and begins its slow answer.
        server.setHandler([&run](const LocalHttpServer::Request &) {
            // Queued instead of called directly, so that the handler first returns its reply and
            // the stop arrives while the client is waiting for the slow body.
            QTimer::singleShot(0, [&run] { run.stop(); });
            return dripping();
        });
        QElapsedTimer clock;
        clock.start();
        Http::Response response = client.get(QUrl(server.baseUrl() + "/drip"));
        EXPECT_TRUE(response.failed());
        EXPECT_TRUE(response.stopped);
        EXPECT_EQ(response.errorText, "已停止");
        EXPECT_LT(clock.elapsed(), 3000);

        response = client.get(QUrl(server.baseUrl() + "/later"));
        EXPECT_TRUE(response.stopped);
        // Still only the first request: the later one was refused before it reached the server.
        EXPECT_EQ(server.requests().size(), 1);
    }
    // A new run sends again.
    server.setReply(Reply());
    Http::Run next;
    EXPECT_TRUE(client.get(QUrl(server.baseUrl() + "/again")).ok());
}

// While an exchange waits the windows take no input, but a dialog may still be closed, and its
// closing can stop the exchange.
TEST(HttpClientTest, WhileWaitingInputIsDroppedButADialogMayClose)
{
    LocalHttpServer server;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button.show();
    QDialog dialog;
    dialog.show();
    Http::Run run;
    // Closing a visible QDialog rejects it, so this connection is the path from the user's close
    // to the end of the exchange.
    QObject::connect(&dialog, &QDialog::rejected, [&run] { run.stop(); });
    // Once the exchange is under way: a click, then the dialog closed.
    server.setHandler([&](const LocalHttpServer::Request &) {
        // The click is queued before the close, so it falls while the exchange is still waiting.
        // After the close the run is stopped and the click would prove nothing.
        QTimer::singleShot(0, &button, [&button] { QTest::mouseClick(&button, Qt::LeftButton); });
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        return dripping();
    });

    Http::Client client;
    const Http::Response response = client.get(QUrl(server.baseUrl() + "/drip"));
    EXPECT_TRUE(response.stopped);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(dialog.isVisible());
    // Afterwards the button takes clicks again.
    QTest::mouseClick(&button, Qt::LeftButton);
    // Exactly one: the click made during the wait was dropped, not kept back and delivered later.
    EXPECT_EQ(clicks, 1);
}

TEST(HttpClientTest, JoinsHostSettingAndPath)
{
    // The query in the path must stay a query, with its question mark left unescaped.
    EXPECT_EQ(Http::joinUrl("http://127.0.0.1:8080", "/a/b.htm?x=1"),
              QUrl("http://127.0.0.1:8080/a/b.htm?x=1"));
    // Spaces around the host setting are trimmed, and the slash that ends it does not double the
    // one that begins the path.
    EXPECT_EQ(Http::joinUrl(" http://api.example.com/ ", "/container"),
              QUrl("http://api.example.com/container"));
}
