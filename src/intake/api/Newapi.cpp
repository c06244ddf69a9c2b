/*
 * Carries out one signed exchange with the Taobao REST router and builds the address, fields and
 * signature for it. Execute() has RequestFields() build and sign a fresh set of fields for each
 * attempt and posts them until a reply passes the status and XML checks. A list reply is then
 * handed back as text, while a detail reply is first compared with the trade number asked for and
 * kept on disk when it differs. The caller has to set Mode before Execute(), and ApiPageNo for any
 * list page but the first.
 */
#include "intake/api/Newapi.h"

#include "catalogue/ShopAccountCheck.h"
#include "intake/api/ErrorFolder.h"
#include "platform/datetime/Clock.h"
#include "platform/http/PeerSettings.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace newapi_detail {

// Four attempts that each hear nothing for 14 s hold the caller for about 56 s before the exchange
// is given up.
constexpr int AttemptLimit = 4;
constexpr int TimeoutMs = 14000;

bool isClosedState(const QString &status)
{
    return status == QLatin1String("TRADE_CLOSED") ||
           status == QLatin1String("TRADE_CLOSED_BY_TAOBAO");
}

// A document with a root element and nothing malformed up to its end.
bool isWellFormedXml(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    bool root = false;
    // atEnd() also turns true after a parse error, so a malformed body ends the loop and is then
    // refused by hasError().
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            root = true;
    }
    return root && !reader.hasError();
}

// The text between the first "<tid>" and the first "</tid>"; empty when either is missing.
QString replyTid(const QString &reply)
{
    const QString open = QStringLiteral("<tid>");
    const qsizetype start = reply.indexOf(open);
    const qsizetype end = reply.indexOf(QStringLiteral("</tid>"));
    // Both tags are searched from the start of the text, so a closing tag ahead of the opening one
    // gives an empty result. With "<tid>12</tid>" at position 0, start is 0 and end is 7, and the
    // two characters from position 5 are returned.
    if (start < 0 || end < start + open.size())
        return QString();
    return reply.mid(start + open.size(), end - start - open.size());
}

} // namespace newapi_detail

const QString NewAPI::ListMode = QStringLiteral("TBPCGet");
const QString NewAPI::DetailMode = QStringLiteral("TBPCGetDetail");
const QString NewAPI::DetailFields = QStringLiteral(
    "promotion_details,refund_status,created,orders,type,pay_time,buyer_nick,title,tid,status,"
    "payment,post_fee,total_fee,seller_memo,alipay_no,buyer_message,num,price,buyer_alipay_no,"
    "receiver_name,receiver_state,receiver_city,receiver_district,receiver_address,receiver_zip,"
    "receiver_mobile,receiver_phone,buyer_email,shipping_type");

QString TaobaoApiKeys::missingSetting() const
{
    // The settings are tested in turn and only the first empty one is named. A host of nothing but
    // blanks counts as empty; the session is not tested here.
    if (RouterHost.trimmed().isEmpty())
        return QStringLiteral("淘宝API服务器地址（%1）")
            .arg(QLatin1String(PeerSettings::TaobaoRestHostKey));
    if (AppKey.isEmpty())
        return QStringLiteral("淘宝AppKey（%1）").arg(QLatin1String(PeerSettings::TaobaoAppKeyKey));
    if (AppSecret.isEmpty())
        return QStringLiteral("淘宝AppSecret（%1）")
            .arg(QLatin1String(PeerSettings::TaobaoAppSecretKey));
    return QString();
}

QUrl TaobaoRouterUrl(const QString &host)
{
    QString base = host.trimmed();
    // The scheme is put in front before the path is joined, so that the text is a complete URL by
    // the time secureUrl() sees it.
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("https://"));
    return Http::secureUrl(Http::joinUrl(base, QStringLiteral("/router/rest")));
}

QString TaobaoSignature(const QList<QPair<QString, QString>> &fields, const QString &secret)
{
    QList<QPair<QByteArray, QByteArray>> sorted;
    for (const auto &[name, value] : fields)
        sorted.append({name.toUtf8(), value.toUtf8()});
    // Sorting the UTF-8 bytes makes the order independent of locale, and of the order in which the
    // fields are posted. With secret "S" and the fields v=2.0 and format=xml, the text to hash is
    // "Sformatxmlv2.0S".
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray text = secret.toUtf8();
    for (const auto &[name, value] : sorted)
        text += name + value;
    text += secret.toUtf8();
    return Md5UpperHex(text);
}

NewAPI::NewAPI(const TaobaoApiKeys &keys, const QString &statusOrTid, const QString &fields)
    : m_keys(keys)
    , m_statusOrTid(statusOrTid)
    , m_fields(fields)
{}

