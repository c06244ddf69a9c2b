/*
 * Runs the online check of a shop account against a local HTTP server that plays the platform. The
 * MD5 helpers are tested first on their own, because the expected form signatures are built on
 * them. The other tests point the platform hosts at the local server, call VerifyShopAccount, then
 * compare its result with the recorded requests and the messages shown to the user. A
 * TestProgramFolder is created before any setting is written. Replies cover acceptance, refusal
 * texts, server errors, dropped connections and a port where nobody listens.
 */
#include "ShopFixtures.h"

#include "catalogue/ShopAccountCheck.h"
#include "platform/http/HttpClient.h"
#include "support/TestProgramFolder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

using Reply = LocalHttpServer::Reply;

// The body is UTF-8 bytes; status and content type keep the defaults of Reply.
Reply answer(const QString &text)
{
    Reply reply;
    reply.body = text.toUtf8();
    return reply;
}

} // namespace

TEST(Md5DigestTest, DigestAndSignatureText)
{
    struct Case
    {
        QByteArray text;
        const char *signature;
    };
    // The fourth text passes its length, 3 + 1 + 4 = 8 bytes, because a plain literal would
    // already stop at the zero. Its signature equals that of "abc", so the bytes after the zero
    // must not reach the digest.
    const QList<Case> cases = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {QByteArray("abc\0tail", 8), "900150983CD24FB0D6963F7D28E17F72"}, // ends at the zero
        {QStringLiteral("中").toUtf8(), "AED1DFBC31703955E64806B799B67645"},
    };
    for (const Case &c : cases) {
        // The raw digest has 16 bytes, which become the 32 hex digits of the signature.
        EXPECT_EQ(ComputeMd5Digest(c.text).size(), 16);
        EXPECT_EQ(Md5UpperHex(c.text), QString::fromLatin1(c.signature)) << c.text.data();
    }
}

