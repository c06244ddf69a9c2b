/*
 * Sorts pasted order text by platform and cuts it into an OrderTextValues, using nothing but the
 * fixed labels printed on each page. RecognisePlatformText probes for marker pairs and names the
 * platform; the matching Parse function then reads the same text. The parsers share the small
 * helpers at the top, which settle what a missing label turns into. Within a parser the order of
 * statements matters, since some values just read, such as the receiver's name or the city, become
 * the start marker for the next one.
 */
#include "order/registration/PlatformOrderPages.h"

#include "core/TextHelpers.h"

namespace platformorderpages_detail {

// Pasted lines end in CR LF, so a piece that stops at the CR leaves out both characters of the
// line end.
const QString Cr = QStringLiteral("\r");

// The first piece between the two markers, trimmed; "未知" when they are not found in order.
QString between(const QString &text, const QString &start, const QString &end, int occurrence = 0,
                int skip = 0)
{
    // The arguments change places here: `occurrence` goes first and `skip` goes between the
    // markers. `occurrence` counts start markers from 0, so 1 means the piece after the second
    // one.
    return ExtractBetweenMarkers(occurrence, text, start, skip, end);
}

// Compares the text itself, so a page that really has "未知" between two markers is treated as if
// the markers were missing.
bool found(const QString &value)
{
    return value != NotFoundText;
}

// Blanks and full-width blanks removed from both ends.
QString cleaned(const QString &value)
{
    return TrimSpacesAndFullWidth(value);
}

// For fields where a blank is the right result of a missing label. Receiver fields do not pass
// through here and keep "未知".
QString unknownToEmpty(const QString &value)
{
    return found(value) ? value : QString();
}

// For goods counts: a page without a readable count is taken as one piece. Only "未知" is replaced;
// any other text, even one that is no number, passes unchanged.
QString unknownToOne(const QString &value)
{
    return found(value) ? value : QStringLiteral("1");
}

// The text up to and including its first blank; empty when it holds none.
QString upToFirstBlank(const QString &text)
{
    // The blank itself is kept, so "上海 徐汇区" gives "上海 " with its trailing blank.
    const qsizetype at = text.indexOf(u' ');
    return at < 0 ? QString() : text.left(at + 1);
}

// The text before its first "元"; empty when it holds none.
QString beforeFirstYuan(const QString &text)
{
    const qsizetype at = text.indexOf(u'元');
    return at < 0 ? QString() : text.left(at);
}

} // namespace platformorderpages_detail

QString RecognisePlatformText(const QString &orderText, PlatformTextVariant variant)
{
    using namespace platformorderpages_detail;
    // The tests run in a fixed order and the first match ends the search, so a text holding the
    // markers of two pages goes to the earlier one. The 淘宝 test comes last and is the only one
    // that depends on the variant.
    if (found(between(orderText, QStringLiteral("卖家联系方式"), Cr)))
        return PlatformYiqu;
    if (found(between(orderText, QStringLiteral("交易操作"), QStringLiteral("记录"))))
        return PlatformPaipai;
    const bool taobao =
        variant == PlatformTextVariant::CashSale
            ? found(between(orderText, QStringLiteral("淘宝"), QStringLiteral("交易")))
            : found(between(orderText, QStringLiteral("旺旺"), QStringLiteral("真实姓名")));
    return taobao ? PlatformTaobao : QString();
}

