/*
 * Requests the deal list of a Paipai shop and turns the deals in the reply into staged order rows.
 * The list form is built and signed first, and the raw reply text is then classified as refused,
 * empty or carrying data. A deal element is read into plain text fields, which become figures and
 * times only when the rows are built. There a single value reader collects any problem, and one
 * unreadable value withholds the lines of the whole deal. The functions share no state, so
 * everything passes through their arguments and results.
 */
#include "intake/api/PaipaiDeals.h"

#include "catalogue/ShopAccountCheck.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "intake/staging/GoodsMatching.h"
#include "intake/staging/SkuText.h"
#include "intake/api/TaobaoListReply.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

namespace paipaideals_detail {

// The deal's text fields by element name.
QString *dealField(PaipaiDeal &deal, const QString &name)
{
    // The table pairs element names with pointers to members, so a further text field needs only
    // another row. The result points into `deal` and is valid as long as that object is. Names
    // must match exactly, and an unknown one gives null.
    const struct
    {
        const char *element;
        QString PaipaiDeal::*field;
    } fields[] = {
        {"dealCode", &PaipaiDeal::dealCode},
        {"createTime", &PaipaiDeal::createTime},
        {"receiverName", &PaipaiDeal::receiverName},
        {"buyerUin", &PaipaiDeal::buyerUin},
        {"payTime", &PaipaiDeal::payTime},
        {"tenpayCode", &PaipaiDeal::tenpayCode},
        {"transportType", &PaipaiDeal::transportType},
        {"receiverAddress", &PaipaiDeal::receiverAddress},
        {"receiverPostcode", &PaipaiDeal::receiverPostcode},
        {"receiverPhone", &PaipaiDeal::receiverPhone},
        {"receiverMobile", &PaipaiDeal::receiverMobile},
        {"buyerRemark", &PaipaiDeal::buyerRemark},
        {"totalCash", &PaipaiDeal::totalCash},
        {"freight", &PaipaiDeal::freight},
        {"dealNote", &PaipaiDeal::dealNote},
    };
    for (const auto &f : fields) {
        if (name == QLatin1String(f.element))
            return &(deal.*f.field);
    }
    return nullptr;
}

// Works as dealField() does, for a single item. "availableAction" is not in the table because
// ReadPaipaiDeal() handles it as the end of an item.
QString *itemField(PaipaiItem &item, const QString &name)
{
    const struct
    {
        const char *element;
        QString PaipaiItem::*field;
    } fields[] = {
        {"itemLocalCode", &PaipaiItem::itemLocalCode},
        {"stockLocalCode", &PaipaiItem::stockLocalCode},
        {"itemName", &PaipaiItem::itemName},
        {"stockAttr", &PaipaiItem::stockAttr},
        {"itemDealPrice", &PaipaiItem::itemDealPrice},
        {"itemAdjustPrice", &PaipaiItem::itemAdjustPrice},
        {"itemDealCount", &PaipaiItem::itemDealCount},
        {"itemDealState", &PaipaiItem::itemDealState},
    };
    for (const auto &f : fields) {
        if (name == QLatin1String(f.element))
            return &(item.*f.field);
    }
    return nullptr;
}

// An empty or unfamiliar code falls through to the last text, so a staged order always carries a
// delivery style.
QString shippingStyle(const QString &transportType)
{
    if (transportType == QLatin1String("TRANSPORT_NONE"))
        return QStringLiteral("卖家承担运费");
    if (transportType == QLatin1String("TRANSPORT_MAIL"))
        return QStringLiteral("平邮");
    if (transportType == QLatin1String("TRANSPORT_EXPRESS"))
        return QStringLiteral("快递");
    if (transportType == QLatin1String("TRANSPORT_EMS"))
        return QStringLiteral("EMS");
    return QStringLiteral("未知的运输方式");
}

// The word before the first blank of `rest`, trimmed (empty without a blank); `rest` becomes
// the text after that blank, or stays as it is without one.
QString cutWord(QString &rest)
{
    // Only one blank is used up, so after a doubled blank the next call finds a blank at position
    // 0 and returns an empty word.
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0)
        return QString();
    const QString word = rest.left(blank).trimmed();
    rest = rest.mid(blank + 1);
    return word;
}

