/*
 * Follows SubmitStagedOrder from staged rows to what it writes: the order, its lines, the buyer,
 * the reserved goods counts, the trade log and the marks on the staged rows. The selected row is
 * found by its staging key, and its buyer, address and shop decide which ready or held rows are
 * merged with it; a finished order goes alone. The tests build goods and staged rows, submit, and
 * compare columns as text, with totals worked out from the staged amounts. Several of them look at
 * what must remain untouched when a submission is refused. The lookups it relies on, for
 * customers, ship styles and goods counts, are also called directly.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "intake/staging/StagedOrderSubmission.h"
#include "intake/staging/SubmitLookups.h"
#include "operations/Staging.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace stagedordersubmission_test {

using Kind = StagedSubmission::Kind;

class StagedOrderSubmissionTest : public ::testing::Test
{
protected:
    // Gives the operator a known name, so that a test can see it unchanged after a submission that
    // logs under another one.
    void SetUp() override { CurrentOperator = QStringLiteral("管理员"); }

    static qint64 count(const char *table) { return rows::countRows(QString::fromLatin1(table)); }

    // Takes the staging key, which by default is the platform number with "-K" added. The policy
    // is that of the API window; tests of other policies call SubmitStagedOrder themselves.
    static StagedSubmission submit(const QString &orderId, bool finished = false)
    {
        return SubmitStagedOrder(orderId, finished, ApiWindowSubmitPolicy());
    }

    // A ready staged order of buyer "buyer" to 张三 at 文一路1号 in 小店.
    static rows::StagedOrderRow staged(const QString &tradeNo)
    {
        // Two rows from here agree in buyer, receiver, address and shop, so they merge unless a
        // test changes one of these or their state.
        return rows::stagedOrder(tradeNo)
            .shop("小店")
            .buyer("buyer")
            .receiver("张三")
            .address("文一路1号")
            .tradeTime("2012-03-18 09:30:00");
    }

    // The order's lines as RecNO|ShopName|GoodsNO|GoodsName|Stock_Place|Spec|Unit|Price|Count|
    // Dis|Total|OrderCount|bFitGoods|bGift|TradeNO|Remark|bOver|Profit|Count_sellback.
    static QStringList lines(const QString &tradeId)
    {
        return rows::cellTexts(Db::select(
            MainConnStr,
            "SELECT RecNO, ShopName, GoodsNO, GoodsName, Stock_Place, Spec, Unit, Price, "
            "\"Count\", Dis, Total, OrderCount, bFitGoods, bGift, TradeNO, Remark, bOver, Profit, "
            "Count_sellback FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecID",
            {tradeId}));
    }

    // Each staged row as TradeNO/TradeURL/PostStatus.
    static QStringList marks() { return rows::stagedRows({"TradeNO", "TradeURL"}, {"PostStatus"}); }

    // Table Log as Shop|Event.
    static QStringList logRows()
    {
        // Sorted by rowid, since the order in which the entries were written is part of what is
        // compared.
        return rows::cellTexts(
            Db::select(MainConnStr, "SELECT Shop, Event FROM Log ORDER BY rowid"));
    }

    static QString order(const QString &id, const char *column)
    {
        // NULL and an empty text both come back as "", so a test that must tell them apart asks
        // isNull() on the value itself.
        return rows::orderValue(id, QString::fromLatin1(column)).toString();
    }

    TestProgramFolder folder;
};

TEST_F(StagedOrderSubmissionTest, MergesTheReadyOrdersOfOneBuyerIntoOneOrder)
{
    // One piece of G1 is reserved beforehand, to tell adding to the count from overwriting it.
    rows::goods("G1").name("围巾").weight(100).place("A-1").orderCount(1).add();
    rows::goods("G2").weight(50.5).add();
    staged("T1")
        .key("K1")
        .phone("13812345678")
        .province("浙江")
        .city("杭州")
        .set("Town", "西湖区")
        .set("Zip", "310000")
        .set("Email", "b@x.cn")
        .chargeType("担保交易")
        .shipStyle("快递")
        .payTime("2012-03-18 09:35:00")
        .set("PayID", "P1")
        .remark("周末送")
        .memo("老客户")
        .postFee(10)
        .total(95)
        .line(rows::stagedLine("G1", 2)
                  .name("红围巾")
                  .spec("红")
                  .unit("条")
                  .price(30)
                  .total(60)
                  .remark("急")
                  .package("礼盒"))
        .add();
    // A held order merges just like a ready one. Its empty memo still adds a separator, which is
    // why the order's Remark ends in a comma: "老客户,".
    staged("T2")
        .key("K2")
        .flag(FlagCode::Held)
        .set("PayID", "P2")
        .remark("要发票")
        .postFee(5)
        .total(40)
        .line(rows::stagedLine("G2", 1).price(40).discount(1).total(40).package("纸袋"))
        .add();
    // Not merged: another address, another shop, already posted, history, not complete.
    staged("T3").address("文二路2号").line("G1", 1).add();
    staged("T4").shop("大店").line("G1", 1).add();
    staged("T5").postStatus(PostStatusCode::Posted).line("G1", 1).add();
    staged("T6").flag(FlagCode::History).line("G1", 1).add();
    staged("T7").getStatus(GetStatusCode::DetailsWritten).line("G1", 1).add();

    // The order's ID is its new number followed by the key of the selected row: "JY-120319-001"
    // and "K1". The number itself carries the date of the fixed clock.
    const StagedSubmission result = submit("K1");
    ASSERT_EQ(result.kind, Kind::Written);
    EXPECT_EQ(result.tradeNo, "JY-120319-001");
    EXPECT_EQ(result.tradeId, "JY-120319-001K1");
    EXPECT_TRUE(result.selectedPosted);

    const QSqlRecord trade = rows::record("zt_Trade", "ID", result.tradeId);
    // Amounts are sums over both orders: goods 60 + 40 = 100, postage 10 + 5 = 15, TradeValue 95 +
    // 40 = 135. The discount is what remains, 100 + 15 - 135 = -20. The weight is 2 x 100 + 1 x
    // 50.5 = 250.5. Address, times and ship style come from T1, while notes, payment numbers and
    // platform numbers are joined with commas and the packages with a space.
    const QList<QPair<const char *, QString>> expected{
        {"TradeNO", "JY-120319-001"},
        {"CustomerID", "buyer"},
        {"CustomerName", "张三"},
        {"SndTo", "张三"},
        {"Adr", "文一路1号"},
        {"Zip", "310000"},
        {"phone", "13812345678"},
        {"City", "杭州"},
        {"province", "浙江"},
        {"Area", "西湖区"},
        {"TradeTime", "2012-03-18 09:30:00"},
        {"Total", "100"},
        {"PostFee", "15"},
        {"favourableMoney", "-20"},
        {"TradeValue", "135"},
        {"TradeStatus", "确认订单"},
        {"Shop", "小店"},
        {"TradeStyle", ""},
        {"CustomerNeeds", "周末送,要发票"},
        {"Remark", "老客户,"},
        {"regTime", "2012-03-19 10:00:00"},
        {"actionURL", "礼盒 纸袋"},
        {"bSnd", "0"},
        {"bRcv", "0"},
        {"bNotify", "0"},
        {"bNOConfirm", "1"},
        {"bWarning_Cancel", "0"},
        {"bWarning", "0"},
        {"GoodsList", "红围巾(2) G2品名(1)"},
        {"sndStyle", "快递"},
        {"priceSpec", ""},
        {"PriceDis", "1"},
        {"RcvValue", "0"},
        {"drawbackValue", "0"},
        {"Days", "0"},
        {"flag", ""},
        {"RcvID", "P1,P2"},
        {"sTradeNO", "T1,T2"},
        {"ChargeType", "担保交易"},
        {"packaging", ""},
        {"weight", "250.5"},
        {"PayTime", "2012-03-18 09:35:00"},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(trade.value(column).toString(), value) << column;
    // The loop above cannot see this, as NULL would read as an empty text there. The download
    // policy stores an empty text instead.
    EXPECT_TRUE(trade.isNull("Operator"));

    // RecNO runs on across the merged orders. The stock place comes from the goods record; name,
    // price and total come from the staged line.
    EXPECT_EQ(lines(result.tradeId),
              QStringList({"1|小店|G1|红围巾|A-1|红|条|30|2|1|60|0|0|0||急|0|0|0",
                           "2|小店|G2|G2品名|||件|40|1|1|40|0|0|0|||0|0|0"}));
    // G1 had 1 and gains 2; G2 had 0 and gains 1.
    EXPECT_EQ(rows::reserved(), "G1=3 G2=1");
    // Merged rows get the order number in TradeURL and PostStatus 1. T5 was already at 1 and must
    // not receive a number.
    EXPECT_EQ(marks(), QStringList({"T1/JY-120319-001/1", "T2/JY-120319-001/1", "T3//0", "T4//0",
                                    "T5//1", "T6//0", "T7//0"}));

    // The buyer was unknown, so the record is built from the selected order. Its RegTime holds
    // just the date, unlike the order's regTime.
    const QSqlRecord buyer = rows::record("zt_Customer", "customerID", "buyer");
    for (const auto &[column, value] :
         QList<QPair<const char *, QString>>{{"Name", "张三"},
                                             {"py", "ZS"},
                                             {"Tel", "13812345678"},
                                             {"eMail", "b@x.cn"},
                                             {"province", "浙江"},
                                             {"City", "杭州"},
                                             {"Area", "西湖区"},
                                             {"Adr", "文一路1号"},
                                             {"Zip", "310000"},
                                             {"RegTime", "2012-03-19"},
                                             {"Operator", "下载"},
                                             {"QQ", ""}})
        EXPECT_EQ(buyer.value(column).toString(), value) << column;

    EXPECT_EQ(rows::tradeLog(result.tradeId), QStringList{"录入订单"});
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", result.tradeId, "User").toString(), "下载");
    // The trade log names 下载, yet the operator who is signed in must be the same afterwards.
    EXPECT_EQ(CurrentOperator, "管理员");
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_EQ(count("zt_Mailing") + count("zt_sms_Snding"), 0) << "this window sends no notice";
}

TEST_F(StagedOrderSubmissionTest, TotalsFollowTheStagedAmounts)
{
    // The paid total differs from goods plus postage on purpose: 60 + 40 + 10 = 110 against 95
    // paid leaves a discount of 15.
    staged("T1")
        .postFee(10)
        .total(95)
        .line(rows::stagedLine("G1", 1).total(60))
        .line(rows::stagedLine("G2", 1).total(40))
        .add();
    const StagedSubmission result = submit("T1-K");
    ASSERT_TRUE(result.written());
    EXPECT_EQ(order(result.tradeId, "Total"), "100");
    EXPECT_EQ(order(result.tradeId, "PostFee"), "10");
    EXPECT_EQ(order(result.tradeId, "TradeValue"), "95");
    EXPECT_EQ(order(result.tradeId, "favourableMoney"), "15");
}

// The merged orders' amounts are summed on their ten-thousandths: from 2^39 on a sum worked out
// on doubles may store a neighbour of the sum. A sum no column keeps leaves nothing written, and
// the refusal names the staged orders it comes from.
TEST_F(StagedOrderSubmissionTest, MergedAmountsAreSummedExactlyOrRefused)
{
    // Four fixed decimals, because the default text of a double this large may drop digits or
    // switch to an exponent.
    const auto held = [](const QString &id, const char *column) {
        return QString::number(rows::orderValue(id, QString::fromLatin1(column)).toDouble(), 'f',
                               4);
    };
    // The sum is 611952031282.4904 + 0.7869 = 611952031283.2773. Between 2^39 and 2^40
    // neighbouring doubles lie about 0.00012 apart, wider than one ten-thousandth, so a rounding
    // on the way can change the last digit.
    staged("T1")
        .postFee(611952031282.4904)
        .total(611952031282.4904)
        .line(rows::stagedLine("G1", 1).total(611952031282.4904))
        .add();
    staged("T2").postFee(0.7869).total(0.7869).line(rows::stagedLine("G2", 1).total(0.7869)).add();
    const StagedSubmission result = submit("T1-K");
    ASSERT_TRUE(result.written());
    EXPECT_EQ(held(result.tradeId, "Total"), "611952031283.2773");
    EXPECT_EQ(held(result.tradeId, "PostFee"), "611952031283.2773");
    EXPECT_EQ(held(result.tradeId, "TradeValue"), "611952031283.2773");
    EXPECT_EQ(held(result.tradeId, "favourableMoney"), "611952031283.2773");

    // Empties both tables so that the counts after the refusal speak for T3 and T4 alone. The
    // staged T1 and T2 are posted by now and no longer merge.
    Db::exec(MainConnStr, "DELETE FROM zt_Trade");
    Db::exec(MainConnStr, "DELETE FROM zt_TradeGoods");
    // Each amount alone can be kept to four decimals, but the sum 42395556300748.4414 lies above
    // 2^45, where doubles are 1/128 apart. The nearest ones end in .4375 and .4453, so the
    // submission must be refused.
    staged("T3").line(rows::stagedLine("G1", 1).total(26101477941195.9336)).add();
    staged("T4").line(rows::stagedLine("G2", 1).total(16294078359552.5078)).add();
    try {
        submit("T3-K");
        FAIL() << "no refusal";
    } catch (const std::runtime_error &e) {
        // The message gives the exact sum, which no double could have supplied, and the platform
        // numbers of both orders.
        EXPECT_EQ(QString::fromUtf8(e.what()), "由订单T3,T4的货品金额和邮资算出的货款合计"
                                               "（42395556300748.4414）位数太多，无法准确记下！");
    }
    EXPECT_EQ(count("zt_Trade"), 0);
    EXPECT_EQ(count("zt_TradeGoods"), 0);
}

TEST_F(StagedOrderSubmissionTest, ABundleBecomesItsComponentsEachReservedOnce)
{
    // X starts with one piece reserved and is used both inside the bundle and on a line of its
    // own, so its count is raised twice.
    rows::goods("X").weight(10).place("X-1").orderCount(1).add();
    rows::goods("Y").weight(20).add();
    rows::bundle("B1")
        .orderCount(4)
        .part(rows::part("X", 2).name("X件").spec("大").unit("个").price(10))
        .part(rows::part("Y", 1).name("Y件").price(30))
        .add();
    // Three bundles at 40 with discount 0.9 make the staged 108; the components have prices of
    // their own that do not add up to this.
    staged("T1")
        .line(rows::stagedLine("B1", 3).price(40).discount(0.9).total(108).remark("套装"))
        .line(rows::stagedLine("X", 1).price(10).total(10))
        .add();

    const StagedSubmission result = submit("T1-K");
    ASSERT_TRUE(result.written());
    // Each component's count is its part count times the bundles, and the bundle's discount is
    // applied to the part price: X 2 x 3 = 6, 6 x 10 x 0.9 = 54; Y 1 x 3 = 3, 3 x 30 x 0.9 = 81.
    // OrderCount on a component line is the goods count after reserving, for X 1 + 6 = 7; a plain
    // line has 0.
    EXPECT_EQ(lines(result.tradeId),
              QStringList({"1|小店|X|X件|X-1|大|个|10|6|0.9|54|7|0|0||套装|0|0|0",
                           "2|小店|Y|Y件|||个|30|3|0.9|81|3|0|0||套装|0|0|0",
                           "3|小店|X|X品名|X-1||件|10|1|1|10|0|0|0|||0|0|0"}));
    // X goes from 1 to 7 with the bundle and to 8 with its own line.
    EXPECT_EQ(rows::reserved(), "X=8 Y=3 B1=4") << "the bundle's own count stays";
    // 108 + 10 = 118, whereas the lines written add up to 54 + 81 + 10 = 145.
    EXPECT_EQ(order(result.tradeId, "Total"), "118") << "the staged amounts, not the components";
    // 3 x (2 x 10 + 20) = 120 for the bundles, and 10 for the single X.
    EXPECT_EQ(order(result.tradeId, "weight"), "130") << "3 bundles of 2 X and 1 Y, and one X";
    EXPECT_EQ(order(result.tradeId, "GoodsList"), "B1品名(3) X品名(1)");
}

TEST_F(StagedOrderSubmissionTest, NumbersThatAreNoBundleMakeOnePlainLine)
{
    // G1 exists both as goods and as a bundle number, and the goods record wins. The numbers "未知"
    // and "" have bundles as well but must not be expanded. G2 is the component of each bundle, so
    // its count would move from 0 if one were.
    rows::goods("G1").weight(100).place("A-1").orderCount(2).add();
    rows::bundle("G1").part("G2", 1).add();
    rows::bundle("未知").part("G2", 1).add();
    rows::bundle("").id("EMPTY").part("G2", 1).add();
    rows::goods("G2").orderCount(0).add();
    const struct
    {
        const char *goodsNo;
        const char *line;
        const char *reserved;
        const char *weight;
    } cases[] = {
        {"未知", "1|小店|未知|未知品名|||件|5|2|1|10|0|0|0|||0|0|0", "G1=2 G2=0", "0"},
        {"", "1|小店||品名|||件|5|2|1|10|0|0|0|||0|0|0", "G1=2 G2=0", "0"},
        {"NOPE", "1|小店|NOPE|NOPE品名|||件|5|2|1|10|0|0|0|||0|0|0", "G1=2 G2=0", "0"},
        {"G1", "1|小店|G1|G1品名|A-1||件|5|2|1|10|0|0|0|||0|0|0", "G1=4 G2=0", "200"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString tradeNo = QStringLiteral("T%1").arg(++n);
        // The G1 case raises the count, so each case starts again from 2 and 0.
        Db::exec(MainConnStr, "UPDATE zt_Goods SET OrderCount = CASE GoodsNO WHEN 'G1' THEN 2 "
                              "ELSE 0 END");
        staged(tradeNo)
            .buyer(tradeNo)
            .line(rows::stagedLine(c.goodsNo, 2).price(5).total(10))
            .add();
        const StagedSubmission result = submit(tradeNo + "-K");
        ASSERT_TRUE(result.written()) << c.goodsNo;
        EXPECT_EQ(lines(result.tradeId), QStringList{c.line}) << c.goodsNo;
        // Takes the first two entries, those of G1 and G2; the bundles come after them.
        EXPECT_EQ(rows::reserved().section(u' ', 0, 1), c.reserved) << c.goodsNo;
        // Numbers without a goods record weigh nothing; two pieces of G1 weigh 2 x 100 = 200.
        EXPECT_EQ(order(result.tradeId, "weight"), c.weight) << c.goodsNo;
    }
}

// The limit counts bytes in GBK, where a Chinese character takes two. Forty of them with "(1)" are
// 43 characters but 83 bytes, so they are cut. The result stays within 77 + 3 = 80 bytes, and is
// one byte shorter when a character would straddle the cut.
TEST_F(StagedOrderSubmissionTest, TheGoodsSummaryIsCutAtEightyGbkBytes)
{
    const QString ascii77(77, u'a');
    const struct
    {
        QString name;
        QString summary;
    } cases[] = {
        // name + "(1)": 80 bytes stay whole.
        {ascii77, ascii77 + "(1)"},
        // 81 bytes: the first 77, then "...".
        {ascii77 + "b", ascii77 + "..."},
        // A two-byte character on bytes 77 and 78 goes whole.
        {QString(76, u'a') + "中文", QString(76, u'a') + "..."},
        // Chinese throughout: 38 characters are 76 bytes, the 39th would cross byte 77.
        {QString(40, u'中'), QString(38, u'中') + "..."},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString tradeNo = QStringLiteral("T%1").arg(++n);
        // The summary is built from the name on the staged line, with its count in brackets, so a
        // count of 1 adds three bytes.
        staged(tradeNo).buyer(tradeNo).line(rows::stagedLine("G1", 1).name(c.name)).add();
        const StagedSubmission result = submit(tradeNo + "-K");
        ASSERT_TRUE(result.written());
        EXPECT_EQ(order(result.tradeId, "GoodsList"), c.summary) << c.name.toStdString();
    }
}

TEST_F(StagedOrderSubmissionTest, TextListsSkipLeadingEmptiesAndKeepLaterOnes)
{
    // A comma is put in once the joined text is no longer empty. Leading empty notes therefore
    // vanish, while later ones leave their comma: "x", "", "y" gives "x,,y", and a trailing empty
    // note gives "x,y,".
    const struct
    {
        QStringList notes;
        const char *joined;
    } cases[] = {
        {{"", "x", "y"}, "x,y"},
        {{"x", "", "y"}, "x,,y"},
        {{"x", "y", ""}, "x,y,"},
        {{"", "", ""}, ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString buyer = QStringLiteral("b%1").arg(++n);
        // Each note becomes one staged order of the same buyer, added in sequence, so the merge
        // joins the notes in the order of the list.
        for (int i = 0; i < c.notes.size(); ++i)
            staged(buyer + QString::number(i))
                .buyer(buyer)
                .remark(c.notes.at(i))
                .line("G1", 1)
                .add();
        const StagedSubmission result = submit(buyer + "0-K");
        ASSERT_TRUE(result.written());
        EXPECT_EQ(order(result.tradeId, "CustomerNeeds"), c.joined)
            << c.notes.join(u'|').toStdString();
    }
}

TEST_F(StagedOrderSubmissionTest, PayTimeComesFromTheFirstMergedOrderThatHasOne)
{
    // The first time present counts, not the earliest: the 17th is taken although the 16th
    // follows, and the selected order's 18th beats an earlier one. A date without leading zeros is
    // stored in full form, "2012-3-5" as "2012-03-05".
    const struct
    {
        QStringList payTimes; // of the selected order, then the others of its buyer
        const char *stored;   // empty: left unset
    } cases[] = {
        {{"", "", ""}, ""},
        {{"", "2012-03-17 08:00:00", "2012-03-16 08:00:00"}, "2012-03-17 08:00:00"},
        {{"2012-03-18 12:00:00", "2012-03-17 08:00:00"}, "2012-03-18 12:00:00"},
        {{"2012-3-5"}, "2012-03-05"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString buyer = QStringLiteral("b%1").arg(++n);
        for (int i = 0; i < c.payTimes.size(); ++i)
            staged(buyer + QString::number(i))
                .buyer(buyer)
                .payTime(c.payTimes.at(i))
                .line("G1", 1)
                .add();
        const StagedSubmission result = submit(buyer + "0-K");
        ASSERT_TRUE(result.written());
        const QVariant stored = rows::orderValue(result.tradeId, "PayTime");
        // An order without a pay time must hold NULL; comparing texts would accept an empty string
        // too.
        if (QString::fromLatin1(c.stored).isEmpty())
            EXPECT_TRUE(stored.isNull()) << buyer.toStdString();
        else
            EXPECT_EQ(stored.toString(), c.stored) << buyer.toStdString();
    }
}

TEST_F(StagedOrderSubmissionTest, APayTimeThatIsNoDateLeavesNothingWritten)
{
    // G1 starts at 2 and is used by a plain line and through a bundle, so a reservation left
    // behind by either would show.
    rows::goods("G1").orderCount(2).add();
    rows::bundle("B1").part("G1", 1).add();
    staged("T1").line("G1", 1).add();
    // The faulty time sits on the second order, not the selected one. The error must name T2-K,
    // and the sound T1 may not be written without it.
    staged("T2").payTime("2012-13-45").line("B1", 1).add();

    try {
        submit("T1-K");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "订单T2-K的付款时间“2012-13-45”不是有效的日期时间，订单未递交。");
    }
    EXPECT_EQ(count("zt_Customer"), 0);
    EXPECT_EQ(count("zt_Trade"), 0);
    EXPECT_EQ(count("zt_TradeGoods"), 0);
    EXPECT_EQ(count("zt_TradeLog"), 0);
    EXPECT_EQ(count("Log"), 0);
    // Counts, marks and the document number must also be as before: JY-120319-001 is still the
    // next one.
    EXPECT_EQ(rows::reserved(), "G1=2 B1=0");
    EXPECT_EQ(marks(), QStringList({"T1//0", "T2//0"}));
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-001");
}

TEST_F(StagedOrderSubmissionTest, FailuresTheLogRecords)
{
    // The buyer of the two orders without lines already exists, so no customer is added in that
    // case.
    rows::customer("known").add();
    staged("P1").key("POSTED").postStatus(PostStatusCode::Posted).line("G1", 1).add();
    staged("H1").key("HISTORY").buyer("history").flag(FlagCode::History).line("G1", 1).add();
    staged("E1").key("EMPTY").buyer("known").add();
    staged("E2").key("EMPTY2").buyer("known").add();
    // HISTORY shows how far a failed submission gets: with nothing to merge, the number is used up
    // and the buyer added, yet no order is written. EMPTY merges E1 and E2, hence one log entry
    // for each and a last one with shop and buyer for the whole.
    const struct
    {
        const char *orderId;
        Kind kind;
        QStringList log;
        bool numberUsed;
        const char *newCustomer; // added on the way, or empty
    } cases[] = {
        {"NONE", Kind::Missing, {}, false, ""},
        {"POSTED", Kind::AlreadyPosted, {"|递交订单时，定位订单失败：POSTED"}, false, ""},
        {"HISTORY", Kind::NothingToMerge, {}, true, "history"},
        {"EMPTY",
         Kind::NoLines,
         {"|明细为空，写入订单失败：JY-120319-001", "|明细为空，写入订单失败：JY-120319-001",
          "小店|明细为空，写入订单失败：JY-120319-001，known"},
         true,
         ""},
    };
    for (const auto &c : cases) {
        // Clearing the log and the number table lets each case expect its own entries and a count
        // that begins at 001.
        Db::exec(MainConnStr, "DELETE FROM Log");
        Db::exec(MainConnStr, "DELETE FROM zt_NO");
        const qint64 customers = count("zt_Customer");
        const StagedSubmission result = submit(c.orderId);
        EXPECT_EQ(result.kind, c.kind) << c.orderId;
        EXPECT_FALSE(result.written()) << c.orderId;
        EXPECT_FALSE(result.selectedPosted) << c.orderId;
        EXPECT_EQ(logRows(), c.log) << c.orderId;
        EXPECT_EQ(GetNextDocumentNo("JY", false), c.numberUsed ? "JY-120319-002" : "JY-120319-001")
            << c.orderId;
        // Compared as a difference, because a customer added in one case is still there in the
        // next.
        EXPECT_EQ(count("zt_Customer") - customers, QString(c.newCustomer).isEmpty() ? 0 : 1)
            << c.orderId;
    }
    EXPECT_EQ(count("zt_Trade"), 0);
    EXPECT_EQ(count("zt_TradeGoods"), 0);
    EXPECT_EQ(count("zt_TradeLog"), 0);
    EXPECT_EQ(marks(), QStringList({"P1//1", "H1//0", "E1//0", "E2//0"}));
}

TEST_F(StagedOrderSubmissionTest, AnOrderWithoutLinesBeforeAnyLineStaysOutWhole)
{
    // The selected order has no lines and comes first. T2 brings the first line, and T3 again has
    // none.
    staged("T1").set("PayID", "P1").postFee(5).total(50).payTime("2012-03-01 08:00:00").add();
    staged("T2")
        .set("PayID", "P2")
        .postFee(3)
        .total(30)
        .line(rows::stagedLine("G1", 1).total(27))
        .add();
    staged("T3").set("PayID", "P3").postFee(1).total(10).add();

    const StagedSubmission result = submit("T1-K");
    ASSERT_TRUE(result.written());
    // An order was written, but the selected row is not part of it, so the caller must not take
    // written() as a sign that this row is posted.
    EXPECT_FALSE(result.selectedPosted);
    EXPECT_EQ(logRows(), QStringList{"|明细为空，写入订单失败：JY-120319-001"});
    // T1 adds nothing; T3, met after a line, goes in with its amounts.
    EXPECT_EQ(order(result.tradeId, "sTradeNO"), "T2,T3");
    EXPECT_EQ(order(result.tradeId, "RcvID"), "P2,P3");
    // Postage 3 + 1 = 4 and below it TradeValue 30 + 10 = 40; the 5 and 50 of T1 are left out.
    EXPECT_EQ(order(result.tradeId, "PostFee"), "4");
    EXPECT_EQ(order(result.tradeId, "TradeValue"), "40");
    EXPECT_EQ(order(result.tradeId, "PayTime"), "2012-03-01 08:00:00") << "the selected order's";
    EXPECT_EQ(marks(), QStringList({"T1//0", "T2/JY-120319-001/1", "T3/JY-120319-001/1"}));
}

TEST_F(StagedOrderSubmissionTest, AFinishedOrderGoesAloneAsComplete)
{
    rows::goods("G1").add();
    // Class history would keep this row out of a merge. As a finished order it is taken
    // regardless, and T2 of the same buyer stays behind.
    staged("T1").status("卖家已发货").flag(FlagCode::History).line("G1", 2).add();
    staged("T2").line("G1", 1).add();

    const StagedSubmission result = submit("T1-K", true);
    ASSERT_TRUE(result.written());
    EXPECT_TRUE(result.selectedPosted);
    EXPECT_EQ(order(result.tradeId, "TradeStatus"), "交易完成");
    EXPECT_EQ(order(result.tradeId, "sTradeNO"), "T1");
    EXPECT_EQ(rows::reserved(), "G1=2") << "finished orders reserve too";
    EXPECT_EQ(marks(), QStringList({"T1/JY-120319-001/1", "T2//0"}));
}

TEST_F(StagedOrderSubmissionTest, ASelectedOrderOutsideTheMergeStaysUnposted)
{
    // The selected row is history, so it cannot be merged itself, but its buyer, shop and address
    // still find T2.
    staged("T1").flag(FlagCode::History).line("G1", 1).add();
    staged("T2").line("G1", 1).add();

    const StagedSubmission result = submit("T1-K");
    ASSERT_TRUE(result.written());
    EXPECT_EQ(result.tradeId, "JY-120319-001T1-K") << "keyed by the selected order";
    EXPECT_FALSE(result.selectedPosted);
    EXPECT_EQ(order(result.tradeId, "sTradeNO"), "T2");
    EXPECT_EQ(marks(), QStringList({"T1//0", "T2/JY-120319-001/1"}));
}

TEST_F(StagedOrderSubmissionTest, MissingTextsMatchEmptyOnesInTheMerge)
{
    // In SQL a comparison of NULL with '' is not true, so the merge has to treat a missing address
    // as an empty one for these two to meet.
    staged("T1").without("Adr").line("G1", 1).add();
    staged("T2").address("").line("G1", 1).add();

    const StagedSubmission result = submit("T1-K");
    ASSERT_TRUE(result.written());
    EXPECT_EQ(order(result.tradeId, "sTradeNO"), "T1,T2");
}

TEST_F(StagedOrderSubmissionTest, ANewBuyerIsAddedAnExistingOneLeftAlone)
{
    rows::shop("拍拍店").type("拍拍网").add();
    rows::shop("淘宝店").type("淘宝网").add();
    rows::customer("old").name("老名字").tel("1").add();
    // The nickname is stored as QQ when the shop's type is 拍拍网 and the last argument is true; a
    // shop without a record gives no QQ.
    const struct
    {
        const char *nickname;
        const char *shop;
        const char *qq;
    } cases[] = {
        {"pp", "拍拍店", "pp"},
        {"tb", "淘宝店", ""},
        {"none", "无此店", ""},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(FindOrCreateCustomer(c.nickname, "李四", "杭州", "", "139", "路1号", "", "浙江",
                                         "西湖区", c.shop, "下载", true));
        EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", c.nickname, "QQ").toString(), c.qq)
            << c.nickname;
        EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", c.nickname, "Operator").toString(),
                  "下载");
    }
    // The same type of shop with the last argument false leaves QQ empty.
    EXPECT_TRUE(
        FindOrCreateCustomer("pp2", "", "", "", "", "", "", "", "", "拍拍店", "蜘蛛", false));
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "pp2", "QQ").toString(), "");

    // An existing customer also gives true, but none of the new values is written over the old
    // ones.
    EXPECT_TRUE(FindOrCreateCustomer("old", "新名字", "北京", "", "2", "新地址", "", "", "",
                                     "拍拍店", "下载", true));
    const QSqlRecord old = rows::record("zt_Customer", "customerID", "old");
    EXPECT_EQ(old.value("Name").toString(), "老名字");
    EXPECT_EQ(old.value("Tel").toString(), "1");
    EXPECT_EQ(old.value("QQ").toString(), "");
    // "old", the three of the table and "pp2".
    EXPECT_EQ(count("zt_Customer"), 5);
}

TEST_F(StagedOrderSubmissionTest, ShipStylesMapThroughTheThreePairs)
{
    // The pairs are tried in turn and the first whose shop side equals the platform's style gives
    // the result, so with 快递 in pairs two and three the second wins. A style without a pair passes
    // through unchanged. An empty style matches an empty shop side, which lets a pair serve as the
    // default.
    const struct
    {
        QStringList pairs; // SndStyle1_Shop, _Soft, 2_Shop, _Soft, 3_Shop, _Soft
        const char *platform;
        const char *mapped;
    } cases[] = {
        {{"平邮", "中国邮政", "快递", "圆通速递", "EMS", "EMS特快"}, "快递", "圆通速递"},
        {{"平邮", "中国邮政", "快递", "圆通速递", "EMS", "EMS特快"}, "顺丰", "顺丰"},
        {{"", "默认快递", "快递", "圆通速递", "EMS", "EMS特快"}, "", "默认快递"},
        {{"平邮", "中国邮政", "快递", "圆通速递", "快递", "申通"}, "快递", "圆通速递"},
        {{"平邮", "中国邮政", "快递", "圆通速递", "EMS", "EMS特快"}, "", ""},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr,
                 "UPDATE zt_baseInfo SET SndStyle1_Shop = ?, SndStyle1_Soft = ?, "
                 "SndStyle2_Shop = ?, SndStyle2_Soft = ?, SndStyle3_Shop = ?, SndStyle3_Soft = ?",
                 {c.pairs.at(0), c.pairs.at(1), c.pairs.at(2), c.pairs.at(3), c.pairs.at(4),
                  c.pairs.at(5)});
        EXPECT_EQ(MapPlatformShipStyle(c.platform, "浙江", "西湖区", "路1号"), c.mapped)
            << c.platform << " over " << c.pairs.join(u',').toStdString();
    }
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    EXPECT_EQ(MapPlatformShipStyle("快递", "", "", ""), "快递");
    EXPECT_EQ(MapPlatformShipStyle("", "", "", ""), "") << "no settings row: empty pairs";
}

TEST_F(StagedOrderSubmissionTest, AReservationRaisesTheGoodsCount)
{
    rows::goods("G1").orderCount(2).add();
    // The return value is the count after the change, 2 + 3 = 5.
    EXPECT_EQ(AdjustGoodsOrderCount(0, "G1", "", "", 3), 5);
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 5);
    // Unknown goods give 0, and no goods row is created for them.
    EXPECT_EQ(AdjustGoodsOrderCount(0, "NOPE", "", "", 3), 0);
    EXPECT_EQ(rows::reserved(), "G1=5");
}

TEST_F(StagedOrderSubmissionTest, TheDownloadPolicyWritesItsFurtherColumns)
{
    // Seller stands on T2 alone, so it must be picked up from a merged order other than the
    // selected one.
    staged("T1").set("Country", "中国").set("PayAccount", "pay@x.cn").line("G1", 1).add();
    staged("T2").set("Seller", "小王").line("G1", 1).add();
    StagedSubmitPolicy policy;
    policy.customerOperator = QStringLiteral("蜘蛛");
    // Turns on the further columns checked below, among them Country, Seller and, from PayAccount,
    // RcvStyle.
    policy.downloadColumns = true;

    const StagedSubmission result = SubmitStagedOrder("T1-K", false, policy);
    ASSERT_TRUE(result.written());
    const QSqlRecord trade = rows::record("zt_Trade", "ID", result.tradeId);
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{{"Country", "中国"},
                                                                           {"Currency", ""},
                                                                           {"Operator", ""},
                                                                           {"Seller", "小王"},
                                                                           {"RcvStyle", "pay@x.cn"},
                                                                           {"Rate", "1"},
                                                                           {"sndStyle", ""}})
        EXPECT_EQ(trade.value(column).toString(), value) << column;
    // Here the operator is an empty text, whereas the policy of the API window leaves it NULL.
    EXPECT_FALSE(trade.isNull("Operator"));
    EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr, "SELECT purchases FROM zt_TradeGoods")),
              QStringList({"0", "0"}));
    // The policy sets the operator on the customer record; the trade log keeps 下载 under either
    // policy.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Operator").toString(), "蜘蛛");
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", result.tradeId, "User").toString(), "下载");
}

TEST_F(StagedOrderSubmissionTest, NoticesAreQueuedOnlyWhenThePolicySaysSo)
{
    // The text template for a newly entered order; its placeholder is filled with the receiver's
    // name, so 张三 gives "张三好".
    Db::insertRow(MainConnStr, "zt_sms_title",
                  {{"Title", "登记订单"}, {"Content", "{.客户姓名.}好"}});
    staged("T1").phone("13812345678").line("G1", 1).add();
    staged("T2").buyer("b2").phone("13812345679").line("G1", 1).add();
    StagedSubmitPolicy policy = ApiWindowSubmitPolicy();
    ASSERT_TRUE(SubmitStagedOrder("T1-K", false, policy).written());
    EXPECT_EQ(count("zt_sms_Snding"), 0);

    // The one change to the window's policy, so that the notice for T2 can be put down to this
    // switch.
    policy.queueNotices = true;
    ASSERT_TRUE(SubmitStagedOrder("T2-K", false, policy).written());
    EXPECT_EQ(rows::valueOf("zt_sms_Snding", "RcvNum", "13812345679", "Content").toString(),
              "张三好");
    // A total of one: submitting T2 queues nothing late for T1.
    EXPECT_EQ(count("zt_sms_Snding"), 1);
}

TEST_F(StagedOrderSubmissionTest, FinalPlatformStatusesGoAlone)
{
    for (const char *status : {"交易成功", "卖家已发货", "交易关闭"})
        EXPECT_TRUE(IsFinishedPlatformStatus(status)) << status;
    // The status is compared as a whole and not trimmed: "交易成功" with a trailing space is not a
    // finished status.
    for (const char *status : {"买家已付款", "等待卖家发货", "等待买家付款", "", "交易成功 "})
        EXPECT_FALSE(IsFinishedPlatformStatus(status)) << status;
}

} // namespace stagedordersubmission_test
