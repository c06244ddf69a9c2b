/*
 * Builds trade pages from small structs, in an older and a newer HTML form, and checks what
 * ParseTaobaoTradePage reads from them. A test changes fields of Order or Line, renders the same
 * data with older() and newer(), and often compares both results through expectSame, so exact
 * values need checking on just one of them. The last test opens a window on such pages and checks
 * that the values reach its boxes and grid. The defaults of Line and Order are shared
 * expectations: changing one changes what several tests must find.
 */
#include "companion/Reg.h"
#include "companion/TaobaoTradePage.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "order/registration/OrderPickBox.h"
#include "PageForms.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace taobaotradepagetest {

// One goods line of a synthetic trade page.
struct Line
{
    QString title = "连衣裙 [A001]";
    // Reads as the spec "红M": the label up to each colon is dropped and the values are joined with
    // nothing between.
    QString props = "<SPAN>颜色:红</SPAN><SPAN>尺码:M</SPAN>";
    QString price = "50.00";
    QString num = "2";
    // Money off the whole line, not each piece: at price 50.00 and quantity 2 the factor is 1 - 5
    // / (50 × 2) = 0.95.
    QString discount = "省5.00元";
    QString status = "等待发货";
    QString package; // 套餐 text, empty for none
};

// One order of a synthetic trade page, written as the old browser gave it or as today's
// browsers write it (lower case, quoted values; line ends CR LF as the clipboard reading
// makes them).
struct Order
{
    // Full-width commas part the name, two phone numbers, address and postcode; inside the
    // address, spaces part province, city, area and street.
    QString addressCell = "王小明，13800138000，0571-88888888，浙江省 杭州市 西湖区 文三路1号，310000";
    bool withEmail = true;
    QList<Line> lines{Line()};
    // The class of a goods row on today's page; other than "order-item", only the newer
    // markers find the line.
    QString newerRowClass = "order-item";

    // Must carry the same data as newer(), or expectSame fails: a value added to one page has to
    // be added to the other in its own markup.
    QString older() const
    {
        QString page = "<DIV>尽享淘宝乐趣</DIV>\r\n"
                       "<SPAN class=order-num>123456789</SPAN>\r\n"
                       "<SPAN class=alilay-num>2012031900001</SPAN>\r\n"
                       "<SPAN class=trade-time>2012-03-19 10:20:30</SPAN>\r\n"
                       "<SPAN class=nickname>买家小王</SPAN>\r\n";
        if (withEmail)
            page += "<A href=\"mailto:wang@example.com\">邮件</A>\r\n";
        page += "<TABLE>\r\n<TR>\r\n<TH>收货地址：</TH>\r\n<TD>" + addressCell +
                "</TD></TR>\r\n"
                "<TR>\r\n<TH>运送方式：</TH>\r\n<TD>快递 </TD></TR>\r\n"
                "<TR>\r\n<TH>买家留言：</TH>\r\n<TD>请尽快发货</TD></TR>\r\n</TABLE>\r\n"
                "<DIV class=memo>备忘：<BR>老客户</DIV>\r\n<TABLE>\r\n";
        for (const Line &line : lines) {
            page += "<TR class=order-item>\r\n<TD><SPAN class=name><A title=\"" + line.title +
                    "\" href=\"http://item/1\">" + line.title + "</A></SPAN>";
            if (!line.props.isEmpty())
                page += "<DIV class=props>" + line.props + "</DIV>";
            if (!line.package.isEmpty())
                page += "<SPAN>套餐：" + line.package + "</SPAN>";
            page += "</TD>\r\n<TD class=price>" + line.price + "</TD>\r\n<TD class=num>" +
                    line.num + "</TD>\r\n<TD class=discount>" + line.discount +
                    "</TD>\r\n<TD class=status>" + line.status + "</TD></TR>\r\n";
        }
        // The heading cell has the class post-fee too, so the first post-fee cell holds 运费 and the
        // amount stands in the second.
        page += "<TR><TH class=post-fee>运费</TH><TD class=post-fee><SPAN>10.00</SPAN></TD>"
                "</TR>\r\n</TABLE>\r\n";
        return page;
    }