// Price, discount and amount of a staged line, in currency.
struct LineAmounts
{
    MoneyFigure price;
    // A factor and not a sum taken off: 1 is the full price, 0.9 is a tenth less.
    MoneyFigure dis;
    MoneyFigure total;
};

// The platform counts in fen: the listed amount is price × count, the charged one that plus the
// adjustment; the discount is their quotient, cut at four decimals.
LineAmounts lineAmounts(double price, double count, double adjust)
{
    // With price 1000, count 3 and adjustment -300, listed is 3000 and charged is 2700, which
    // gives a price of 10, a discount of 0.9 and an amount of 27.
    const MoneyFigure hundred = MoneyFigure::ofWhole(100);
    const MoneyFigure listed = MoneyFigure::of(price).times(MoneyFigure::of(count));
    const MoneyFigure charged = listed + MoneyFigure::of(adjust);
    LineAmounts amounts;
    amounts.price = MoneyFigure::of(price).dividedBy(hundred);
    // A line worth nothing is a gift: nothing of it is taken off.
    amounts.dis =
        listed.tenThousandths() == 0 ? MoneyFigure::ofWhole(1) : charged.dividedBy(listed);
    // Taken from the charged sum and not from price × count × discount, which would carry the cut
    // decimals along. With 3000 listed and 2000 charged the discount is 0.6666, yet the amount is
    // exactly 20 and not 19.998.
    amounts.total = charged.dividedBy(hundred);
    return amounts;
}

} // namespace paipaideals_detail

Http::Form PaipaiDealListForm(const PaipaiDealQuery &query, const QString &dealState, int pageIndex)
{
    Http::Form form;
    form.add(QStringLiteral("charset"), QStringLiteral("utf-8"));
    form.add(QStringLiteral("dealState"), dealState);
    form.add(QStringLiteral("format"), QStringLiteral("xml"));
    form.add(QStringLiteral("listItem"), query.listItem);
    form.add(QStringLiteral("pageIndex"), QString::number(pageIndex));
    form.add(QStringLiteral("pageSize"), QStringLiteral("20"));
    form.add(QStringLiteral("sellerUin"), query.uin);
    form.add(QStringLiteral("spid"), query.spid);
    // One bound is enough to send all three time fields, the other then going out empty. With
    // neither bound the list is not limited by time.
    if (!query.timeBegin.isEmpty() || !query.timeEnd.isEmpty()) {
        form.add(QStringLiteral("timeBegin"), query.timeBegin);
        form.add(QStringLiteral("timeEnd"), query.timeEnd);
        form.add(QStringLiteral("timeType"), QStringLiteral("CREATE"));
    }
    form.add(QStringLiteral("token"), query.token);
    form.add(QStringLiteral("uin"), query.uin);
    // The signature is computed from the form as it stands, before "sign" is added to it. Any new
    // field has to go above this line to be covered.
    form.add(QStringLiteral("sign"), PaipaiDealListSign(form, query.seckey));
    return form;
}

PaipaiListReply ClassifyPaipaiListReply(const QString &text)
{
    PaipaiListReply reply;
    // Success needs both marks, a zero code and an empty message, and both are looked for as
    // literal text without parsing the reply. Anything else is returned with its kind left at the
    // default and the message, if one can be cut out.
    if (!text.contains(QLatin1String("<errorCode>0</")) ||
        !text.contains(QLatin1String("<errorMessage></errorMessage>"))) {
        // The first closing tag wherever it stands, as the platform's replies are read.
        const qsizetype open = text.indexOf(QLatin1String("<errorMessage>"));
        const qsizetype close = text.indexOf(QLatin1String("</errorMessage>"));
        // 14 is the length of "<errorMessage>". With that tag at position 0 and the closing tag at
        // 18, the four characters from position 14 are the message. Missing or reversed tags leave
        // it empty.
        if (open >= 0 && close >= open + 14)
            reply.message = text.mid(open + 14, close - open - 14);
        return reply;
    }
    // The bracket after the zero belongs to the pattern, so only a total of exactly "0" matches.
    // This test has to come before the data case, which takes any other total as it is.
    if (text.contains(QLatin1String("<countTotal>0<"))) {
        reply.kind = PaipaiListReply::Kind::Empty;
        return reply;
    }
    reply.kind = PaipaiListReply::Kind::Data;
    reply.totalText =
        TextBetween(text, QStringLiteral("<countTotal>"), QStringLiteral("</countTotal>"));
    return reply;
}

