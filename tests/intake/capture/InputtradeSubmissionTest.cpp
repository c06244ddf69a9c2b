/*
 * Checks how one staged Excel order becomes a real order, by reading the written rows back from
 * the databases. A test stages orders in the local tables with stage, submits them by key through
 * SubmitExcelStagedOrder or ImportExcelOrder, and then compares the returned kind with the order,
 * line, customer, log and notice rows. The fixture resets the shared globals and seeds one goods
 * row, G1, and the two notice templates. Expected numbers and times rest on a clock standing at
 * 2012-03-19 10:00:00. Where nothing may be written, the reservations are compared with a snapshot
 * taken before the submission.
 */
#include "ExcelOrderFixtures.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "intake/capture/InputtradeSubmission.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace inputtradesubmission_test {

using excelorders::localCount;
using excelorders::stage;
using Kind = ExcelOrderSubmission::Kind;

class InputtradeSubmissionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These globals outlive a single test, so they are put back to a known state here; a
        // setting or operator left by an earlier test could otherwise change the result of the
        // next.
        BaseSettings = TBaseSettings();
        CurrentOperator.clear();
        // The weight and place return in later expectations: two pieces of G1 make an order weight
        // of 200, and its lines show A-1 as Stock_Place.
        rows::goods("G1").name("围巾").stock(10).weight(100).place("A-1").add();
        // The placeholder is filled with the customer's name, so a buyer called 张三 is sent 张三好.
        Db::insertRow(MainConnStr, "zt_sms_title",
                      {{"Title", "登记订单"}, {"Content", "{.客户姓名.}好"}});
        Db::insertRow(MainConnStr, "zt_MailTemplate",
                      {{"Name", "登记订单"}, {"Title", "订单"}, {"Content", "已登记"}});
    }

    static qint64 count(const char *table) { return rows::countRows(QString::fromLatin1(table)); }

    // The order's lines as RecNO|GoodsNO|GoodsName|Stock_Place|Spec|Unit|Price|Count|Dis|Total|
    // OrderCount|bFitGoods|bGift|TradeNO|Remark|bOver|Profit|Count_sellback.
    static QStringList lines(const QString &tradeId)
    {
        // Sorting by RecID instead of RecNO keeps the order in which the rows were written, so the
        // RecNO in the first cell is itself under test. Count is quoted because it is also the
        // name of an SQL function.
        return rows::cellTexts(Db::select(
            MainConnStr,
            "SELECT RecNO, GoodsNO, GoodsName, Stock_Place, Spec, Unit, Price, \"Count\", Dis, "
            "Total, OrderCount, bFitGoods, bGift, TradeNO, Remark, bOver, Profit, Count_sellback "
            "FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecID",
            {tradeId}));
    }

    // Nothing of an order was written, no number was used and the staged order stays.
    void expectNothingWritten(const QString &key, const QString &reservedBefore,
                              const std::string &what)
    {
        EXPECT_EQ(count("zt_Trade"), 0) << what;
        EXPECT_EQ(count("zt_TradeGoods"), 0) << what;
        EXPECT_EQ(count("zt_TradeLog"), 0) << what;
        EXPECT_EQ(count("zt_Mailing"), 0) << what;
        EXPECT_EQ(count("zt_sms_Snding"), 0) << what;
        // The caller has to take this snapshot after its own rows are set up and before it
        // submits, so that only reservations made by the submission show as a difference.
        EXPECT_EQ(rows::reserved(), reservedBefore) << what;
        // With false the number is only looked at: one test calls this helper twice and expects
        // 001 both times. A number used up by the submission would show here as a later one.
        EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-001") << what;
        // The key names the staged order that must survive, which need not be the one submitted:
        // after submitting NONE, the helper is still asked about S1.
        EXPECT_EQ(localCount("InputTrade_Excel", key), 1) << what;
    }

    // GoogleTest builds a new fixture object for each test, so this member is constructed before
    // SetUp inserts its rows and destroyed after the test body.
    TestProgramFolder folder;
};

