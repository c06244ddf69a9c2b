/*
 * Checks a Paipai shop's API values by sending one signed deal-list query and reading the reply.
 * VerifyShopAccount drives the rest: it builds the form, signs it, appends the signature, posts it
 * and maps the reply to a ShopAccountResult. The field order set in checkForm carries through to
 * both the signed text and the post.
 */
#include "catalogue/ShopAccountCheck.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PeerSettings.h"

#include <QCryptographicHash>

namespace shopaccountcheck_detail {

// The fields of the check, signed and posted in this order, which is also the ascending order
// of their names that the signature requires.
Http::Form checkForm(const QString &uin, const QString &spid, const QString &token)
{
    Http::Form form;
    form.add(QStringLiteral("charset"), QStringLiteral("utf-8"));
    form.add(QStringLiteral("dealState"), QStringLiteral("DS_WAIT_BUYER_PAY"));
    form.add(QStringLiteral("format"), QStringLiteral("xml"));
    form.add(QStringLiteral("listItem"), QStringLiteral("1"));
    form.add(QStringLiteral("pageIndex"), QStringLiteral("1"));
    form.add(QStringLiteral("pageSize"), QStringLiteral("1"));
    form.add(QStringLiteral("sellerUin"), uin);
    form.add(QStringLiteral("spid"), spid);
    form.add(QStringLiteral("token"), token);
    form.add(QStringLiteral("uin"), uin);
    return form;
}

} // namespace shopaccountcheck_detail

QByteArray ComputeMd5Digest(const QByteArray &text)
{
    // indexOf gives -1 when there is no zero byte, and the whole text is hashed; the bytes
    // "ab\0cd" are hashed as "ab".
    const qsizetype end = text.indexOf('\0');
    return QCryptographicHash::hash(end < 0 ? text : text.left(end), QCryptographicHash::Md5);
}

QString Md5UpperHex(const QByteArray &text)
{
    return QString::fromLatin1(ComputeMd5Digest(text).toHex().toUpper());
}

QString PaipaiDealListSign(const Http::Form &fields, const QString &seckey)
{
    // The values are signed and posted as the same UTF-8 bytes, so that the platform computes
    // the same signature for values outside ASCII.
    QByteArray source = QByteArrayLiteral("deal.sellerSearchDealList");
    for (const auto &[name, value] : fields.fields())
        source += name + value;
    source += seckey.toUtf8();
    return Md5UpperHex(source);
}

Http::Request PaipaiDealListRequest(const Http::Form &form)
{
    Http::Request request;
    request.method = Http::Request::Method::Post;
    request.url = Http::secureUrl(Http::joinUrl(
        PeerSettings::paipaiApiHost(), QStringLiteral("/deal/sellerSearchDealList.xhtml")));
    request.form = form;
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("text/html, */*")});
    return request;
}

ShopAccountResult VerifyShopAccount(Http::Client &client, const QString &uin, const QString &spid,
                                    const QString &token, const QString &seckey)
{
    Http::Form form = shopaccountcheck_detail::checkForm(uin, spid, token);
    // The signature is computed before "sign" is added, so it covers the ten fields of checkForm
    // and not itself. Adding a field after this point would leave it unsigned.
    form.add(QStringLiteral("sign"), PaipaiDealListSign(form, seckey));
    Http::Request request = PaipaiDealListRequest(form);
    request.timeoutMs = 30000;
    request.attempts = 4;
    const Http::Response response = client.send(request);
    // The message is shown here, so a caller that gets Unreachable need not report the network
    // failure again.
    if (response.failed()) {
        dialogs().message(QStringLiteral("网络故障，无法验证账号"));
        return ShopAccountResult::Unreachable;
    }

    const QString answer = response.text();
    // A refusal is recognised by its wording in the page; a reply with neither phrase counts as
    // Accepted.
    if (answer.contains(QStringLiteral("无权访问")) || answer.contains(QStringLiteral("对不起")))
        return ShopAccountResult::Rejected;
    return ShopAccountResult::Accepted;
}
