/*
 * Feeds small Paipai trade pages to ParsePaipaiTradePage and checks the ParsedPage that comes
 * back, then opens the companion's window on such pages to see its boxes filled. Two structs build
 * the pages, one for each layout, from fields that a test may change before it calls older().
 * AsTodaysBrowserWrites rewrites that text into the newer form, so one source serves both browser
 * generations. The parser tests pass the page as an argument, while the window test goes through
 * the clipboard and so needs the fixture from PageForms.h.
 */
#include "companion/PaipaiTradePage.h"
#include "companion/Reg.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "PageForms.h"
#include "support/RowBuilders.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace paipaitradepagetest {

// The purchase layout, with the values that tests vary as fields. The qq field is a whole
// attribute, so an empty string leaves the buyer's link without any number.
struct PurchasePage
{
    QString postage = "10.00";
    QString price = "50.00";
    QString quantity = "2";
    QString qq = "uin=\"12345\"";

    // The receiver's block is one run of text parted by full-width commas, in the order name,
    // mobile, landline, address, postcode. Some list items are left unclosed, so a value such as
    // 请包好 ends where the next item starts.
    QString older() const
    {
        return "<DIV>腾讯旗下网站</DIV>\r\n<DIV>商品列表</DIV>\r\n"
               "<SPAN class=name><A href=x>T恤 红</A></SPAN>\r\n"
               "<SPAN class=price>" + price + "</SPAN><TD>×" + quantity + "</TD>\r\n"
               "<SPAN class=freight>" + postage + "</SPAN>\r\n"
               "<DIV>买家购买信息</DIV>\r\n"
               "<SPAN>买家昵称：</SPAN><A href=x " + qq + ">小李</A>(12345)\r\n"
               "<DIV>收货信息<SPAN class=recvinfo>李四，13900000000，0571-1234，"
               "浙江省 杭州市 西湖区 路1号，310000</SPAN><A class=copyadd>复制</A></DIV>\r\n"
               "<LI><SPAN>附言：</SPAN>请包好<LI><SPAN>财付通订单号：</SPAN>900001</LI>"
               "<LI><SPAN>订单编号：</SPAN>PP001</LI><LI><SPAN>下单时间：</SPAN>2012-03-19 10:00"
               "<LI>\r\n";
    }
};

// The deal layout. The buyer's number sits inside a click handler, which showUin replaces as a
// whole, and message is the buyer's full remark, of which the parser keeps a part.
struct DealPage
{
    QString message = "请尽快 [送礼物] 谢谢";
    QString showUin = "showUinInfo(54321,1)";

    // Unlike the purchase layout, the postcode follows the address in round brackets, landline and
    // mobile have labels and spans of their own, and the e-mail is read from a script variable.
    QString older() const
    {
        return "<DIV>腾讯旗下网站</DIV>\r\n<DIV class=m950>\r\n"
               "<TD>买家信息</TD><TD><A target=_blank>小张</A>(<A onclick=\"" + showUin +
               "\">QQ</A>)</TD>\r\n"
               "<SCRIPT>var email = \"zhang@example.com\";</SCRIPT>\r\n"
               "<TABLE><TR><TD>商品名称</TD><TD><A target=_blank>T恤</A></TD></TR>\r\n"
               "<TR class=deal_info_value_tr><TD valign=middle>50.00</TD><TD>×2</TD>"
               "<TD>+10.00<SPAN>运费</SPAN></TD></TR></TABLE>\r\n"
               "<SPAN class=transport_desc>(快递)</SPAN>\r\n"
               "<TABLE><TR><TD>收货信息</TD><TD>李四 浙江省 杭州市 西湖区 路1号(310000)<BR>"
               "<SPAN>电话:0571-1234</SPAN><SPAN>手机:13900000000 </SPAN> 李四</TR></TABLE>\r\n"
               "<SPAN>填写购买留言：" + message + "</SPAN>\r\n"
               "<DIV>该笔交易订单号为：DEAL001。</DIV>\r\n";
    }
};

