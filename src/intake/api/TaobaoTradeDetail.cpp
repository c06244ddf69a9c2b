/*
 * Turns the detail reply of one trade into staging rows and writes them. ReadTaobaoTradeDetail
 * copies the element texts unconverted; BuildPaidTradeRows converts them through one
 * ReplyValueReader, which remembers the first text it could not use, and matches the goods only
 * once every figure has passed. WritePaidTrade then stores lines and header in one transaction,
 * either as a new order or over a placeholder already staged. Rows carrying a problem have no
 * lines and no filled header, so the problem has to be looked at before writing.
 */
#include "intake/api/TaobaoTradeDetail.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "intake/staging/GoodsMatching.h"
#include "intake/staging/SkuText.h"
#include "intake/staging/StagedOrderCheck.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QDomElement>

#include <optional>
#include <stdexcept>

namespace taobaotradedetail_detail {

const QString WaitSellerSend = QStringLiteral("WAIT_SELLER_SEND_GOODS");
const QString NoRefund = QStringLiteral("NO_REFUND");

// Reads one goods line by running each child's tag name through a table of member pointers.
// Children the table does not name are ignored, and a repeated one keeps its last text.
TaobaoOrderLine readLine(const QDomElement &element, int position)
{
    const struct
    {
        const char *element;
        QString TaobaoOrderLine::*field;
    } fields[] = {
        {"status", &TaobaoOrderLine::status},
        {"refund_status", &TaobaoOrderLine::refundStatus},
        {"title", &TaobaoOrderLine::title},
        {"sku_properties_name", &TaobaoOrderLine::skuPropertiesName},
        {"num", &TaobaoOrderLine::num},
        {"price", &TaobaoOrderLine::price},
        {"total_fee", &TaobaoOrderLine::totalFee},
        {"item_meal_name", &TaobaoOrderLine::itemMealName},
    };
    TaobaoOrderLine line;
    // The position counts every line of the reply, staged or not, because the outer codes in the
    // context are looked up by it.
    line.position = position;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        // Presence is kept apart from the text, so an empty refund_status still differs from a
        // missing one, which stops the whole trade in BuildPaidTradeRows.
        if (name == QLatin1String("refund_status"))
            line.hasRefundStatus = true;
        for (const auto &f : fields) {
            if (name == QLatin1String(f.element))
                line.*f.field = child.text();
        }
    }
    return line;
}

// The trade's text fields by element name.
QString *tradeField(TaobaoTradeDetail &trade, const QString &name)
{
    const struct
    {
        const char *element;
        QString TaobaoTradeDetail::*field;
    } fields[] = {
        {"buyer_nick", &TaobaoTradeDetail::buyerNick},
        {"type", &TaobaoTradeDetail::type},
        {"pay_time", &TaobaoTradeDetail::payTime},
        {"created", &TaobaoTradeDetail::created},
        {"payment", &TaobaoTradeDetail::payment},
        {"post_fee", &TaobaoTradeDetail::postFee},
        {"seller_memo", &TaobaoTradeDetail::sellerMemo},
        {"alipay_no", &TaobaoTradeDetail::alipayNo},
        {"buyer_message", &TaobaoTradeDetail::buyerMessage},
        {"receiver_name", &TaobaoTradeDetail::receiverName},
        {"receiver_state", &TaobaoTradeDetail::receiverState},
        {"receiver_city", &TaobaoTradeDetail::receiverCity},
        {"receiver_district", &TaobaoTradeDetail::receiverDistrict},
        {"receiver_address", &TaobaoTradeDetail::receiverAddress},
        {"receiver_zip", &TaobaoTradeDetail::receiverZip},
        {"receiver_mobile", &TaobaoTradeDetail::receiverMobile},
        {"receiver_phone", &TaobaoTradeDetail::receiverPhone},
        {"buyer_email", &TaobaoTradeDetail::buyerEmail},
        {"shipping_type", &TaobaoTradeDetail::shippingType},
    };
    for (const auto &f : fields) {
        if (name == QLatin1String(f.element))
            return &(trade.*f.field);
    }
    return nullptr;
}

QString shippingStyle(const QString &shippingType)
{
    if (shippingType == QLatin1String("free"))
        return QStringLiteral("卖家承担运费");
    if (shippingType == QLatin1String("post"))
        return QStringLiteral("平邮");
    if (shippingType == QLatin1String("express"))
        return QStringLiteral("快递");
    if (shippingType == QLatin1String("ems"))
        return QStringLiteral("EMS");
    // Any other type, an empty one included, counts as virtual goods.
    return QStringLiteral("虚拟物品");
}

