/*
 * Checks the values that fill the placeholders of an order's notices. LoadTradeNoticeValues
 * collects them from the seller, the order, its goods, its shop and the buyer, and adds a message
 * for what it cannot find. FillPlaceholderTable then replaces the placeholders in a text, one pass
 * after another, in the order given by OrderNoticePlaceholders. The fixture stores one complete
 * order, and the tests change single columns or add rows to see how the texts follow.
 */
#include "MailFixtures.h"
#include "core/AppGlobals.h"
#include "messaging/NoticeValues.h"
#include "operations/Notices.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// The seller, order JY1key (number JY1) of buyer "buyer" with two goods lines, and the buyer.
class NoticeValuesTest : public ::testing::Test
{
protected:
    // The receiver and the buyer have different names, addresses, post codes and cities, so a
    // value taken from the wrong one shows up. The two goods lines differ in price and have
    // fractional amounts, for the unit price and the rounding of the count.
    void SetUp() override
    {
        putFullSeller();
        rows::order("JY1key")
            .number("JY1")
            .customer("buyer")
            .customerName("张三")
            .tradeTime("2012-03-18 09:05:00")
            .set("sndTime", "2012-03-19 00:00:00")
            .set("RcvTime", "2012-03-18")
            .postage(10)
            .tradeValue(35.5)
            .shippingStyle("顺丰")
            .waybill("SF1")
            .total(25.5)
            .received(35.50)
            .set("actionURL", "http://t/1")
            .receiver("李四")
            .address("文一路1号")
            .zip("310012")
            .city("杭州")
            .phone("13812345678")
            .weight(1.25)
            .line(rows::line("A001", 1.5).name("T恤").price(12.5).total(18.75))
            .line(rows::line("B002", 2.5).name("帽子").price(2).total(5))
            .add();
        rows::customer("buyer")
            .tel("0571-1")
            .email("buyer@x.cn")
            .preDeposit(12.5)
            .set("Adr", "买家地址")
            .set("Zip", "310001")
            .set("QQ", "12345")
            .set("City", "宁波")
            .add();
    }

    // Loads the values anew on each call, so changes made to the tables in between are seen.
    // Messages from loading are dropped, so tests that need them call LoadTradeNoticeValues
    // themselves.
    static QString filled(const QString &text, const QString &key)
    {
        return FillPlaceholderTable(text, OrderNoticePlaceholders(),
                                    LoadTradeNoticeValues(key).values);
    }

    TestProgramFolder folder;
};

TEST_F(NoticeValuesTest, EveryPlaceholderTakesItsValue)
{
    // The name and the unit price come from the first goods line, and 等 is added because there are
    // more. The shipping time keeps its midnight "00:00:00", unlike the trade time, which loses
    // it.
    const struct
    {
        const char *placeholder;
        const char *value;
    } cases[] = {
        {"{.商品名称.}", "T恤等"},
        {"{.我的主页.}", "http://me"},
        {"{.交易编码.}", "JY1"},
        {"{.客户姓名.}", "张三"},
        {"{.客户网名.}", "buyer"},
        {"{.客户电话.}", "0571-1"},
        {"{.客户地址.}", "买家地址"},
        {"{.客户邮编.}", "310001"},
        {"{.客户电邮.}", "buyer@x.cn"},
        {"{.客户城市.}", "宁波"},
        {"{.成交时间.}", "2012-03-18 09:05:00"},
        {"{.发货时间.}", "2012-03-19 00:00:00"},
        {"{.收款时间.}", "2012-03-18"},
        {"{.当前时间.}", "10:00:00"},
        {"{.店铺名称.}", ""},
        {"{.可接受汇款方式.}", ""},
        {"{.我的地址.}", "卖家地址"},
        {"{.我的邮编.}", "310000"},
        {"{.我的电话.}", "0571-5555"},
        {"{.我的手机.}", "13900001111"},
        {"{.我的姓名.}", "王老板"},
        {"{.我的网名.}", "卖家"},
        {"{.我的Email.}", "me@shop.cn"},
        // 1.5 and 2.5 each go to the even neighbour: 2 + 2.
        {"{.商品数量.}", "4"},
        {"{.商品单价.}", "12.5"},
        {"{.应收邮资.}", "10"},
        {"{.款项合计.}", "35.5"},
        {"{.客户QQ.}", "12345"},
        {"{.我的QQ.}", "8888"},
        {"{.发货方式.}", "顺丰"},
        {"{.包裹编号.}", "SF1"},
        {"{.货款合计.}", "25.5"},
        {"{.实际收款.}", "35.5"},
        {"{.交易链接.}", "http://t/1"},
        {"{.当前日期.}", "2012-03-19"},
        {"{.交易须知.}", ""},
        {"{.预存余额.}", "12.5"},
        {"{.收货人.}", "李四"},
        {"{.收货地址.}", "文一路1号"},
        {"{.收货邮编.}", "310012"},
        {"{.收货城市.}", "杭州"},
        {"{.收货联系电话.}", "13812345678"},
        {"{.包裹重量.}", "1.25"},
    };
    const NoticeValueSet loaded = LoadTradeNoticeValues("JY1key");
    EXPECT_TRUE(loaded.messages.isEmpty()) << loaded.messages.join("|").toStdString();
    // Each placeholder is filled by itself, so that a failure names it and no other value can hide
    // the error.
    for (const auto &c : cases) {
        EXPECT_EQ(FillPlaceholderTable(c.placeholder, OrderNoticePlaceholders(), loaded.values),
                  c.value)
            << c.placeholder;
    }
    // The goods tables are those of the queued mails, line for line.
    const TradeGoodsTexts goods = ReadTradeGoodsTexts("JY1key");
    // Compared with the texts of the mails and not with fixed tables, so a change of the layout
    // must reach both in the same way.
    EXPECT_EQ(filled("{.商品列表.}{.商品列表E.}", "JY1key"), goods.tableCn + goods.tableEn);
    // The 43 cases above and the two goods tables make 45. A new placeholder changes this number
    // and needs a case of its own.
    EXPECT_EQ(OrderNoticePlaceholders().size(), 45);
}

