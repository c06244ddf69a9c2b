/*
 * Cuts a saved trade page into a ParsedPage by searching for fixed pieces of markup, without
 * building a document tree. Each header value is tried with the older markers on the converted
 * page and then with the newer ones on the page as given. Goods rows of both generations go
 * through the same readLine, which is told the markers to use by a LineMarkers table. The cut
 * values pass through ValuesAsTheReaderSees last, because the markers have to be matched against
 * the raw markup.
 */
#include "companion/TaobaoTradePage.h"

#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "order/registration/OrderTextValues.h"
#include "platform/text/TextUtil.h"

namespace taobaotradepage_detail {

const QString comma = QStringLiteral("，");

// The older page's value, or the newer page's when the older one was not found.
template <typename OlderCut, typename NewerCut>
QString eitherGeneration(OlderCut older, NewerCut newer)
{
    // The newer cut runs only when needed. The test is for the not-found word anywhere in the
    // value, so a text that merely holds this word is cut again too.
    const QString value = older();
    return value.contains(NotFoundText) ? newer() : value;
}

// The discount amount text the line's discount text names.
QString discountAmountText(const QString &discount)
{
    const QString other = QStringLiteral("其它优惠");
    const QString minus = QStringLiteral("减");
    const QString yuan = QStringLiteral("元");
    // Has to come before the loop, whose word "优惠" is part of "其它优惠" and would match first.
    // "其它优惠减5元" gives "5"; without "减" the whole text goes back, which is no number and leaves the
    // price unchanged.
    if (discount.contains(other))
        return discount.contains(minus) ? CleanCellText(CutBetween(discount, minus, yuan))
                                        : discount;
    // The first word found decides, in this order: "省10.00元" gives "10.00", the text between the
    // word and "元".
    for (const QString &word : {QStringLiteral("省"), QStringLiteral("优惠"), minus}) {
        if (discount.contains(word))
            return CleanCellText(CutBetween(discount, word, yuan));
    }
    return discount;
}

// Both tables below fill these twelve fields by position, so a field added or moved here needs the
// same change in each of them.
struct LineMarkers
{
    QString name, nameEnd, props, propsEnd, num, price, status, statusEnd, discount, cellEnd;
    QString spanOpen, spanClose;
};

const LineMarkers olderLine{
    "<SPAN class=name><A title=", " href=", "class=props>", "</DIV>", "class=num>",
    "class=price>", "class=status>", "<", "class=discount>", "</TD>", "<SPAN>", "</SPAN>"};
const LineMarkers newerLine{"<span class=\"name\"><a title=\"",
                            "\" href=\"",
                            "<div class=\"props\">",
                            "</div>",
                            "<td class=\"num\">",
                            "<td class=\"price\">",
                            "<td class=\"status\">",
                            "</td>",
                            "<td class=\"discount\">",
                            "</td>",
                            "<span>",
                            "</span>"};

// Reads one goods row and adds its notice and its line to the page. A cell that is not found does
// not stop the row: its text stays the not-found word, and a discount that is no number leaves the
// factor at 1.
void readLine(const QString &row, const LineMarkers &m, ParsedPage &page)
{
    QString tradeName = CutBetween(row, m.name, m.nameEnd);
    // The older name marker ends before the title's quotation mark, so the quotes are still inside
    // the cut and are taken out here.
    tradeName.remove(u'"').remove(u'\'');
    const QString spec = SpecValues(CutBetween(row, m.props, m.propsEnd), m.spanOpen, m.spanClose);
    const QString quantityText = CutBetween(row, m.num, m.cellEnd);
    const QString priceText = CutBetween(row, m.price, m.cellEnd);
    const QString status = CutBetween(row, m.status, m.statusEnd);
    const QString discount = CutBetween(row, m.discount, m.cellEnd);

    // Collected before the status is looked at, so a cancelled row still passes on its notice.
    const QString notice = PackageNoticeOf(row);
    if (!notice.isEmpty())
        page.notices.append(notice);

    const int quantity = PageQuantity(quantityText);
    const double price = PageAmount(priceText);
    const QString priceShown = PageAmountText(priceText);
    double factor = 1.0;
    if (discount != QStringLiteral("无优惠")) {
        QString amountText = discountAmountText(discount);
        // A coupon shows as a picture, and its amount stands in the picture's alt text, before
        // "元".
        if (amountText.contains(QStringLiteral("抵价券")))
            amountText =
                CleanCellText(CutBetween(amountText, QStringLiteral("alt="), QStringLiteral("元")));
        bool converts = false;
        const double amount = amountText.trimmed().toDouble(&converts);
        // The discount is carried as a factor worked out from amount, quantity and price, while
        // the line keeps the price as the page shows it.
        if (converts)
            factor = DiscountFactor(amount, quantity, price);
    }
    if (status != QStringLiteral("已取消"))
        page.lines.append({QString(), tradeName, spec, priceShown, double(quantity), factor});
}

struct AddressRow
{
    QString name, f2, f3, f4, f5;
    // One missing field is enough to have the whole row read again with the newer markers, so a
    // row never mixes fields of both generations.
    bool anyUnknown() const
    {
        return name.contains(NotFoundText) || f2.contains(NotFoundText) ||
               f3.contains(NotFoundText) || f4.contains(NotFoundText) || f5.contains(NotFoundText);
    }
};

// Name, mobile, fixed line, address and postcode of the row; an address holding commas keeps
// them, the last field being the postcode.
AddressRow readAddressRow(const QString &row, const QString &cellOpen, const QString &cellEnd)
{
    AddressRow fields;
    fields.name = CutBetween(row, cellOpen, comma);
    // The first argument counts the commas to pass over, from 0: fields 2 to 4 lie between
    // neighbouring commas, and the last one runs from the fourth comma to the end of the cell.
    fields.f2 = CleanCellText(ExtractBetweenMarkers(0, row, comma, 0, comma));
    fields.f3 = CleanCellText(ExtractBetweenMarkers(1, row, comma, 0, comma));
    fields.f4 = CleanCellText(ExtractBetweenMarkers(2, row, comma, 0, comma));
    const QString rest = ExtractBetweenMarkers(3, row, comma, 0, cellEnd);
    fields.f5 = CleanCellText(rest);
    // A comma left in the last field means the address held some itself. With "A，B，310000" behind
    // the third comma, f4 was first cut as "A" and f5 as "B，310000"; splitting again at the last
    // comma gives "A，B" and "310000".
    if (fields.f5.contains(comma)) {
        const QString tail = ExtractBetweenMarkers(2, row, comma, 0, cellEnd);
        const qsizetype last = tail.lastIndexOf(comma);
        fields.f4 = CleanCellText(tail.left(last));
        fields.f5 = CleanCellText(tail.mid(last + comma.size()));
    }
    return fields;
}

ParsedPage parse(const QString &page)
{
    ParsedPage parsed;
    // Both texts are needed to the end: older markers are looked for in `older`, newer ones in
    // `page`, and swapping them would find nothing where case or quotes differ.
    const QString older = OldFormPage(page);

    // Older goods lines come before the boxes.
    const int olderCount = CountOccurrences(older, QStringLiteral("class=order-item"));
    if (olderCount > 0) {
        for (const QString &row :
             PiecesAfterEach(older, QStringLiteral("class=order-item"), QStringLiteral("<TR")))
            readLine(row, olderLine, parsed);
    }

    parsed.nickname =
        eitherGeneration([&] { return CutBetween(older, "class=nickname>", "</SPAN>"); },
                         [&] { return CutBetween(page, "class=\"nickname\">", "</span>"); });
    parsed.email = PageCutter{older, page}("mailto:", "\"");
    const QString postageText = eitherGeneration(
        [&] {
            // The 1 takes the second "class=post-fee" of the page, not the first.
            const QString cell = ExtractBetweenMarkers(1, older, "class=post-fee", 0, "</TD>");
            return CleanCellText(CutBetween(cell, "<SPAN>", "</SPAN>"));
        },
        [&] {
            const QString cell = CutBetween(page, "td class=\"post-fee\"", "</td>");
            return CleanCellText(CutBetween(cell, "<span>", "</span>"));
        });
    parsed.postage = PageAmountText(postageText);
    // A buyer need not leave a message, so a missing one becomes an empty box here, as does the
    // memo below; values such as the nickname keep the not-found word.
    parsed.message = EmptyWhenNotFound(eitherGeneration(
        [&] { return CleanCellText(CutBetween(older, "买家留言：</TH>\r\n<TD", "</TD>")); },
        [&] { return CleanCellText(CutBetween(page, "买家留言：</th>\r\n<td>", "</td>")); }));
    parsed.memo = EmptyWhenNotFound(
        eitherGeneration([&] { return CleanCellText(CutBetween(older, "备忘：<BR>", "</DIV>")); },
                         [&] { return CleanCellText(CutBetween(page, "备忘</a>", "</span>")); }));
    parsed.shipText = eitherGeneration(
        [&] { return CleanCellText(CutBetween(older, "运送方式：</TH>\r\n<TD>", "</TD>")); },
        [&] {
            // This cut begins right behind the heading's end tag, so the td tag that opens the
            // cell is inside it. What remains of its name, and any tabs, become blanks for the
            // trim to take off the ends.
            QString text = CleanCellText(CutBetween(page, "运送方式：</th>", "</td>"));
            text.replace(QStringLiteral("td"), QStringLiteral(" ")).replace(u'\t', u' ');
            return Text::trim(text);
        });
    parsed.payNo = eitherGeneration(
        [&] { return CleanCellText(CutBetween(older, "alilay-num>", "</SPAN>")); },
        [&] { return CleanCellText(CutBetween(page, "class=\"alilay-num\">", "</span>")); });
    parsed.time = eitherGeneration(
        [&] { return PageTimeText(CutBetween(older, "class=trade-time>", "</SPAN>")); },
        [&] { return PageTimeText(CutBetween(page, "<span class=\"trade-time\">", "</span>")); });
    // The newer page gives the number as the trade_id of a link, not as a text of its own.
    parsed.orderNo =
        eitherGeneration([&] { return CutBetween(older, "order-num>", "</SPAN>"); },
                         [&] { return CutBetween(page, "trade_id=", "\" target=\"_blank\">"); });

    AddressRow address =
        readAddressRow(CutBetween(older, "收货地址：</TH>\r\n", "</TR>"), "<TD>", "</TD>");
    if (address.anyUnknown())
        address = readAddressRow(CutBetween(page, "收货地址：</th>", "</tr>"), "<td>", "</td>");
    // Province, city and area are split off in addition; the address below keeps its full text,
    // those parts included.
    const AddressParts parts = SplitAddressByBlanks(address.f4);
    parsed.name = address.name;
    parsed.phone = JoinPhones(address.f2, address.f3);
    parsed.province = parts.province;
    parsed.city = parts.city;
    parsed.area = parts.area;
    parsed.address = address.f4;
    parsed.postcode = address.f5;

    // Newer goods lines, only on a page without older ones, come after the boxes.
    if (olderCount == 0) {
        // The lines are counted by their name markers, while the rows are cut by the picture in
        // front of each, so the two numbers can differ.
        const int newerCount =
            CountOccurrences(page, QStringLiteral("<span class=\"name\"><a title=\""));
        if (newerCount > 0) {
            parsed.linesFirst = false;
            const QStringList rows = PiecesAfterEach(
                page, QStringLiteral("<img alt=\"查看宝贝详情\""), QStringLiteral("</tr>"));
            // The count of names decides. With three names and two rows, the third line is read
            // from the not-found word and still added, so the missing row shows up as an unknown
            // line instead of vanishing.
            for (int i = 0; i < newerCount; ++i)
                readLine(i < rows.size() ? rows.at(i) : NotFoundText, newerLine, parsed);
        }
    }
    return parsed;
}

} // namespace taobaotradepage_detail

ParsedPage ParseTaobaoTradePage(const QString &page)
{
    return ValuesAsTheReaderSees(taobaotradepage_detail::parse(page));
}