    // There is no order-num span here: the order number stands in the trade_id of the link. The
    // shipping text has a tab before it and the memo has a link text, and neither may show up in
    // the result.
    QString newer() const
    {
        QString page = "<div>尽享淘宝乐趣</div>\r\n"
                       "<a href=\"detail?trade_id=123456789\" target=\"_blank\">详情</a>\r\n"
                       "<span class=\"alilay-num\">2012031900001</span>\r\n"
                       "<span class=\"trade-time\">2012-03-19 10:20:30</span>\r\n"
                       "<span class=\"nickname\">买家小王</span>\r\n";
        if (withEmail)
            page += "<a href=\"mailto:wang@example.com\">邮件</a>\r\n";
        page += "<table>\r\n<tr>\r\n<th>收货地址：</th>\r\n<td>" + addressCell +
                "</td></tr>\r\n"
                "<tr>\r\n<th>运送方式：</th>\r\n<td>\t快递 </td></tr>\r\n"
                "<tr>\r\n<th>买家留言：</th>\r\n<td>请尽快发货</td></tr>\r\n</table>\r\n"
                "<span class=\"memo\"><a href=\"#\">备忘</a>老客户</span>\r\n<table>\r\n";
        for (const Line &line : lines) {
            // Works on a copy, as the line is const and older() needs the upper-case tags. The
            // replacement would also change an upper-case SPAN inside a value.
            QString props = line.props;
            props.replace("SPAN", "span");
            page += "<tr class=\"" + newerRowClass + "\">\r\n<td><img alt=\"查看宝贝详情\" src=\"i.jpg\">"
                    "<span class=\"name\"><a title=\"" +
                    line.title + "\" href=\"http://item/1\">" + line.title + "</a></span>";
            if (!props.isEmpty())
                page += "<div class=\"props\">" + props + "</div>";
            if (!line.package.isEmpty())
                page += "<span>套餐：" + line.package + "</span>";
            page += "</td>\r\n<td class=\"price\">" + line.price + "</td>\r\n<td class=\"num\">" +
                    line.num + "</td>\r\n<td class=\"discount\">" + line.discount +
                    "</td>\r\n<td class=\"status\">" + line.status + "</td></tr>\r\n";
        }
        page += "<tr><td class=\"post-fee\"><span>10.00</span></td></tr>\r\n</table>\r\n";
        return page;
    }
};

// Both generations of one order read alike, but for where the lines go.
void expectSame(const ParsedPage &older, const ParsedPage &newer)
{
    EXPECT_EQ(older.orderNo, newer.orderNo);
    EXPECT_EQ(older.payNo, newer.payNo);
    EXPECT_EQ(older.time, newer.time);
    EXPECT_EQ(older.nickname, newer.nickname);
    EXPECT_EQ(older.postage, newer.postage);
    EXPECT_EQ(older.name, newer.name);
    EXPECT_EQ(older.phone, newer.phone);
    EXPECT_EQ(older.email, newer.email);
    EXPECT_EQ(older.province, newer.province);
    EXPECT_EQ(older.city, newer.city);
    EXPECT_EQ(older.area, newer.area);
    EXPECT_EQ(older.address, newer.address);
    EXPECT_EQ(older.postcode, newer.postcode);
    EXPECT_EQ(older.shipText, newer.shipText);
    EXPECT_EQ(older.message, newer.message);
    EXPECT_EQ(older.memo, newer.memo);
    EXPECT_EQ(older.notices, newer.notices);
    // ASSERT leaves only this function, before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(older.lines.size(), newer.lines.size());
    for (qsizetype i = 0; i < older.lines.size(); ++i) {
        const ParsedGoodsLine &a = older.lines.at(i);
        const ParsedGoodsLine &b = newer.lines.at(i);
        EXPECT_EQ(a.goodsNO, b.goodsNO);
        EXPECT_EQ(a.tradeName, b.tradeName);
        EXPECT_EQ(a.spec, b.spec);
        EXPECT_EQ(a.price, b.price);
        EXPECT_DOUBLE_EQ(a.count, b.count);
        EXPECT_DOUBLE_EQ(a.discount, b.discount);
    }
}

