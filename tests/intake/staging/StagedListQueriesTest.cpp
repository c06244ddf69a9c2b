/*
 * Checks the conditions and queries behind the staging lists by running them over staged rows made
 * with the row builders. A condition is SQL text with its bound values; listed() wraps it with
 * StagedListQuery, runs it on the main connection and keeps the platform numbers, so a test
 * compares short lists of numbers in list order. The last test covers the goods rows of one staged
 * order and the count of orders awaiting payment.
 */
#include "core/AppGlobals.h"
#include "intake/staging/StagedListQueries.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace stagedlistqueries_test {

class StagedListQueriesTest : public ::testing::Test
{
protected:
    // The platform numbers a staging list shows for `condition`, in the list's order.
    static QStringList listed(const BoundSql &condition, bool byRecID = true)
    {
        const BoundSql query = StagedListQuery(condition, byRecID);
        QStringList numbers;
        for (const QSqlRecord &row : Db::select(MainConnStr, query.sql, query.values))
            numbers.append(row.value(QStringLiteral("TradeNO")).toString());
        return numbers;
    }

    TestProgramFolder folder;
};

TEST_F(StagedListQueriesTest, SearchModesFindTheirTextsAsTyped)
{
    rows::stagedOrder("T1")
        .buyer("O'Neil")
        .receiver("张三")
        .remark("5%的折扣")
        .city("杭州")
        .address("文一路1号")
        .phone("13900000001")
        .set("Zip", "310012")
        .set("QQ", "88001")
        .set("Email", "a_b@example.cn")
        .set("PayID", "PAY-1")
        .shop("小店")
        .line(rows::stagedLine("G1", 1).name("红色连衣裙"))
        .add();
    rows::stagedOrder("T2")
        .buyer("ONeil")
        .receiver("李四")
        .remark("50折扣")
        .city("宁波")
        .set("Email", "axb@example.cn")
        .shop("大店")
        .status("货到付款")
        .line(rows::stagedLine("G2", 1).name("外套"))
        .add();

    struct Case
    {
        int mode;
        const char *text;
        QStringList found;
    };
    // Texts match anywhere in the column and without regard to case: "neil" in mode 5 finds both
    // "O'Neil" and "ONeil", while "O'Neil" finds T1 alone.
    const Case cases[] = {
        {1, "货到", {"T2"}},
        {2, "T1", {"T1"}},
        {3, "连衣裙", {"T1"}},
        {4, "G2", {"T2"}},
        {5, "O'Neil", {"T1"}},
        {5, "neil", {"T1", "T2"}},
        {6, "李", {"T2"}},
        {7, "a_b", {"T1"}},
        {8, "1390", {"T1"}},
        {9, "宁波", {"T2"}},
        {10, "文一", {"T1"}},
        {11, "88001", {"T1"}},
        {12, "大", {"T2"}},
        {13, "PAY", {"T1"}},
        {14, "5%", {"T1"}},
        {14, "%", {"T1"}},
        {15, "310012", {"T1"}},
        {15, "宁波", {"T2"}},
        // 模糊查询 does not look in the e-mail address or the QQ number.
        {15, "88001", {}},
        {15, "a_b", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(listed(StagedSearchCondition(c.mode, c.text)), c.found)
            << c.mode << " " << c.text;

    // No condition: mode 0, an empty text, a mode out of range.
    EXPECT_TRUE(StagedSearchCondition(ShowAllStaged, "T1").isEmpty());
    EXPECT_TRUE(StagedSearchCondition(5, "").isEmpty());
    // The modes run from 0 to 15, so 16 is the first one past the end.
    EXPECT_TRUE(StagedSearchCondition(16, "T1").isEmpty());
    EXPECT_EQ(StagedSearchModes().size(), 16);
    EXPECT_EQ(StagedSearchModes().at(FuzzyStagedSearch), "模糊查询");
}

TEST_F(StagedListQueriesTest, ListsShowCompleteUnsubmittedRowsOfTheirClass)
{
    // The rows differ in one respect each. POSTED, CLOSED and UNPAID must stay out of the lists
    // whatever class is asked for.
    rows::stagedOrder("READY").add();
    rows::stagedOrder("HELD").flag(FlagCode::Held).add();
    rows::stagedOrder("HIST").flag(FlagCode::History).add();
    rows::stagedOrder("NEW").flag(FlagCode::Unclassed).add();
    rows::stagedOrder("NONE").without("sFlag").add();
    rows::stagedOrder("POSTED").postStatus(PostStatusCode::Posted).add();
    rows::stagedOrder("CLOSED").getStatus(GetStatusCode::Closed).add();
    rows::stagedOrder("UNPAID").unpaid().add();
    rows::stagedOrder("READY2").add();
    // Shown last by RecID, first by nothing in particular.
    Db::exec(MainConnStr, QStringLiteral("UPDATE qv_TradeLog SET RecID = 100 WHERE TradeNO = 'READY'"));

    // NEW and NONE are missing here: the node for all classes still wants a row to be ready, held
    // or history. READY comes last because its RecID was raised to 100.
    EXPECT_EQ(listed(StagedClassCondition(StagedClassNode::All)),
              (QStringList{"HELD", "HIST", "READY2", "READY"}));
    EXPECT_EQ(listed(StagedClassCondition(StagedClassNode::Ready)),
              (QStringList{"READY2", "READY"}));
    EXPECT_EQ(listed(StagedClassCondition(StagedClassNode::Held)), QStringList{"HELD"});
    EXPECT_EQ(listed(StagedClassCondition(StagedClassNode::History)), QStringList{"HIST"});
    EXPECT_EQ(DefaultStagedListQuery().sql,
              StagedListQuery(StagedClassCondition(StagedClassNode::Ready), true).sql);

    // An empty condition also lets in the unclassed row and the one without sFlag. This query has
    // no order, so the numbers are sorted before they are compared.
    QStringList all = listed({}, false);
    all.sort();
    EXPECT_EQ(all, (QStringList{"HELD", "HIST", "NEW", "NONE", "READY", "READY2"}));
    EXPECT_FALSE(StagedListQuery({}, false).sql.contains("ORDER BY"));
}

TEST_F(StagedListQueriesTest, GoodsRowsAndTheUnpaidCount)
{
    // The lines are added against their RecNO, so G1 coming first below shows that RecNO decides
    // the order.
    rows::stagedOrder("T1")
        .line(rows::stagedLine("G2", 1).recNo(2))
        .line(rows::stagedLine("G1", 3).recNo(1).price(5))
        .add();
    rows::stagedOrder("U1").unpaid().add();
    rows::stagedOrder("U2").unpaid().postStatus(PostStatusCode::Posted).add();

    // The goods are looked up by the staging key, here "T1-K", not by the platform number.
    const Db::RowSet goods = StagedGoodsRows("T1-K");
    ASSERT_EQ(goods.rowCount(), 2);
    EXPECT_EQ(goods.value(0, "GoodsNO").toString(), "G1");
    EXPECT_EQ(goods.value(0, "GoodsCount").toDouble(), 3.0);
    EXPECT_EQ(goods.value(1, "GoodsNO").toString(), "G2");
    EXPECT_TRUE(StagedGoodsRows("").isEmpty());
    // Every staged row waiting for payment, whatever its state.
    EXPECT_EQ(CountStagedAwaitingPayment(), 2);
}

} // namespace stagedlistqueries_test