PaipaiDeal ReadPaipaiDeal(const QDomElement &element)
{
    namespace d = paipaideals_detail;
    PaipaiDeal deal;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name != QLatin1String("itemList")) {
            // Elements without a field are passed over. When one occurs twice, the later text
            // replaces the earlier.
            if (QString *field = d::dealField(deal, name))
                *field = child.text();
            continue;
        }
        PaipaiItem item;
        for (QDomElement value = child.firstChildElement(); !value.isNull();
             value = value.nextSiblingElement()) {
            // The fields of all items follow one another directly under itemList, and
            // availableAction marks the end of each. The item is stored there and a blank one
            // begun, so that a value missing from the next item is not inherited from this one.
            // Fields after the last availableAction belong to no stored item.
            if (value.tagName() == QLatin1String("availableAction")) {
                deal.items << item;
                item = PaipaiItem();
            } else if (QString *field = d::itemField(item, value.tagName())) {
                *field = value.text();
            }
        }
    }
    return deal;
}

// Each part needs a blank after it, so the last word is never taken: "A B C D" gives A, B and C,
// while "A B C" gives A and B and leaves the town empty.
void SplitAddressWords(const QString &address, QString &province, QString &city, QString &town)
{
    namespace d = paipaideals_detail;
    province.clear();
    city.clear();
    town.clear();
    QString rest = address;
    province = d::cutWord(rest);
    if (!rest.isEmpty())
        city = d::cutWord(rest);
    if (!rest.isEmpty())
        town = d::cutWord(rest);
}

