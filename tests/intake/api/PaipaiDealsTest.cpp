/*
 * Checks how Paipai deals turn into signed request forms and into staged order rows, with no
 * server involved. The plain tests call the form builder, the reply classifier and the text
 * splitters directly. The fixture tests build a Deal, write it as XML and read it back through
 * readDeal; rowsOf then passes the result to the row builder with one fixed context, so reading
 * and building are checked together. The fixture tests share the global BaseSettings, which some
 * of them change and the fixture puts back.
 */
#include "PaipaiFixtures.h"

#include "core/AppGlobals.h"
#include "intake/api/PaipaiDeals.h"
#include "intake/staging/SkuText.h"
#include "operations/Staging.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace paipaideals_test {

using namespace paipaifixtures;

// The deal as the download reads it from a reply.
PaipaiDeal readDeal(const Deal &deal)
{
    // The document only has to live until the return: ReadPaipaiDeal hands back a PaipaiDeal by
    // value, and the tests use that after the XML is gone.
    QDomDocument document;
    document.setContent(dealElement(deal));
    return ReadPaipaiDeal(document.documentElement());
}

PaidTradeRows rowsOf(const Deal &deal)
{
    // These values come from outside the deal, and the tests look for them in the rows: K1 as the
    // key of header and lines, the shop and charge type in the header, and the domain behind the
    // buyer's number in the Email.
    PaipaiDealContext context;
    context.orderId = QStringLiteral("K1");
    context.shopName = QStringLiteral("拍拍店");
    context.chargeType = QStringLiteral("款到发货");
    context.mailDomain = QStringLiteral("qq.com");
    return BuildPaipaiDealRows(readDeal(deal), context);
}

class PaipaiDealsTest : public ::testing::Test
{
protected:
    // Tests assign BaseSettings.bAutoSpecDel directly. Without this the last value would leak into
    // whichever test runs next in the same process.
    ~PaipaiDealsTest() override { BaseSettings = m_settings; }

    TestProgramFolder folder;

private:
    // The copy is taken while the fixture is constructed, so before the test body can change
    // anything. It is declared after folder and is therefore copied once the folder has been set
    // up.
    TBaseSettings m_settings = BaseSettings;
};

TEST(PaipaiDealListTest, TheFormIsSignedInTheOrderItIsSent)
{
    PaipaiDealQuery query;
    query.uin = kUin;
    query.token = kToken;
    query.spid = kSpid;
    query.seckey = kSeckey;
    query.listItem = "1";
    const Http::Form unpaid = PaipaiDealListForm(query, "DS_WAIT_BUYER_PAY", 3);
    QStringList names;
    for (const auto &[name, value] : unpaid.fields())
        names << QString::fromUtf8(name);
    // The names stand in alphabetical order with sign last, because the signature is made over the
    // fields before it and cannot cover itself.
    EXPECT_EQ(names, QStringList({"charset", "dealState", "format", "listItem", "pageIndex",
                                  "pageSize", "sellerUin", "spid", "token", "uin", "sign"}));
    // The signed text is the call's name, then each name directly followed by its value with no
    // separators, then the seckey. Page 3 thus appears as "pageIndex3" followed at once by
    // "pageSize20". A change in field order or a separator gives another hash.
    EXPECT_EQ(unpaid.fields().last().second,
              taobaofixtures::md5Hex("deal.sellerSearchDealListcharsetutf-8dealState"
                                     "DS_WAIT_BUYER_PAYformatxmllistItem1pageIndex3pageSize20"
                                     "sellerUin10001spidspid-1tokentoken-abcuin10001seckey-xyz"));

    // The closed list signs its time window between spid and token; values outside ASCII are
    // signed as the UTF-8 they are sent as.
    query.listItem = "0";
    // With the window set, the form gains timeBegin and timeEnd and also timeType with the value
    // CREATE, which the query does not set here. In alphabetical order they fall behind spid and
    // before token.
    query.timeBegin = "2012-03-12 10:00:00";
    query.timeEnd = "2012-03-19 10:00:00";
    query.token = "令牌";
    const Http::Form closed = PaipaiDealListForm(query, "DS_CLOSED", 1);
    EXPECT_EQ(closed.fields().last().second,
              taobaofixtures::md5Hex(
                  "deal.sellerSearchDealListcharsetutf-8dealStateDS_CLOSEDformatxmllistItem0"
                  "pageIndex1pageSize20sellerUin10001spidspid-1timeBegin2012-03-12 10:00:00"
                  "timeEnd2012-03-19 10:00:00timeTypeCREATEtoken令牌uin10001seckey-xyz"));
}