TEST(ShopAccountCheckTest, PostsTheSignedFieldsInOrder)
{
    TestProgramFolder folder;
    LocalHttpServer server;
    server.setReply(answer("<?xml version=\"1.0\"?><dealList/>"));
    shopfixtures::usePeers(server);
    Http::Client client;

    EXPECT_EQ(VerifyShopAccount(client, "10001", "SP01", "TK01", "SECRET"),
              ShopAccountResult::Accepted);
    // The assertion ends the test here if nothing arrived, since first() needs a non-empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/deal/sellerSearchDealList.xhtml");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Accept"), "text/html, */*");
    // The list is compared in order: ten fields sorted by name, then the signature last. The
    // account number 10001 appears twice, as sellerUin and as uin.
    const LocalHttpServer::HeaderList expected = {
        {"charset", "utf-8"},
        {"dealState", "DS_WAIT_BUYER_PAY"},
        {"format", "xml"},
        {"listItem", "1"},
        {"pageIndex", "1"},
        {"pageSize", "1"},
        {"sellerUin", "10001"},
        {"spid", "SP01"},
        {"token", "TK01"},
        {"uin", "10001"},
        {"sign", "0FF9540859A51A1867452D7E77FF1A5F"},
    };
    EXPECT_EQ(request.formFields(), expected);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST(ShopAccountCheckTest, SignsAndPostsTheSameUtf8Bytes)
{
    TestProgramFolder folder;
    LocalHttpServer server;
    shopfixtures::usePeers(server);
    Http::Client client;

    VerifyShopAccount(client, "10001", "商户一", "TK01", "密钥");
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &request = server.requests().first();
    EXPECT_EQ(request.formValue("spid"), QStringLiteral("商户一").toUtf8());
    // The signed text is the command name, each field name followed directly by its value in
    // sorted order, then the secret key, with no separators. The key itself is not among the
    // posted fields.
    const QByteArray source =
        QStringLiteral("deal.sellerSearchDealListcharsetutf-8dealStateDS_WAIT_"
                       "BUYER_PAYformatxmllistItem1pageIndex1pageSize1sellerUi"
                       "n10001spid商户一tokenTK01uin10001密钥")
            .toUtf8();
    EXPECT_EQ(request.formValue("sign"), Md5UpperHex(source).toLatin1());

    // Every value and the secret key take part in the signature.
    QSet<QByteArray> signatures;
    // The first row is the base and each later row changes one value. The set drops duplicates, so
    // five entries mean that no change left the signature as it was.
    for (const QStringList &values : {QStringList{"10001", "SP01", "TK01", "SECRET"},
                                      QStringList{"10002", "SP01", "TK01", "SECRET"},
                                      QStringList{"10001", "SP02", "TK01", "SECRET"},
                                      QStringList{"10001", "SP01", "TK02", "SECRET"},
                                      QStringList{"10001", "SP01", "TK01", "SECRET2"}}) {
        VerifyShopAccount(client, values[0], values[1], values[2], values[3]);
        // The server keeps collecting requests, so the newest one belongs to the call just made.
        signatures.insert(server.requests().last().formValue("sign"));
    }
    EXPECT_EQ(signatures.size(), 5);
}

TEST(ShopAccountCheckTest, RefusalTextsInTheAnswer)
{
    TestProgramFolder folder;
    LocalHttpServer server;
    shopfixtures::usePeers(server);
    Http::Client client;

    // These bytes are not valid as UTF-8 text, so the refusal is found only if the answer is
    // decoded by the charset in its content type.
    Reply gbkRefusal;
    gbkRefusal.contentType = "text/html; charset=gbk";
    gbkRefusal.body = QStringEncoder("GBK").encode(QStringLiteral("对不起，参数错误"));
    struct Case
    {
        const char *what;
        Reply reply;
        ShopAccountResult result;
    };
    // A refusal text wins even when orders stand beside it, and an answer without one counts as
    // accepted, even an empty body.
    const QList<Case> cases = {
        {"sorry", answer("<error>对不起，token无效</error>"), ShopAccountResult::Rejected},
        {"no access", answer("<error>无权访问</error>"), ShopAccountResult::Rejected},
        {"refusal and orders", answer("<dealList><deal/></dealList>对不起"),
         ShopAccountResult::Rejected},
        {"refusal in GBK", gbkRefusal, ShopAccountResult::Rejected},
        {"order list", answer("<dealList><deal/></dealList>"), ShopAccountResult::Accepted},
        {"empty body", answer(""), ShopAccountResult::Accepted},
    };
    for (const Case &c : cases) {
        server.setReply(c.reply);
        EXPECT_EQ(VerifyShopAccount(client, "10001", "SP01", "TK01", "SECRET"), c.result) << c.what;
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST(ShopAccountCheckTest, FourPostsThenTheNetworkMessage)
{
    TestProgramFolder folder;
    Reply error;
    error.status = 500;
    Reply dropped;
    dropped.dropConnection = true;
    // Both failures must look the same to the caller: Unreachable, with one message after the last
    // attempt instead of one per attempt.
    for (const Reply &reply : {error, dropped}) {
        folder.dialogs().clear();
        LocalHttpServer server;
        server.setReply(reply);
        shopfixtures::usePeers(server);
        Http::Client client;
        EXPECT_EQ(VerifyShopAccount(client, "10001", "SP01", "TK01", "SECRET"),
                  ShopAccountResult::Unreachable);
        // Qt itself may send a post once more on a connection closed before any answer.
        if (reply.dropConnection)
            EXPECT_GE(server.requests().size(), 4);
        else
            EXPECT_EQ(server.requests().size(), 4);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"网络故障，无法验证账号"});
    }

    // No server at all.
    folder.dialogs().clear();
    // The port is taken from a server that is destroyed at the end of the block, so the address is
    // well formed but nothing listens on it.
    quint16 port = 0;
    {
        LocalHttpServer gone;
        port = gone.port();
    }
    // Set by hand because usePeers needs a living server to take the address from.
    Settings::setValue(QString::fromLatin1(PeerSettings::PaipaiApiHostKey),
                       QStringLiteral("http://127.0.0.1:%1").arg(port));
    Http::Client client;
    EXPECT_EQ(VerifyShopAccount(client, "10001", "SP01", "TK01", "SECRET"),
              ShopAccountResult::Unreachable);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"网络故障，无法验证账号"});
}
