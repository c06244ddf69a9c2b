#pragma once

#include "TaobaoFixtures.h"

#include "intake/api/Apidownload.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// Replies of the Paipai deal list built from the elements the download reads, and a download
// window of a Paipai shop pointed at a local server.
namespace paipaifixtures {

using taobaofixtures::element;
using taobaofixtures::Fields;

inline const QString kUin = QStringLiteral("10001");
inline const QString kToken = QStringLiteral("token-abc");
inline const QString kSpid = QStringLiteral("spid-1");
inline const QString kSeckey = QStringLiteral("seckey-xyz");

inline void useApiHost(const LocalHttpServer &server)
{
    Settings::setValue(QString::fromLatin1(PeerSettings::PaipaiApiHostKey), server.baseUrl());
}

// The members the API order window's opener sets for the Paipai shop `shop`, on a run or its
// window.
template <typename Target> void fillPaipaiShop(Target &target, const QString &shop)
{
    target.ShopName = shop;
    target.PlatformType = QStringLiteral("拍拍网");
    target.Uin = kUin;
    target.Token = kToken;
    target.Spid = kSpid;
    target.Seckey = kSeckey;
    target.ChargeType = QStringLiteral("款到发货");
}

// The download run as the opener fills it for the Paipai shop `shop`, its DownloadShopName set
// as the window's show sets it.
inline std::unique_ptr<taobaofixtures::RecordedRun> paipaiRun(const QString &shop)
{
    auto run = std::make_unique<taobaofixtures::RecordedRun>();
    fillPaipaiShop(*run, shop);
    run->DownloadShopName = shop;
    return run;
}

// The download window as the API order window fills it for the Paipai shop `shop`. With
// `shown`, FormShow has run with its timer stopped: the tests drive the steps one by one.
inline std::unique_ptr<TForm_APIDownload> paipaiWindow(const QString &shop, bool shown)
{
    auto window = std::make_unique<TForm_APIDownload>();
    fillPaipaiShop(*window, shop);
    if (shown) {
        window->FormShow();
        window->Timer1->stop();
    }
    return window;
}

// A deal: its elements, then its items in one itemList, each item's values closed by an
// availableAction.
struct Deal
{
    Fields fields;
    QList<Fields> items;
};

inline QByteArray dealElement(const Deal &deal)
{
    QByteArray body = "<Deal>";
    for (const auto &[name, value] : deal.fields)
        body += element(name, value);
    if (!deal.items.isEmpty()) {
        body += "<itemList>";
        for (const Fields &item : deal.items) {
            for (const auto &[name, value] : item)
                body += element(name, value);
            body += element("availableAction", "");
        }
        body += "</itemList>";
    }
    return body + "</Deal>";
}

// A page of the deal list: the envelope, the totals and the deals.
inline QByteArray dealListReply(int countTotal, int pageTotal, int pageIndex,
                                const QList<Deal> &deals)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><sellerSearchDealList>"
                      "<errorCode>0</errorCode><errorMessage></errorMessage>";
    body += element("countTotal", QString::number(countTotal));
    body += element("pageIndex", QString::number(pageIndex));
    body += element("pageTotal", QString::number(pageTotal));
    body += "<dealList>";
    for (const Deal &deal : deals)
        body += dealElement(deal);
    return body + "</dealList></sellerSearchDealList>";
}

inline QByteArray emptyDealList()
{
    return dealListReply(0, 0, 1, {});
}

// An error reply; `message` written as it stands ("<errorMessage/>" may stand for an empty one).
inline QByteArray dealListError(const QByteArray &messageElement)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><sellerSearchDealList>"
           "<errorCode>1003</errorCode>" +
           messageElement + "</sellerSearchDealList>";
}

// A deal waiting for payment.
inline Deal unpaidDeal(const QString &code, const QString &buyer = QStringLiteral("20001"))
{
    return {{{"dealCode", code},
             {"createTime", "2012-03-18 09:30:00"},
             {"receiverName", "张三"},
             {"buyerUin", buyer}},
            {}};
}

// An item waiting for delivery.
inline Fields item(const QString &name, const QString &price, const QString &count,
                   const QString &adjust = QStringLiteral("0"))
{
    return {{"itemLocalCode", ""},    {"stockLocalCode", ""},
            {"itemName", name},       {"stockAttr", ""},
            {"itemDealPrice", price}, {"itemAdjustPrice", adjust},
            {"itemDealCount", count}, {"itemDealState", "DS_WAIT_SELLER_DELIVERY"}};
}

// A paid deal with every element of the deal table and one item of 10 yuan.
inline Deal paidDeal(const QString &code, const QString &buyer = QStringLiteral("20001"))
{
    return {{{"dealCode", code},
             {"createTime", "2012-03-18 09:30:00"},
             {"receiverName", "张三"},
             {"buyerUin", buyer},
             {"payTime", "2012-03-18 09:45:00"},
             {"tenpayCode", "TP" + code},
             {"transportType", "TRANSPORT_EXPRESS"},
             {"receiverAddress", "广东省 深圳市 南山区 科技园1号"},
             {"receiverPostcode", "518000"},
             {"receiverPhone", "0755-1234567"},
             {"receiverMobile", "13800000000"},
             {"buyerRemark", "尽快发货"},
             {"totalCash", "1500"},
             {"freight", "500"},
             {"dealNote", "老客户"}},
            {item("拍拍货品", "1000", "1")}};
}

} // namespace paipaifixtures
