/*
 * Builds a purchase order page from a small description, checks what ParsePurchaseOrderPage reads
 * from it, and then checks that the values reach the registration window. Page::older writes the
 * markup as the old browser did, and AsTodaysBrowserWrites turns that text into the current form,
 * so one builder serves both generations. Two tests call the parser directly; the last opens a
 * window on the page and looks at its boxes and goods grid.
 */
#include "companion/PurchaseOrderPage.h"
#include "companion/Reg.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "PageForms.h"
#include "support/RowBuilders.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace purchaseorderpagetest {

struct Line
{
    QString title = "T恤";
    // The parser keeps the value after the colon, so this spec is read as 红, without its label or
    // its tags.
    QString spec = "<SPAN>颜色:红</SPAN>";
    QString quantity = "1";
    // Written with two decimals on the page and read back as 50.
    QString price = "50.00";
};

// Describes a page by the values the tests vary. older() builds the text from the fields at each
// call, so they have to be changed before it is called.
struct Page
{
    // A discount for the whole order, shared equally between the lines: with two lines each
    // carries 5.
    QString discount = "10";
    // The first postage mark says 0 and later ones 8.00, so the number of marks decides which
    // postage is read: two give 8, one gives 0.
    int postageMarks = 2;
    QList<Line> lines{Line(), Line()};

    // Capital tags, bare attribute values and "\r\n" breaks make up the old browser's form. The
    // discount sits in the same cell as the order number, so the parser must end the number before
    // the EM tag to get PO001 alone.
    QString older() const
    {
        QString page = "<DIV>我的采购单</DIV>\r\n<TABLE>\r\n"
                       "<TR><TD>采购单编号：</TD><TD colSpan=3>PO001 <EM>折扣：" + discount +
                       "</EM></TD></TR>\r\n"
                       "<TR><TD>支付宝交易号：</TD><TD colSpan=3>2012000111</TD></TR>\r\n"
                       "<TR><TD>成交时间：</TD><TD colSpan=3>2012-03-19 10:00</TD></TR>\r\n"
                       "</TABLE>\r\n";
        page += "<DIV class=item>\r\n<UL>\r\n";
        // Each line adds five cells in a fixed order. The goods name is read from the image's
        // title attribute, since the cell shows no name as text.
        for (const Line &line : lines)
            page += "<LI class=pic><A><IMG title=\"" + line.title + "\" alt=\"x\"></A><BR>" +
                    line.spec + "&nbsp;</LI><LI class=price>" + line.price +
                    "</LI><LI class=purchase>" + line.price + "</LI><LI class=num>" +
                    line.quantity + "</LI><LI class=status>正常</LI>\r\n";
        // The SPAN stands right behind the distributor's name and must not run into it: the
        // nickname is just what the EM holds.
        page += "</UL>\r\n</DIV>\r\n<DIV>分销商信息</DIV>\r\n"
                "<DIV>分销商商名称：<EM>分销小王</EM><SPAN>店</SPAN></DIV>\r\n"
                "<TABLE><TR><TD>电子邮件：</TD><TD>w@example.com</TD></TR></TABLE>\r\n";
        for (int i = 0; i < postageMarks; ++i)
            page += "<DIV>含快递:" + QString(i == 0 ? "0" : "8.00") + "<BR></DIV>\r\n";
        // The address is a single cell with blanks between its parts. The parser returns it whole
        // and also split into province, city and area.
        page += "<DIV>买家信息</DIV><TABLE>\r\n"
                "<TR><TD>联系人姓名：</TD><TD>张三</TD></TR>\r\n"
                "<TR><TD>收货地址：</TD><TD>浙江省 杭州市 西湖区 路1号</TD></TR>\r\n"
                "<TR><TD>联系电话：</TD><TD>13900000000</TD></TR>\r\n"
                "<TR><TD>邮政编码：</TD><TD>310000</TD></TR>\r\n</TABLE>\r\n"
                "<UL><LI>我的备注：<TEXTAREA name=_fms.s._0.s>请开发票</TEXTAREA></LI>\r\n"
                "<LI><SPAN>送货方式：</SPAN>快递<LI></UL>\r\n";
        return page;
    }
};

