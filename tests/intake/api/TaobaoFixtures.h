#pragma once

#include "core/AppGlobals.h"
#include "intake/api/ApiDownloadRun.h"
#include "intake/api/Apidownload.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

// Replies of the Taobao REST router built from the elements the download reads, and the keys of
// a test exchange pointed at a local server.
namespace taobaofixtures {

inline const QString kAppKey = QStringLiteral("12345678");
inline const QString kSecret = QStringLiteral("fixture-secret-0123456789abcdef");
inline const QString kSession = QStringLiteral("session-key");

using Fields = QList<QPair<QString, QString>>;

inline void useRouter(const LocalHttpServer &server)
{
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoRestHostKey), server.baseUrl());
}

// A download run with what a window shows of it: its log lines and whether its progress panel
// shows.
class RecordedRun : public ApiDownloadRun
{
public:
    RecordedRun()
    {
        connect(this, &ApiDownloadRun::logLine, this, [this](const QString &line) { log << line; });
        connect(this, &ApiDownloadRun::progressShown, this,
                [this](bool shown) { panelShown = shown; });
        TForm_APIDownload::showMessagesOf(this, this);
    }

    QStringList log;
    bool panelShown = false;
};

// The members the API order window's opener sets for the Taobao shop `shop`, on a run or its
// window.
template <typename Target> void fillTaobaoShop(Target &target, const QString &shop)
{
    target.ShopName = shop;
    target.PlatformType = QStringLiteral("淘宝网");
    target.AppKey = kAppKey;
    target.AppSecret = kSecret;
    target.Session = kSession;
    target.ChargeType = QStringLiteral("款到发货");
}

// The download run as the opener fills it for the Taobao shop `shop`, its DownloadShopName set
// as the window's show sets it.
inline std::unique_ptr<RecordedRun> taobaoRun(const QString &shop)
{
    auto run = std::make_unique<RecordedRun>();
    fillTaobaoShop(*run, shop);
    run->DownloadShopName = shop;
    return run;
}

// The download window as the API order window fills it for the Taobao shop `shop`. With
// `shown`, FormShow has run with its timer stopped: the tests drive the steps one by one.
inline std::unique_ptr<TForm_APIDownload> taobaoWindow(const QString &shop, bool shown)
{
    auto window = std::make_unique<TForm_APIDownload>();
    fillTaobaoShop(*window, shop);
    if (shown) {
        window->FormShow();
        window->Timer1->stop();
    }
    return window;
}

// "event|error" of every download log row.
inline QStringList loggedEvents()
{
    QStringList lines;
    for (const QSqlRecord &r :
         Db::select(MainConnStr, QStringLiteral("SELECT Event, Error FROM Log")))
        lines << r.value(0).toString() + u'|' + r.value(1).toString();
    return lines;
}

inline LocalHttpServer::Reply xmlReply(const QByteArray &body)
{
    LocalHttpServer::Reply reply;
    reply.contentType = "text/xml;charset=UTF-8";
    reply.body = body;
    return reply;
}

inline QByteArray element(const QString &name, const QString &text)
{
    return ("<" + name + ">" + text.toHtmlEscaped() + "</" + name + ">").toUtf8();
}

// A page of taobao.trades.sold.get: the total and one <trade> per entry with its fields.
inline QByteArray tradesReply(int total, const QList<Fields> &trades)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><trades_sold_get_response>";
    body += element("total_results", QString::number(total));
    body += "<trades list=\"true\">";
    for (const Fields &trade : trades) {
        body += "<trade>";
        for (const auto &[name, value] : trade)
            body += element(name, value);
        body += "</trade>";
    }
    body += "</trades></trades_sold_get_response>";
    return body;
}

inline QByteArray emptyReply()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><trades_sold_get_response>"
           "<total_results>0</total_results></trades_sold_get_response>";
}

// An error reply: its code and, unless empty, its detailed message.
inline QByteArray errorReply(int code, const QString &subMsg)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><error_response>";
    body += element("code", QString::number(code));
    body += element("msg", "Remote service error");
    if (!subMsg.isEmpty())
        body += element("sub_msg", subMsg);
    body += "</error_response>";
    return body;
}

// A reply of taobao.trade.fullinfo.get naming the trade `tid`.
inline QByteArray detailReply(const QString &tid)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><trade_fullinfo_get_response><trade>" +
           element("tid", tid) + element("status", "WAIT_SELLER_SEND_GOODS") +
           element("buyer_nick", "买家一") + "</trade></trade_fullinfo_get_response>";
}

// A page of the paid list: per trade its number and one <order> per line with that line's
// fields (outer_iid, outer_sku_id); a line without fields is an empty <order/>.
struct PaidListTrade
{
    QString tid;
    QList<Fields> lines;
};
inline QByteArray paidListReply(int total, const QList<PaidListTrade> &trades)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><trades_sold_get_response>";
    body += element("total_results", QString::number(total));
    body += "<trades list=\"true\">";
    for (const PaidListTrade &trade : trades) {
        body += "<trade>";
        body += "<orders list=\"true\">";
        for (const Fields &line : trade.lines) {
            body += "<order>";
            for (const auto &[name, value] : line)
                body += element(name, value);
            body += "</order>";
        }
        body += "</orders>";
        body += element("tid", trade.tid);
        body += "</trade>";
    }
    body += "</trades></trades_sold_get_response>";
    return body;
}

// A reply of taobao.trade.fullinfo.get: the trade's elements, then its order lines in <orders>,
// then the elements of `after`.
inline QByteArray fullinfoReply(const Fields &trade, const QList<Fields> &orders,
                                const Fields &after = {})
{
    QByteArray body =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><trade_fullinfo_get_response><trade>";
    for (const auto &[name, value] : trade)
        body += element(name, value);
    body += "<orders list=\"true\">";
    for (const Fields &line : orders) {
        body += "<order>";
        for (const auto &[name, value] : line)
            body += element(name, value);
        body += "</order>";
    }
    body += "</orders>";
    for (const auto &[name, value] : after)
        body += element(name, value);
    body += "</trade></trade_fullinfo_get_response>";
    return body;
}

// `fields` with `name` set to `value` (added at the end when missing).
inline Fields with(Fields fields, const QString &name, const QString &value)
{
    for (auto &field : fields) {
        if (field.first == name) {
            field.second = value;
            return fields;
        }
    }
    fields.append({name, value});
    return fields;
}

// `fields` without the element `name`.
inline Fields without(Fields fields, const QString &name)
{
    fields.removeIf([&name](const auto &field) { return field.first == name; });
    return fields;
}

// The signature as the platform computes it from the text it signs.
inline QByteArray md5Hex(const QString &signedText)
{
    return QCryptographicHash::hash(signedText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
}

} // namespace taobaofixtures