TEST(PaipaiDealListTest, RepliesAreClassedByTheirText)
{
    using Kind = PaipaiListReply::Kind;
    const struct
    {
        const char *what;
        QString text;
        Kind kind;
        QString message;
        // The total is kept as text and only for a reply classed as data. The error cases below
        // carry a countTotal of 3 and still expect an empty total.
        QString total;
    } cases[] = {
        {"data", QString::fromUtf8(dealListReply(25, 2, 1, {})), Kind::Data, "", "25"},
        {"a total of 0", QString::fromUtf8(emptyDealList()), Kind::Empty, "", ""},
        {"an error with its message",
         QString::fromUtf8(dealListError("<errorMessage>token无效</errorMessage>")), Kind::Error,
         "token无效", ""},
        {"an empty message written as a self-closing element is an error",
         "<r><errorCode>0</errorCode><errorMessage/><countTotal>3</countTotal></r>", Kind::Error,
         "", ""},
        {"a code other than 0", "<r><errorCode>7</errorCode><errorMessage></errorMessage></r>",
         Kind::Error, "", ""},
        {"no envelope at all", "<r><countTotal>3</countTotal></r>", Kind::Error, "", ""},
    };
    // An error needs no message: a nonzero code, an empty errorMessage element or a missing
    // envelope is enough, and the message then stays empty. Callers have to look at the kind and
    // not at whether a message is present.
    for (const auto &c : cases) {
        const PaipaiListReply reply = ClassifyPaipaiListReply(c.text);
        EXPECT_EQ(reply.kind, c.kind) << c.what;
        EXPECT_EQ(reply.message, c.message) << c.what;
        EXPECT_EQ(reply.totalText, c.total) << c.what;
    }
}

