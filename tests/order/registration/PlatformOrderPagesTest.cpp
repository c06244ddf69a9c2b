/*
 * Feeds copied order pages of 淘宝, 拍拍 and 易趣 to the recogniser and to the three parsers. Small
 * functions build the sample pages with crlf; RecognisePlatformText names the platform a text
 * comes from, and the parser of that platform fills an OrderTextValues passed to it. The full-page
 * tests compare the whole value object, so a field filled by mistake shows up as well as a missing
 * one. The tests with parts missing pin down which values become "未知", which stay empty and which
 * get a default.
 */
#include "OrderTextPrinting.h"
#include "order/registration/PlatformOrderPages.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Both 淘宝 pages share this line, so one set of receiver values serves both. Full-width commas part
// it into name, mobile, telephone, address and postcode; the address is parted again at its blanks
// into province, city and town.
const QString TaobaoAddress =
    "收货地址：张三 ，13800000000，0571-88888888，浙江省 杭州市 西湖区 文三路1号，310000";

// A 淘宝 order page as the cash sale reads it.
QString taobaoCashSalePage()
{
    // The price line carries three values at once: 59.00 is the price, 2 before 件 the count and
    // 10.00 the postage. A full-width blank stands before the e-mail address and must not end up
    // in the value.
    return crlf({"淘宝交易号：T123456789", "买家昵称：buyer01 旺旺在线", "邮件：　a@b.cn 发送邮件",
                 TaobaoAddress, "宝贝：纯棉T恤", "总价 59.00元 2件 10.00元 成交时间：2012-03-19",
                 "买家留言：尽快发货"});
}

// A 淘宝 order page as the manual order window reads it.
QString taobaoManualOrderPage()
{
    // 旺旺 stands before 真实姓名 here, which is what makes the manual order window recognise the page.
    // The goods name and price are in the row below the column headings, parted by runs of blanks
    // and a lone dash.
    return crlf({"买家信息", "昵称：buyer01 旺旺 真实姓名：张三", "邮件：a@b.cn 发送",
                 TaobaoAddress, "宝贝  单价(元)  数量  运费(元)  交易状态",
                 " 纯棉T恤  -  59.00 2  等待发货", "订单编号：JY20120319", "买家留言：请发顺丰",
                 ""});
}

// One line gives all the amounts: 59.00×2+10.00 is read as price 59.00, count 2 and postage 10.00.
// The full stop after the order number and the square brackets around the remark are not part of
// the values.
QString paipaiPage()
{
    return crlf({"交易操作记录", "订单号为：PP20120319001。", "商品名称 纯棉T恤",
                 "商品  金额(元)  邮费(元)", "金额(元)59.00×2+10.00(快递)",
                 "收货信息 李四 深圳市南山区科技园(518000) 手机:13900000001 电话:0755-1234 修改",
                 "买家信息 王五(12345678) 联系方式 Email:w@qq.com", "购买留言：[请包装好]", ""});
}

// The page has no order number of its own, so the item number 1234567 is expected as the trade
// number. Units such as 元 are left off the amounts.
QString yiquPage()
{
    return crlf({"卖家联系方式 seller01", "买家用户名 buyer99（b99@mail.cn）",
                 "物品名称 复古台灯(物品号 1234567)", "数量 2", "价格 120元", "运费：15元",
                 "付款说明 已付款（物品号：1234567) 已确认）",
                 "买家收货信息 姓名：赵六 "
                 "杭州市文一路8号（联系方式：0571-5555）（邮政编码：310012）收件人地址",
                 "买家备注 周末送货", ""});
}

} // namespace

