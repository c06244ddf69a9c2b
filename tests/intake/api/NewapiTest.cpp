/*
 * Checks one exchange with the Taobao API at a time, from the settings to the result, against a
 * local HTTP server. NewAPI takes the keys, a state or trade number and a field list; once its
 * Mode is set, Execute() builds the signed form, posts it, tries up to four times and returns a
 * NewAPIResult. The tests rebuild the signed text by hand and compare its MD5 with the posted
 * sign, which ties field order, encoding and time together. Time comes from the pinned clock, so
 * timestamps, creation windows and file contents are exact. Detail replies for another trade are
 * kept in the Error folder of the test's program folder, and several tests read that folder back.
 * The last two tests call the address, settings and signature functions without a server.
 */
#include "TaobaoFixtures.h"

#include "core/AppGlobals.h"
#include "intake/api/Newapi.h"
#include "platform/datetime/Clock.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace newapi_test {

using namespace taobaofixtures;
using Reply = LocalHttpServer::Reply;

// The same moment at which the program folder sets the clock; tests count seconds on from it.
const QDateTime kPinned(QDate(2012, 3, 19), QTime(10, 0, 0));

class NewapiTest : public ::testing::Test
{
protected:
    // Built anew at each call with the address of the running server, so a test can change its
    // copy, such as the host or the app key, without touching the others.
    TaobaoApiKeys keys() const { return {server.baseUrl(), kAppKey, kSecret, kSession}; }

    NewAPIResult list(const QString &status, const QString &fields, int page = 1)
    {
        NewAPI exchange(keys(), status, fields);
        exchange.Mode = NewAPI::ListMode;
        exchange.ApiPageNo = page;
        return exchange.Execute();
    }

    // Keys without a router host stand for the fixture's own, so a test passes keys only to use
    // another account. The "tid" given as field list does not narrow the request: a detail is
    // expected to ask for its full set of fields.
    NewAPIResult detail(const QString &tid, TaobaoApiKeys with = {})
    {
        NewAPI exchange(with.RouterHost.isEmpty() ? keys() : with, tid, QStringLiteral("tid"));
        exchange.Mode = NewAPI::DetailMode;
        return exchange.Execute();
    }

    // Keeps the order in which the fields were posted, so comparing the whole list checks order,
    // absence and repetition at once.
    static QStringList names(const LocalHttpServer::Request &request)
    {
        QStringList list;
        for (const auto &[name, value] : request.formFields())
            list << QString::fromUtf8(name);
        return list;
    }

    // An empty name gives the Error folder itself, which is used below to remove it and to read
    // its permissions.
    QString errorFile(const QString &name) const
    {
        return QDir(folder.path()).filePath("Error/" + name);
    }

    // A file that can't be opened gives an empty array, just like an empty file, so a comparison
    // with the expected content also fails when the file is missing.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
    LocalHttpServer server;
};

TEST_F(NewapiTest, ADetailRequestCarriesTheFieldsInOrderAndTheSignatureOfTheSignedText)
{
    server.setReply(xmlReply(detailReply("1001")));
    const NewAPIResult result = detail("1001");

    ASSERT_FALSE(result.ApiFailed);
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/router/rest");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // The names are in alphabetical order except for sign, which comes last because it is computed
    // from all the others.
    EXPECT_EQ(names(request), QStringList({"app_key", "fields", "format", "method", "session",
                                           "sign_method", "tid", "timestamp", "v", "sign"}));
    const QString fields = "promotion_details,refund_status,created,orders,type,pay_time,"
                           "buyer_nick,title,tid,status,payment,post_fee,total_fee,seller_memo,"
                           "alipay_no,buyer_message,num,price,buyer_alipay_no,receiver_name,"
                           "receiver_state,receiver_city,receiver_district,receiver_address,"
                           "receiver_zip,receiver_mobile,receiver_phone,buyer_email,"
                           "shipping_type";
    EXPECT_EQ(request.formValue("fields"), fields.toUtf8());
    EXPECT_EQ(request.formValue("method"), "taobao.trade.fullinfo.get");
    EXPECT_EQ(request.formValue("tid"), "1001");
    EXPECT_EQ(request.formValue("timestamp"), "2012-03-19 10:00:00");
    // Names and values are joined without separators or form encoding, and the secret stands at
    // both ends. The secret itself is not among the posted fields.
    const QString signedText = kSecret + "app_key" + kAppKey + "fields" + fields +
                               "formatxmlmethodtaobao.trade.fullinfo.getsession" + kSession +
                               "sign_methodmd5tid1001timestamp2012-03-19 10:00:00v2.0" + kSecret;
    EXPECT_EQ(request.formValue("sign"), md5Hex(signedText));

    EXPECT_FALSE(result.ApiTidMismatch);
    EXPECT_EQ(result.ApiDetailReply, QString::fromUtf8(detailReply("1001")));
    // The app key, the trade number and the time of the request, separated by blanks; this is the
    // text later written to Error.ini.
    EXPECT_EQ(result.ApiRequestSummary, "12345678 1001 2012-03-19 10:00:00");
    // A matching reply leaves no file behind.
    EXPECT_FALSE(QDir(folder.path()).exists("Error"));
}