// The code lists may be shorter than the list of lines; a line beyond their end gets an empty
// code.
QString codeAt(const QStringList &codes, int position)
{
    return position < codes.size() ? codes.at(position) : QString();
}

// (total ÷ count) ÷ price in currency, each quotient cut at four decimals; 0 for a price or a
// count of 0, where there is no discount to tell.
std::optional<double> discount(double total, double count, double price)
{
    if (price == 0 || count == 0)
        return 0.0;
    try {
        // The cut after the first division carries into the second: 100 for 3 pieces at 50 is
        // 33.3333 each, then 0.6666.
        return CurrencyArithmetic(CurrencyArithmetic(total, u'/', count), u'/', price);
    } catch (const std::domain_error &) {
        // A quotient the currency arithmetic refuses becomes an empty result, which the caller
        // reports as a problem of the trade instead of letting the exception out.
        return std::nullopt;
    }
}

} // namespace taobaotradedetail_detail

// Converts a text to a currency value. The 0 returned on failure is only a filler, so callers must
// consult problem() before using the result.
double ReplyValueReader::currency(const char *element, const QString &text)
{
    const TypedMoney typed = ReadTypedMoney(text);
    if (!typed.ok()) {
        fail(element, text);
        return 0;
    }
    return Db::ToCurrency(typed.value);
}

// Reads an amount for further sums. The text is taken directly as a figure where possible; other
// spellings of a number go through a double, and only a text that fails both ways is recorded as a
// problem.
MoneyFigure ReplyValueReader::figure(const char *element, const QString &text)
{
    if (const std::optional<MoneyFigure> plain = MoneyFigure::fromText(text))
        return *plain;
    double value = 0;
    if (!Text::parseNumber(text, &value)) {
        fail(element, text);
        return MoneyFigure();
    }
    return MoneyFigure::of(value);
}

// Records a figure that a currency column would not keep, unless an earlier problem already
// stands.
void ReplyValueReader::check(const QString &from, const QString &name, const MoneyFigure &figure)
{
    if (!figure.kept() && m_problem.isEmpty())
        m_problem = FigureRefusal(from, name, figure);
}

QDateTime ReplyValueReader::moment(const char *element, const QString &text)
{
    const QDateTime value = Clock::parseDateTime(text);
    if (!value.isValid())
        fail(element, text);
    return value;
}

// Only the first failure is kept, so the detail reported names the earliest text that went wrong
// and not a later consequence of it.
void ReplyValueReader::fail(const QString &what, const QString &text)
{
    if (m_problem.isEmpty())
        m_problem = what + QStringLiteral("：") + text;
}

// True as soon as one tid of the reply differs from the one asked for; a reply without any tid
// names no other trade.
bool TaobaoTradeDetail::namesAnotherTrade(const QString &tid) const
{
    for (const QString &named : tids) {
        if (named != tid)
            return true;
    }
    return false;
}

TaobaoTradeDetail ReadTaobaoTradeDetail(const QDomDocument &reply)
{
    namespace d = taobaotradedetail_detail;
    TaobaoTradeDetail trade;
    // The trade is the first child element of the document element, whatever its name.
    const QDomElement element = reply.documentElement().firstChildElement();
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("tid")) {
            // The tids are collected rather than overwritten, so that namesAnotherTrade can
            // compare each of them.
            trade.tids << child.text();
        } else if (name == QLatin1String("orders")) {
            int position = 0;
            for (QDomElement line = child.firstChildElement(); !line.isNull();
                 line = line.nextSiblingElement())
                trade.lines << d::readLine(line, position++);
        } else if (QString *field = d::tradeField(trade, name)) {
            *field = child.text();
        }
    }
    return trade;
}

