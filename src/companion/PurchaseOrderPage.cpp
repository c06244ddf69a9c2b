#include "companion/PurchaseOrderPage.h"

#include "core/CompanionText.h"
#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"

namespace purchaseorderpage_detail {

const QString unknown = QStringLiteral("未知");

QString cut(const QString &text, const QString &start, const QString &end, int n = 0)
{
    return ExtractBetweenMarkers(n, text, start, 0, end);
}

void readLine(const QString &row, double share, ParsedPage &parsed)
{
    QString tradeName = cut(row, "IMG title=", "alt=");
    tradeName.remove(u'"').remove(u'\'');
    const QString spec = SpecValues(cut(row, "</A><BR>", "&nbsp"), QStringLiteral("<SPAN>"), QStringLiteral("</SPAN>"));
    const int quantity = PageQuantity(cut(row, "class=num>", "</LI>"));
    const double price = PageAmount(cut(row, "class=purchase>", "</LI>"));
    parsed.lines.append(
        {QString(), tradeName, spec, price, double(quantity), DiscountFactor(share, quantity, price)});
}

ParsedPage parse(const QString &page)
{
    const QString older = OldFormPage(page);
    const PageCutter from{older, page};
    ParsedPage parsed;

    const QString orderNoText = cut(from("采购单编号：", "</TR>"), "colSpan=3>", "</TD>");
    const QString discountText = cut(orderNoText, "折扣：", "</EM>");
    const double discount = !discountText.isEmpty() && companion::IsNumericText(discountText)
                                ? discountText.toDouble()
                                : 0;

    // The goods part of whichever form holds it.
    QString goods = cut(older, "class=item", "分销商信息");
    if (goods.contains(unknown))
        goods = cut(page, "class=item", "分销商信息");
    const int count = CountOccurrences(goods, QStringLiteral("class=price"));
    if (count > 0) {
        const double share = discount / count;
        const QStringList rows =
            PiecesAfterEach(goods, QStringLiteral("class=pic"), QStringLiteral("class=status"));
        for (int i = 0; i < count; ++i)
            readLine(i < rows.size() ? rows.at(i) : unknown, share, parsed);
    }

    QString postageText = from("含快递:", "<BR>", 1);
    if (postageText == unknown)
        postageText = QStringLiteral("0");
    const QString buyer = from("买家信息", "</TABLE>");
    const QString address =
        CleanCellText(cut(cut(buyer, "收货地址：", "联系电话："), "<TD>", "</TD>"));
    const QString remark =
        CleanCellText(cut(from("我的备注：", "</LI>"), "_fms.s._0.s>", "</TEXTAREA>"));
    const AddressParts parts = SplitAddressByBlanks(address);

    parsed.orderNo = orderNoText;
    parsed.payNo = CleanCellText(cut(from("支付宝交易号：", "</TR>"), "colSpan=3>", "</TD>"));
    parsed.time = CleanCellText(cut(from("成交时间：", "</TR>"), "colSpan=3>", "</TD>"));
    parsed.nickname = cut(from("分销商商名称：", "<SPAN"), "<EM>", "</EM>");
    parsed.postage = ShortestDecimalText(PageAmount(postageText));
    parsed.name = cut(cut(buyer, "联系人姓名：", "收货地址："), "<TD>", "</TD>");
    parsed.phone = CleanCellText(cut(cut(buyer, "联系电话：", "邮政编码："), "<TD>", "</TD>"));
    parsed.email = cut(from("电子邮件：", "</TR>"), "<TD>", "</TD>");
    parsed.province = parts.province;
    parsed.city = parts.city;
    parsed.area = parts.area;
    parsed.address = address;
    parsed.postcode = CleanCellText(cut(cut(buyer, "邮政编码：", "</TR>"), "<TD>", "</TD>"));
    parsed.shipText = CleanCellText(from("送货方式：</SPAN>", "<LI>"));
    parsed.message = remark == unknown ? QString() : remark;
    parsed.linesFirst = true;
    return parsed;
}

} // namespace purchaseorderpage_detail

ParsedPage ParsePurchaseOrderPage(const QString &page)
{
    return purchaseorderpage_detail::parse(page);
}