TEST_F(NewapiTest, ListRequestsCarryTheirPageAndTheCreationWindowOnlyForClosedStates)
{
    server.setReply(xmlReply(emptyReply()));
    // The fields each list request has, whatever its state. Only the closed states add the two
    // ends of the creation window.
    const QStringList plain = {"app_key", "fields",    "format",  "method",
                               "page_no", "page_size", "session", "sign_method",
                               "status",  "timestamp", "v",       "sign"};
    const struct
    {
        QString status;
        int page;
        bool window;
    } cases[] = {
        {"TRADE_CLOSED", 1, true},
        {"TRADE_CLOSED_BY_TAOBAO", 3, true},
        {"WAIT_BUYER_PAY", 12, false},
        {"WAIT_SELLER_SEND_GOODS", 1, false},
    };
    for (const auto &c : cases) {
        // One server serves all the cases, so the count of one request below holds only if the
        // earlier ones are cleared.
        server.clearRequests();
        EXPECT_FALSE(list(c.status, "tid,buyer_nick", c.page).ApiFailed);
        ASSERT_EQ(server.requests().size(), 1);
        const LocalHttpServer::Request &request = server.requests().first();
        const std::string what = c.status.toStdString();
        // The window fields are posted ahead of the rest but signed in their sorted places:
        // end_created between app_key and fields, start_created between sign_method and status.
        // The posted order is therefore not the signed order.
        EXPECT_EQ(names(request),
                  c.window ? QStringList({"end_created", "start_created"}) + plain : plain)
            << what;
        EXPECT_EQ(request.formValue("page_no"), QByteArray::number(c.page)) << what;
        EXPECT_EQ(request.formValue("page_size"), "40") << what;
        EXPECT_EQ(request.formValue("status"), c.status.toUtf8()) << what;
        EXPECT_EQ(request.formValue("method"), "taobao.trades.sold.get") << what;
        EXPECT_EQ(request.formValue("fields"), "tid,buyer_nick") << what;

        QString signedText = kSecret + "app_key" + kAppKey;
        if (c.window) {
            EXPECT_EQ(request.formValue("end_created"), "2012-03-19 10:00:00") << what;
            // Seven days back from the pinned time: 19 March 10:00 gives 12 March 10:00.
            EXPECT_EQ(request.formValue("start_created"), "2012-03-12 10:00:00") << what;
            signedText += "end_created2012-03-19 10:00:00";
        }
        signedText += "fieldstid,buyer_nickformatxmlmethodtaobao.trades.sold.getpage_no" +
                      QString::number(c.page) + "page_size40session" + kSession + "sign_methodmd5";
        if (c.window)
            signedText += "start_created2012-03-12 10:00:00";
        signedText += "status" + c.status + "timestamp2012-03-19 10:00:00v2.0" + kSecret;
        EXPECT_EQ(request.formValue("sign"), md5Hex(signedText)) << what;
    }
}

TEST_F(NewapiTest, AValueOutsideAsciiIsPostedAndSignedAsTheSameUtf8)
{
    server.setReply(xmlReply(emptyReply()));
    // The secret and the session are both non-ASCII: the session is posted and signed, the secret
    // is only signed. Two different encodings would break the signature.
    NewAPI exchange({server.baseUrl(), kAppKey, "密钥", "会话"}, "WAIT_BUYER_PAY", "tid");
    exchange.Mode = NewAPI::ListMode;
    exchange.Execute();
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.formValue("session"), QStringLiteral("会话").toUtf8());
    const QString signedText = QStringLiteral("密钥app_key") + kAppKey +
                               "fieldstidformatxmlmethodtaobao.trades.sold.getpage_no1"
                               "page_size40session会话sign_methodmd5statusWAIT_BUYER_PAY"
                               "timestamp2012-03-19 10:00:00v2.0密钥";
    EXPECT_EQ(request.formValue("sign"), md5Hex(signedText));
}