TEST_F(InputtradeSubmissionTest, WritesTheOrderItsLinesTheBuyerAndTheSideRows)
{
    // The second line has no goods number and a discount of 0.5. It must be kept under its staged
    // name and count towards the total, but it has no goods row to take a weight or a place from.
    stage("S1", "buyer",
          {{"G1", "围巾", 2, 10.5, 1, "红", "条", "急"}, {"", "无号", 1, 3, 0.5, "", "", ""}},
          {{"CustomerName", "张三"},
           {"phone", "13812345678"},
           {"Email", "buyer@x.cn"},
           {"QQ", "12345"},
           {"province", "浙江"},
           {"City", "杭州"},
           {"Area", "西湖区"},
           {"Adr", "文一路1号"},
           {"Zip", "310000"},
           {"Remark", "周末送"},
           {"ShopName", "小店"}});
    // Set to a name that appears in none of the expected rows: the customer gets 蜘蛛 and the log
    // gets Excel, while the global itself must still read 管理员 afterwards.
    CurrentOperator = QStringLiteral("管理员");

    const ExcelOrderSubmission result = SubmitExcelStagedOrder("S1");
    ASSERT_EQ(result.kind, Kind::Created);
    // The ID is the trade number with the staged key appended: JY-120319-001 and S1 give
    // JY-120319-001S1.
    EXPECT_EQ(result.tradeId, "JY-120319-001S1");
    EXPECT_EQ(CurrentOperator, "管理员");
    EXPECT_TRUE(result.message.isEmpty());

    const QSqlRecord order = rows::record("zt_Trade", "ID", result.tradeId);
    // Total is 2 × 10.5 × 1 + 1 × 3 × 0.5 = 21 + 1.5 = 22.5, and with no postage TradeValue equals
    // it. Weight is 2 × 100 from G1 alone.
    const QList<QPair<const char *, QVariant>> expected{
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
        {"TradeTime", "2012-03-19 10:00:00"},
        {"Total", 22.5},
        {"PostFee", 0},
        {"TradeValue", 22.5},
        {"TradeStatus", "确认订单"},
        {"Shop", "小店"},
        {"TradeStyle", ""},
        {"CustomerNeeds", ""},
        {"Remark", "周末送"},
        {"regTime", "2012-03-19 10:00:00"},
        {"bSnd", 0},
        {"bRcv", 0},
        {"bNotify", 0},
        {"bNOConfirm", 1},
        {"GoodsList", "围巾(2) 无号(1)"},
        {"PriceDis", 1},
        {"RcvValue", 0},
        {"drawbackValue", 0},
        {"Days", "0"},
        {"sTradeNO", ""},
        {"ChargeType", ""},
        {"weight", 200},
    };
    // Both sides are compared as text, so a value matches whether its column comes back as a
    // number or as a string.
    for (const auto &[column, value] : expected)
        EXPECT_EQ(order.value(column).toString(), value.toString()) << column;

    // The OrderCount cell of a plain line stays 0 even though the order reserves the goods; the 2
    // pieces appear on the goods row instead, which is checked next.
    EXPECT_EQ(lines(result.tradeId),
              QStringList({"1|G1|围巾|A-1|红|条|10.5|2|1|21|0|0|0||急|0|0|0",
                           "2||无号||||3|1|0.5|1.5|0|0|0|||0|0|0"}));
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 2);

    const QSqlRecord buyer = rows::record("zt_Customer", "customerID", "buyer");
    // py holds the initials of the name, ZS for 张三. The staged QQ is not carried over to the
    // customer, so that column is expected to be empty.
    for (const auto &[column, value] : QList<QPair<const char *, QString>>{
             {"Name", "张三"}, {"py", "ZS"}, {"Tel", "13812345678"}, {"eMail", "buyer@x.cn"},
             {"province", "浙江"}, {"City", "杭州"}, {"Area", "西湖区"}, {"Adr", "文一路1号"},
             {"Zip", "310000"}, {"RegTime", "2012-03-19"}, {"Operator", "蜘蛛"}, {"QQ", ""}})
        EXPECT_EQ(buyer.value(column).toString(), value) << column;

    EXPECT_EQ(rows::tradeLog(result.tradeId), QStringList{"录入订单"});
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", result.tradeId, "User").toString(), "Excel");
    EXPECT_EQ(rows::valueOf("zt_sms_Snding", "RcvNum", "13812345678", "Content").toString(),
              "张三好");
    EXPECT_EQ(rows::valueOf("zt_Mailing", "SndTo", "buyer@x.cn", "Subject").toString(), "订单");
    EXPECT_EQ(localCount("InputTrade_Excel", "S1"), 0);
    EXPECT_EQ(localCount("InputTradeDetail_Excel", "S1"), 0);
}

TEST_F(InputtradeSubmissionTest, AnOrderWithoutLinesHasNoAmountsButItsLogAndNotices)
{
    // Lines are optional: the order is still created, with zero amounts and an empty GoodsList,
    // and the text message and mail are still queued.
    stage("S1", "buyer", {}, {{"CustomerName", "张三"}, {"phone", "13812345678"},
                              {"Email", "buyer@x.cn"}});
    const ExcelOrderSubmission result = SubmitExcelStagedOrder("S1");
    ASSERT_EQ(result.kind, Kind::Created);
    const QSqlRecord order = rows::record("zt_Trade", "ID", result.tradeId);
    EXPECT_EQ(order.value("Total").toDouble(), 0);
    EXPECT_EQ(order.value("TradeValue").toDouble(), 0);
    EXPECT_EQ(order.value("weight").toDouble(), 0);
    EXPECT_EQ(order.value("GoodsList").toString(), "");
    EXPECT_TRUE(lines(result.tradeId).isEmpty());
    EXPECT_EQ(rows::tradeLog(result.tradeId), QStringList{"录入订单"});
    EXPECT_EQ(count("zt_sms_Snding"), 1);
    EXPECT_EQ(count("zt_Mailing"), 1);
    // The lack of lines is reported as a notice beside Kind::Created, not as a refusal.
    EXPECT_EQ(result.notices, QStringList{"获取商品信息失败！"});
}