QList<QPair<QString, QString>> NewAPI::RequestFields(const QDateTime &now) const
{
    const QString timestamp = Clock::dateTimeText(now);
    QList<QPair<QString, QString>> fields;
    const auto add = [&fields](const char *name, const QString &value) {
        fields.append({QString::fromLatin1(name), value});
    };
    if (isDetail()) {
        add("app_key", m_keys.AppKey);
        add("fields", DetailFields);
        add("format", QStringLiteral("xml"));
        add("method", QStringLiteral("taobao.trade.fullinfo.get"));
        add("session", m_keys.Session);
        add("sign_method", QStringLiteral("md5"));
        add("tid", m_statusOrTid);
        add("timestamp", timestamp);
        add("v", QStringLiteral("2.0"));
    } else {
        // These two fields stand ahead of app_key and so out of name order. The signature is not
        // affected, because TaobaoSignature() sorts its own copy.
        if (newapi_detail::isClosedState(m_statusOrTid)) {
            add("end_created", timestamp);
            add("start_created", Clock::dateTimeText(now.addDays(-7)));
        }
        add("app_key", m_keys.AppKey);
        add("fields", m_fields);
        add("format", QStringLiteral("xml"));
        add("method", QStringLiteral("taobao.trades.sold.get"));
        add("page_no", QString::number(ApiPageNo));
        add("page_size", QStringLiteral("40"));
        add("session", m_keys.Session);
        add("sign_method", QStringLiteral("md5"));
        add("status", m_statusOrTid);
        add("timestamp", timestamp);
        add("v", QStringLiteral("2.0"));
    }
    // Signed over everything added so far, with "sign" itself not yet in the list. A field added
    // after this line would be posted unsigned.
    add("sign", TaobaoSignature(fields, m_keys.AppSecret));
    return fields;
}

NewAPIResult NewAPI::Execute()
{
    namespace d = newapi_detail;
    NewAPIResult result;
    // Mode is empty in a new object, so forgetting to set it ends here and not in a list request
    // sent by mistake.
    if (Mode != ListMode && Mode != DetailMode) {
        result.ApiFailed = true;
        result.FailureText = QStringLiteral("unknown exchange mode: ") + Mode;
        return result;
    }

    Http::Request request;
    request.method = Http::Request::Method::Post;
    request.url = TaobaoRouterUrl(m_keys.RouterHost);
    request.timeoutMs = d::TimeoutMs;
    Http::Response response;
    bool delivered = false;
    for (int attempt = 1; attempt <= d::AttemptLimit && !delivered; ++attempt) {
        const QDateTime now = Clock::now();
        // Uses the same `now` as the fields below, so the summary carries exactly the timestamp
        // that the first attempt posts.
        if (attempt == 1 && isDetail())
            result.ApiRequestSummary =
                m_keys.AppKey + u' ' + m_statusOrTid + u' ' + Clock::dateTimeText(now);
        // The request object is reused. Without clearing it, a second attempt would also post the
        // first one's fields, with their old timestamp and signature.
        request.form.clear();
        for (const auto &[name, value] : RequestFields(now))
            request.form.add(name, value);

        // A client of its own for every attempt: a new connection each time.
        Http::Client client;
        response = client.send(request);
        result.AttemptsMade = attempt;
        // The client's own error text is preferred; without one the status stands in, so a bare
        // 503 gives "HTTP 503".
        if (response.status < 200 || response.status > 299)
            result.FailureText = response.errorText.isEmpty()
                                     ? QStringLiteral("HTTP %1").arg(response.status)
                                     : response.errorText;
        else if (!d::isWellFormedXml(response.body))
            result.FailureText = QStringLiteral("the reply is not XML");
        else
            delivered = true;
    }
    if (!delivered) {
        result.ApiFailed = true;
        return result;
    }

    // Drops the reason left by an earlier attempt: a failure followed by a success ends with
    // AttemptsMade 2 and no failure text.
    result.FailureText.clear();
    result.ReplyText = response.text();
    if (!isDetail())
        return result;

    result.ApiDetailReply = result.ReplyText;
    // An error reply without a trade number yields an empty text here, so it counts as a mismatch
    // and is kept as well. ApiFailed stays false, since a reply did arrive.
    if (d::replyTid(result.ReplyText) != m_statusOrTid) {
        result.ApiTidMismatch = true;
        const KeptReply kept =
            KeepMismatchedReply(m_statusOrTid, QStringLiteral("XC"), response.body,
                                result.ApiRequestSummary, Clock::now());
        // Both can be filled at once: the reply's file was written, but its entry in Error.ini was
        // not.
        result.SavedReplyFile = kept.file;
        result.KeepProblem = kept.problem;
    }
    return result;
}