TEST_F(NoticeValuesTest, ValuesHoldingPlaceholdersAreFilledOnlyByLaterPasses)
{
    // A value that itself holds a placeholder is filled if that placeholder's pass is still to
    // come. The pass for 商品名称 is over before the customer name goes in, so "先{.商品名称.}" stays as it
    // is. A pass does not look again at what it has just put in, so a name holding its own
    // placeholder cannot run on without end.
    const struct
    {
        const char *customerName;
        const char *text;
        const char *result;
    } cases[] = {
        // 包裹重量 is the last pass, so it fills what the customer name brought in.
        {"重{.包裹重量.}", "{.客户姓名.}", "重1.25"},
        {"自{.客户姓名.}", "{.客户姓名.}", "自{.客户姓名.}"},
        {"先{.商品名称.}", "{.客户姓名.}", "先{.商品名称.}"},
        {"{.客户姓名.}", "{.客户姓名.}/{.客户姓名.}", "{.客户姓名.}/{.客户姓名.}"},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "UPDATE zt_Trade SET CustomerName = ?", {QString(c.customerName)});
        EXPECT_EQ(filled(c.text, "JY1key"), c.result) << c.customerName;
    }
}

TEST_F(NoticeValuesTest, TextFormsOfDatesAndAmounts)
{
    // A trade time at midnight is shown as the bare date, and text that is no date is passed
    // through as stored. Amounts lose their trailing zeros, 12.50 giving 12.5, and large ones show
    // neither an exponent nor separators. NULL gives an empty text.
    const struct
    {
        const char *column;
        QVariant stored;
        const char *placeholder;
        const char *text;
    } cases[] = {
        {"TradeTime", "2012-03-18 00:00:00", "{.成交时间.}", "2012-03-18"},
        {"TradeTime", "2012-03-18", "{.成交时间.}", "2012-03-18"},
        {"TradeTime", "2012-03-18 23:59:01", "{.成交时间.}", "2012-03-18 23:59:01"},
        {"TradeTime", "昨天", "{.成交时间.}", "昨天"},
        {"TradeTime", QVariant(), "{.成交时间.}", ""},
        {"RcvTime", "2012-03-18 08:00:00", "{.收款时间.}", "2012-03-18 08:00:00"},
        {"PostFee", 3.0, "{.应收邮资.}", "3"},
        {"PostFee", 12.50, "{.应收邮资.}", "12.5"},
        {"PostFee", 1234567.8, "{.应收邮资.}", "1234567.8"},
        {"PostFee", QVariant(), "{.应收邮资.}", ""},
        {"PostID", QVariant(), "{.包裹编号.}", ""},
    };
    for (const auto &c : cases) {
        // A column name cannot be bound as a parameter, so it goes into the statement itself,
        // while the value is bound. Earlier changes stay in the row, which does no harm because
        // each case reads the column it has just set.
        Db::exec(MainConnStr, QString("UPDATE zt_Trade SET %1 = ?").arg(c.column), {c.stored});
        EXPECT_EQ(filled(c.placeholder, "JY1key"), c.text) << c.column << " " << c.text;
    }
}

TEST_F(NoticeValuesTest, GoodsTablesFitNamesAndRemarksInGbkBytes)
{
    // Leaves the line added below as the sole one, so the goods name comes without 等 and the goods
    // row has a fixed place in the tables.
    Db::exec(MainConnStr, "DELETE FROM zt_TradeGoods");
    const QString name = QString(20, u'衣');
    rows::line("G1", 1).name(name).remark("abcdefghi").addTo("JY1key");
    const NoticeValueSet loaded = LoadTradeNoticeValues("JY1key");
    const QString rowCn = loaded.values.value("goods.tableCn").split('\n').at(3);
    const QString rowEn = loaded.values.value("goods.tableEn").split('\n').at(3);
    // 20 Chinese characters take 40 of the 44 bytes, 4 blanks follow; English keeps 36 bytes.
    EXPECT_EQ(Text::gbkMid(rowCn, 13, 44), name + "    ");
    // At two bytes a character, 36 bytes hold 18 of the 20.
    EXPECT_EQ(Text::gbkMid(rowEn, 14, 36), QString(18, u'衣'));
    // The remark is cut to 7 bytes at the end of the Chinese row.
    EXPECT_TRUE(rowCn.endsWith("abcdefg")) << rowCn.toStdString();
    // The cutting is done for the table columns. The placeholder for the name still gives all 20
    // characters.
    EXPECT_EQ(filled("{.商品名称.}|{.商品数量.}", "JY1key"), name + "|1");
}

