/*
 * Turns the markup of an order page into a ParsedPage by cutting text between fixed markers.
 * ParseDangdangPage runs parse, which cuts the goods line first and then the buyer and receiver
 * values, and ValuesAsTheReaderSees cleans the collected result. The postcode and the province,
 * city and area are all taken out of the address text, so the address has to be cut before them.
 */
#include "companion/DangdangPage.h"

#include "platform/text/TextUtil.h"

namespace dangdangpage_detail {

const QString comma = QStringLiteral("，");

// The page writes its line breaks as the letters of "\r\n"; cleaning leaves "rn" behind.
QString withoutLineBreakLetters(QString text)
{
    return text.remove(QStringLiteral("rn"));
}

ParsedPage parse(const QString &page)
{
    const PageCutter from{OldFormPage(page), page};
    ParsedPage parsed;

    // Only the first goods of the page are read.
    const QString goods = from("商品清单", "商品金额合计");
    const QString tradeName = CutBetween(CutBetween(goods, "merch_name", "href"), "\"", "\"");
    const QString goodsNo = CutBetween(goods, "price_gray>", "</TD>");
    // A quantity that is no number counts as 1, while a price that is no number becomes "0", so
    // the goods line is appended in either case.
    const int quantity = PageQuantity(CutBetween(goods, "<SPAN class=space_3>", "</SPAN>"));
    const QString price = PageAmountText(CutBetween(goods, "￥", "("));
    parsed.lines.append({goodsNo, tradeName, QString(), price, double(quantity), 1.0});
    parsed.linesFirst = true;

    const QString account = from("买家账户：", "</DIV>");
    const QString postageText = CleanCellText(CutBetween(from("运费：", "</TR>"), "￥", "</TD>"));
    const QString section = from("收货人信息", "送货方式");
    const QString name =
        withoutLineBreakLetters(CleanCellText(Text::trim(CutBetween(section, "收 货 人：", "LI"))));
    const QString phone = CleanCellText(CutBetween(section, "联系电话：", "</"));
    QString address =
        withoutLineBreakLetters(CleanCellText(CutBetween(section, "收货地址：", "LI")));
    const QString remark = CleanCellText(from("\"w_text\">", "</textarea>"));

    // The added "xx" gives the last field an end to cut at, and 3 passes over the first three
    // commas: from "A，B，C，D，100000" the text behind the fourth comma is "100000".
    QString postcode =
        CleanCellText(Text::trim(CutBetween(address + QStringLiteral("xx"), comma, "xx", 3)));
    if (postcode.contains(comma)) {
        // One comma more inside the street: the postcode is the last field of the section.
        postcode = CleanCellText(CutBetween(section, comma, "</TD>", 4));
        address = CleanCellText(CutBetween(section, comma, comma + postcode, 2));
    }
    const AddressParts parts = SplitAddressAt(address, comma);

    parsed.orderNo = from("订单号：", "&nbsp");
    // Assigning an empty string is not the same as assigning nothing: time and memo get no value
    // here and stay unset.
    parsed.payNo = QString();
    parsed.nickname = account;
    parsed.postage = PageAmountText(postageText);
    parsed.name = name;
    parsed.phone = phone;
    parsed.email = account.contains(u'@') ? account : QString();
    parsed.province = parts.province;
    parsed.city = parts.city;
    parsed.area = parts.area;
    parsed.address = address;
    parsed.postcode = postcode;
    parsed.shipText = QString();
    parsed.message = EmptyWhenNotFound(remark);
    return parsed;
}

} // namespace dangdangpage_detail

ParsedPage ParseDangdangPage(const QString &page)
{
    return ValuesAsTheReaderSees(dangdangpage_detail::parse(page));
}
