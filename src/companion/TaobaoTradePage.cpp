#include "companion/TaobaoTradePage.h"

#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "platform/text/TextUtil.h"

namespace {

const QString unknown = QStringLiteral("未知");
const QString comma = QStringLiteral("，");

QString cut(const QString &text, const QString &start, const QString &end, int n = 0)
{
    return ExtractBetweenMarkers(n, text, start, 0, end);
}

// The older page's value, or the newer page's when the older one was not found.
template <typename OlderCut, typename NewerCut>
QString eitherGeneration(OlderCut older, NewerCut newer)
{
    const QString value = older();
    return value.contains(unknown) ? newer() : value;
}

QString emptyWhenUnknown(const QString &value)
{
    return value == unknown ? QString() : value;
}

// The discount amount text the line's discount text names.
QString discountAmountText(const QString &discount)
{
    const QString other = QStringLiteral("其它优惠");
    const QString minus = QStringLiteral("减");
    const QString yuan = QStringLiteral("元");
    if (discount.contains(other))
        return discount.contains(minus) ? CleanCellText(cut(discount, minus, yuan)) : discount;
    for (const QString &word : {QStringLiteral("省"), QStringLiteral("优惠"), minus}) {
        if (discount.contains(word))
            return CleanCellText(cut(discount, word, yuan));
    }
    return discount;
}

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

void readLine(const QString &row, const LineMarkers &m, ParsedPage &page)
{
    QString tradeName = cut(row, m.name, m.nameEnd);
    tradeName.remove(u'"').remove(u'\'');
    const QString spec = SpecValues(cut(row, m.props, m.propsEnd), m.spanOpen, m.spanClose);
    const QString quantityText = cut(row, m.num, m.cellEnd);
    const QString priceText = cut(row, m.price, m.cellEnd);
    const QString status = cut(row, m.status, m.statusEnd);
    const QString discount = cut(row, m.discount, m.cellEnd);

    const QString notice = PackageNoticeOf(row);
    if (!notice.isEmpty())
        page.notices.append(notice);

    const int quantity = PageQuantity(quantityText);
    const double price = PageAmount(priceText);
    double factor = 1.0;
    if (discount != QStringLiteral("无优惠")) {
        QString amountText = discountAmountText(discount);
        if (amountText.contains(QStringLiteral("抵价券")))
            amountText = CleanCellText(cut(amountText, QStringLiteral("alt="), QStringLiteral("元")));
        bool converts = false;
        const double amount = amountText.trimmed().toDouble(&converts);
        if (converts)
            factor = DiscountFactor(amount, quantity, price);
    }
    if (status != QStringLiteral("已取消"))
        page.lines.append({QString(), tradeName, spec, price, double(quantity), factor});
}

struct AddressRow
{
    QString name, f2, f3, f4, f5;
    bool anyUnknown() const
    {
        return name.contains(unknown) || f2.contains(unknown) || f3.contains(unknown) ||
               f4.contains(unknown) || f5.contains(unknown);
    }
};

// Name, mobile, fixed line, address and postcode of the row; an address holding commas keeps
// them, the last field being the postcode.
AddressRow readAddressRow(const QString &row, const QString &cellOpen, const QString &cellEnd)
{
    AddressRow fields;
    fields.name = cut(row, cellOpen, comma);
    fields.f2 = CleanCellText(ExtractBetweenMarkers(0, row, comma, 0, comma));
    fields.f3 = CleanCellText(ExtractBetweenMarkers(1, row, comma, 0, comma));
    fields.f4 = CleanCellText(ExtractBetweenMarkers(2, row, comma, 0, comma));
    const QString rest = ExtractBetweenMarkers(3, row, comma, 0, cellEnd);
    fields.f5 = CleanCellText(rest);
    if (fields.f5.contains(comma)) {
        const QString tail = ExtractBetweenMarkers(2, row, comma, 0, cellEnd);
        const qsizetype last = tail.lastIndexOf(comma);
        fields.f4 = CleanCellText(tail.left(last));
        fields.f5 = CleanCellText(tail.mid(last + comma.size()));
    }
    return fields;
}

} // namespace

