/*
 * Reads an order page whose values sit mostly in input elements and table cells.
 * ParseJapanOrderPage runs parse, which cuts the page into goods rows, hands them one by one to
 * readLine, and then reads the customer and delivery values; ValuesAsTheReaderSees cleans the
 * result at the end. readLine appends to the ParsedPage it is given, so lines and notices keep the
 * order of the page.
 */
#include "companion/JapanOrderPage.h"

#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "order/registration/OrderTextValues.h"

namespace japanorderpage_detail {

// Every line of this page is registered at this fixed factor, whatever discount its row shows.
constexpr double lineFactor = 1.05;

// The value of an input element, which writes "type=text" before its name or not at all.
QString inputValue(const QString &piece, const QString &typeEnd, const QString &nameEnd)
{
    // The value ends at whatever attribute follows it: "value=1200 type=text name=p" is cut at
    // typeEnd and "value=1200 name=p" at nameEnd, both giving "1200".
    return piece.contains(QStringLiteral("type=text")) ? CutBetween(piece, "value=", typeEnd)
                                                       : CutBetween(piece, "value=", nameEnd);
}

void readLine(const QString &row, ParsedPage &parsed)
{
    // The row text begins right behind "<TD><B", so its first ">" closes that tag and the trade
    // name follows. The first "<TD>" found below therefore opens the next cell.
    QString tradeName = ReplaceAllText(CutBetween(row, ">", "</TD>"), QStringLiteral("</B><BR>"),
                                       QStringLiteral(" "));
    tradeName.remove(u'"').remove(u'\'');
    const QString goodsNo = CutBetween(row, "<TD>", "<BR>");
    const QString spec = SpecValues(CutBetween(row, "<BR>[", "]</TD>", 1), QStringLiteral("<SPAN>"),
                                    QStringLiteral("</SPAN>"));
    const QString quantityCell = CutBetween(row, "align=right", "/TD>", 3);
    const int quantity = PageQuantity(ExtractBetweenMarkersDropTail(0, quantityCell, ">", 0, "<"));
    const QString price = PageAmountText(
        inputValue(CutBetween(row, "align-r required number", "円", 1), " type=text", " name="));
    const QString status = CutBetween(row, "class=status>", "<");
    const QString notice = PackageNoticeOf(row);
    if (!notice.isEmpty())
        parsed.notices.append(notice);
    // A row is dropped just for this exact status; one without a readable status stays a line. The
    // package notice was added before this test, so it remains even when the row is dropped.
    if (status != QStringLiteral("已取消"))
        parsed.lines.append({goodsNo, tradeName, spec, price, double(quantity), lineFactor});
}

ParsedPage parse(const QString &page)
{
    const QString older = OldFormPage(page);
    const PageCutter from{older, page};
    ParsedPage parsed;

    const QString rowMark = QStringLiteral("<TR>\r\n<TD><B>");
    // The row count and the row pieces must come from the same page text, since the loop pairs
    // them by index. The page as given is used when the old form holds no row mark.
    const QString goodsPage = CountOccurrences(older, rowMark) > 0 ? older : page;
    const int count = CountOccurrences(goodsPage, rowMark);
    const QStringList rows = PiecesAfterEach(goodsPage, QStringLiteral("<TR>\r\n<TD><B"),
                                             QStringLiteral("<TR>"));
    for (int i = 0; i < count; ++i)
        readLine(i < rows.size() ? rows.at(i) : NotFoundText, parsed);
    parsed.linesFirst = true;

    QString name = CutBetween(from("配送先担当名</TH>\r\n", "/TD>"), "value=", " name=");
    // The old form quotes a value that is not plain ASCII; the quotes are no part of it.
    name.remove(QStringLiteral(" type=text")).remove(u'"');
    const QString message = CutBetween(from("連絡事項</TH>", "/TD>"), ">", "<");

    // Ending the outer cut at "/TD>" keeps the "<" of the closing tag, which the inner cut needs
    // as its end: "<TD>123</TD>" becomes "<TD>123<" and then "123".
    parsed.orderNo = CutBetween(from("注文番号</TH>\r\n", "/TD>"), ">", "<");
    parsed.payNo = CleanCellText(from("alilay-num>", "</SPAN>"));
    parsed.time = PageTimeText(CutBetween(from("注文日時</TH>\r\n<TD", "/TD>"), ">", "<"));
    parsed.nickname = from("cusId=", "\">");
    parsed.postage = PageAmountText(
        CleanCellText(inputValue(from("送料</TD>", "円 </TD>"), "type=text", "name=")));
    parsed.name = name;
    parsed.phone = CutBetween(from("電話番号", "/TD>"), "<TD>", "<");
    parsed.email = from("href=\"mailto:", "\">");
    parsed.province = QString();
    parsed.city = QString();
    parsed.area = QString();
    parsed.address = CutBetween(from("住所</TH>\r\n", "/TD>"), ">", " <");
    parsed.shipText =
        CutBetween(from("配送先会社名</TH>\r\n<TD", "</TD>"), "value=", " name=").remove(u'"');
    parsed.message = EmptyWhenNotFound(message);
    return parsed;
}

} // namespace japanorderpage_detail

ParsedPage ParseJapanOrderPage(const QString &page)
{
    return ValuesAsTheReaderSees(japanorderpage_detail::parse(page));
}