TEST(TaobaoTradePageTest, ReadsEveryValueOfBothGenerations)
{
    Order order;
    Line cancelled;
    cancelled.title = "围巾";
    cancelled.props.clear();
    cancelled.status = "已取消";
    cancelled.package = "情侣装";
    order.lines.append(cancelled);

    const ParsedPage older = ParseTaobaoTradePage(order.older());
    const ParsedPage newer = ParseTaobaoTradePage(order.newer());
    expectSame(older, newer);
    // Both pages use the row class order-item, quoted or not, so the old form finds the rows and
    // linesFirst is true for both.
    EXPECT_TRUE(older.linesFirst);
    EXPECT_TRUE(newer.linesFirst);

    // Rows the old form does not know are read by the newer markers, after the boxes.
    order.newerRowClass = "item-row";
    const ParsedPage newest = ParseTaobaoTradePage(order.newer());
    expectSame(older, newest);
    EXPECT_FALSE(newest.linesFirst);

    EXPECT_EQ(older.orderNo, "123456789");
    EXPECT_EQ(older.payNo, "2012031900001");
    EXPECT_EQ(older.time, "2012-03-19 10:20:30");
    EXPECT_EQ(older.nickname, "买家小王");
    EXPECT_EQ(older.email, "wang@example.com");
    EXPECT_EQ(older.postage, "10");
    EXPECT_EQ(older.name, "王小明");
    EXPECT_EQ(older.phone, "13800138000 0571-88888888");
    EXPECT_EQ(older.province, "浙江省");
    EXPECT_EQ(older.city, "杭州市");
    EXPECT_EQ(older.area, "西湖区");
    EXPECT_EQ(older.address, "浙江省 杭州市 西湖区 文三路1号");
    EXPECT_EQ(older.postcode, "310000");
    EXPECT_EQ(older.shipText, "快递");
    EXPECT_EQ(older.message, "请尽快发货");
    EXPECT_EQ(older.memo, "老客户");
    // The cancelled line is not added, its package is still shown.
    EXPECT_EQ(older.notices, QStringList{"注意套餐信息：情侣装"});
    ASSERT_EQ(older.lines.size(), 1);
    const ParsedGoodsLine &line = older.lines.first();
    // The bracketed A001 stays in the trade name and is not split off as a goods number here.
    EXPECT_EQ(line.goodsNO, "");
    EXPECT_EQ(line.tradeName, "连衣裙 [A001]");
    EXPECT_EQ(line.spec, "红M");
    EXPECT_EQ(line.price, "50");
    EXPECT_DOUBLE_EQ(line.count, 2);
    EXPECT_DOUBLE_EQ(line.discount, 0.95);
}

TEST(TaobaoTradePageTest, AddressRows)
{
    struct Case
    {
        QString cell;
        QString name, phone, address, postcode;
    };
    // The first three fields and the last have fixed places, and what lies between is joined back
    // with its commas, so 2楼 returns to the address in the first case. An empty number leaves no
    // stray space in the phone.
    const Case cases[] = {
        // A comma inside the address stays in it; the last field is the postcode.
        {"王，138，0571，浙江省 杭州市 西湖区 文三路1号，2楼，310000", "王", "138 0571",
         "浙江省 杭州市 西湖区 文三路1号，2楼", "310000"},
        {"王，138，，浙江省 杭州市 西湖区 路，310000", "王", "138", "浙江省 杭州市 西湖区 路",
         "310000"},
        {"王，，0571，浙江省 杭州市 西湖区 路，310000", "王", "0571", "浙江省 杭州市 西湖区 路",
         "310000"},
    };
    for (const Case &c : cases) {
        Order order;
        order.addressCell = c.cell;
        const ParsedPage older = ParseTaobaoTradePage(order.older());
        expectSame(older, ParseTaobaoTradePage(order.newer()));
        EXPECT_EQ(older.name, c.name) << c.cell.toStdString();
        EXPECT_EQ(older.phone, c.phone) << c.cell.toStdString();
        EXPECT_EQ(older.address, c.address) << c.cell.toStdString();
        EXPECT_EQ(older.postcode, c.postcode) << c.cell.toStdString();
    }
}