ParsedPage ParseTaobaoTradePage(const QString &page)
{
    ParsedPage parsed;
    const QString older = OldFormPage(page);

    // Older goods lines come before the boxes.
    const int olderCount = CountOccurrences(older, QStringLiteral("class=order-item"));
    if (olderCount > 0) {
        for (const QString &row :
             PiecesAfterEach(older, QStringLiteral("class=order-item"), QStringLiteral("<TR")))
            readLine(row, olderLine, parsed);
    }

    parsed.nickname = eitherGeneration(
        [&] { return cut(older, "class=nickname>", "</SPAN>"); },
        [&] { return cut(page, "class=\"nickname\">", "</span>"); });
    parsed.email = eitherGeneration([&] { return cut(older, "mailto:", "\""); },
                                    [&] { return cut(page, "mailto:", "\""); });
    const QString postageText = eitherGeneration(
        [&] {
            const QString cell = ExtractBetweenMarkers(1, older, "class=post-fee", 0, "</TD>");
            return CleanCellText(cut(cell, "<SPAN>", "</SPAN>"));
        },
        [&] {
            const QString cell = cut(page, "td class=\"post-fee\"", "</td>");
            return CleanCellText(cut(cell, "<span>", "</span>"));
        });
    parsed.postage = ShortestDecimalText(PageAmount(postageText));
    parsed.message = emptyWhenUnknown(eitherGeneration(
        [&] { return CleanCellText(cut(older, "买家留言：</TH>\r\n<TD", "</TD>")); },
        [&] { return CleanCellText(cut(page, "买家留言：</th>\r\n<td>", "</td>")); }));
    parsed.memo = emptyWhenUnknown(eitherGeneration(
        [&] { return CleanCellText(cut(older, "备忘：<BR>", "</DIV>")); },
        [&] { return CleanCellText(cut(page, "备忘</a>", "</span>")); }));
    parsed.shipText = eitherGeneration(
        [&] { return CleanCellText(cut(older, "运送方式：</TH>\r\n<TD>", "</TD>")); },
        [&] {
            QString text = CleanCellText(cut(page, "运送方式：</th>", "</td>"));
            text.replace(QStringLiteral("td"), QStringLiteral(" ")).replace(u'\t', u' ');
            return Text::trim(text);
        });
    parsed.payNo = eitherGeneration(
        [&] { return CleanCellText(cut(older, "alilay-num>", "</SPAN>")); },
        [&] { return CleanCellText(cut(page, "class=\"alilay-num\">", "</span>")); });
    parsed.time = eitherGeneration(
        [&] { return CleanCellText(cut(older, "class=trade-time>", "</SPAN>")); },
        [&] { return CleanCellText(cut(page, "<span class=\"trade-time\">", "</span>")); });
    parsed.orderNo = eitherGeneration(
        [&] { return cut(older, "order-num>", "</SPAN>"); },
        [&] { return cut(page, "trade_id=", "\" target=\"_blank\">"); });

    AddressRow address =
        readAddressRow(cut(older, "收货地址：</TH>\r\n", "</TR>"), "<TD>", "</TD>");
    if (address.anyUnknown())
        address = readAddressRow(cut(page, "收货地址：</th>", "</tr>"), "<td>", "</td>");
    const AddressParts parts = SplitAddressByBlanks(address.f4);
    parsed.name = address.name;
    parsed.phone = address.f3.isEmpty()   ? address.f2
                   : address.f2.isEmpty() ? address.f3
                                          : JoinPhones(address.f2, address.f3);
    parsed.province = parts.province;
    parsed.city = parts.city;
    parsed.area = parts.area;
    parsed.address = address.f4;
    parsed.postcode = address.f5;

    // Newer goods lines, only on a page without older ones, come after the boxes.
    if (olderCount == 0) {
        const int newerCount =
            CountOccurrences(page, QStringLiteral("<span class=\"name\"><a title=\""));
        if (newerCount > 0) {
            parsed.linesFirst = false;
            const QStringList rows = PiecesAfterEach(
                page, QStringLiteral("<img alt=\"查看宝贝详情\""), QStringLiteral("</tr>"));
            for (int i = 0; i < newerCount; ++i)
                readLine(i < rows.size() ? rows.at(i) : unknown, newerLine, parsed);
        }
    }
    return parsed;
}
