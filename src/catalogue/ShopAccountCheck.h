#pragma once

#include <QByteArray>
#include <QString>

namespace Http {
class Client;
}

// The platforms sign each API request with the MD5 digest of a text built from its parameters
// and a secret, written as upper-case hexadecimal.

// The 16-byte MD5 digest (RFC 1321) of `text`'s bytes up to its first zero byte, as they are:
// no code-page conversion.
QByteArray ComputeMd5Digest(const QByteArray &text);

// The 32-character signature of `text`: each digest byte as two digits, 0-9 and A-F.
QString Md5UpperHex(const QByteArray &text);

enum class ShopAccountResult {
    Accepted,    // the platform took the values
    Rejected,    // the platform refused them
    Unreachable, // no post got through (the message has been shown)
};

// Checks a Paipai shop's API values (as the editor trimmed them) with one small signed request
// to the seller API, in up to four posts. Shows "网络故障，无法验证账号" when none gets through.
// Uses `client` for the posts, so its cookies are kept between them.
ShopAccountResult VerifyShopAccount(Http::Client &client, const QString &uin, const QString &spid,
                                    const QString &token, const QString &seckey);