TEST(TaobaoTradePageTest, DiscountQuantityAndStatusRules)
{
    struct Case
    {
        QString discount, num, price, status;
        int lines;
        double count, factor;
    };
    // The factor is 1 - amount / (price × count), the amount being the number in the text whatever
    // surrounds it: 优惠10元 on 1 × 50 gives 0.8, a bare 3 gives 0.94, and no number gives 1. With 2件
    // the count falls to 1, so 5 off gives 0.9, not 0.95. The status 已取消 drops the line, but
    // 已取消退款, which merely starts with it, does not.
    const Case cases[] = {
        {"省5.00元", "2", "50.00", "等待发货", 1, 2, 0.95},
        {"无优惠", "2", "50.00", "等待发货", 1, 2, 1.0},
        {"优惠10元", "1", "50.00", "交易成功", 1, 1, 0.8},
        {"其它优惠减25元", "1", "50.00", "已发货", 1, 1, 0.5},
        {"其它优惠", "1", "50.00", "已发货", 1, 1, 1.0},
        {"减50元", "1", "50.00", "已发货", 1, 1, 0.0},
        {"3", "1", "50.00", "已发货", 1, 1, 0.94},
        {"<IMG alt=5元抵价券>", "1", "50.00", "已发货", 1, 1, 0.9},
        // A quantity that is no whole number is 1; a price that does not convert leaves the
        // factor at 1.
        {"省5元", "2件", "50.00", "已发货", 1, 1, 0.9},
        {"省5元", "2", "价格", "已发货", 1, 2, 1.0},
        {"省5元", "2", "50.00", "已取消退款", 1, 2, 0.95},
        {"省5元", "2", "50.00", "已取消", 0, 0, 0},
    };
    for (const Case &c : cases) {
        Order order;
        Line &line = order.lines.first();
        line.discount = c.discount;
        line.num = c.num;
        line.price = c.price;
        line.status = c.status;
        const ParsedPage older = ParseTaobaoTradePage(order.older());
        expectSame(older, ParseTaobaoTradePage(order.newer()));
        ASSERT_EQ(older.lines.size(), c.lines) << c.discount.toStdString();
        if (c.lines == 0)
            continue;
        EXPECT_DOUBLE_EQ(older.lines.first().count, c.count) << c.discount.toStdString();
        // Compared with a tolerance, since a factor that comes from a division needn't equal the
        // literal to the last bit.
        EXPECT_NEAR(older.lines.first().discount, c.factor, 1e-9) << c.discount.toStdString();
    }
}

TEST(TaobaoTradePageTest, MissingMarkersNeverStopThePage)
{
    // No e-mail: "未知" stays.
    Order order;
    order.withEmail = false;
    EXPECT_EQ(ParseTaobaoTradePage(order.older()).email, "未知");
    EXPECT_EQ(ParseTaobaoTradePage(order.newer()).email, "未知");

    // Two lines with packages give two notices.
    Order packages;
    packages.lines = {Line(), Line()};
    packages.lines[0].package = "甲";
    packages.lines[1].package = "乙";
    EXPECT_EQ(ParseTaobaoTradePage(packages.older()).notices,
              (QStringList{"注意套餐信息：甲", "注意套餐信息：乙"}));

    // A page of none of the markers.
    const ParsedPage empty = ParseTaobaoTradePage("尽享淘宝乐趣");
    // Without its marker a field keeps a start value, which differs by field: 未知 for the order
    // number and others, "0" for the postage, empty for message, memo and province. The phone
    // shows 未知 twice because it joins two numbers with a space.
    EXPECT_EQ(empty.orderNo, "未知");
    EXPECT_EQ(empty.payNo, "未知");
    EXPECT_EQ(empty.time, "未知");
    EXPECT_EQ(empty.postage, "0");
    EXPECT_EQ(empty.message, "");
    EXPECT_EQ(empty.memo, "");
    EXPECT_EQ(empty.name, "未知");
    EXPECT_EQ(empty.phone, "未知 未知");
    EXPECT_EQ(empty.province, "");
    EXPECT_EQ(empty.city, "未知");
    EXPECT_EQ(empty.area, "未知");
    EXPECT_EQ(empty.address, "未知");
    EXPECT_EQ(empty.postcode, "未知");
    EXPECT_TRUE(empty.lines.isEmpty());

    // Pages of any shape: cut short anywhere, or full of starts without ends.
    const QString page = Order().older();
    // No result is checked: each call has only to return. Steps of 7 characters cut the page
    // inside tags and values, and length 0 covers the empty page.
    for (qsizetype length = 0; length < page.size(); length += 7)
        ParseTaobaoTradePage(page.left(length));
    // Each repeat opens a row, a name and a title and closes none of them. Every start must still
    // count as a line, though it has no price, quantity or status.
    const ParsedPage flood =
        ParseTaobaoTradePage(QString("class=order-item<SPAN class=name><A title=").repeated(50000));
    EXPECT_EQ(flood.lines.size(), 50000);
}

