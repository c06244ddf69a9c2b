/*
 * Checks how a Taobao trade reply becomes the rows staged for a paid order: one header and its
 * goods lines. Each test starts from sample trade and line fields, alters the ones it is about and
 * has them written out as XML. The reading step turns that XML into a trade, and the building step
 * joins the trade with a context of order key, shop, charge type and seller codes. A trade that
 * breaks a rule comes back with a problem and no lines. Settings are global, so a test that
 * depends on one sets it before building.
 */
#include "TaobaoFixtures.h"

#include "core/AppGlobals.h"
#include "intake/MatchingCatalogue.h"
#include "intake/api/TaobaoTradeDetail.h"
#include "platform/datetime/Clock.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace taobaotradedetail_test {

using namespace taobaofixtures;

// The payment of 150.00 includes the 10.00 postage, which leaves 140.00 for goods; a change to one
// of these sums moves the expected totals. Province, city, district and both telephone numbers are
// filled, so a case can blank one part and see how the joined column changes.
Fields paidTrade()
{
    return {{"tid", "1001"},
            {"buyer_nick", "买家一"},
            {"type", "fixed"},
            {"pay_time", "2012-03-18 20:15:00"},
            {"created", "2012-03-18 20:00:00"},
            {"payment", "150.00"},
            {"post_fee", "10.00"},
            {"seller_memo", "红旗"},
            {"alipay_no", "2012031800001"},
            {"buyer_message", "请快发"},
            {"receiver_name", "张三"},
            {"receiver_state", "浙江省"},
            {"receiver_city", "杭州市"},
            {"receiver_district", "西湖区"},
            {"receiver_address", "文三路1号"},
            {"receiver_zip", "310000"},
            {"receiver_mobile", "13800000000"},
            {"receiver_phone", "0571-88888888"},
            {"buyer_email", "zhang@example.com"},
            {"shipping_type", "express"}};
}

// Numbers come in as text, so a case can pass "0.0003" or something that is no number. The status
// and refund status set here are the pair that lets a line be staged; the tests replace one of
// them to get a line left out.
Fields orderLine(const QString &price, const QString &num, const QString &total,
                 const QString &title = "连衣裙XY")
{
    return {{"status", "WAIT_SELLER_SEND_GOODS"},
            {"refund_status", "NO_REFUND"},
            {"title", title},
            {"sku_properties_name", "颜色分类:红色;尺码:M"},
            {"num", num},
            {"price", price},
            {"total_fee", total},
            {"item_meal_name", ""}};
}

class TaobaoTradeDetailTest : public ::testing::Test
{
protected:
    // The trade read from a reply built of these elements and turned into rows.
    static PaidTradeRows build(const Fields &trade, const QList<Fields> &orders,
                               const SellerCodes &codes = {}, const Fields &after = {})
    {
        // The fields pass through XML text, so the order of elements counts: those in `after`
        // follow the goods lines.
        QDomDocument reply;
        reply.setContent(fullinfoReply(trade, orders, after));
        PaidTradeContext context;
        context.tid = "1001";
        // The key is handed in, not made here, so expected rows can name it. Its digits are the
        // seconds that 2012-03-19 10:00:00 gives when local time is counted as universal.
        context.orderId = "KEY1332151200";
        context.shopName = "小店";
        context.chargeType = "款到发货";
        context.codes = codes;
        return BuildPaidTradeRows(ReadTaobaoTradeDetail(reply), context);
    }

    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
};

TEST_F(TaobaoTradeDetailTest, ANewRowGetsEveryHeaderColumn)
{
    // With folding on, province, city and district are put before the street, joined by single
    // spaces.
    BaseSettings.FoldAdr = true;
    const PaidTradeRows rows = build(paidTrade(), {orderLine("140.00", "1", "140.00")});
    ASSERT_EQ(rows.problem, PaidTradeRows::Problem::None);

    // The whole header is compared at once, so a column left unset here must also be left at its
    // default by the builder. A new column that the builder fills needs its line here.
    StagedOrder expected;
    expected.OrderID = "KEY1332151200";
    expected.TradeNO = "1001";
    expected.ShopName = "小店";
    expected.TradeStatus = "买家已付款";
    expected.ChargeType = "款到发货";
    // Two times are kept apart: this one is the pinned clock's, while TradeTime is the buyer's
    // payment time from the reply.
    expected.TradeGetTime = "2012-03-19 10:00:00";
    expected.TradeTime = "2012-03-18 20:15:00";
    expected.CustomerID = "买家一";
    expected.CustomerName = "张三";
    expected.PayID = "2012031800001";
    expected.dTimeStamp = 0;
    expected.SndStyle = "快递";
    expected.GetStatus = 4;
    expected.Province = "浙江省";
    expected.City = "杭州市";
    expected.Town = "西湖区";
    expected.Adr = "浙江省 杭州市 西湖区 文三路1号";
    expected.Zip = "310000";
    // The fixed line goes first, then the mobile number, with one space between them.
    expected.Phone = "0571-88888888 13800000000";
    expected.Email = "zhang@example.com";
    expected.Remark = "请快发";
    expected.PostFee = 10;
    // Goods are what the payment leaves after postage: 150 - 10 = 140. The total then adds the
    // postage back, 140 + 10 = 150.
    expected.GoodsFee = 140;
    expected.TotalPrice = 150;
    expected.TradeFlag = "红旗";
    expected.PostStatus = 0;
    expected.sFlag = 1;
    expected.DownloadTime = "2012-03-19 10:00:00";
    expected.GetStyle = 1;
    EXPECT_EQ(rows.header, expected);
}