// Checks the one goods line a page yields. Neither layout gives a goods number, a spec or a
// discount, so those are fixed here; the price is compared as text, which shows each digit.
void expectLine(const ParsedPage &page, const QString &name, const QString &price, double quantity)
{
    // A fatal check returns from this helper before first() can be called on an empty list; the
    // calling test itself runs on.
    ASSERT_EQ(page.lines.size(), 1);
    const ParsedGoodsLine &line = page.lines.first();
    EXPECT_EQ(line.goodsNO, "");
    EXPECT_EQ(line.tradeName, name);
    EXPECT_EQ(line.spec, "");
    EXPECT_EQ(line.price, price);
    EXPECT_DOUBLE_EQ(line.count, quantity);
    EXPECT_DOUBLE_EQ(line.discount, 1.0);
}

TEST(PaipaiTradePageTest, PurchaseLayoutOfBothGenerations)
{
    const PurchasePage purchase;
    for (const QString &page : {purchase.older(), AsTodaysBrowserWrites(purchase.older())}) {
        SCOPED_TRACE(page.toStdString());
        const ParsedPage parsed = ParsePaipaiTradePage(page);
        EXPECT_EQ(parsed.orderNo, "PP001");
        EXPECT_EQ(parsed.payNo, "900001");
        EXPECT_EQ(parsed.time, "2012-03-19 10:00");
        EXPECT_EQ(parsed.nickname, "小李(12345)");
        // The page's 10.00 comes out without its trailing zeros, as the price 50.00 does below.
        EXPECT_EQ(parsed.postage, "10");
        EXPECT_EQ(parsed.name, "李四");
        // The page names the mobile before the landline; the result puts the landline first, with
        // a blank between them.
        EXPECT_EQ(parsed.phone, "0571-1234 13900000000");
        EXPECT_EQ(parsed.email, "");
        EXPECT_EQ(parsed.province, "浙江省");
        EXPECT_EQ(parsed.city, "杭州市");
        EXPECT_EQ(parsed.area, "西湖区");
        // The address keeps the province, city and district that are also handed over one by one.
        EXPECT_EQ(parsed.address, "浙江省 杭州市 西湖区 路1号");
        EXPECT_EQ(parsed.postcode, "310000");
        EXPECT_EQ(parsed.shipText, "");
        EXPECT_EQ(parsed.message, "请包好");
        EXPECT_FALSE(parsed.linesFirst);
        expectLine(parsed, "T恤 红", "50", 2);
    }
}

TEST(PaipaiTradePageTest, DealLayoutOfBothGenerations)
{
    const DealPage deal;
    for (const QString &page : {deal.older(), AsTodaysBrowserWrites(deal.older())}) {
        SCOPED_TRACE(page.toStdString());
        const ParsedPage parsed = ParsePaipaiTradePage(page);
        EXPECT_EQ(parsed.orderNo, "DEAL001");
        // This layout carries a single number, so DEAL001 serves as order number and payment
        // number alike.
        EXPECT_EQ(parsed.payNo, parsed.orderNo);
        EXPECT_EQ(parsed.time, "");
        EXPECT_EQ(parsed.nickname, "小张(54321)");
        EXPECT_EQ(parsed.postage, "10");
        EXPECT_EQ(parsed.name, "李四");
        EXPECT_EQ(parsed.phone, "0571-1234 13900000000");
        EXPECT_EQ(parsed.email, "zhang@example.com");
        EXPECT_EQ(parsed.province, "浙江省");
        EXPECT_EQ(parsed.city, "杭州市");
        EXPECT_EQ(parsed.area, "西湖区");
        EXPECT_EQ(parsed.address, "浙江省 杭州市 西湖区 路1号");
        EXPECT_EQ(parsed.postcode, "310000");
        EXPECT_EQ(parsed.shipText, "快递");
        EXPECT_EQ(parsed.message, "送礼物");
        expectLine(parsed, "T恤", "50", 2);
    }
}

