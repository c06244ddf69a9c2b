#pragma once

#include <QByteArray>
#include <QString>

#include "platform/http/HttpClient.h"

// The platforms sign each API request with the MD5 digest of a text built from its parameters
// and a secret, written as upper-case hexadecimal.

// The 16-byte MD5 digest (RFC 1321) of `text`'s bytes up to its first zero byte, as they are:
// no code-page conversion.
QByteArray ComputeMd5Digest(const QByteArray &text);

// The 32-character signature of `text`: each digest byte as two digits, 0-9 and A-F.
QString Md5UpperHex(const QByteArray &text);

// The signature of a Paipai deal-list request: Md5UpperHex of "deal.sellerSearchDealList", then
// each field's name immediately followed by its value, in the form's order (which must be the
// ascending order of the names), then the seckey, as UTF-8 bytes; the values are signed as they
// are posted, unencoded.
QString PaipaiDealListSign(const Http::Form &fields, const QString &seckey);

// One post of `form` (with its signature) to the Paipai deal-list service
// ("/deal/sellerSearchDealList.xhtml" on the seller API host). The post carries the shop's
// token: over HTTPS unless the host is this machine.
Http::Request PaipaiDealListRequest(const Http::Form &form);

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