// Works in two passes over the lines: the first converts amounts and adds up refunds, the second
// fills in the catalogue data. Between them the whole trade is refused if anything was unreadable,
// so no partly converted trade comes out.
PaidTradeRows BuildPaidTradeRows(const TaobaoTradeDetail &trade, const PaidTradeContext &context)
{
    namespace d = taobaotradedetail_detail;
    PaidTradeRows rows;
    // Checked for every line before anything is converted, since without a refund status a line
    // can be counted neither as goods to send nor as a refund.
    for (const TaobaoOrderLine &line : trade.lines) {
        if (!line.hasRefundStatus) {
            rows.problem = PaidTradeRows::Problem::NoRefundStatus;
            return rows;
        }
    }

    ReplyValueReader read;
    MoneyFigure refunded;
    int lineNo = 1;
    for (const TaobaoOrderLine &line : trade.lines) {
        // Any status other than NO_REFUND takes the line out of the staging and its total_fee off
        // the payment.
        if (line.refundStatus != d::NoRefund) {
            refunded = refunded + read.figure("total_fee", line.totalFee);
            continue;
        }
        if (line.status != d::WaitSellerSend)
            continue;
        StagedLine staged;
        staged.OrderID = context.orderId;
        // Numbers run from 1 over the staged lines only, so skipped lines leave no gap.
        staged.RecNO = lineNo++;
        staged.Price = read.currency("price", line.price);
        staged.GoodsCount = read.currency("num", line.num);
        staged.TotalPrice = read.currency("total_fee", line.totalFee);
        staged.OtherGoods = line.itemMealName;
        // After a failure, here or on an earlier line, the discount is not worked out from filler
        // zeros. The lines gathered so far are dropped further down.
        if (!read.problem().isEmpty())
            continue;
        const std::optional<double> dis =
            d::discount(staged.TotalPrice, staged.GoodsCount, staged.Price);
        if (!dis) {
            read.fail(QStringLiteral("price/num/total_fee"),
                      line.price + u'/' + line.num + u'/' + line.totalFee);
            continue;
        }
        staged.Dis = *dis;
        rows.lines << staged;
    }

    // Only the chosen time is parsed, so an odd created text does no harm to a trade that has a
    // pay_time.
    const bool paidTimeKnown = !trade.payTime.isEmpty();
    const QDateTime tradeTime = paidTimeKnown ? read.moment("pay_time", trade.payTime)
                                              : read.moment("created", trade.created);
    const double postFee = read.currency("post_fee", trade.postFee);
    const MoneyFigure payment = read.figure("payment", trade.payment);
    // With a payment of 100, refunded lines of 30 and postage of 10, paid is 70 and the goods fee
    // 60.
    const MoneyFigure paid = payment - refunded;
    const MoneyFigure goodsFee = paid - read.figure("post_fee", trade.postFee);
    const QString from = QStringLiteral("payment、post_fee和退款行的total_fee");
    read.check(from, QStringLiteral("GoodsFee"), goodsFee);
    read.check(from, QStringLiteral("TotalPrice"), paid);
    // One unreadable value refuses the whole trade: the lines are cleared and the header is left
    // unfilled.
    if (!read.problem().isEmpty()) {
        rows.problem = PaidTradeRows::Problem::Unreadable;
        rows.detail = read.problem();
        rows.lines.clear();
        return rows;
    }

    // Matching reads the catalogue: only for a trade that is going to be written.
    qsizetype staged = 0;
    for (const TaobaoOrderLine &line : trade.lines) {
        // This test must select the same lines as the first pass, because the staged index relies
        // on the nth line passing here being the nth row in rows.lines.
        if (line.refundStatus != d::NoRefund || line.status != d::WaitSellerSend)
            continue;
        // SpecFromSkuText is handed over as the function that makes the specification from the sku
        // text, so the bAutoSpecDel setting takes effect in matching.
        const MatchedGoods goods = MatchOrderLine(
            {d::codeAt(context.codes.outerSkuIds, line.position),
             d::codeAt(context.codes.outerIids, line.position), line.skuPropertiesName, line.title},
            SpecFromSkuText);
        StagedLine &row = rows.lines[staged++];
        row.GoodsNO = goods.GoodsNO;
        row.Spec = goods.Spec;
        row.GoodsName = goods.GoodsName;
        row.TradeName = goods.TradeName;
        row.Unit = goods.Unit;
    }

    const bool cod = trade.type == QLatin1String("cod");
    const QString now = Clock::dateTimeOrDateText(Clock::now());
    StagedOrder &header = rows.header;
    // The header carries the same OrderID as the lines, which is what ties them together.
    header.OrderID = context.orderId;
    header.TradeNO = context.tid;
    header.ShopName = context.shopName;
    // Cash on delivery changes both the trade status and the charge type; other trades take the
    // charge type from the context.
    header.TradeStatus = cod ? StagedTradeStatus::CashOnDelivery : StagedTradeStatus::BuyerPaid;
    header.ChargeType = cod ? QStringLiteral("快递代收") : context.chargeType;
    header.TradeGetTime = now;
    header.TradeTime = Clock::dateTimeOrDateText(tradeTime);
    header.CustomerID = trade.buyerNick;
    header.CustomerName = trade.receiverName;
    header.PayID = trade.alipayNo;
    header.dTimeStamp = TimeStampCode::Detail;
    header.SndStyle = d::shippingStyle(trade.shippingType);
    header.GetStatus = GetStatusCode::Complete;
    header.Province = trade.receiverState;
    header.City = trade.receiverCity;
    header.Town = trade.receiverDistrict;
    // With FoldAdr the region is repeated in front of the street address, parted by blanks,
    // although Province, City and Town are filled as well.
    header.Adr = BaseSettings.FoldAdr ? QStringList{trade.receiverState, trade.receiverCity,
                                                    trade.receiverDistrict, trade.receiverAddress}
                                            .join(u' ')
                                      : trade.receiverAddress;
    header.Zip = trade.receiverZip;
    header.Phone = trade.receiverPhone.isEmpty()
                       ? trade.receiverMobile
                       : trade.receiverPhone + u' ' + trade.receiverMobile;
    header.Email = trade.buyerEmail;
    header.Remark = trade.buyerMessage;
    header.PostFee = postFee;
    header.GoodsFee = goodsFee.value();
    header.TotalPrice = paid.value();
    header.TradeFlag = trade.sellerMemo;
    header.PostStatus = PostStatusCode::NotPosted;
    header.sFlag = FlagCode::Ready;
    header.DownloadTime = now;
    header.GetStyle = GetStyleCode::Taobao;
    return rows;
}

