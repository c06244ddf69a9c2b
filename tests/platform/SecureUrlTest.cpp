/*
 * Checks that plain HTTP addresses are turned into HTTPS ones unless the host is this machine, and
 * that the configured API host comes out as HTTPS.
 */
#include "platform/http/HttpClient.h"
#include "platform/http/PeerSettings.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

// Tokens go to the platforms over HTTPS; only a server on this machine is spoken to as set.
TEST(SecureUrlTest, PlainAddressesOfOtherHostsBecomeHttps)
{
    // Port 80 is dropped along with the plain scheme it belongs to, while another port stays: 8080
    // is still 8080 under HTTPS. This machine is recognised by name and by its IPv4 and IPv6
    // loopback addresses.
    const struct
    {
        const char *set;
        const char *used;
    } cases[] = {
        {"http://api.paipai.com/deal/a.xhtml", "https://api.paipai.com/deal/a.xhtml"},
        {"HTTP://api.paipai.com:80/deal", "https://api.paipai.com/deal"},
        {"http://10.0.0.5:8080/deal?x=1", "https://10.0.0.5:8080/deal?x=1"},
        {"https://api.paipai.com/deal", "https://api.paipai.com/deal"},
        {"http://127.0.0.1:8080/deal", "http://127.0.0.1:8080/deal"},
        {"http://localhost:3000/deal", "http://localhost:3000/deal"},
        {"http://[::1]:9/deal", "http://[::1]:9/deal"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Http::secureUrl(QUrl(QString::fromLatin1(c.set))).toString(),
                  QString::fromLatin1(c.used))
            << c.set;

    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    TestProgramFolder folder(options);
    EXPECT_TRUE(PeerSettings::paipaiApiHost().startsWith("https://"));
}