TEST_F(TaobaoTradeDetailTest, HeaderRulesOfTypeTimeShippingAddressAndPhone)
{
    // Each case changes one field and looks at one column, or at two joined by a slash. An empty
    // pay_time falls back to the creation time. A blank district keeps its place in a folded
    // address, hence the two spaces before the street. A missing shipping type and an unknown one
    // both end as 虚拟物品. For cash on delivery the charge type of the context, 款到发货, gives way to
    // 快递代收.
    const struct
    {
        const char *what;
        bool foldAdr;
        Fields trade;
        std::function<QString(const StagedOrder &)> column;
        QString want;
    } cases[] = {
        {"paid at", false, paidTrade(), [](auto &h) { return h.TradeTime; }, "2012-03-18 20:15:00"},
        {"not paid at", false, with(paidTrade(), "pay_time", ""),
         [](auto &h) { return h.TradeTime; }, "2012-03-18 20:00:00"},
        {"post", false, with(paidTrade(), "shipping_type", "post"),
         [](auto &h) { return h.SndStyle; }, "平邮"},
        {"free", false, with(paidTrade(), "shipping_type", "free"),
         [](auto &h) { return h.SndStyle; }, "卖家承担运费"},
        {"ems", false, with(paidTrade(), "shipping_type", "ems"),
         [](auto &h) { return h.SndStyle; }, "EMS"},
        {"no shipping type", false, without(paidTrade(), "shipping_type"),
         [](auto &h) { return h.SndStyle; }, "虚拟物品"},
        {"other shipping type", false, with(paidTrade(), "shipping_type", "virtual"),
         [](auto &h) { return h.SndStyle; }, "虚拟物品"},
        {"address unfolded", false, paidTrade(), [](auto &h) { return h.Adr; }, "文三路1号"},
        {"address folded without district", true, with(paidTrade(), "receiver_district", ""),
         [](auto &h) { return h.Adr; }, "浙江省 杭州市  文三路1号"},
        {"mobile alone", false, with(paidTrade(), "receiver_phone", ""),
         [](auto &h) { return h.Phone; }, "13800000000"},
        {"cash on delivery", false, with(paidTrade(), "type", "cod"),
         [](auto &h) { return h.TradeStatus + "/" + h.ChargeType; }, "货到付款/快递代收"},
        {"other type", false, with(paidTrade(), "type", "auction"),
         [](auto &h) { return h.TradeStatus + "/" + h.ChargeType; }, "买家已付款/款到发货"},
    };
    for (const auto &c : cases) {
        // Set for each case, since the setting would otherwise carry over from the case before.
        BaseSettings.FoldAdr = c.foldAdr;
        const PaidTradeRows rows = build(c.trade, {orderLine("140.00", "1", "140.00")});
        ASSERT_EQ(rows.problem, PaidTradeRows::Problem::None) << c.what;
        EXPECT_EQ(c.column(rows.header), c.want) << c.what;
    }
}