TEST(PaipaiStockAttrTest, ValuesOfTheAttributeText)
{
    // The length limit counts two bytes for such a character, so 60 of them make 120 bytes and the
    // limit of 100 keeps 50. With "a" in front, 1 + 49 × 2 = 99 bytes fit, and a further character
    // would need byte 101.
    const QString sixtyChars = QString(60, u'红');
    // Only the first two names are dropped. "颜色:红色|尺码:XL" loses "颜色:" and then "|尺码:", which
    // leaves "红色XL"; a third pair stays as written, bar and name included. A second part without a
    // colon has no name to drop, so "颜色:红色|XL" keeps its bar.
    const struct
    {
        QString text;
        QString values;
    } cases[] = {
        {"颜色:红色|尺码:XL", "红色XL"},
        {"颜色:红色", "红色"},
        {"颜色:红色|尺码:XL|款式:A", "红色XL|款式:A"},
        {"红色", "红色"},
        {"  红色 \t", "红色"},
        {"颜色:红色|XL", "红色|XL"},
        {"", ""},
        // 120 bytes after the first ":": the first 100 stay.
        {"颜色:" + sixtyChars, QString(50, u'红')},
        // Never half a character: 1 + 49 × 2 bytes.
        {"颜色:a" + sixtyChars, "a" + QString(49, u'红')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractStockAttrValues(c.text), c.values) << c.text.toStdString();
}

TEST_F(PaipaiDealsTest, TheSpecOfAnAttributeTextFollowsTheSetting)
{
    // With the setting off the text passes through untouched, even its leading blank. With it on
    // the text goes through the extraction, and the blank disappears together with the first name.
    // An empty text gives an empty spec either way.
    BaseSettings.bAutoSpecDel = false;
    EXPECT_EQ(SpecFromStockAttr(" 颜色:红色|尺码:XL"), " 颜色:红色|尺码:XL");
    EXPECT_EQ(SpecFromStockAttr(""), "");
    BaseSettings.bAutoSpecDel = true;
    EXPECT_EQ(SpecFromStockAttr(" 颜色:红色|尺码:XL"), "红色XL");
    EXPECT_EQ(SpecFromStockAttr(""), "");
}

TEST(PaipaiAddressTest, TheFirstThreeWordsBeforeABlank)
{
    // A word counts only when a blank follows it. "广东省 深圳市" therefore gives a province and no
    // city, and an address that ends with the town gives no town. A leading blank ends an empty
    // first word, which becomes the province and pushes the real words one place on.
    const struct
    {
        QString address;
        QString province;
        QString city;
        QString town;
    } cases[] = {
        {"广东省 深圳市 南山区 科技园1号", "广东省", "深圳市", "南山区"},
        {"广东省 深圳市", "广东省", "", ""},
        {" 广东省 深圳市 南山区 科技园", "", "广东省", "深圳市"},
        {"广东省深圳市南山区", "", "", ""},
        {"", "", "", ""},
        {"广东省 深圳市 南山区", "广东省", "深圳市", ""},
    };
    for (const auto &c : cases) {
        // The outputs start as "x" so that the empty expectations prove something: a splitter that
        // left an output alone when its word is missing would fail here.
        QString province = "x", city = "x", town = "x";
        SplitAddressWords(c.address, province, city, town);
        EXPECT_EQ(province, c.province) << c.address.toStdString();
        EXPECT_EQ(city, c.city) << c.address.toStdString();
        EXPECT_EQ(town, c.town) << c.address.toStdString();
    }
}

TEST_F(PaipaiDealsTest, ItemsAreReadInOrderEachFromEmptyValues)
{
    // The second and third items lack elements on purpose. If the reader reused one item's values
    // for the next, the price 100 of the first would show up in the second, and the second's state
    // in the third.
    Deal deal = paidDeal("D1");
    deal.items = {item("甲", "100", "1"),
                  {{"itemName", "乙"}, {"itemDealState", "DS_DEAL_CANCELLED"}},
                  {{"itemName", "丙"}}};
    const PaipaiDeal read = readDeal(deal);
    // Stops the test here when the count is wrong, since the lines below index the list.
    ASSERT_EQ(read.items.size(), 3);
    EXPECT_EQ(read.items[0].itemDealPrice, "100");
    EXPECT_EQ(read.items[1].itemDealPrice, ""); // never the item before it
    EXPECT_EQ(read.items[2].itemDealState, "");
    EXPECT_EQ(read.dealCode, "D1");
    EXPECT_EQ(read.totalCash, "1500");
}

TEST_F(PaipaiDealsTest, LineAmountsComeFromFenWithTheAdjustmentAsTheDiscount)
{
    // Prices and adjustments arrive in fen. For the first case 1000 fen × 2 = 20 yuan, less 3 yuan
    // gives the total 17, and 17 ÷ 20 gives the discount 0.85. In the second, 340 ÷ 390 =
    // 0.87179…, which is cut to 0.8717 where rounding would give 0.8718; the total stays 3.4
    // because it does not come from the cut discount. A gift or a count of 0 has nothing to divide
    // by, and its discount is 1.
    const struct
    {
        const char *what;
        QString price;
        QString count;
        QString adjust;
        double Price;
        double GoodsCount;
        double Dis;
        double TotalPrice;
    } cases[] = {
        {"an adjustment off", "1000", "2", "-300", 10, 2, 0.85, 17},
        {"cut, not rounded", "130", "3", "-50", 1.3, 3, 0.8717, 3.4},
        {"no adjustment", "990", "1", "0", 9.9, 1, 1, 9.9},
        {"a gift", "0", "1", "0", 0, 1, 1, 0},
        {"a count of 0", "500", "0", "0", 5, 0, 1, 0},
    };
    for (const auto &c : cases) {
        Deal deal = paidDeal("D1");
        deal.items = {item("货品", c.price, c.count, c.adjust)};
        const PaidTradeRows rows = rowsOf(deal);
        ASSERT_EQ(rows.problem, PaidTradeRows::Problem::None) << c.what;
        ASSERT_EQ(rows.lines.size(), 1) << c.what;
        EXPECT_DOUBLE_EQ(rows.lines[0].Price, c.Price) << c.what;
        EXPECT_DOUBLE_EQ(rows.lines[0].GoodsCount, c.GoodsCount) << c.what;
        EXPECT_DOUBLE_EQ(rows.lines[0].Dis, c.Dis) << c.what;
        EXPECT_DOUBLE_EQ(rows.lines[0].TotalPrice, c.TotalPrice) << c.what;
    }
}

TEST_F(PaipaiDealsTest, OnlyItemsWaitingForDeliveryAreStagedAndNumbered)
{
    Deal deal = paidDeal("D1");
    Fields cancelled = item("退掉的", "100", "1");
    // This overwrites whichever field comes last and relies on item() putting the state there. A
    // field added behind it in the fixture would leave the item waiting for delivery and break the
    // test.
    cancelled.last().second = "DS_DEAL_CANCELLED";
    deal.items = {cancelled, item("要发的", "200", "1")};
    const PaidTradeRows rows = rowsOf(deal);
    ASSERT_EQ(rows.lines.size(), 1);
    // The number counts staged lines, not positions in the reply: the item stands second in the
    // deal and still gets 1.
    EXPECT_EQ(rows.lines[0].RecNO, 1);
    EXPECT_EQ(rows.lines[0].TradeName, "要发的");
    EXPECT_EQ(rows.lines[0].OrderID, "K1");
    EXPECT_EQ(rows.lines[0].OtherGoods, "");
}

TEST_F(PaipaiDealsTest, LinesAreMatchedByTheirCodesAndTheirAttributeText)
{
    // G-STOCK has a catalogue spec and G-ITEM has none. That lets the table tell a spec taken from
    // the catalogue, "默认", from one that is empty because neither side supplies it.
    rows::Goods("G-STOCK").name("库存款").spec("默认").unit("件").add();
    rows::Goods("G-ITEM").name("商品款").unit("套").add();
    BaseSettings.bAutoSpecDel = true;
    const struct
    {
        const char *what;
        QString stockCode;
        QString itemCode;
        QString attr;
        QString goodsNO;
        QString spec;
        QString name;
        QString unit;
    } cases[] = {
        {"the stock code first", "G-STOCK", "G-ITEM", "颜色:红色|尺码:XL", "G-STOCK", "红色XL",
         "库存款", "件"},
        {"else the item code", "", "G-ITEM", "", "G-ITEM", "", "商品款", "套"},
        {"the catalogue spec when the item has none", "G-STOCK", "", "", "G-STOCK", "默认",
         "库存款", "件"},
        {"no code: the title", "", "", "", "", "", "拍 拍货品", ""},
    };
    for (const auto &c : cases) {
        Deal deal = paidDeal("D1");
        Fields line = item("拍 拍货品", "100", "1");
        // The fields are set by position, so this depends on the order in which item() lists them:
        // item code, stock code, then the attribute text at index 3.
        line[0].second = c.itemCode;
        line[1].second = c.stockCode;
        line[3].second = c.attr;
        deal.items = {line};
        const PaidTradeRows rows = rowsOf(deal);
        ASSERT_EQ(rows.lines.size(), 1) << c.what;
        EXPECT_EQ(rows.lines[0].GoodsNO, c.goodsNO) << c.what;
        EXPECT_EQ(rows.lines[0].Spec, c.spec) << c.what;
        EXPECT_EQ(rows.lines[0].GoodsName, c.name) << c.what;
        // The trade name is the item's title with its blank removed, whether or not a code
        // matched. GoodsName behaves differently: it comes from the catalogue on a match, and
        // otherwise is the title with the blank kept.
        EXPECT_EQ(rows.lines[0].TradeName, "拍拍货品") << c.what;
        EXPECT_EQ(rows.lines[0].Unit, c.unit) << c.what;
    }
    // Without bAutoSpecDel the attribute text is the spec as it stands.
    BaseSettings.bAutoSpecDel = false;
    Deal deal = paidDeal("D1");
    deal.items = {item("货品", "100", "1")};
    deal.items[0][3].second = "颜色:红色|尺码:XL";
    // value(0) gives a default line when nothing was staged, so a failure shows up as a wrong spec
    // and not as an access beyond the list.
    EXPECT_EQ(rowsOf(deal).lines.value(0).Spec, "颜色:红色|尺码:XL");
}

TEST_F(PaipaiDealsTest, TheHeaderTakesTheDealsValues)
{
    Deal deal = paidDeal("D1");
    // A total of 900 fen with 100 fen postage becomes 9 and 1 yuan. The goods fee is the
    // difference, 8, so the deal's total already includes the postage.
    deal.fields = taobaofixtures::with(deal.fields, "totalCash", "900");
    deal.fields = taobaofixtures::with(deal.fields, "freight", "100");
    const PaidTradeRows rows = rowsOf(deal);
    ASSERT_EQ(rows.problem, PaidTradeRows::Problem::None);
    const StagedOrder &h = rows.header;
    EXPECT_EQ(h.OrderID, "K1");
    EXPECT_EQ(h.TradeNO, "D1");
    EXPECT_EQ(h.ShopName, "拍拍店");
    EXPECT_EQ(h.ChargeType, "款到发货");
    EXPECT_EQ(h.TradeStatus, "买家已付款");
    // Both download times are the test clock's time, while TradeTime is the moment of payment
    // taken from the deal.
    EXPECT_EQ(h.TradeGetTime, "2012-03-19 10:00:00");
    EXPECT_EQ(h.DownloadTime, "2012-03-19 10:00:00");
    EXPECT_EQ(h.TradeTime, "2012-03-18 09:45:00");
    EXPECT_EQ(h.CustomerID, "20001");
    EXPECT_EQ(h.CustomerName, "张三");
    EXPECT_EQ(h.PayID, "TPD1");
    // A built order carries the value 0 here and not an unset one; the placeholder of an unpaid
    // deal leaves the same field unset.
    EXPECT_EQ(h.dTimeStamp, 0);
    EXPECT_EQ(h.SndStyle, "快递");
    EXPECT_EQ(h.GetStatus, 4);
    EXPECT_EQ(h.Province, "广东省");
    EXPECT_EQ(h.City, "深圳市");
    EXPECT_EQ(h.Town, "南山区");
    EXPECT_EQ(h.Adr, "广东省 深圳市 南山区 科技园1号");
    EXPECT_EQ(h.Zip, "518000");
    EXPECT_EQ(h.Phone, "0755-1234567 13800000000");
    EXPECT_EQ(h.Email, "20001@qq.com");
    EXPECT_EQ(h.Remark, "尽快发货");
    EXPECT_DOUBLE_EQ(h.TotalPrice, 9);
    EXPECT_DOUBLE_EQ(h.PostFee, 1);
    EXPECT_DOUBLE_EQ(h.GoodsFee, 8);
    EXPECT_EQ(h.TradeFlag, "老客户");
    EXPECT_EQ(h.PostStatus, 0);
    EXPECT_EQ(h.sFlag, 1);
    EXPECT_EQ(h.GetStyle, 3);
}

TEST_F(PaipaiDealsTest, ShippingKindPhoneAndTimeRules)
{
    const struct
    {
        const char *what;
        // Fields replaced in an otherwise complete paid deal. Each case changes one of them, so
        // the other two expectations show that the rules do not influence each other. An unlisted
        // transport type gets a fixed text and does not reject the deal.
        Fields changes;
        QString sndStyle;
        QString phone;
        QString tradeTime;
    } cases[] = {
        {"none",
         {{"transportType", "TRANSPORT_NONE"}},
         "卖家承担运费",
         "0755-1234567 13800000000",
         "2012-03-18 09:45:00"},
        {"mail",
         {{"transportType", "TRANSPORT_MAIL"}},
         "平邮",
         "0755-1234567 13800000000",
         "2012-03-18 09:45:00"},
        {"ems",
         {{"transportType", "TRANSPORT_EMS"}},
         "EMS",
         "0755-1234567 13800000000",
         "2012-03-18 09:45:00"},
        {"another kind",
         {{"transportType", "TRANSPORT_SHIP"}},
         "未知的运输方式",
         "0755-1234567 13800000000",
         "2012-03-18 09:45:00"},
        {"no phone: the mobile alone",
         {{"receiverPhone", ""}},
         "快递",
         "13800000000",
         "2012-03-18 09:45:00"},
        {"not paid yet: the creation time",
         {{"payTime", ""}},
         "快递",
         "0755-1234567 13800000000",
         "2012-03-18 09:30:00"},
    };
    for (const auto &c : cases) {
        Deal deal = paidDeal("D1");
        for (const auto &[name, value] : c.changes)
            deal.fields = taobaofixtures::with(deal.fields, name, value);
        const PaidTradeRows rows = rowsOf(deal);
        EXPECT_EQ(rows.header.SndStyle, c.sndStyle) << c.what;
        EXPECT_EQ(rows.header.Phone, c.phone) << c.what;
        EXPECT_EQ(rows.header.TradeTime, c.tradeTime) << c.what;
    }
}

TEST_F(PaipaiDealsTest, ADealWhoseValuesDoNotConvertIsUnreadable)
{
    const struct
    {
        const char *what;
        Fields dealChanges;
        Fields itemChanges;
        // The detail is the element's name, a full-width colon and the text as received, so an
        // empty count gives just "itemDealCount：". createTime is reported only in the case without
        // a payTime, because it is read as the substitute for it.
        QString detail;
    } cases[] = {
        {"a price", {}, {{"itemDealPrice", "十元"}}, "itemDealPrice：十元"},
        {"a count", {}, {{"itemDealCount", ""}}, "itemDealCount："},
        {"an adjustment", {}, {{"itemAdjustPrice", "-"}}, "itemAdjustPrice：-"},
        {"the total", {{"totalCash", "abc"}}, {}, "totalCash：abc"},
        {"the postage", {{"freight", "一元"}}, {}, "freight：一元"},
        {"the paid time", {{"payTime", "昨天"}}, {}, "payTime：昨天"},
        {"the creation time of a deal not paid",
         {{"payTime", ""}, {"createTime", "x"}},
         {},
         "createTime：x"},
    };
    for (const auto &c : cases) {
        Deal deal = paidDeal("D1");
        for (const auto &[name, value] : c.dealChanges)
            deal.fields = taobaofixtures::with(deal.fields, name, value);
        for (const auto &[name, value] : c.itemChanges)
            deal.items[0] = taobaofixtures::with(deal.items[0], name, value);
        const PaidTradeRows rows = rowsOf(deal);
        EXPECT_EQ(rows.problem, PaidTradeRows::Problem::Unreadable) << c.what;
        EXPECT_EQ(rows.detail, c.detail) << c.what;
        // Holds for the faults in the total, postage and times too: a deal is staged whole or not
        // at all, even when its items could be read.
        EXPECT_TRUE(rows.lines.isEmpty()) << c.what;
    }
    // An item in another state is not staged, so its values are not read.
    Deal deal = paidDeal("D1");
    // The price "x" would make a waiting item unreadable. Having no line to stage is not a problem
    // in itself either.
    deal.items = {{{"itemDealPrice", "x"}, {"itemDealState", "DS_DEAL_CANCELLED"}}};
    EXPECT_EQ(rowsOf(deal).problem, PaidTradeRows::Problem::None);
}

} // namespace paipaideals_test