TEST_F(NoticeValuesTest, TheOrdersShopSpeaksForTheSeller)
{
    // The shop's values are all different from the seller's, and two are empty on purpose, to tell
    // a replaced value from one that was kept.
    rows::shop("小店")
        .linkman("王")
        .tel("")
        .address("店址")
        .set("Email", "")
        .set("QQ", "777")
        .set("Zip", "200000")
        .set("Website", "http://shop")
        .add();
    // The last two placeholders are the ones a shop does not replace.
    const char *sellerPart = "{.我的姓名.}|{.我的电话.}|{.我的Email.}|{.我的QQ.}|{.我的地址.}|"
                             "{.我的邮编.}|{.我的主页.}|{.我的手机.}|{.我的网名.}";
    // An order naming a shop that has no row is treated like an order without a shop: the seller's
    // own values are used.
    const struct
    {
        const char *shop;
        const char *values;
    } cases[] = {
        // The shop's empty telephone and e-mail replace the seller's too; mobile and nickname
        // stay the seller's.
        {"小店", "王|||777|店址|200000|http://shop|13900001111|卖家"},
        {"别家", "王老板|0571-5555|me@shop.cn|8888|卖家地址|310000|http://me|13900001111|卖家"},
        {"", "王老板|0571-5555|me@shop.cn|8888|卖家地址|310000|http://me|13900001111|卖家"},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "UPDATE zt_Trade SET Shop = ?", {QString(c.shop)});
        const NoticeValueSet loaded = LoadTradeNoticeValues("JY1key");
        // An unknown shop is no error, so it must not add a message.
        EXPECT_TRUE(loaded.messages.isEmpty()) << c.shop;
        EXPECT_EQ(FillPlaceholderTable(sellerPart, OrderNoticePlaceholders(), loaded.values),
                  c.values)
            << c.shop;
    }
}

TEST_F(NoticeValuesTest, EachMissingPieceIsToldAndLoadingGoesOn)
{
    // The buyer of this order has a row in the customer table but the order has no goods. The next
    // order is the reverse: it has goods, but no customer row exists for "ghost".
    rows::order("NOGOODS").customer("buyer").customerName("赵").add();
    rows::order("NOBUYER").customer("ghost").line(rows::line("A001", 1)).add();
    const QString goodsAndBuyer =
        "{.商品名称.}|{.商品单价.}|{.商品数量.}|{.商品列表.}|{.商品列表E.}|{.客户电话.}";
    // A missing order brings three messages, since its goods and its buyer cannot be found either,
    // yet the present date is still filled in. An empty key stops earlier, with one message: even
    // the seller's name stays empty, and the date and time are what is left.
    const struct
    {
        const char *what;
        const char *key;
        bool withSeller;
        QStringList messages;
        const char *text;
        const char *filled;
    } cases[] = {
        {"no goods", "NOGOODS", true, {"获取商品信息失败！"}, "{.客户姓名.}|", "赵|"},
        {"no buyer", "NOBUYER", true, {"获取客户信息失败！"}, "{.客户电话.}{.客户QQ.}", ""},
        {"no order", "NOPE", true, {"获取交易信息失败！", "获取商品信息失败！", "获取客户信息失败！"},
         "{.交易编码.}{.客户网名.}{.当前日期.}", "2012-03-19"},
        {"empty key", "", true, {"交易编号不能为空，模板翻译失败！"},
         "{.我的姓名.}{.交易编码.}{.当前日期.} {.当前时间.}", "2012-03-19 10:00:00"},
        // Last: the seller's row stays gone.
        {"no seller", "JY1key", false,
         {"获取基本信息失败，请进一步完善您的基本信息！"}, "{.我的姓名.}{.我的手机.}{.客户姓名.}",
         "张三"},
    };
    for (const auto &c : cases) {
        if (!c.withSeller)
            Db::exec(MainConnStr, "DELETE FROM zt_UserInfo");
        const NoticeValueSet loaded = LoadTradeNoticeValues(c.key);
        // The lists are compared whole, so the order of the messages counts as well as their text.
        EXPECT_EQ(loaded.messages, c.messages) << c.what;
        EXPECT_EQ(FillPlaceholderTable(c.text, OrderNoticePlaceholders(), loaded.values),
                  c.filled)
            << c.what;
    }
    // Without goods the names, counts and both tables, rules and headers included, are empty.
    EXPECT_EQ(filled(goodsAndBuyer, "NOGOODS"), "|||||0571-1");
}

} // namespace