TEST(PurchaseOrderPageTest, ReadsEveryValueOfBothGenerations)
{
    const Page order;
    // Makes sure the conversion really changed the markup. If it returned the text as it was, the
    // loop below would read the old form twice and still pass.
    ASSERT_TRUE(AsTodaysBrowserWrites(order.older()).contains("<td colspan=\"3\">"));
    ASSERT_TRUE(
        AsTodaysBrowserWrites(order.older()).contains("<li class=\"pic\"><a><img title=\"T恤\""));
    for (const QString &page : {order.older(), AsTodaysBrowserWrites(order.older())}) {
        SCOPED_TRACE(page.toStdString());
        const ParsedPage parsed = ParsePurchaseOrderPage(page);
        EXPECT_EQ(parsed.orderNo, "PO001");
        EXPECT_EQ(parsed.payNo, "2012000111");
        EXPECT_EQ(parsed.time, "2012-03-19 10:00");
        EXPECT_EQ(parsed.nickname, "分销小王");
        EXPECT_EQ(parsed.postage, "8");
        EXPECT_EQ(parsed.name, "张三");
        EXPECT_EQ(parsed.phone, "13900000000");
        EXPECT_EQ(parsed.email, "w@example.com");
        EXPECT_EQ(parsed.province, "浙江省");
        EXPECT_EQ(parsed.city, "杭州市");
        EXPECT_EQ(parsed.area, "西湖区");
        EXPECT_EQ(parsed.address, "浙江省 杭州市 西湖区 路1号");
        EXPECT_EQ(parsed.postcode, "310000");
        EXPECT_EQ(parsed.shipText, "快递");
        EXPECT_EQ(parsed.message, "请开发票");
        // The page gives a message but no memo, and the memo stays unset rather than empty.
        EXPECT_FALSE(parsed.memo);
        EXPECT_TRUE(parsed.linesFirst);
        ASSERT_EQ(parsed.lines.size(), 2);
        for (const ParsedGoodsLine &line : parsed.lines) {
            // The page carries no goods number, and the line then holds an empty one, not 未知.
            EXPECT_EQ(line.goodsNO, "");
            EXPECT_EQ(line.tradeName, "T恤");
            EXPECT_EQ(line.spec, "红");
            EXPECT_EQ(line.price, "50");
            EXPECT_DOUBLE_EQ(line.count, 1);
            // The order's 10 is split over two lines, 5 each, and 1 - 5 / (1 * 50) = 0.9.
            EXPECT_NEAR(line.discount, 0.9, 1e-9);
        }
    }
}

// Texts such as ".5", "1.2.3" and "-10" are not taken as a discount and leave the factor at 1; a
// discount of 0.5 would have given 1 - 0.25 / 50 = 0.995. With quantity 2 the same share weighs
// less: 1 - 5 / (2 * 50) = 0.95.
TEST(PurchaseOrderPageTest, DiscountQuantityAndPostageRules)
{
    struct Case
    {
        QString discount, quantity;
        int postageMarks;
        double count, factor;
        QString postage;
    };
    const Case cases[] = {
        {"10", "1", 2, 1, 0.9, "8"},
        {"", "1", 2, 1, 1.0, "8"},
        {".5", "1", 2, 1, 1.0, "8"},
        {"1.2.3", "1", 2, 1, 1.0, "8"},
        {"-10", "1", 2, 1, 1.0, "8"},
        // A quantity that is no whole number is 1, and the factor is computed with 1.
        {"10", "2件", 2, 1, 0.9, "8"},
        {"10", "2", 2, 2, 0.95, "8"},
        {"10", "1", 1, 1, 0.9, "0"},
    };
    for (const Case &c : cases) {
        // A new Page each round, so that a change made for one case does not reach the next.
        Page order;
        order.discount = c.discount;
        order.postageMarks = c.postageMarks;
        for (Line &line : order.lines)
            line.quantity = c.quantity;
        const ParsedPage parsed = ParsePurchaseOrderPage(order.older());
        SCOPED_TRACE(c.discount.toStdString() + " " + c.quantity.toStdString());
        EXPECT_EQ(parsed.postage, c.postage);
        ASSERT_EQ(parsed.lines.size(), 2);
        EXPECT_DOUBLE_EQ(parsed.lines.first().count, c.count);
        EXPECT_NEAR(parsed.lines.first().discount, c.factor, 1e-9);
    }

    // No line: nothing divided, nothing added, the boxes still filled.
    Page empty;
    empty.lines.clear();
    const ParsedPage parsed = ParsePurchaseOrderPage(empty.older());
    EXPECT_TRUE(parsed.lines.isEmpty());
    EXPECT_EQ(parsed.nickname, "分销小王");
    // With the heading alone, absent values differ by field: the order number is 未知, the postage 0
    // and the message empty.
    const ParsedPage none = ParsePurchaseOrderPage("我的采购单");
    EXPECT_EQ(none.message, "");
    EXPECT_EQ(none.postage, "0");
    EXPECT_EQ(none.orderNo, "未知");
}

using PurchaseOrderWindowTest = PageWindowTest;

// The window is given nothing but the page text, and from that it must settle the page kind as
// well as fill its boxes and lines.
TEST_F(PurchaseOrderWindowTest, ThePageFillsTheWindow)
{
    auto window = openOn(AsTodaysBrowserWrites(Page().older()));
    EXPECT_EQ(window->PageKind, CompanionPageKind::PurchaseOrder);
    EXPECT_EQ(window->Edit6->text(), "分销小王");
    EXPECT_EQ(window->Edit7->text(), "张三");
    EXPECT_EQ(window->Edit18->text(), "8");
    EXPECT_EQ(window->suiEdit9->text(), "请开发票");
    EXPECT_EQ(window->suiEdit6->text(), "");
    OrderGoodsGridModel *lines = window->StringGrid1->lines();
    // The two lines have the same title and spec and still take a row each; they are not added up
    // into one. Goods rows are counted from 1.
    EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::NameColumn), "T恤");
    EXPECT_EQ(lines->cell(2, OrderGoodsGridModel::NameColumn), "T恤");
}

} // namespace purchaseorderpagetest
