/*
 * Cuts a purchase-order page into a ParsedPage by searching for fixed pieces of its markup. The
 * order cell comes first, because the discount it holds must be known before readLine can turn the
 * goods rows into lines; the boxes are then filled from the other sections. Sections are cut with
 * their tags, since the inner cuts search for them, and the last clean-up is left to
 * ParsePurchaseOrderPage.
 */
#include "companion/PurchaseOrderPage.h"

#include "core/DataHelpers.h"
#include "intake/capture/CaptureText.h"
#include "order/registration/OrderTextValues.h"

namespace purchaseorderpage_detail {

void readLine(const QString &row, double share, ParsedPage &parsed)
{
    QString tradeName = CutBetween(row, "IMG title=", "alt=");
    tradeName.remove(u'"').remove(u'\'');
    const QString spec = SpecValues(CutBetween(row, "</A><BR>", "&nbsp"), QStringLiteral("<SPAN>"),
                                    QStringLiteral("</SPAN>"));
    const int quantity = PageQuantity(CutBetween(row, "class=num>", "</LI>"));
    const QString priceText = CutBetween(row, "class=purchase>", "</LI>");
    // A discount of 30 over three rows gives a share of 10; a row of 2 at 50 then gets the factor
    // 1 - 10 / 100 = 0.9. The goods number stays empty, as none is cut from the row.
    parsed.lines.append({QString(), tradeName, spec, PageAmountText(priceText), double(quantity),
                         DiscountFactor(share, quantity, PageAmount(priceText))});
}

ParsedPage parse(const QString &page)
{
    // The fallback to the page as given holds for cuts made through from; an inner CutBetween
    // searches just the piece already found.
    const PageCutter from{OldFormPage(page), page};
    ParsedPage parsed;

    const QString orderNoText = CutBetween(from("采购单编号：", "</TR>"), "colSpan=3>", "</TD>");
    const QString discountText = CutBetween(orderNoText, "折扣：", "</EM>");
    // NotFoundText is no number, so an order without a discount counts as 0 and its lines keep the
    // factor 1.
    const double discount =
        !discountText.isEmpty() && IsNumericText(discountText, NumericTextRule::PlainUnsigned)
            ? discountText.toDouble()
            : 0;

    const QString goods = from("class=item", "分销商信息");
    const int count = CountOccurrences(goods, QStringLiteral("class=price"));
    if (count > 0) {
        const double share = discount / count;
        const QStringList rows =
            PiecesAfterEach(goods, QStringLiteral("class=pic"), QStringLiteral("class=status"));
        // With fewer row pieces than prices the line is still added, from NotFoundText: quantity
        // 1, price 0, factor 1.
        for (int i = 0; i < count; ++i)
            readLine(i < rows.size() ? rows.at(i) : NotFoundText, share, parsed);
    }

    // Occurrences count from 0, so this takes the second match on the page.
    QString postageText = from("含快递:", "<BR>", 1);
    if (postageText == NotFoundText)
        postageText = QStringLiteral("0");
    const QString buyer = from("买家信息", "</TABLE>");
    const QString address =
        CleanCellText(CutBetween(CutBetween(buyer, "收货地址：", "联系电话："), "<TD>", "</TD>"));
    const QString remark =
        CleanCellText(CutBetween(from("我的备注：", "</LI>"), "_fms.s._0.s>", "</TEXTAREA>"));
    const AddressParts parts = SplitAddressByBlanks(address);

    // The number is what stands before the discount's element, which the cell also holds.
    parsed.orderNo = orderNoText.left(orderNoText.indexOf(QStringLiteral("<EM>")));
    parsed.payNo =
        CleanCellText(CutBetween(from("支付宝交易号：", "</TR>"), "colSpan=3>", "</TD>"));
    parsed.time = PageTimeText(CutBetween(from("成交时间：", "</TR>"), "colSpan=3>", "</TD>"));
    parsed.nickname = CutBetween(from("分销商商名称：", "<SPAN"), "<EM>", "</EM>");
    parsed.postage = PageAmountText(postageText);
    parsed.name = CutBetween(CutBetween(buyer, "联系人姓名：", "收货地址："), "<TD>", "</TD>");
    parsed.phone =
        CleanCellText(CutBetween(CutBetween(buyer, "联系电话：", "邮政编码："), "<TD>", "</TD>"));
    parsed.email = CutBetween(from("电子邮件：", "</TR>"), "<TD>", "</TD>");
    parsed.province = parts.province;
    parsed.city = parts.city;
    parsed.area = parts.area;
    parsed.address = address;
    parsed.postcode =
        CleanCellText(CutBetween(CutBetween(buyer, "邮政编码：", "</TR>"), "<TD>", "</TD>"));
    parsed.shipText = CleanCellText(from("送货方式：</SPAN>", "<LI>"));
    // A missing remark is set as empty text, not left unset, so applying the page empties the box.
    parsed.message = EmptyWhenNotFound(remark);
    parsed.linesFirst = true;
    return parsed;
}

} // namespace purchaseorderpage_detail

ParsedPage ParsePurchaseOrderPage(const QString &page)
{
    return ValuesAsTheReaderSees(purchaseorderpage_detail::parse(page));
}