void ParseTaobaoOrderText(const QString &orderText, PlatformTextVariant variant,
                          OrderTextValues &values)
{
    using namespace platformorderpages_detail;
    // The extra CR lets a label on the very last line be read to its end when the copied text
    // stops without a line end.
    const QString textCr = orderText + Cr;
    const QString comma = QStringLiteral("，");

    values.CustomerID =
        unknownToEmpty(between(orderText, QStringLiteral("昵称："), QStringLiteral("旺旺")));
    values.Email = unknownToEmpty(
        cleaned(between(orderText, QStringLiteral("邮件："), QStringLiteral("发送"))));

    // Narrowed to the one address line first, so that commas elsewhere on the page cannot shift
    // the counting below. The closing CR was cut off with the piece and is put back because the
    // zip, the last part, is read up to it.
    const QString address = between(textCr, QStringLiteral("收货地址"), Cr) + Cr;
    values.RcvName = cleaned(between(address, QStringLiteral("："), comma));
    // The line has the form "：name ，mobile，tel，address，zip". The mobile is found through the name
    // just read; the others by counting commas from 0: comma 1 precedes the telephone, comma 2 the
    // address and comma 3 the zip.
    values.RcvMS = cleaned(between(address, values.RcvName + QStringLiteral(" ，"), comma));
    values.RcvTel = cleaned(between(address, comma, comma, 1));
    values.RcvZip = cleaned(between(address, comma, Cr, 3));
    values.RcvAdr = cleaned(between(address, comma, comma, 2));
    // The address is split at its blanks: "上海 上海市 徐汇区 某路1号" gives province "上海 ", city "上海市" and,
    // searching on from "上海市 ", town "徐汇区". RcvAdr itself keeps the whole text. An address without
    // blanks gives an empty province, while city and town become "未知".
    values.RcvProvince = upToFirstBlank(values.RcvAdr);
    values.RcvCity = between(values.RcvAdr, QStringLiteral(" "), QStringLiteral(" "));
    values.RcvTown = between(values.RcvAdr, values.RcvCity + u' ', QStringLiteral(" "));

    if (variant == PlatformTextVariant::CashSale) {
        values.GoodsName = cleaned(between(orderText, QStringLiteral("宝贝："), Cr));
        const QString price =
            between(orderText, QStringLiteral("总价"), QStringLiteral("成交时间"));
        // Without the price block, count, price and postage keep what `values` held before the
        // call. With it, "25.00元 2件 10.00元" is read as price 25.00 (before the first 元), count 2
        // (元 to 件) and postage 10.00 (件 to the next 元).
        if (found(price)) {
            values.GoodsCount =
                unknownToOne(cleaned(between(price, QStringLiteral("元"), QStringLiteral("件"))));
            values.GoodsPrice = cleaned(beforeFirstYuan(price));
            values.Postage = cleaned(between(price, QStringLiteral("件"), QStringLiteral("元")));
        }
        values.TradeNO =
            unknownToEmpty(cleaned(between(orderText, QStringLiteral("淘宝交易号："), Cr)));
    } else {
        const QString goods =
            between(orderText, QStringLiteral("运费(元)"), QStringLiteral("订单编号"));
        if (found(goods)) {
            values.GoodsName =
                cleaned(between(goods, QStringLiteral("\r\n "), QStringLiteral("  ")));
            // The price is read before the count because its text is part of the count's start
            // marker. In "-  25.00 2 " the price ends at the first blank, and the count is looked
            // for behind "-  25.00".
            values.GoodsPrice = cleaned(between(goods, QStringLiteral("-  "), QStringLiteral(" ")));
            // Skip 1: the blank that ends the count may not be the byte right after the price.
            values.GoodsCount = unknownToOne(cleaned(between(
                goods, QStringLiteral("-  ") + values.GoodsPrice, QStringLiteral(" "), 0, 1)));
        }
        values.TradeNO =
            unknownToEmpty(cleaned(between(orderText, QStringLiteral("订单编号："), Cr)));
    }
    values.Remark = unknownToEmpty(cleaned(between(textCr, QStringLiteral("买家留言"), Cr)));
}

