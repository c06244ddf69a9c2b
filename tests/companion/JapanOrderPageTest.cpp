/*
 * Checks the reading of a Japanese order page, from HTML text to ParsedPage and on to the order
 * window. Page writes the order's table and adds one row for each Line, so a test can vary a goods
 * row or the postage without touching the rest. The parser tests compare the results of
 * ParseJapanOrderPage, for the full page in both its forms and then for single rules on quantity,
 * price, status and postage. The window test opens the rewritten page over a stored customer to
 * show which values come from the page and which stay from the row.
 */
#include "companion/JapanOrderPage.h"
#include "companion/Reg.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "PageForms.h"
#include "support/RowBuilders.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace japanorderpagetest {

// One goods row. The price is the whole attribute text of its input, not just the number, so that
// a test can also leave out type=text.
struct Line
{
    QString name = "<B>着物</B><BR>限定";
    QString quantity = "2個";
    QString price = "value=1200 type=text name=price";
    QString status = "発送済";
};

struct Page
{
    // Attribute text placed inside the INPUT tag, as with the price of a Line.
    QString postage = "value=500 type=text name=postage";
    QList<Line> lines{Line()};

    QString older() const
    {
        QString page = "<P>受注情報</P>\r\n<A href=\"customer?cusId=C001\">顧客</A>\r\n"
                       "<A href=\"mailto:j@example.jp\">メール</A>\r\n"
                       "<SPAN class=alilay-num>P001</SPAN>\r\n<TABLE>\r\n"
                       "<TR>\r\n<TH>注文番号</TH>\r\n<TD>J001</TD></TR>\r\n"
                       "<TR>\r\n<TH>注文日時</TH>\r\n<TD>2012-03-19 10:00</TD></TR>\r\n"
                       "<TR>\r\n<TH>住所</TH>\r\n<TD>東京都 港区 1-1 </TD></TR>\r\n"
                       "<TR>\r\n<TH>配送先担当名</TH>\r\n<TD><INPUT value=山田 type=text name=tanto></TD></TR>\r\n"
                       "<TR>\r\n<TH>配送先会社名</TH>\r\n<TD><INPUT value=ヤマト name=kaisha></TD></TR>\r\n"
                       "<TR>\r\n<TH>電話番号</TH>\r\n<TD>03-1234</TD></TR>\r\n"
                       "<TR>\r\n<TH>連絡事項</TH>\r\n<TD>急ぎ</TD></TR>\r\n"
                       "<TR>\r\n<TD>送料</TD>\r\n<TD><INPUT " + postage + ">円 </TD></TR>\r\n";
        // The row carries decoys: three right-aligned cells with letters stand before the
        // quantity, and an input of the same class with value 1 stands before the price. Reading
        // the wrong cell or input would therefore give a count other than 2 or a price of 1
        // instead of 1200.
        for (const Line &line : lines)
            page += "<TR>\r\n<TD>" + line.name + "</TD>\r\n<TD>G001<BR>[x]<BR>[颜色:红]</TD>\r\n"
                    "<TD align=right>a</TD><TD align=right>b</TD><TD align=right>c</TD>"
                    "<TD align=right>" + line.quantity + "</TD>\r\n"
                    "<TD><INPUT class=\"align-r required number\" value=1 name=a>"
                    "<INPUT class=\"align-r required number\" " + line.price + ">円</TD>\r\n"
                    "<TD class=status>" + line.status + "</TD></TR>\r\n";
        // This closing row, like the postage row above the goods, must not be counted as a goods
        // line.
        page += "<TR>\r\n<TD>合計</TD></TR>\r\n</TABLE>\r\n";
        return page;
    }
};