TEST_F(NewapiTest, ARetryBuildsItsOwnTimeAndSignatureAndTheSummaryKeepsTheFirst)
{
    // The server drops every connection of the first attempt (Qt may post it once more on
    // its own) and moves the clock on; the next attempt is answered.
    const QDateTime later = kPinned.addSecs(7);
    // Both modes go through the same retry, but only a detail has a summary and only a closed list
    // has a creation window, so the checks part at the end.
    for (const QString &mode : {NewAPI::ListMode, NewAPI::DetailMode}) {
        // The round before left the clock seven seconds on; without this the first attempt would
        // not carry the time the handler looks for.
        Clock::pin(kPinned);
        server.clearRequests();
        server.setHandler([&](const LocalHttpServer::Request &request) {
            // The first attempt is recognised by its timestamp and not by a count, so a repeat
            // that Qt posts by itself is dropped as well.
            if (request.formValue("timestamp") == "2012-03-19 10:00:00") {
                Clock::pin(later);
                Reply dropped;
                dropped.dropConnection = true;
                return dropped;
            }
            // One reply serves both modes: its number matches the detail asked for, and a list
            // exchange takes it as it is.
            return xmlReply(detailReply("1001"));
        });
        NewAPI exchange(keys(), mode == NewAPI::ListMode ? "TRADE_CLOSED" : "1001", "tid");
        exchange.Mode = mode;
        const NewAPIResult result = exchange.Execute();

        const std::string what = mode.toStdString();
        ASSERT_FALSE(result.ApiFailed) << what;
        // Attempts are counted, not connections, so a repeat posted by Qt does not change this
        // number.
        EXPECT_EQ(result.AttemptsMade, 2) << what;
        EXPECT_EQ(result.ReplyText, QString::fromUtf8(detailReply("1001"))) << what;
        const LocalHttpServer::Request &answered = server.requests().last();
        EXPECT_EQ(answered.formValue("timestamp"), "2012-03-19 10:00:07") << what;
        // The second attempt's fields, signed anew with its own time.
        NewAPI expected(keys(), mode == NewAPI::ListMode ? "TRADE_CLOSED" : "1001", "tid");
        expected.Mode = mode;
        // The expected form is computed for the later time and compared whole, so a field or
        // signature left over from the first attempt would show.
        LocalHttpServer::HeaderList fields;
        for (const auto &[name, value] : expected.RequestFields(later))
            fields.append({name.toUtf8(), value.toUtf8()});
        EXPECT_EQ(answered.formFields(), fields) << what;
        EXPECT_NE(answered.formValue("sign"), server.requests().first().formValue("sign")) << what;
        if (mode == NewAPI::ListMode) {
            EXPECT_EQ(answered.formValue("end_created"), "2012-03-19 10:00:07");
            // The creation window moves with the retry: both ends are seven seconds later than in
            // the first attempt.
            EXPECT_EQ(answered.formValue("start_created"), "2012-03-12 10:00:07");
            EXPECT_TRUE(result.ApiRequestSummary.isEmpty());
        } else {
            EXPECT_EQ(result.ApiRequestSummary, "12345678 1001 2012-03-19 10:00:00");
        }
    }
}

TEST_F(NewapiTest, AnAnswerThatIsNoXmlOrNoSuccessIsAFailedAttempt)
{
    // The body is a valid reply in both the redirect and the server error, so the status alone
    // must make the attempt fail.
    Reply redirect = xmlReply(emptyReply());
    redirect.status = 302;
    redirect.headers = {{"Location", "http://127.0.0.1:1/router/rest"}};
    Reply serverError = xmlReply(emptyReply());
    serverError.status = 500;
    const struct
    {
        const char *what;
        Reply first;
    } cases[] = {
        {"empty body", xmlReply("")},
        {"plain text", xmlReply("Service Unavailable")},
        {"unclosed page", xmlReply("<html><body>busy")},
        {"crossed tags", xmlReply("<a><b></a></b>")},
        {"server error", serverError},
        {"redirect", redirect},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        int served = 0;
        server.setHandler([&](const LocalHttpServer::Request &) {
            // Only the first request gets the bad answer; the second gets a good one, which is why
            // each case must end after two attempts.
            return ++served == 1 ? c.first : xmlReply(emptyReply());
        });
        const NewAPIResult result = list("WAIT_BUYER_PAY", "tid");
        EXPECT_FALSE(result.ApiFailed) << c.what;
        EXPECT_EQ(result.AttemptsMade, 2) << c.what;
        // Two requests also mean that the redirect was not followed and that its body was not
        // accepted.
        EXPECT_EQ(server.requests().size(), 2) << c.what;
        EXPECT_EQ(result.ReplyText, QString::fromUtf8(emptyReply())) << c.what;
    }
}