using TaobaoPageWindowTest = PageWindowTest;

// GoogleTest fails a suite that mixes TEST and TEST_F, so the window test gets a suite name of its
// own through the alias of PageWindowTest.
TEST_F(TaobaoPageWindowTest, ThePageFillsTheWindowOverTheStoredCustomer)
{
    // The customer shares the page's nickname but has other contact data, so a stored value that
    // won over the page would fail the checks below. As the page has no e-mail, Edit9 must show 未知
    // and not the stored one.
    rows::customer("买家小王").name("旧名").email("old@example.com").tel("0000").add();
    // Rule 1 turns the page's 快递 into 圆通, which suiComboBox13 must show; it has to be stored
    // before the window opens.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET SndStyle1_Shop = ?, SndStyle1_Soft = ?",
             {"快递", "圆通"});
    Order order;
    order.withEmail = false;
    order.lines = {Line(), Line()};
    order.lines[0].package = "甲";
    order.lines[1].package = "乙";
    order.lines[1].title = "围巾";

    for (const QString &page : {order.older(), order.newer()}) {
        // Without this, the notices of the first page could satisfy the checks for the second.
        folder.dialogs().clear();
        auto window = openOn(page);
        EXPECT_EQ(window->PageKind, CompanionPageKind::Taobao);
        EXPECT_EQ(window->suiEdit11->text(), "123456789");
        EXPECT_EQ(window->Edit22->text(), "2012031900001");
        EXPECT_EQ(window->suiEdit1->text(), "2012-03-19 10:20:30");
        EXPECT_EQ(window->Edit6->text(), "买家小王");
        EXPECT_EQ(window->Edit18->text(), "10");
        EXPECT_EQ(window->Edit7->text(), "王小明");
        EXPECT_EQ(window->Edit11->text(), "13800138000 0571-88888888");
        EXPECT_EQ(window->Edit9->text(), "未知");
        EXPECT_EQ(window->suiComboBox6->text(), "浙江省");
        EXPECT_EQ(window->suiComboBox7->text(), "杭州市");
        EXPECT_EQ(window->suiComboBox5->text(), "西湖区");
        EXPECT_EQ(window->Edit14->text(), "浙江省 杭州市 西湖区 文三路1号");
        EXPECT_EQ(window->Edit15->text(), "310000");
        EXPECT_EQ(window->suiComboBox13->text(), "圆通");
        EXPECT_EQ(window->suiEdit9->text(), "请尽快发货");
        EXPECT_EQ(window->suiEdit6->text(), "老客户");
        const QStringList texts = folder.dialogs().texts();
        EXPECT_TRUE(texts.contains("注意套餐信息：甲"));
        EXPECT_TRUE(texts.contains("注意套餐信息：乙"));
        OrderGoodsGridModel *lines = window->StringGrid1->lines();
        // Goods lines fill the grid from row 1, in page order.
        EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::NameColumn), "连衣裙 [A001]");
        EXPECT_EQ(lines->cell(2, OrderGoodsGridModel::NameColumn), "围巾");
    }
}

} // namespace taobaotradepagetest
