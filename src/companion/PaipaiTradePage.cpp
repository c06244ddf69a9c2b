/*
 * Reads one order from either of two page layouts into a ParsedPage. parse picks the layout, and
 * readPurchaseLayout or readDealLayout fills a PaipaiValues with raw cuts; parse then converts the
 * numbers, splits the address and trims the texts in one place for both. A new value therefore
 * needs a field in PaipaiValues, a cut in the layouts that have it, and an assignment in parse.
 */
#include "companion/PaipaiTradePage.h"

#include "intake/capture/CollectorRun.h"
#include "intake/capture/PageText.h"
#include "order/registration/OrderTextValues.h"
#include "platform/text/TextUtil.h"

namespace paipaitradepage_detail {

const QString comma = QStringLiteral("，");

// The remark the buyer wrote between square brackets.
QString bracketedRemark(const QString &message)
{
    // Examples: "[abc]" gives "abc", and "abc]" without an opening bracket gives "abc". Text
    // without "]", or with its first "]" before its first "[", gives an empty remark.
    if (message == NotFoundText)
        return QString();
    const qsizetype close = message.indexOf(u']');
    if (close < 0)
        return QString();
    const qsizetype open = message.indexOf(u'[');
    if (open < 0)
        return message.left(close);
    if (close < open)
        return QString();
    return message.mid(open + 1, close - open - 1);
}

// The raw cuts that both layouts share. A field that a layout does not fill stays an empty string,
// as email and shipText do for the purchase layout and time for the deal layout, and parse assigns
// it as empty.
struct PaipaiValues
{
    QString nickname, qq, postageText, priceText, quantityText, tradeName;
    QString name, phone, mobile, postcode, address, message, email, shipText, payNo, orderNo,
        time;
};

PaipaiValues readPurchaseLayout(const PageCutter &from)
{
    PaipaiValues v;
    v.qq = Text::trim(CleanCellText(from("uin=\"", "\"")));
    v.nickname = CutBetween(from("买家昵称：</SPAN><A", "/A>("), ">", "<");
    v.postageText = from("=freight>", "<");
    v.priceText = from("price>", "<");
    v.quantityText = from("×", "</TD>");
    v.tradeName = CutBetween(from("class=name><", "</SPAN>"), ">", "</A>");
    // The receiver's fields are told apart by position alone: "recvinfo>A，B，C，D，E</SP" gives name
    // A, mobile B, phone C, address D and postcode E. The order of the numbers below must follow
    // the order of the fields on the page.
    const QString block = from("收货信息", "class=copyadd");
    v.name = CleanCellText(CutBetween(block, "recvinfo>", comma));
    v.mobile = CutBetween(block, comma, comma, 0);
    v.phone = CutBetween(block, comma, comma, 1);
    v.address = CutBetween(block, comma, comma, 2);
    v.postcode = CutBetween(block, comma, "</SP", 3);
    v.message = EmptyWhenNotFound(Text::trim(from("附言：</SPAN>", "<LI>")));
    v.payNo = from("财付通订单号：</SPAN>", "</LI>");
    v.orderNo = Text::trim(from("订单编号：</SPAN>", "<"));
    v.time = Text::trim(from("下单时间：</SPAN>", "<LI>"));
    return v;
}

PaipaiValues readDealLayout(const PageCutter &from)
{
    PaipaiValues v;
    v.nickname = CutBetween(from("买家信息", "("), "_blank>", "</A>");
    v.email = from("email = \"", "\"");
    const QString goods = from("deal_info_value_tr", "transport_desc");
    v.postageText = CutBetween(goods, "+", "<SPAN");
    v.priceText = CutBetween(goods, "middle>", "</TD>");
    v.quantityText = CutBetween(goods, "×", "</TD>");
    v.tradeName = CutBetween(from("商品名称</TD>", "</TD>"), "blank>", "</A>");
    const QString row = from("收货信息</TD>", "</TR>");
    // The last word the reader sees: Chromium closes the cell the old page left open.
    v.name = CollectorRun::LastWord(WithoutTags(row));
    v.phone = CutBetween(row, "电话:", "</SPAN>");
    v.mobile = CutBetween(row, "手机:", " ");
    // The cut above needs a blank behind the mobile number. When neither number was found, the
    // mobile is tried once more with the end of its element as the end mark.
    if (v.phone == NotFoundText && v.mobile == NotFoundText)
        v.mobile = CutBetween(row, "手机:", "</SPAN>");
    v.postcode = CutBetween(row, "(", ")");
    v.message = bracketedRemark(from("填写购买留言：", "</SPAN>"));
    // The address runs from the receiver's name to the bracket that opens the postcode, or to the
    // line break when there is no postcode. Both name and postcode must therefore be read before
    // it.
    const bool noPostcode = v.postcode.isEmpty() || v.postcode == NotFoundText;
    v.address = CleanCellText(CutBetween(row, v.name, noPostcode ? "<BR>" : "("));
    v.shipText = CleanCellText(from("transport_desc>(", ")"));
    v.qq = from("showUinInfo(", ",");
    v.payNo = from("该笔交易订单号为：", "。");
    v.orderNo = v.payNo;
    return v;
}

ParsedPage parse(const QString &page)
{
    const bool purchaseLayout = page.contains(QStringLiteral("商品列表")) &&
                                page.contains(QStringLiteral("买家购买信息"));
    PaipaiValues v;
    if (purchaseLayout) {
        v = readPurchaseLayout({OldFormPage(page), page});
    } else {
        // Both texts are reduced to the deal block, so a cut that falls back to the page as given
        // still searches inside that block.
        const QString older = CollectorRun::CutPaipaiDealBlock(OldFormPage(page));
        v = readDealLayout({older, CollectorRun::CutPaipaiDealBlock(page)});
    }

    // One attempt: the first text that is no number ends it, leaving the rest 0.
    QString postage = QStringLiteral("0");
    QString price = QStringLiteral("0");
    int quantity = 0;
    bool ok = false;
    // The flag carries the outcome from one conversion to the next. With postage "10", price "abc"
    // and quantity "2", the postage is kept, the price stays "0" and the quantity stays 0 although
    // its own text is a number.
    v.postageText.trimmed().toDouble(&ok);
    if (ok) {
        postage = PageAmountText(v.postageText);
        v.priceText.trimmed().toDouble(&ok);
    }
    if (ok) {
        price = PageAmountText(v.priceText);
        quantity = v.quantityText.trimmed().toInt(&ok);
        if (!ok)
            quantity = 0;
    }

    const AddressParts parts = SplitAddressByBlanks(v.address);

    ParsedPage parsed;
    parsed.orderNo = Text::trim(v.orderNo);
    parsed.payNo = Text::trim(v.payNo);
    parsed.time = Text::trim(v.time);
    parsed.nickname = Text::trim(v.nickname + QStringLiteral("(") + v.qq + QStringLiteral(")"));
    parsed.name = Text::trim(v.name);
    parsed.phone = Text::trim(JoinPhones(v.phone, v.mobile));
    parsed.email = Text::trim(v.email);
    parsed.province = Text::trim(parts.province);
    parsed.postage = postage;
    parsed.city = Text::trim(parts.city);
    parsed.area = Text::trim(parts.area);
    parsed.address = Text::trim(v.address);
    parsed.postcode = Text::trim(v.postcode);
    parsed.shipText = Text::trim(v.shipText);
    parsed.message = Text::trim(v.message);
    // The goods number is left empty, which makes AddParsedGoodsLine look for one by the trade
    // name.
    parsed.lines.append({QString(), v.tradeName, QString(), price, double(quantity), 1.0});
    parsed.linesFirst = false;
    return parsed;
}

} // namespace paipaitradepage_detail

ParsedPage ParsePaipaiTradePage(const QString &page)
{
    return ValuesAsTheReaderSees(paipaitradepage_detail::parse(page));
}