// Works in three stages: all figures and times are read and checked, then the goods are matched,
// then the header is filled. A problem in the first stage returns early, with the reason in
// `detail`, no lines and an unfilled header.
PaidTradeRows BuildPaipaiDealRows(const PaipaiDeal &deal, const PaipaiDealContext &context)
{
    namespace d = paipaideals_detail;
    PaidTradeRows rows;
    ReplyValueReader read;
    // Runs parallel to rows.lines: staged[i] is the item behind line i. Positions in deal.items
    // would not do, since skipped items shift them. The pointers hold because `deal` is not
    // changed here.
    QList<const PaipaiItem *> staged;
    for (const PaipaiItem &item : deal.items) {
        // Only items still waiting for delivery are staged. If none of them is, the header is
        // still filled and the rows come back without lines.
        if (item.itemDealState != PaipaiDealState::WaitSellerDelivery)
            continue;
        StagedLine line;
        const double price = read.currency("itemDealPrice", item.itemDealPrice);
        line.GoodsCount = read.currency("itemDealCount", item.itemDealCount);
        const double adjust = read.currency("itemAdjustPrice", item.itemAdjustPrice);
        // Leaves only the item loop. The problem stays in `read` and is turned into the result
        // after the deal's own values have been read.
        if (!read.problem().isEmpty())
            break;
        const d::LineAmounts amounts = d::lineAmounts(price, line.GoodsCount, adjust);
        const QString from = QStringLiteral("itemDealPrice、itemDealCount和itemAdjustPrice");
        // Computed amounts go through the reader as well, so one that it refuses stops the deal
        // just as an unreadable value does.
        read.check(from, QStringLiteral("Price"), amounts.price);
        read.check(from, QStringLiteral("Dis"), amounts.dis);
        read.check(from, QStringLiteral("TotalPrice"), amounts.total);
        if (!read.problem().isEmpty())
            break;
        line.Price = amounts.price.value();
        line.Dis = amounts.dis.value();
        line.TotalPrice = amounts.total.value();
        line.OrderID = context.orderId;
        // Numbers the staged lines and not the deal's items: if the second of three items is
        // skipped, the other two become 1 and 2.
        line.RecNO = int(rows.lines.size()) + 1;
        rows.lines << line;
        staged << &item;
    }
    // The time of payment counts as the trade time; the time of creation stands in only when the
    // deal has no pay time.
    const QDateTime tradeTime = deal.payTime.isEmpty() ? read.moment("createTime", deal.createTime)
                                                       : read.moment("payTime", deal.payTime);
    // In fen, as the platform counts.
    const MoneyFigure hundred = MoneyFigure::ofWhole(100);
    // With totalCash 5300 and freight 300, the postage is 3, the goods are 50 and the total is 53.
    // The freight is part of totalCash, so it has to come off to leave the goods.
    const MoneyFigure totalCash = read.figure("totalCash", deal.totalCash);
    const MoneyFigure freight = read.figure("freight", deal.freight);
    const MoneyFigure postFee = freight.dividedBy(hundred);
    const MoneyFigure goodsFee = (totalCash - freight).dividedBy(hundred);
    const MoneyFigure totalPrice = totalCash.dividedBy(hundred);
    const QString from = QStringLiteral("totalCash和freight");
    read.check(from, QStringLiteral("PostFee"), postFee);
    read.check(from, QStringLiteral("GoodsFee"), goodsFee);
    read.check(from, QStringLiteral("TotalPrice"), totalPrice);
    // Gathers problems from the items, the times and the totals alike. Lines staged before the bad
    // value was met are cleared, so a deal is never passed on in part.
    if (!read.problem().isEmpty()) {
        rows.problem = PaidTradeRows::Problem::Unreadable;
        rows.detail = read.problem();
        rows.lines.clear();
        return rows;
    }

    // Matching reads the catalogue: only for a deal that is going to be written.
    for (qsizetype i = 0; i < staged.size(); ++i) {
        const PaipaiItem &item = *staged[i];
        const MatchedGoods goods =
            MatchOrderLine({item.stockLocalCode, item.itemLocalCode, item.stockAttr, item.itemName},
                           SpecFromStockAttr);
        // Adds only the goods columns; the amounts and numbers set in the first loop stay as they
        // are.
        StagedLine &row = rows.lines[i];
        row.GoodsNO = goods.GoodsNO;
        row.Spec = goods.Spec;
        row.GoodsName = goods.GoodsName;
        row.TradeName = goods.TradeName;
        row.Unit = goods.Unit;
    }

    // Taken once, so TradeGetTime and DownloadTime of an order are always equal.
    const QString now = Clock::dateTimeOrDateText(Clock::now());
    StagedOrder &header = rows.header;
    header.OrderID = context.orderId;
    header.TradeNO = deal.dealCode;
    header.ShopName = context.shopName;
    header.ChargeType = context.chargeType;
    header.TradeStatus = StagedTradeStatus::BuyerPaid;
    header.TradeGetTime = now;
    header.TradeTime = Clock::dateTimeOrDateText(tradeTime);
    header.CustomerID = deal.buyerUin;
    header.CustomerName = deal.receiverName;
    header.PayID = deal.tenpayCode;
    header.dTimeStamp = TimeStampCode::Detail;
    header.SndStyle = d::shippingStyle(deal.transportType);
    header.GetStatus = GetStatusCode::Complete;
    // Splitting only copies words out: Adr below still receives the whole address, including
    // whatever follows the town.
    SplitAddressWords(deal.receiverAddress, header.Province, header.City, header.Town);
    header.Adr = deal.receiverAddress;
    header.Zip = deal.receiverPostcode;
    // Without a phone number the mobile number stands alone, which avoids a leading blank.
    header.Phone = deal.receiverPhone.isEmpty() ? deal.receiverMobile
                                                : deal.receiverPhone + u' ' + deal.receiverMobile;
    // No e-mail address is read from the deal, so one is made from the buyer's number and the
    // domain given in the context.
    header.Email = deal.buyerUin + u'@' + context.mailDomain;
    header.Remark = deal.buyerRemark;
    header.PostFee = postFee.value();
    header.GoodsFee = goodsFee.value();
    header.TotalPrice = totalPrice.value();
    header.TradeFlag = deal.dealNote;
    header.PostStatus = PostStatusCode::NotPosted;
    header.sFlag = FlagCode::Ready;
    header.DownloadTime = now;
    header.GetStyle = GetStyleCode::Paipai;
    return rows;
}