TEST(PaipaiTradePageTest, NumbersConvertInOneAttempt)
{
    struct Case
    {
        QString postage, price, quantity;
        QString postageBox;
        QString priceValue;
        double quantityValue;
    };
    // Postage, price and quantity are converted in that order, and the first that fails leaves
    // itself and those after it at zero. 包邮 as postage gives 0, 0 and 0 although the other two are
    // good numbers; 价格 as price keeps the postage 10; 2件 as quantity keeps both 10 and 50.
    const Case cases[] = {
        {"包邮", "50.00", "2", "0", "0", 0},
        {"10", "价格", "2", "10", "0", 0},
        {"10", "50", "2件", "10", "50", 0},
        {"12.50", "50.00", "3", "12.5", "50", 3},
        // Every digit of a large amount, which a double would not keep.
        {"249822260190.8144", "3606131897838.2749", "1", "249822260190.8144", "3606131897838.2749",
         1},
    };
    for (const Case &c : cases) {
        PurchasePage purchase;
        purchase.postage = c.postage;
        purchase.price = c.price;
        purchase.quantity = c.quantity;
        const ParsedPage parsed = ParsePaipaiTradePage(purchase.older());
        EXPECT_EQ(parsed.postage, c.postageBox) << c.postage.toStdString();
        expectLine(parsed, "T恤 红", c.priceValue, c.quantityValue);
    }
}

TEST(PaipaiTradePageTest, MessageAndNicknameRules)
{
    // The message is the text up to a closing square bracket, starting after the opening one or,
    // if there is none, at the start of the remark: "送礼物] 谢谢" still gives 送礼物. Without a closing
    // bracket, or with it ahead of the opening one, the message is empty.
    const struct
    {
        QString message, box;
    } messages[] = {
        {"请尽快 [送礼物] 谢谢", "送礼物"},
        {"请尽快发货", ""},
        {"送礼物] 谢谢", "送礼物"},
        {"谢谢] [送礼物", ""},
        {"[送礼物 谢谢", ""},
    };
    for (const auto &m : messages) {
        DealPage deal;
        deal.message = m.message;
        EXPECT_EQ(ParsePaipaiTradePage(deal.older()).message, m.box) << m.message.toStdString();
    }

    // A handler without the buyer's number still gives a nickname, with 未知 in the brackets.
    DealPage noQq;
    noQq.showUin = "show()";
    EXPECT_EQ(ParsePaipaiTradePage(noQq.older()).nickname, "小张(未知)");
    PurchasePage noUin;
    // The page goes on showing (12345) as plain text after the link, yet the number is lost: it is
    // read from the uin attribute and not from that text.
    noUin.qq = "";
    EXPECT_EQ(ParsePaipaiTradePage(noUin.older()).nickname, "小李(未知)");

    // A page of neither layout's markers still adds its one line.
    const ParsedPage empty = ParsePaipaiTradePage("腾讯旗下网站");
    EXPECT_EQ(empty.message, "");
    EXPECT_EQ(empty.postage, "0");
    // Order number and goods name fall back to 未知, postage and price to 0.
    EXPECT_EQ(empty.orderNo, "未知");
    expectLine(empty, "未知", "0", 0);
}

using PaipaiPageWindowTest = PageWindowTest;

// Each openOn puts its page on the clipboard before it builds the window, so the second window
// reads the deal page while the first is still open.
TEST_F(PaipaiPageWindowTest, BothLayoutsFillTheWindow)
{
    // The look-up fills the e-mail; the purchase layout empties it again.
    rows::customer("小李(12345)").email("old@example.com").add();
    auto purchase = openOn(AsTodaysBrowserWrites(PurchasePage().older()));
    EXPECT_EQ(purchase->PageKind, CompanionPageKind::Paipai);
    EXPECT_EQ(purchase->suiEdit11->text(), "PP001");
    EXPECT_EQ(purchase->Edit6->text(), "小李(12345)");
    EXPECT_EQ(purchase->Edit9->text(), "");
    EXPECT_EQ(purchase->Edit18->text(), "10");
    EXPECT_EQ(purchase->Edit14->text(), "浙江省 杭州市 西湖区 路1号");
    OrderGoodsGridModel *lines = purchase->StringGrid1->lines();
    EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::NameColumn), "T恤 红");

    auto deal = openOn(DealPage().older());
    EXPECT_EQ(deal->suiEdit11->text(), "DEAL001");
    EXPECT_EQ(deal->Edit22->text(), "DEAL001");
    EXPECT_EQ(deal->suiEdit1->text(), "");
    EXPECT_EQ(deal->Edit9->text(), "zhang@example.com");
    EXPECT_EQ(deal->suiEdit9->text(), "送礼物");
    EXPECT_EQ(deal->StringGrid1->lines()->cell(1, OrderGoodsGridModel::NameColumn), "T恤");
}

} // namespace paipaitradepagetest