TEST_F(TaobaoTradeDetailTest, TheDiscountIsACutQuotientOfCurrencyValues)
{
    // The unit price paid is total / num, and the discount is that over the list price, cut to
    // four decimals. For 80 / 3 over 30 this is 0.88888..., so 0.8888, where rounding would give
    // 0.8889. A zero price or a zero quantity would divide by zero; both give a discount of 0
    // instead.
    const struct
    {
        QString price;
        QString num;
        QString total;
        double dis;
    } cases[] = {
        {"30", "3", "80", 0.8888},         // 26.6666 / 30 = 0.88888..., cut
        {"100.00", "3", "250.00", 0.8333}, // 83.3333 / 100
        {"50.00", "2", "100.00", 1},       {"0", "2", "0.00", 0}, {"0.00", "1", "10.00", 0},
        {"25.00", "0", "0.00", 0}, // no quantity, no discount to tell
        {"0.0003", "1", "0.0002", 0.6666},
    };
    for (const auto &c : cases) {
        const PaidTradeRows rows = build(paidTrade(), {orderLine(c.price, c.num, c.total)});
        // Stops the test here if the line is missing, as the checks below index into the list.
        ASSERT_EQ(rows.lines.size(), 1) << c.price.toStdString();
        EXPECT_DOUBLE_EQ(rows.lines[0].Dis, c.dis)
            << c.price.toStdString() << "/" << c.num.toStdString();
        EXPECT_DOUBLE_EQ(rows.lines[0].Price, c.price.toDouble());
        EXPECT_DOUBLE_EQ(rows.lines[0].GoodsCount, c.num.toDouble());
        EXPECT_DOUBLE_EQ(rows.lines[0].TotalPrice, c.total.toDouble());
    }
}

TEST_F(TaobaoTradeDetailTest, OnlyUnrefundedLinesWaitingForShipmentAreStaged)
{
    // The goods must be in the catalogue before the rows are built, or the title of the last line
    // could not be matched to K1.
    matching_catalogue::add();
    // This line still waits for shipment, so its refund status alone keeps it out. Its 20.00 is
    // taken off the goods sum.
    Fields refunded = orderLine("20.00", "1", "20.00", "退掉的");
    refunded = with(refunded, "refund_status", "SUCCESS");
    // Left out for its status. Its 5.00 is not taken off the sums, unlike the refunded line's
    // total.
    Fields shipped =
        with(orderLine("5.00", "1", "5.00", "已发的"), "status", "WAIT_BUYER_CONFIRM_GOODS");
    // The title has a space inside, which is gone from the staged trade name and does not hinder
    // the match.
    Fields waiting =
        with(with(orderLine("60.00", "2", "120.00", "情侣 套装"), "item_meal_name", "套餐A"),
             "refund_status", "NO_REFUND");
    const PaidTradeRows rows =
        build(paidTrade(), {orderLine("10.00", "1", "10.00"), refunded, shipped, waiting});

    ASSERT_EQ(rows.lines.size(), 2);
    EXPECT_EQ(rows.lines[0].RecNO, 1);
    EXPECT_EQ(rows.lines[1].RecNO, 2);
    EXPECT_EQ(rows.lines[1].GoodsNO, "K1");
    EXPECT_EQ(rows.lines[1].TradeName, "情侣套装");
    EXPECT_EQ(rows.lines[1].OtherGoods, "套餐A");
    for (const StagedLine &line : rows.lines)
        EXPECT_EQ(line.OrderID, "KEY1332151200");
    // payment 150, post 10, refunded 20.
    EXPECT_DOUBLE_EQ(rows.header.GoodsFee, 120);
    // 150 - 10 - 20 = 120 for goods, and 120 + 10 = 130 in all.
    EXPECT_DOUBLE_EQ(rows.header.TotalPrice, 130);
    EXPECT_DOUBLE_EQ(rows.header.PostFee, 10);
}

TEST_F(TaobaoTradeDetailTest, LinesAreMatchedByTheirPositionsCodesElseByTitle)
{
    matching_catalogue::add();
    // The first list holds item codes, the second variant codes, both indexed by the line's
    // position in the reply. With ITEM and XY9 given, the variant code decides; an empty variant
    // code leaves it to the item code, and two empty ones to the title. Lists shorter than the
    // lines are allowed and count as no code. A title that matches nothing still yields a staged
    // line, with an empty goods number.
    const struct
    {
        const char *what;
        bool skipCodes;
        SellerCodes codes;
        QString title;
        QString goodsNo;
        QString spec;
    } cases[] = {
        {"variant code", false, {{"ITEM"}, {"XY9"}}, "别的", "XY9", "红色M"},
        {"item code alone", false, {{"XY9"}, {""}}, "别的", "XY9", "红色M"},
        {"no code, unknown title", false, {{""}, {""}}, "未知", "", "红色M"},
        {"no code, known title", false, {{""}, {""}}, "连衣裙 XY", "XY9", "红色M"},
        {"line beyond the list", false, {{}, {}}, "情侣套装", "K1", "红色M"},
        {"codes ignored", true, {{"Q1"}, {"B1"}}, "连衣裙XY", "XY9", "红色M"},
    };
    // The expected specification depends on this switch: 颜色分类:红色;尺码:M is staged as 红色M, without
    // property names and separators.
    BaseSettings.bAutoSpecDel = true;
    for (const auto &c : cases) {
        BaseSettings.bSkipTaobaoCode = c.skipCodes;
        const PaidTradeRows rows =
            build(paidTrade(), {orderLine("10.00", "1", "10.00", c.title)}, c.codes);
        ASSERT_EQ(rows.lines.size(), 1) << c.what;
        EXPECT_EQ(rows.lines[0].GoodsNO, c.goodsNo) << c.what;
        EXPECT_EQ(rows.lines[0].Spec, c.spec) << c.what;
    }
}

