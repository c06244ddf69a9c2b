/*
 * Checks that a Dangdang order page's HTML is read into the right order values and that these
 * reach the order window. Page builds a small HTML page from a few replaceable fields. The parser
 * tests pass that text, or the form AsTodaysBrowserWrites makes of it, to ParseDangdangPage and
 * compare the ParsedPage field by field. The window test sends the rewritten form through openOn
 * with a customer row already stored, so it also shows which source wins where page and row
 * differ.
 */
#include "companion/DangdangPage.h"
#include "companion/Reg.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "PageForms.h"
#include "support/RowBuilders.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace dangdangpagetest {

// The defaults describe one complete order; a test changes only the fields its rule depends on and
// then calls older(), which puts them into the markup unchanged.
struct Page
{
    QString marker = "我的当当";
    QString account = "buyer@example.com";
    QString receiver = "李四";
    QString address = "浙江省，杭州市，西湖区，文三路1号，310000";
    int goods = 3;

    QString older() const
    {
        QString page = "<DIV>" + marker + "</DIV>\r\n<DIV>订单号：DD001&nbsp;</DIV>\r\n"
                       "<DIV>买家账户：" + account + "</DIV>\r\n"
                       "<TABLE><TR><TD>运费：</TD><TD>￥5.00</TD></TR></TABLE>\r\n"
                       "<DIV>收货人信息</DIV>\r\n<UL><LI>收 货 人：" + receiver +
                       "</LI><LI>联系电话：13900000000</LI><LI><TD>收货地址：" + address +
                       "</TD></LI></UL>\r\n<DIV>送货方式</DIV>\r\n"
                       "<textarea class=\"w_text\">请包好</textarea>\r\n"
                       "<DIV>商品清单</DIV><TABLE>\r\n";
        // Each %1 in the row takes the same number, so the goods can be told apart: row 1 has
        // title 连衣裙1, number G001, price ￥51.00 and quantity 1, row 2 has G002 and ￥52.00.
        for (int i = 1; i <= goods; ++i)
            page += QString("<TR><TD class=merch_name><A title=\"连衣裙%1\" href=x>连衣裙</A></TD>"
                            "<TD class=price_gray>G00%1</TD><TD>￥5%1.00(8折)</TD>"
                            "<TD><SPAN class=space_3>%1</SPAN></TD></TR>\r\n")
                        .arg(i);
        page += "</TABLE>\r\n<DIV>商品金额合计</DIV>\r\n";
        return page;
    }
};

TEST(DangdangPageTest, ReadsEveryValueOfBothGenerationsAndTheFirstGoods)
{
    Page order;
    // The list holds plain literals, so each pass binds marker to a temporary QString that lives
    // until that pass ends.
    for (const QString &marker : {"我的当当", "B2C平台商家管理系统"}) {
        order.marker = marker;
        for (const QString &page : {order.older(), AsTodaysBrowserWrites(order.older())}) {
            SCOPED_TRACE(page.toStdString());
            const ParsedPage parsed = ParseDangdangPage(page);
            EXPECT_EQ(parsed.orderNo, "DD001");
            EXPECT_EQ(parsed.payNo, "");
            EXPECT_FALSE(parsed.time);
            EXPECT_EQ(parsed.nickname, "buyer@example.com");
            EXPECT_EQ(parsed.email, "buyer@example.com");
            EXPECT_EQ(parsed.postage, "5");
            EXPECT_EQ(parsed.name, "李四");
            EXPECT_EQ(parsed.phone, "13900000000");
            EXPECT_EQ(parsed.province, "浙江省");
            EXPECT_EQ(parsed.city, "杭州市");
            EXPECT_EQ(parsed.area, "西湖区");
            EXPECT_EQ(parsed.address, "浙江省，杭州市，西湖区，文三路1号，310000");
            EXPECT_EQ(parsed.postcode, "310000");
            EXPECT_EQ(parsed.shipText, "");
            EXPECT_EQ(parsed.message, "请包好");
            EXPECT_TRUE(parsed.linesFirst);
            // The page lists three goods but one line is expected. ASSERT leaves the test here on
            // a mismatch, so first() is not called on an empty list.
            ASSERT_EQ(parsed.lines.size(), 1);
            const ParsedGoodsLine &line = parsed.lines.first();
            EXPECT_EQ(line.goodsNO, "G001");
            // The digit appears only in the title attribute, as the link text is plain 连衣裙, so
            // this proves which of the two is read.
            EXPECT_EQ(line.tradeName, "连衣裙1");
            EXPECT_EQ(line.spec, "");
            // The cell holds ￥51.00(8折): currency sign, zero decimals and bracketed note must all
            // be gone.
            EXPECT_EQ(line.price, "51");
            EXPECT_DOUBLE_EQ(line.count, 1);
            // The 8折 note in the price cell does not lower the discount, which stays 1.0.
            EXPECT_DOUBLE_EQ(line.discount, 1.0);
        }
    }
}

TEST(DangdangPageTest, AccountReceiverAndAddressRules)
{
    struct Case
    {
        // Inputs come first, the expected results follow. An account without @ still becomes the
        // nickname but gives an empty email, and the letters rn inside a receiver name are
        // dropped.
        QString account, receiver, address;
        QString email, name, postcode;
    };
    const Case cases[] = {
        {"buyer_01", "李rn四", "浙江省，杭州市，西湖区，文三路1号，310000", "", "李四", "310000"},
        // A comma more in the street: the postcode is the section's last field.
        {"a@b.cn", "李四", "浙江省，杭州市，西湖区，文三路1号，2楼，310000", "a@b.cn", "李四",
         "310000"},
        // Fewer than four commas: no postcode.
        {"a@b.cn", "李四", "浙江省，杭州市，西湖区", "a@b.cn", "李四", "未知"},
    };
    for (const Case &c : cases) {
        Page order;
        order.account = c.account;
        order.receiver = c.receiver;
        order.address = c.address;
        const ParsedPage parsed = ParseDangdangPage(order.older());
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(parsed.nickname, c.account);
        EXPECT_EQ(parsed.email, c.email);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.postcode, c.postcode);
    }

    // A page with nothing but the marker shows the defaults: 未知 for order number and postcode, 0
    // for postage, empty text for message and email.
    const ParsedPage none = ParseDangdangPage("我的当当");
    EXPECT_EQ(none.message, "");
    EXPECT_EQ(none.postage, "0");
    EXPECT_EQ(none.email, "");
    EXPECT_EQ(none.orderNo, "未知");
    EXPECT_EQ(none.postcode, "未知");
}

using DangdangWindowTest = PageWindowTest;

TEST_F(DangdangWindowTest, ThePageFillsTheWindowOverTheStoredCustomer)
{
    rows::customer("buyer_01").email("old@example.com").add();
    Page order;
    order.account = "buyer_01";
    auto window = openOn(AsTodaysBrowserWrites(order.older()));
    EXPECT_EQ(window->PageKind, CompanionPageKind::Dangdang);
    EXPECT_EQ(window->Edit6->text(), "buyer_01");
    EXPECT_EQ(window->Edit9->text(), "");
    EXPECT_EQ(window->Edit22->text(), "");
    EXPECT_EQ(window->suiEdit11->text(), "DD001");
    EXPECT_EQ(window->Edit15->text(), "310000");
    EXPECT_EQ(window->suiEdit9->text(), "请包好");
    // Row 2 stays empty although the page lists three goods, matching the single parsed line.
    EXPECT_EQ(window->StringGrid1->lines()->cell(2, OrderGoodsGridModel::NameColumn), "");
}

} // namespace dangdangpagetest