TEST(JapanOrderPageTest, ReadsEveryValueOfBothGenerations)
{
    const Page order;
    for (const QString &page : {order.older(), AsTodaysBrowserWrites(order.older())}) {
        SCOPED_TRACE(page.toStdString());
        const ParsedPage parsed = ParseJapanOrderPage(page);
        EXPECT_EQ(parsed.orderNo, "J001");
        EXPECT_EQ(parsed.payNo, "P001");
        EXPECT_EQ(parsed.time, "2012-03-19 10:00");
        EXPECT_EQ(parsed.nickname, "C001");
        EXPECT_EQ(parsed.email, "j@example.jp");
        EXPECT_EQ(parsed.postage, "500");
        EXPECT_EQ(parsed.name, "山田");
        EXPECT_EQ(parsed.phone, "03-1234");
        // The address is not split: province, city and area stay empty and the whole text goes
        // into address, without the trailing space it has in the cell.
        EXPECT_EQ(parsed.province, "");
        EXPECT_EQ(parsed.city, "");
        EXPECT_EQ(parsed.area, "");
        EXPECT_EQ(parsed.address, "東京都 港区 1-1");
        // Postcode is left unset here, which differs from an empty text; the window test below
        // relies on the stored one remaining.
        EXPECT_FALSE(parsed.postcode);
        EXPECT_EQ(parsed.shipText, "ヤマト");
        EXPECT_EQ(parsed.message, "急ぎ");
        EXPECT_TRUE(parsed.linesFirst);
        ASSERT_EQ(parsed.lines.size(), 1);
        const ParsedGoodsLine &line = parsed.lines.first();
        EXPECT_EQ(line.goodsNO, "G001");
        // The line break between the two parts of the name becomes a space and the bold tags
        // vanish.
        EXPECT_EQ(line.tradeName, "着物 限定");
        // The cell has two bracketed parts after the goods number, [x] and [颜色:红]; the expected
        // spec is only the value after the colon.
        EXPECT_EQ(line.spec, "红");
        EXPECT_EQ(line.price, "1200");
        EXPECT_DOUBLE_EQ(line.count, 2);
        EXPECT_DOUBLE_EQ(line.discount, 1.05);
    }
}

TEST(JapanOrderPageTest, LineAndPostageRules)
{
    struct Case
    {
        QString quantity, price, status;
        // Number of goods lines expected from a page with one row. 已取消 gives 0, so the row is left
        // out, while 已取消済 gives 1. Where it is 0, the count and price of the case are not
        // compared.
        int lines;
        double count;
        QString priceValue;
    };
    const Case cases[] = {
        {"3件", "value=800 name=price", "発送済", 1, 3, "800"},
        // Only the unit: the quantity is 1.
        {"個", "value=800 type=text name=price", "発送済", 1, 1, "800"},
        {"2個", "value=800 name=price", "已取消", 0, 0, "0"},
        {"2個", "value=800 name=price", "已取消済", 1, 2, "800"},
    };
    for (const Case &c : cases) {
        Page order;
        order.lines.first().quantity = c.quantity;
        order.lines.first().price = c.price;
        order.lines.first().status = c.status;
        const ParsedPage parsed = ParseJapanOrderPage(order.older());
        SCOPED_TRACE(c.quantity.toStdString() + c.status.toStdString());
        ASSERT_EQ(parsed.lines.size(), c.lines);
        // With no line expected there is nothing to compare, and first() must not be called on the
        // empty list.
        if (c.lines == 0)
            continue;
        EXPECT_DOUBLE_EQ(parsed.lines.first().count, c.count);
        EXPECT_EQ(parsed.lines.first().price, c.priceValue);
        EXPECT_DOUBLE_EQ(parsed.lines.first().discount, 1.05);
    }

    // An input without "type=text" is cut up to "name=".
    Page noType;
    noType.postage = "value=700 name=postage";
    EXPECT_EQ(ParseJapanOrderPage(noType.older()).postage, "700");

    // With the marker alone, message is empty, postage is 0, the order number is 未知 and there are
    // no lines.
    const ParsedPage none = ParseJapanOrderPage("受注情報");
    EXPECT_EQ(none.message, "");
    EXPECT_EQ(none.postage, "0");
    EXPECT_EQ(none.orderNo, "未知");
    EXPECT_TRUE(none.lines.isEmpty());
}

using JapanOrderWindowTest = PageWindowTest;

TEST_F(JapanOrderWindowTest, ThePageFillsTheWindowAndKeepsTheStoredPostcode)
{
    // The customer is stored under C001, the cusId in the page's link, with a province and a
    // postcode that the page itself does not supply.
    rows::customer("C001").set("province", "东京").set("Zip", "1050001").add();
    auto window = openOn(AsTodaysBrowserWrites(Page().older()));
    EXPECT_EQ(window->PageKind, CompanionPageKind::Japan);
    EXPECT_EQ(window->Edit6->text(), "C001");
    EXPECT_EQ(window->Edit15->text(), "1050001");
    // The two missing values end differently: the page's empty province replaces the stored 东京,
    // while the unset postcode leaves 1050001 in place.
    EXPECT_EQ(window->suiComboBox6->text(), "");
    EXPECT_EQ(window->Edit14->text(), "東京都 港区 1-1");
    EXPECT_EQ(window->Edit18->text(), "500");
    // The first goods line is expected in grid row 1, not row 0.
    EXPECT_EQ(window->StringGrid1->lines()->cell(1, OrderGoodsGridModel::NameColumn), "着物 限定");
}

} // namespace japanorderpagetest