TEST_F(NewapiTest, FourFailedAttemptsDeliverNothing)
{
    // The body would be the right answer for this trade, so the empty results below show that
    // nothing of a failed reply is passed on.
    Reply serverError = xmlReply(detailReply("1001"));
    serverError.status = 503;
    server.setReply(serverError);
    NewAPIResult result = detail("1001");
    EXPECT_TRUE(result.ApiFailed);
    EXPECT_EQ(result.AttemptsMade, 4);
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_FALSE(result.ApiTidMismatch);
    EXPECT_TRUE(result.ApiDetailReply.isEmpty());
    EXPECT_TRUE(result.ReplyText.isEmpty());
    EXPECT_FALSE(result.FailureText.isEmpty());
    EXPECT_FALSE(QDir(folder.path()).exists("Error"));

    // No server at all.
    quint16 port = 0;
    {
        // The server lives just long enough to be given a port; once it is gone, nothing listens
        // there and connections are refused.
        LocalHttpServer gone;
        port = gone.port();
    }
    TaobaoApiKeys nowhere = keys();
    nowhere.RouterHost = QStringLiteral("http://127.0.0.1:%1").arg(port);
    NewAPI exchange(nowhere, "TRADE_CLOSED", "tid");
    exchange.Mode = NewAPI::ListMode;
    result = exchange.Execute();
    EXPECT_TRUE(result.ApiFailed);
    EXPECT_EQ(result.AttemptsMade, 4);
    EXPECT_TRUE(result.ReplyText.isEmpty());

    // An exchange of no known mode sends nothing.
    server.clearRequests();
    // Mode is left unset on purpose: Execute() must report failure before any request goes out.
    NewAPI unknown(keys(), "1001", "tid");
    EXPECT_TRUE(unknown.Execute().ApiFailed);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(NewapiTest, ADetailReplyForAnotherTradeIsKeptWithoutTheSecret)
{
    const struct
    {
        const char *what;
        QByteArray reply;
    } cases[] = {
        {"another trade", detailReply("1002")},
        {"an error reply", errorReply(27, "")},
        {"a longer number", detailReply("10012")},
    };
    for (const auto &c : cases) {
        // The folder is removed before each case, so Error.ini can hold only the entry of this
        // case.
        QDir(errorFile("")).removeRecursively();
        server.setReply(xmlReply(c.reply));
        const NewAPIResult result = detail("1001");

        // A mismatch is not a failure: the exchange succeeded, and the reply is still handed over
        // along with the flag.
        EXPECT_FALSE(result.ApiFailed) << c.what;
        EXPECT_TRUE(result.ApiTidMismatch) << c.what;
        EXPECT_EQ(result.ApiDetailReply, QString::fromUtf8(c.reply)) << c.what;
        EXPECT_EQ(result.SavedReplyFile, errorFile("1001XC.xml")) << c.what;
        EXPECT_TRUE(result.KeepProblem.isEmpty()) << c.what;
        EXPECT_EQ(contentOf(errorFile("1001XC.xml")), c.reply) << c.what;
        const QByteArray ini = contentOf(errorFile("Error.ini"));
        // The time of the request names the section, the trade number with XC is the key, and the
        // request summary is the value. Lines end in CR LF.
        EXPECT_EQ(ini, "[2012-03-19 10:00:00]\r\n1001XC=12345678 1001 2012-03-19 10:00:00\r\n")
            << c.what;
        EXPECT_FALSE(ini.contains(kSecret.toUtf8())) << c.what;
        // In Qt's permission bits 0x0070 stands for the group and 0x0007 for others, so a result
        // of 0 means that only the owner has access.
        for (const QString &path : {errorFile("1001XC.xml"), errorFile("Error.ini")})
            EXPECT_EQ(QFileInfo(path).permissions().toInt() & 0x0077, 0) << c.what;
        EXPECT_EQ(QFileInfo(errorFile("")).permissions().toInt() & 0x0077, 0) << c.what;
    }
}

TEST_F(NewapiTest, MismatchesOfOneSecondShareASectionAndAKeyWrittenAgainTakesTheNewValue)
{
    // No test trade has the number 9999, so every detail below is a mismatch and gets written
    // down.
    server.setHandler(
        [](const LocalHttpServer::Request &) { return xmlReply(detailReply("9999")); });
    TaobaoApiKeys otherKey = keys();
    otherKey.AppKey = QStringLiteral("87654321");
    detail("1001");
    detail("1003");
    detail("1001", otherKey); // same second, same trade: replaces the first value
    // One second later the same trade no longer replaces its entry but opens a new section.
    Clock::pin(kPinned.addSecs(1));
    detail("1001");

    // The replaced value keeps its place ahead of 1003XC, and the new section follows at the end.
    // The file is thus updated in place, not merely appended to.
    EXPECT_EQ(contentOf(errorFile("Error.ini")), "[2012-03-19 10:00:00]\r\n"
                                                 "1001XC=87654321 1001 2012-03-19 10:00:00\r\n"
                                                 "1003XC=12345678 1003 2012-03-19 10:00:00\r\n"
                                                 "[2012-03-19 10:00:01]\r\n"
                                                 "1001XC=12345678 1001 2012-03-19 10:00:01\r\n");
    EXPECT_TRUE(QFile::exists(errorFile("1003XC.xml")));
}

TEST_F(NewapiTest, ATradeNumberThatIsNotAllDigitsNeverNamesAFile)
{
    server.setReply(xmlReply(detailReply("1002")));
    // Each number tries another way past the check: a path, a blank, full-width digits, a file
    // extension and nothing at all. Full-width digits count as digits in Unicode, so only 0 to 9
    // may be accepted.
    for (const QString &tid : {QString("../1001"), QString("10 01"), QString("１００１"),
                               QString("1001.xml"), QString()}) {
        const NewAPIResult result = detail(tid);
        EXPECT_TRUE(result.ApiTidMismatch) << tid.toStdString();
        EXPECT_TRUE(result.SavedReplyFile.isEmpty()) << tid.toStdString();
        // The reason is reported together with the number as given, while the reply itself is
        // still delivered.
        EXPECT_EQ(result.KeepProblem, "订单号不是数字，返回内容未保存：" + tid)
            << tid.toStdString();
        EXPECT_EQ(result.ApiDetailReply, QString::fromUtf8(detailReply("1002")));
    }
    EXPECT_FALSE(QDir(folder.path()).exists("Error"));
    // This is where "../1001" would have ended up, one level above the Error folder.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("1001XC.xml")));
}

TEST(NewapiSettingsTest, TheRouterAddressAndTheSettingsAnExchangeNeeds)
{
    const struct
    {
        QString host;
        QString url;
    } urls[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/router/rest"},
        {"http://gw.api.taobao.com", "https://gw.api.taobao.com/router/rest"},
        {"http://gw.api.taobao.com:80/", "https://gw.api.taobao.com/router/rest"},
        {"gw.api.taobao.com", "https://gw.api.taobao.com/router/rest"},
        {" https://gw.api.tbsandbox.com ", "https://gw.api.tbsandbox.com/router/rest"},
    };
    for (const auto &u : urls)
        EXPECT_EQ(TaobaoRouterUrl(u.host).toString(), u.url) << u.host.toStdString();

    // Settings are checked in the order host, app key, secret, and only the first one missing is
    // named, so four empty values report the host. A host of blanks counts as missing, whereas an
    // empty session does not.
    const struct
    {
        TaobaoApiKeys keys;
        QString missing;
    } settings[] = {
        {{"https://gw", "1", "s", "session"}, ""},
        {{"https://gw", "1", "s", ""}, ""},
        {{" ", "1", "s", "session"}, "淘宝API服务器地址（Peers/TaobaoRestHost）"},
        {{"https://gw", "", "s", "session"}, "淘宝AppKey（Peers/TaobaoAppKey）"},
        {{"https://gw", "1", "", "session"}, "淘宝AppSecret（Peers/TaobaoAppSecret）"},
        {{"", "", "", ""}, "淘宝API服务器地址（Peers/TaobaoRestHost）"},
    };
    for (const auto &s : settings)
        EXPECT_EQ(s.keys.missingSetting(), s.missing) << s.missing.toStdString();
}

TEST(NewapiSignatureTest, NamesAreSortedByTheirBytes)
{
    // Upper case sorts before lower case, a shorter name before its longer forms.
    const Fields fields = {{"b", "2"}, {"a_b", "3"}, {"B", "1"}, {"a", "4"}};
    EXPECT_EQ(TaobaoSignature(fields, "S"), QString::fromLatin1(md5Hex("SB1a4a_b3b2S")));
    // With no fields only the secret at both ends is left, hence SS.
    EXPECT_EQ(TaobaoSignature({}, "S"), QString::fromLatin1(md5Hex("SS")));
}

} // namespace newapi_test