TEST_F(TaobaoTradeDetailTest, ATradeWithAValueThatIsNoneOrALineWithoutRefundStatusIsRefused)
{
    using Problem = PaidTradeRows::Problem;
    const Fields good = orderLine("10.00", "1", "10.00");
    // The detail is the field name, a full-width colon and the value as sent; a missing field
    // leaves nothing after the colon. The creation time stands in for an empty pay time, not for
    // an unreadable one, so 昨天 is refused even though `created` is good. A line under refund has
    // its total read as well, because that total is deducted. One bad line refuses the trade,
    // however good the others are.
    const struct
    {
        const char *what;
        Fields trade;
        QList<Fields> lines;
        Problem problem;
        QString detail;
    } cases[] = {
        {"payment",
         with(paidTrade(), "payment", "1,50"),
         {good},
         Problem::Unreadable,
         "payment：1,50"},
        {"no post fee",
         without(paidTrade(), "post_fee"),
         {good},
         Problem::Unreadable,
         "post_fee："},
        {"pay time",
         with(paidTrade(), "pay_time", "昨天"),
         {good},
         Problem::Unreadable,
         "pay_time：昨天"},
        {"no time at all",
         with(without(paidTrade(), "created"), "pay_time", ""),
         {good},
         Problem::Unreadable,
         "created："},
        // The second line has no price of its own and does not take the first one's.
        {"price of the line before",
         paidTrade(),
         {good, without(good, "price")},
         Problem::Unreadable,
         "price："},
        {"quantity", paidTrade(), {with(good, "num", "x")}, Problem::Unreadable, "num：x"},
        {"refunded total",
         paidTrade(),
         {good, with(with(good, "refund_status", "WAIT_SELLER_AGREE"), "total_fee", "?")},
         Problem::Unreadable,
         "total_fee：?"},
        {"no refund status",
         paidTrade(),
         {good, without(good, "refund_status")},
         Problem::NoRefundStatus,
         ""},
    };
    for (const auto &c : cases) {
        const PaidTradeRows rows = build(c.trade, c.lines);
        EXPECT_EQ(rows.problem, c.problem) << c.what;
        EXPECT_EQ(rows.detail, c.detail) << c.what;
        // No partial result may come back: the good first line must not be staged without the
        // second.
        EXPECT_TRUE(rows.lines.isEmpty()) << c.what;
    }

    // A line passed over is not read: its values need not be numbers.
    const Fields sent = with(with(good, "status", "TRADE_FINISHED"), "price", "?");
    EXPECT_EQ(build(paidTrade(), {good, sent}).problem, Problem::None);
}

TEST_F(TaobaoTradeDetailTest, EveryTidOfTheTradeElementIsCompared)
{
    // A number that differs counts wherever it stands in the trade element, so a matching one in
    // front does not hide another behind the goods lines. A trade without a number is not taken
    // for another trade.
    const struct
    {
        const char *what;
        Fields before;
        Fields after;
        bool another;
    } cases[] = {
        {"the same", {{"tid", "1001"}}, {}, false},
        {"another", {{"tid", "1002"}}, {}, true},
        {"the same, another after the lines", {{"tid", "1001"}}, {{"tid", "1002"}}, true},
        {"none", {}, {}, false},
    };
    for (const auto &c : cases) {
        QDomDocument reply;
        // The reading step is called alone here: these trades have no post_fee, and the builder
        // refuses a trade without it.
        reply.setContent(fullinfoReply(c.before, {orderLine("1", "1", "1")}, c.after));
        const TaobaoTradeDetail trade = ReadTaobaoTradeDetail(reply);
        EXPECT_EQ(trade.namesAnotherTrade("1001"), c.another) << c.what;
        EXPECT_EQ(trade.lines.size(), 1) << c.what;
    }
}

} // namespace taobaotradedetail_test
