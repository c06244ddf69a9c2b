#pragma once

#include "intake/api/TaobaoTradeDetail.h"
#include "platform/http/HttpClient.h"

#include <QDomElement>
#include <QList>
#include <QString>

// The Paipai seller API's deal list (deal.sellerSearchDealList) as the download reads it: the
// signed request of one page, the tests on a reply, and a paid deal turned into staging rows.

// Deal states the download asks for.
namespace PaipaiDealState {
inline const QString Cancelled = QStringLiteral("DS_DEAL_CANCELLED");
inline const QString Closed = QStringLiteral("DS_CLOSED");
inline const QString WaitBuyerPay = QStringLiteral("DS_WAIT_BUYER_PAY");
inline const QString WaitSellerDelivery = QStringLiteral("DS_WAIT_SELLER_DELIVERY");
} // namespace PaipaiDealState

// What every page of one list asks besides its state and page number.
struct PaipaiDealQuery
{
    QString uin;
    QString token;
    QString spid;
    QString seckey;
    QString listItem; // "0": deals without their items, "1": with them
    // The creation-time window, "yyyy-MM-dd HH:mm:ss"; both empty: no window is sent.
    QString timeBegin;
    QString timeEnd;
};

// The fields of one page, in the order they are signed and sent, with `sign` last.
Http::Form PaipaiDealListForm(const PaipaiDealQuery &query, const QString &dealState,
                              int pageIndex);

// A reply as its text gives it.
struct PaipaiListReply
{
    enum class Kind {
        Error, // no "<errorCode>0</" or no empty "<errorMessage></errorMessage>"
        Empty, // "<countTotal>0<"
        Data,
    };
    Kind kind = Kind::Error;
    QString message;   // of an error: the text between the first errorMessage tags, or empty
    QString totalText; // of data: the text between the first countTotal tags
};
PaipaiListReply ClassifyPaipaiListReply(const QString &text);

// A goods line of a paid deal, its texts as the reply gives them.
struct PaipaiItem
{
    QString itemLocalCode;
    QString stockLocalCode;
    QString itemName;
    QString stockAttr;
    QString itemDealPrice;   // fen
    QString itemAdjustPrice; // fen, added to the line's amount
    QString itemDealCount;
    QString itemDealState;
};

// A deal of the list, by the names of its child elements; an element the deal lacks is empty,
// and one met twice keeps its last text.
struct PaipaiDeal
{
    QString dealCode;
    QString createTime;
    QString receiverName;
    QString buyerUin;
    QString payTime;
    QString tenpayCode;
    QString transportType;
    QString receiverAddress;
    QString receiverPostcode;
    QString receiverPhone;
    QString receiverMobile;
    QString buyerRemark;
    QString totalCash; // fen
    QString freight;   // fen
    QString dealNote;
    // The items of `itemList`, whose children are the item values one after the other; an
    // `availableAction` closes an item, and the next starts from empty values.
    QList<PaipaiItem> items;
};
PaipaiDeal ReadPaipaiDeal(const QDomElement &deal);

// The first three words of an address, each word being the text before a blank: an address
// without a blank gives none, the last word is never taken, and a leading blank gives an empty
// province and moves the words one place on.
void SplitAddressWords(const QString &address, QString &province, QString &city, QString &town);

// What staging a deal takes besides the deal.
struct PaipaiDealContext
{
    QString orderId;    // the staging key
    QString shopName;   // the shop of the run
    QString chargeType; // the shop's charge type
    QString mailDomain; // joined to the buyer's number for the e-mail address
};

// The lines (items in state "DS_WAIT_SELLER_DELIVERY", each matched to the catalogue) and the
// header of a paid deal. Amounts in fen become yuan; a line's Dis is its amount with the
// adjustment over its price × count (currency division, cut at four decimals), 1 for a line
// worth nothing (a gift), every figure worked out exactly. A deal whose amounts, counts or time
// do not convert, or with a figure no currency column keeps, is Unreadable, with nothing else
// filled in.
PaidTradeRows BuildPaipaiDealRows(const PaipaiDeal &deal, const PaipaiDealContext &context);
