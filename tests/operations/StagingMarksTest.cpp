#include "core/AppGlobals.h"
#include "operations/StagingMarks.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace stagingmarks_test {

struct StagingRow
{
    QString tradeNo;
    int postStatus;
    QString style;
    QString waybill;
};

const QList<StagingRow> kStagingRows = {
    {"1234567890", 1, "", ""}, {"2222222222", 2, "圆通", "OLD-1"}, {"3333333333", 0, "", ""},
    {"4444444444", 1, "", ""}, {"4444444444", 1, "", ""}, // the same platform number twice
    {"123456789", 1, "", ""},  {"1234567甲9", 1, "", ""}, // 9 characters, 10 GBK bytes
};

class StagingMarksTest : public ::testing::Test
{
protected:
    void resetStaging()
    {
        Db::exec(MainConnStr, "DELETE FROM qv_TradeLog");
        for (const StagingRow &row : kStagingRows) {
            Db::insertRow(MainConnStr, "qv_TradeLog",
                          {{"TradeNO", row.tradeNo},
                           {"PostStatus", row.postStatus},
                           {"SndStyle2", row.style},
                           {"SndID", row.waybill}});
        }
    }

    // Every staging row that differs from how it was set up, with its new state.
    QStringList changedRows()
    {
        QStringList changed;
        const Db::Rows rows =
            Db::select(MainConnStr,
                       "SELECT TradeNO,PostStatus,SndStyle2,SndID FROM qv_TradeLog ORDER BY RecID");
        for (int i = 0; i < rows.size(); ++i) {
            const StagingRow &before = kStagingRows.at(i);
            const QSqlRecord &r = rows.at(i);
            const StagingRow now{r.value(0).toString(), r.value(1).toInt(), r.value(2).toString(),
                                 r.value(3).toString()};
            if (now.postStatus != before.postStatus || now.style != before.style ||
                now.waybill != before.waybill)
                changed << QString("%1:%2:%3:%4")
                               .arg(now.tradeNo)
                               .arg(now.postStatus)
                               .arg(now.style, now.waybill);
        }
        return changed;
    }

    TestProgramFolder folder;
};

TEST_F(StagingMarksTest, MarkTradesShippedMarksTheOneMatchingOrderRowOfEachNumber)
{
    const struct
    {
        const char *list;
        const char *style;
        const char *waybill;
        QStringList changed;
    } cases[] = {
        {"123456789", "申通", "W1", {}},
        {"1234567890", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"1234567甲9", "申通", "W1", {"1234567甲9:2:申通:W1"}},
        {"1234567890,,2222222222", "申通", "W1", {"1234567890:2:申通:W1", "2222222222:2:申通:W1"}},
        {",1234567890,", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"1234567890, 2222222222", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"4444444444", "申通", "W1", {}},
        {"3333333333,1234567890", "申通", "W1", {"1234567890:2:申通:W1"}},
        {"1234567890,2222222222", "申通", "", {}},
        {"1234567890,2222222222", "", "W1", {}},
        {"9999999999", "申通", "W1", {}},
    };
    for (const auto &c : cases) {
        resetStaging();
        MarkTradesShipped(c.list, c.style, c.waybill);
        EXPECT_EQ(changedRows(), c.changed) << c.list << " / " << c.style << " / " << c.waybill;
    }
}

TEST_F(StagingMarksTest, UnmarkTradesShippedOnlyTakesOffShippedMarks)
{
    const struct
    {
        const char *list;
        QStringList changed;
    } cases[] = {
        {"2222222222", {"2222222222:1::"}},
        {"1234567890,,2222222222", {"2222222222:1::"}},
        {"1234567890", {}},
        {"3333333333", {}},
        {"222222222", {}},
    };
    for (const auto &c : cases) {
        resetStaging();
        UnmarkTradesShipped(c.list);
        EXPECT_EQ(changedRows(), c.changed) << c.list;
    }
}

TEST_F(StagingMarksTest, ShopCommissionIsTheRateOfTheAmount)
{
    rows::shop("小店").costRate(0.05).add();
    EXPECT_DOUBLE_EQ(GetShopCostRate("小店", 200), 10.0);
    EXPECT_DOUBLE_EQ(GetShopCostRate("别家", 200), 0.0);
}

TEST_F(StagingMarksTest, RefuseBlackListFollowsTheSettingsRow)
{
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    EXPECT_FALSE(GetRefuseBlackList());
    Db::insertRow(MainConnStr, "zt_baseInfo", {{"bRefuseBlackList", 1}});
    EXPECT_TRUE(GetRefuseBlackList());
}

TEST_F(StagingMarksTest, NewBuyerBecomesACustomerOfTheSpider)
{
    EXPECT_EQ(FindOrCreateOrderCustomer("O'Neil", "张三", "杭州", "a@b.cn", "0571-1", "文一路1号",
                                        "310000", "浙江", "西湖区"),
              1);
    const Db::Rows rows = Db::select(
        MainConnStr, "SELECT customerID,Name,py,City,eMail,Tel,Adr,Zip,province,Area,RegTime,"
                     "Operator,Class,memberGrade FROM zt_Customer");
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord &r = rows.first();
    EXPECT_EQ(r.value("customerID").toString(), "O'Neil");
    EXPECT_EQ(r.value("py").toString(), "ZS");
    EXPECT_EQ(r.value("RegTime").toString(), "2012-03-19");
    EXPECT_EQ(r.value("Operator").toString(), "蜘蛛");
    EXPECT_EQ(r.value("Area").toString(), "西湖区");
    EXPECT_TRUE(r.value("Class").isNull());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // A known buyer is never changed by the order's data.
    EXPECT_EQ(FindOrCreateOrderCustomer("O'Neil", "李四", "上海", "", "", "", "", "", ""), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Customer").toInt(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT Name FROM zt_Customer").toString(), "张三");
}

TEST_F(StagingMarksTest, BlackListedBuyerIsRefusedOnlyWhileTheSettingsSaySo)
{
    rows::customer("坏人").blacklisted().add();
    rows::customer("好人").blacklisted(false).add();
    const struct
    {
        const char *nickname;
        bool refuse;
        int result;
        QStringList messages;
    } cases[] = {
        {"坏人", true, 0, {"黑名单客户，被阻止！"}},
        {"坏人", false, 1, {}},
        {"好人", true, 1, {}},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
        Db::insertRow(MainConnStr, "zt_baseInfo", {{"bRefuseBlackList", c.refuse ? 1 : 0}});
        folder.dialogs().clear();
        EXPECT_EQ(FindOrCreateOrderCustomer(c.nickname, "", "", "", "", "", "", "", ""), c.result)
            << c.nickname << c.refuse;
        EXPECT_EQ(folder.dialogs().texts(), c.messages) << c.nickname << c.refuse;
    }
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Customer").toInt(), 2);
}

} // namespace stagingmarks_test