void ParsePaipaiOrderText(const QString &orderText, OrderTextValues &values)
{
    using namespace platformorderpages_detail;
    const QString textCr = orderText + Cr;

    // The buyer block is cut out first, so the brackets searched for the ID are the buyer's and
    // not those around the receiver's zip.
    const QString buyer =
        between(orderText, QStringLiteral("买家信息"), QStringLiteral("联系方式"));
    values.CustomerID = unknownToEmpty(between(buyer, QStringLiteral("("), QStringLiteral(")")));
    values.Email = unknownToEmpty(cleaned(between(orderText, QStringLiteral("Email:"), Cr)));

    // The start marker is not part of the piece, so "信息" is put back in front to give the name a
    // start marker of its own. The block then reads as "信息name address(zip)", with 手机: and 电话:
    // labels for the numbers.
    const QString receiver = QStringLiteral("信息") + between(orderText, QStringLiteral("收货信息"),
                                                              QStringLiteral("买家信息"));
    values.RcvName = cleaned(between(receiver, QStringLiteral("信息"), QStringLiteral(" ")));
    values.RcvMS = cleaned(between(receiver, QStringLiteral("手机:"), QStringLiteral(" ")));
    values.RcvTel = cleaned(between(receiver, QStringLiteral("电话:"), QStringLiteral(" ")));
    values.RcvZip = cleaned(between(receiver, QStringLiteral("("), QStringLiteral(")")));
    // The address is whatever stands between the name and the opening bracket of the zip, so
    // RcvName has to be read before it.
    values.RcvAdr = cleaned(between(receiver, values.RcvName, QStringLiteral("(")));

    values.GoodsName = cleaned(between(orderText, QStringLiteral("商品名称"), Cr));
    const QString goods =
        between(orderText, QStringLiteral("邮费(元)"), QStringLiteral("收货信息"));
    // One row carries all three figures: "金额(元)25.00×2+10.00(" gives price 25.00 up to the ×,
    // count 2 up to the + and postage 10.00 up to the bracket.
    if (found(goods)) {
        values.GoodsCount =
            unknownToOne(cleaned(between(goods, QStringLiteral("×"), QStringLiteral("+"))));
        values.GoodsPrice =
            cleaned(between(goods, QStringLiteral("金额(元)"), QStringLiteral("×")));
        values.Postage = cleaned(between(goods, QStringLiteral("+"), QStringLiteral("(")));
    }
    values.TradeNO = unknownToEmpty(
        cleaned(between(orderText, QStringLiteral("订单号为："), QStringLiteral("。"))));
    values.BuyerName = unknownToEmpty(
        cleaned(between(orderText, QStringLiteral("买家信息"), QStringLiteral("("))));
    values.Remark = unknownToEmpty(
        cleaned(between(textCr, QStringLiteral("购买留言：["), QStringLiteral("]"))));
    // The bracketed number after the buyer's name is the buyer's QQ number.
    values.QQ = values.CustomerID;
}

void ParseYiquOrderText(const QString &orderText, OrderTextValues &values)
{
    using namespace platformorderpages_detail;
    const QString textCr = orderText + Cr;

    values.CustomerID =
        unknownToEmpty(between(orderText, QStringLiteral("买家用户名"), QStringLiteral("（")));
    // The mail stands in full-width brackets right after the user name, so the name just read
    // anchors the search. When it is empty, the marker shrinks to "（" and the first such bracket
    // on the page is used.
    values.Email = unknownToEmpty(
        cleaned(between(orderText, values.CustomerID + u'（', QStringLiteral("）"))));

    const QString receiver =
        QStringLiteral("信息") +
        between(orderText, QStringLiteral("买家收货信息"), QStringLiteral("收件人地址"));
    values.RcvName = cleaned(between(receiver, QStringLiteral("姓名："), QStringLiteral(" ")));
    values.RcvTel = cleaned(between(receiver, QStringLiteral("联系方式："), QStringLiteral("）")));
    values.RcvZip = cleaned(between(receiver, QStringLiteral("邮政编码："), QStringLiteral("）")));
    // Starts from the name read above; a page without 姓名： leaves both name and address at "未知". No
    // mobile is read for this platform, so RcvMS keeps its earlier value.
    values.RcvAdr = cleaned(between(receiver, values.RcvName, QStringLiteral("（")));

    values.GoodsName =
        cleaned(between(orderText, QStringLiteral("物品名称"), QStringLiteral("(物品号")));
    // Starts at the same label as the goods name but runs on to the payment note, which takes in
    // the count, price and postage as well.
    const QString goods =
        between(orderText, QStringLiteral("物品名称"), QStringLiteral("付款说明"));
    if (found(goods)) {
        values.GoodsCount = unknownToOne(cleaned(between(goods, QStringLiteral("数量"), Cr)));
        values.GoodsPrice = cleaned(between(goods, QStringLiteral("价格"), QStringLiteral("元")));
        values.Postage = cleaned(between(goods, QStringLiteral("："), QStringLiteral("元")));
    }
    // The item number of the page is what this platform's orders get as TradeNO.
    values.TradeNO = unknownToEmpty(
        cleaned(between(orderText, QStringLiteral("物品号："), QStringLiteral(") "))));
    values.Remark = unknownToEmpty(cleaned(between(textCr, QStringLiteral("买家备注"), Cr)));
}