// Copies the paid trade's columns over a row already staged. TradeNO, ShopName, CustomerID,
// CustomerName and PostStatus are left as the row has them. A column newly filled in
// BuildPaidTradeRows must be added here too if placeholders are to receive it.
void ApplyPaidHeaderColumns(StagedOrder &row, const StagedOrder &paid)
{
    row.OrderID = paid.OrderID;
    row.TradeStatus = paid.TradeStatus;
    row.ChargeType = paid.ChargeType;
    row.TradeGetTime = paid.TradeGetTime;
    row.TradeTime = paid.TradeTime;
    row.PayID = paid.PayID;
    row.dTimeStamp = paid.dTimeStamp;
    row.SndStyle = paid.SndStyle;
    row.GetStatus = paid.GetStatus;
    row.Province = paid.Province;
    row.City = paid.City;
    row.Town = paid.Town;
    row.Adr = paid.Adr;
    row.Zip = paid.Zip;
    row.Phone = paid.Phone;
    row.Email = paid.Email;
    row.Remark = paid.Remark;
    row.PostFee = paid.PostFee;
    row.GoodsFee = paid.GoodsFee;
    row.TotalPrice = paid.TotalPrice;
    row.TradeFlag = paid.TradeFlag;
    row.sFlag = paid.sFlag;
    row.DownloadTime = paid.DownloadTime;
    row.GetStyle = paid.GetStyle;
}

// Stores the rows in one transaction. With completePlaceholder set, exactly one staged order must
// exist for the trade number; otherwise nothing is staged and the result says why.
PaidTradeWrite WritePaidTrade(const PaidTradeRows &rows, bool completePlaceholder)
{
    Db::Transaction transaction(MainConnStr);
    StagedOrder header = rows.header;
    if (completePlaceholder) {
        const QList<StagedOrder> staged = StagedOrdersOfTradeNo(rows.header.TradeNO);
        if (staged.size() > 1) {
            RemoveDuplicateStagedRows(rows.header.TradeNO);
            // The removal of the duplicates is committed although the paid trade itself is not
            // written.
            transaction.commit();
            return PaidTradeWrite::Duplicate;
        }
        if (staged.isEmpty())
            return PaidTradeWrite::PlaceholderGone;
        // The stored row is the base, and the paid columns are laid over it, including the OrderID
        // that the new lines use.
        header = staged.first();
        ApplyPaidHeaderColumns(header, rows.header);
    }
    for (const StagedLine &line : rows.lines)
        WriteStagedLine(line);
    // A count of 0 means no header was written. Throwing leaves before the commit, so the lines
    // written above are not committed without their order.
    if (WriteStagedOrder(header) == 0)
        throw std::runtime_error("the staged order to complete is gone");
    transaction.commit();
    return PaidTradeWrite::Staged;
}