TEST_F(InputtradeSubmissionTest, OnlyANumberOfOneBundleAndNoGoodsIsWrittenAsComponents)
{
    rows::goods("X").name("双身份").add();
    // X is both a goods number and a bundle number, and Y names two bundle rows. Neither points to
    // exactly one bundle, so both must be written as plain lines.
    rows::bundle("X").part("G1", 1).add();
    rows::bundle("Y").id("Y-1").part("G1", 1).add();
    rows::bundle("Y").id("Y-2").part("G1", 2).add();
    struct Case
    {
        const char *what;
        const char *goodsNO;
    };
    const QList<Case> cases = {{"goods and bundle", "X"},
                               {"two bundle rows", "Y"},
                               {"no number", ""},
                               {"unknown marker", "未知"},
                               {"not in the catalogue", "Z9"}};
    int n = 0;
    for (const Case &c : cases) {
        // A new key per case, S1 to S5, makes every pass a separate staged order whose lines can
        // be read alone.
        const QString key = QStringLiteral("S%1").arg(++n);
        stage(key, "buyer", {{c.goodsNO, "名", 2, 5}});
        const ExcelOrderSubmission result = ImportExcelOrder(key);
        ASSERT_EQ(result.kind, Kind::Created) << c.what;
        // The line keeps the staged number and name, 名, even for X, whose catalogue name is 双身份.
        // Its total is 5 × 2 × 1 = 10.
        EXPECT_EQ(lines(result.tradeId),
                  QStringList{QStringLiteral("1|%1|名||||5|2|1|10|0|0|0|||0|0|0").arg(c.goodsNO)})
            << c.what;
    }
    // Plain lines reserve the goods of their number; no bundle or component is reserved.
    EXPECT_EQ(rows::goodsValue("X", "OrderCount").toDouble(), 2);
    // G1 is a component of all three bundle rows, so any bundle wrongly taken apart would leave a
    // reservation here.
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 0);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sum(OrderCount) FROM zt_GoodsFit").toDouble(), 0);
}

TEST_F(InputtradeSubmissionTest, ABundleIsWrittenAsItsComponentsAndReservedOnce)
{
    // A starts with 1 piece already reserved, which shows that the submission adds to the existing
    // figure instead of replacing it: 1 + 3 = 4.
    rows::goods("A").weight(100).orderCount(1).place("B-2").add();
    rows::goods("B").weight(50).add();
    rows::goods("C").weight(10).add();
    rows::bundle("K1")
        .part(rows::part("A", 1).price(10).name("甲").spec("红").unit("个"))
        .part(rows::part("B", 2).price(5).name("乙"))
        .part(rows::part("C", 1).price(1).name("丙"))
        .add();
    stage("S1", "buyer", {{"K1", "套装", 3, 40, 0.5, "", "", "送礼"}, {"G1", "围巾", 1, 10}});

    const ExcelOrderSubmission result = ImportExcelOrder("S1");
    ASSERT_EQ(result.kind, Kind::Created);
    // Three bundles multiply each component's count, so B becomes 2 × 3 = 6, and the bundle's
    // discount applies to the component price: 5 × 6 × 0.5 = 15. Component lines also show the
    // goods' reservation after this order, 4 for A, while the plain G1 line shows 0. The bundle's
    // remark is copied to each component.
    EXPECT_EQ(lines(result.tradeId),
              QStringList({"1|A|甲|B-2|红|个|10|3|0.5|15|4|0|0||送礼|0|0|0",
                           "2|B|乙|||个|5|6|0.5|15|6|0|0||送礼|0|0|0",
                           "3|C|丙|||个|1|3|0.5|1.5|3|0|0||送礼|0|0|0",
                           "4|G1|围巾|A-1|||10|1|1|10|0|0|0|||0|0|0"}));
    EXPECT_EQ(rows::bundleValue("K1", "OrderCount").toDouble(), 3);
    EXPECT_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 4);
    EXPECT_EQ(rows::goodsValue("B", "OrderCount").toDouble(), 6);
    EXPECT_EQ(rows::goodsValue("C", "OrderCount").toDouble(), 3);
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 1);

    const QSqlRecord order = rows::record("zt_Trade", "ID", result.tradeId);
    // The bundle at its staged amount (40 × 3 × 0.5), and weighing what its components weigh.
    EXPECT_EQ(order.value("Total").toDouble(), 70);
    // That is 3 × 210 + 100 = 730. The component lines add up to 31.5 and not to the bundle's 60,
    // so the order total cannot be rebuilt by summing its lines.
    EXPECT_EQ(order.value("weight").toDouble(), 3 * (100 + 2 * 50 + 10) + 100);
    EXPECT_EQ(order.value("GoodsList").toString(), "套装(3) 围巾(1)");
}