// 易趣 is tried before 拍拍, so it wins when a text has both markers, but its marker does not count on
// the last line. 淘宝 depends on the variant: the cash sale wants 交易 somewhere after the first 淘宝,
// the manual order 真实姓名 after the first 旺旺.
TEST(PlatformOrderPagesTest, RecognitionTriesTheRulesInOrder)
{
    using V = PlatformTextVariant;
    const struct
    {
        const char *what;
        QString text;
        V variant;
        QString expected;
    } cases[] = {
        {"易趣 page", yiquPage(), V::CashSale, "易趣"},
        {"拍拍 page", paipaiPage(), V::ManualOrder, "拍拍"},
        {"淘宝 page, cash sale", taobaoCashSalePage(), V::CashSale, "淘宝"},
        {"淘宝 page, manual order", taobaoManualOrderPage(), V::ManualOrder, "淘宝"},
        {"both 易趣 and 拍拍 markers", crlf({"交易操作记录", "卖家联系方式", ""}), V::CashSale,
         "易趣"},
        {"卖家联系方式 on the last line", "交易操作记录\r\n卖家联系方式", V::CashSale, "拍拍"},
        {"the label 淘宝交易号 alone", "淘宝交易号：1", V::CashSale, "淘宝"},
        {"交易 only before the first 淘宝", "交易成功 来自淘宝", V::CashSale, ""},
        {"cash-sale marker in the manual order", "淘宝交易号：1", V::ManualOrder, ""},
        {"真实姓名 before the first 旺旺", "真实姓名：张三 旺旺", V::ManualOrder, ""},
        {"manual-order marker in the cash sale", "旺旺 真实姓名", V::CashSale, ""},
        {"none", "收件人：张三\r\n", V::CashSale, ""},
        {"empty", "", V::ManualOrder, ""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
    // description tells which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(RecognisePlatformText(c.text, c.variant), c.expected) << c.what;
}

TEST(PlatformOrderPagesTest, TaobaoPages)
{
    // Holds only what both variants read alike; each variant copies it and adds its own goods,
    // number and remark.
    OrderTextValues expected;
    expected.CustomerID = "buyer01";
    expected.Email = "a@b.cn";
    expected.RcvName = "张三";
    expected.RcvMS = "13800000000";
    expected.RcvTel = "0571-88888888";
    expected.RcvZip = "310000";
    expected.RcvAdr = "浙江省 杭州市 西湖区 文三路1号";
    // The province keeps the blank that follows it on the page, while city and town come without
    // one.
    expected.RcvProvince = "浙江省 ";
    expected.RcvCity = "杭州市";
    expected.RcvTown = "西湖区";

    OrderTextValues cashSale = expected;
    cashSale.GoodsName = "纯棉T恤";
    cashSale.GoodsCount = "2";
    cashSale.GoodsPrice = "59.00";
    cashSale.Postage = "10.00";
    cashSale.TradeNO = "T123456789";
    cashSale.Remark =
        "：尽快发货"; // the marker has no colon; the remark is read from the last line
    OrderTextValues values;
    ParseTaobaoOrderText(taobaoCashSalePage(), PlatformTextVariant::CashSale, values);
    EXPECT_EQ(values, cashSale);

    OrderTextValues manualOrder = expected;
    manualOrder.GoodsName = "纯棉T恤";
    manualOrder.GoodsPrice = "59.00";
    // The count must not start at the blank right after the price, so this page gives none.
    manualOrder.GoodsCount = "1";
    // The manual order takes its number from 订单编号, the cash sale from 淘宝交易号.
    manualOrder.TradeNO = "JY20120319";
    manualOrder.Remark = "：请发顺丰";
    // Starting from empty values matters: the postage 10.00 left by the cash sale would otherwise
    // hide that this variant reads none.
    values = {};
    ParseTaobaoOrderText(taobaoManualOrderPage(), PlatformTextVariant::ManualOrder, values);
    EXPECT_EQ(values, manualOrder);
}

TEST(PlatformOrderPagesTest, TaobaoPagesWithPartsMissing)
{
    // Each call parses into fresh values, so nothing carries over from one block to the next.
    const auto parse = [](const QString &text, PlatformTextVariant variant) {
        OrderTextValues values;
        ParseTaobaoOrderText(text, variant, values);
        return values;
    };
    {
        // Without an address every address value is "未知", the province empty.
        const OrderTextValues values = parse("淘宝交易号：1\r\n", PlatformTextVariant::CashSale);
        for (const QString &field : {values.RcvName, values.RcvMS, values.RcvTel, values.RcvZip,
                                     values.RcvAdr, values.RcvCity, values.RcvTown})
            EXPECT_EQ(field, "未知");
        EXPECT_EQ(values.RcvProvince, "");
        EXPECT_EQ(values.CustomerID, "");
        EXPECT_EQ(values.Email, "");
        EXPECT_EQ(values.GoodsName, "未知");
        EXPECT_EQ(values.TradeNO, "1");
        // Without a price block the goods values stay empty.
        EXPECT_EQ(values.GoodsCount, "");
        EXPECT_EQ(values.GoodsPrice, "");
        EXPECT_EQ(values.Postage, "");
    }
    {
        // An address without blanks or a province is kept whole, and only its parts are missing:
        // city and town become "未知", the province stays empty.
        const OrderTextValues values =
            parse(crlf({"收货地址：张三 ，138，0571，杭州文三路，310000", "总价 59.00元 成交时间"}),
                  PlatformTextVariant::CashSale);
        EXPECT_EQ(values.RcvAdr, "杭州文三路");
        EXPECT_EQ(values.RcvProvince, "");
        EXPECT_EQ(values.RcvCity, "未知");
        EXPECT_EQ(values.RcvTown, "未知");
        // A price block without "件".
        EXPECT_EQ(values.GoodsCount, "1");
        EXPECT_EQ(values.GoodsPrice, "59.00");
        EXPECT_EQ(values.Postage, "未知");
    }
    {
        // In this variant goods values that are missing stay empty, where the cash sale gives "未知"
        // for the goods name.
        const OrderTextValues values =
            parse("旺旺 真实姓名\r\n订单编号：9\r\n", PlatformTextVariant::ManualOrder);
        EXPECT_EQ(values.GoodsName, "");
        EXPECT_EQ(values.GoodsCount, "");
        EXPECT_EQ(values.Postage, "");
        EXPECT_EQ(values.TradeNO, "9");
        EXPECT_EQ(values.Remark, "");
    }
}

TEST(PlatformOrderPagesTest, PaipaiPage)
{
    OrderTextValues expected;
    // The number in brackets after the buyer's name serves as both the customer's nick and the QQ
    // number.
    expected.CustomerID = "12345678";
    expected.QQ = "12345678";
    expected.BuyerName = "王五";
    expected.Email = "w@qq.com";
    expected.RcvName = "李四";
    expected.RcvMS = "13900000001";
    expected.RcvTel = "0755-1234";
    expected.RcvZip = "518000";
    expected.RcvAdr = "深圳市南山区科技园";
    expected.GoodsName = "纯棉T恤";
    expected.GoodsCount = "2";
    expected.GoodsPrice = "59.00";
    expected.Postage = "10.00";
    expected.TradeNO = "PP20120319001";
    expected.Remark = "请包装好";
    OrderTextValues values;
    ParsePaipaiOrderText(paipaiPage(), values);
    EXPECT_EQ(values, expected);

    // Without the bracketed number both the nick and the QQ number are empty; without the goods
    // block its values stay empty.
    values = {};
    ParsePaipaiOrderText(crlf({"交易操作记录", "买家信息 王五 联系方式", ""}), values);
    EXPECT_EQ(values.CustomerID, "");
    EXPECT_EQ(values.QQ, "");
    // The name is on the page, but without the bracket after it the parser does not take it.
    EXPECT_EQ(values.BuyerName, "");
    EXPECT_EQ(values.GoodsCount, "");
    EXPECT_EQ(values.Postage, "");
    EXPECT_EQ(values.RcvName, "未知");
}

TEST(PlatformOrderPagesTest, YiquPage)
{
    OrderTextValues expected;
    expected.CustomerID = "buyer99";
    expected.Email = "b99@mail.cn";
    expected.RcvName = "赵六";
    // The contact number goes to the telephone even where a mobile could stand; the mobile stays
    // unset.
    expected.RcvTel = "0571-5555";
    expected.RcvZip = "310012";
    expected.RcvAdr = "杭州市文一路8号";
    expected.GoodsName = "复古台灯";
    expected.GoodsCount = "2";
    expected.GoodsPrice = "120";
    expected.Postage = "15";
    expected.TradeNO = "1234567";
    expected.Remark = "周末送货";
    OrderTextValues values;
    ParseYiquOrderText(yiquPage(), values);
    EXPECT_EQ(values, expected);

    // Without the buyer's name the e-mail is looked for after the first "（".
    values = {};
    ParseYiquOrderText(crlf({"卖家联系方式", "联系（x@y.cn）", "买家备注：最后一行"}), values);
    EXPECT_EQ(values.CustomerID, "");
    EXPECT_EQ(values.Email, "x@y.cn");
    // The colon after 买家备注 stays in the remark. In the full page a blank follows the marker
    // instead, and that is dropped.
    EXPECT_EQ(values.Remark, "：最后一行");
    EXPECT_EQ(values.GoodsCount, "");
    EXPECT_EQ(values.TradeNO, "");
}