TEST_F(InputtradeSubmissionTest, ARefusedBuyerOrAMissingStagedOrderWritesNothing)
{
    excelorders::refuseBlackListed();
    rows::customer("bad").name("旧名").blacklisted().add();
    // The staged name differs from the stored one to show that a refusal also leaves the existing
    // customer row unchanged.
    stage("S1", "bad", {{"G1", "围巾", 1, 10}}, {{"CustomerName", "新名"}});
    const QString before = rows::reserved();

    const ExcelOrderSubmission refused = SubmitExcelStagedOrder("S1");
    EXPECT_EQ(refused.kind, Kind::Refused);
    EXPECT_EQ(refused.message, "黑名单客户，被阻止！");
    expectNothingWritten("S1", before, "refused");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "bad", "Name").toString(), "旧名");

    const ExcelOrderSubmission missing = SubmitExcelStagedOrder("NONE");
    EXPECT_EQ(missing.kind, Kind::Missing);
    EXPECT_TRUE(missing.message.isEmpty());
    expectNothingWritten("S1", before, "missing");
}

TEST_F(InputtradeSubmissionTest, AFailureAfterTheLinesLeavesNothingAndTheStagedOrder)
{
    rows::bundle("K1").part("G1", 2).add();
    stage("S1", "newbuyer", {{"K1", "套装", 1, 5}, {"G1", "围巾", 1, 10}},
          {{"phone", "13812345678"}});
    const QString before = rows::reserved();
    // The trigger makes SQLite abort the insert of the order row, so whatever the submission wrote
    // before that point has to be rolled back with it.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_order BEFORE INSERT ON zt_Trade "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_THROW(SubmitExcelStagedOrder("S1"), Db::SqlError);
    expectNothingWritten("S1", before, "failed");
    EXPECT_EQ(localCount("InputTradeDetail_Excel", "S1"), 2);
    EXPECT_EQ(count("zt_Customer"), 0);
    // The number series is part of the same rollback: no zt_NO row may remain, or the next order
    // would skip a number.
    EXPECT_EQ(count("zt_NO"), 0);
    EXPECT_EQ(CurrentOperator, "");
}

TEST_F(InputtradeSubmissionTest, AStagedOrderMadeAnOrderBeforeIsOnlyRemoved)
{
    stage("S1", "buyer", {{"G1", "围巾", 1, 10}});
    // The existing order is from the day before and shares only the key S1 at the end of its ID,
    // so the match cannot come from the number or the date.
    rows::order("JY-120318-007S1").customer("buyer").add();

    const ExcelOrderSubmission result = SubmitExcelStagedOrder("S1");
    EXPECT_EQ(result.kind, Kind::AlreadyOrdered);
    EXPECT_EQ(result.tradeId, "JY-120318-007S1");
    EXPECT_EQ(count("zt_Trade"), 1);
    EXPECT_EQ(count("zt_TradeGoods"), 0);
    EXPECT_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 0);
    EXPECT_EQ(localCount("InputTrade_Excel", "S1"), 0);
    EXPECT_EQ(localCount("InputTradeDetail_Excel", "S1"), 0);

    // A key that only differs in letter case is another staged order.
    stage("s1", "buyer", {{"G1", "围巾", 1, 10}});
    // SQLite's LIKE ignores the case of ASCII letters by default, so a plain LIKE lookup would
    // take the order ending in S1 for this one and drop s1 without creating anything.
    EXPECT_EQ(SubmitExcelStagedOrder("s1").kind, Kind::Created);
}

TEST_F(InputtradeSubmissionTest, AnEmptyNicknameIsTheCustomerWithTheEmptyNickname)
{
    stage("S1", "", {{"G1", "围巾", 1, 10}}, {{"CustomerName", "甲"}});
    stage("S2", "", {{"G1", "围巾", 1, 10}}, {{"CustomerName", "乙"}});
    EXPECT_EQ(ImportExcelOrder("S1").kind, Kind::Created);
    EXPECT_EQ(ImportExcelOrder("S2").kind, Kind::Created);
    EXPECT_EQ(count("zt_Customer"), 1);
    // The second order finds the customer made by the first and leaves its name alone, so 甲 stays
    // although 乙 was staged later.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "", "Name").toString(), "甲");
}

} // namespace inputtradesubmission_test
