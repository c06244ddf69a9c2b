// The statistics that list rows (the shipping announcement, the order ranking, the points and
// pre-deposit reports, the customer ranking, the sales detail's count) read each row from an
// index that holds what they list, in their order, rather than the whole row from wherever it
// lies. A new shop has those indexes; an older file gets them when it is opened, and loses the
// forms they replace.

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/MainSetup.h"
#include "statistics/CustomerLedgers.h"
#include "statistics/CustomerRanking.h"
#include "statistics/SellDetail.h"
#include "statistics/ShippingTexts.h"
#include "statistics/TradeRanking.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace listingindexestest {

const QStringList ListingIndexes = {QStringLiteral("zt_Trade_sndTime_notice"),
                                    QStringLiteral("zt_Trade_overTime_ranking"),
                                    QStringLiteral("zt_CustomerScore_Month_rows"),
                                    QStringLiteral("zt_preDeposit_Month_rows"),
                                    QStringLiteral("zt_Customer_ranking"),
                                    QStringLiteral("zt_Trade_sndTime_ID_TradeStatus")};
// The forms they replace: the customer-first ones the ledgers read every entry of whatever the
// period from, and the sales detail's without the stage.
const QStringList RetiredIndexes = {QStringLiteral("zt_CustomerScore_Customer_rows"),
                                    QStringLiteral("zt_preDeposit_Customer_rows"),
                                    QStringLiteral("zt_Trade_sndTime_ID")};

bool hasIndex(const QString &name)
{
    return Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?",
                      {name});
}

TEST(ListingIndexesTest, ANewShopHasTheListingIndexes)
{
    TestProgramFolder folder;
    for (const QString &name : ListingIndexes)
        EXPECT_TRUE(hasIndex(name)) << name.toStdString();
    for (const QString &name : RetiredIndexes)
        EXPECT_FALSE(hasIndex(name)) << name.toStdString();
}

// A file from before them: the start-up makes them from the rows the file holds and drops the
// old forms; the next start changes nothing.
TEST(ListingIndexesTest, AnOlderFileGetsThemWhenOpenedAndLosesTheOldForms)
{
    TestProgramFolder folder;
    rows::customer("amy").name("艾米").add();
    Db::insertRow(MainConnStr, "zt_CustomerScore",
                  {{"Customer", "amy"}, {"Date", "2012-03-10 09:30:00"}, {"Score", 12}});
    for (const QString &name : ListingIndexes)
        Db::exec(MainConnStr, "DROP INDEX " + name);
    Db::exec(MainConnStr, "CREATE INDEX zt_CustomerScore_Customer_rows ON zt_CustomerScore "
                          "(Customer, \"Date\", Score, Remark)");
    Db::exec(MainConnStr, "CREATE INDEX zt_preDeposit_Customer_rows ON zt_preDeposit (Customer, "
                          "\"Date\", \"Type\", \"Value\", remark, Remaining)");
    Db::exec(MainConnStr, "CREATE INDEX zt_Trade_sndTime_ID ON zt_Trade (sndTime, ID)");

    ApplySchemaPatches();
    for (const QString &name : ListingIndexes)
        EXPECT_TRUE(hasIndex(name)) << name.toStdString();
    for (const QString &name : RetiredIndexes)
        EXPECT_FALSE(hasIndex(name)) << name.toStdString();
    const Db::RowSet entries =
        ReadCustomerLedger(CustomerLedgerKind::Score, {{2012, 3, 1}, {2012, 3, 19}});
    ASSERT_EQ(entries.rowCount(), 1);
    EXPECT_EQ(entries.value(0, "Name").toString(), "艾米");

    const QString schema = "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                           "WHERE type = 'index' ORDER BY name)";
    const QString before = Db::scalar(MainConnStr, schema).toString();
    ApplySchemaPatches();
    EXPECT_EQ(Db::scalar(MainConnStr, schema).toString(), before);
}

// Each listing reads the index that holds every column it reads, in the order it lists them
// (SQLite sorts nothing), and no order or customer row.
TEST(ListingIndexesTest, EachListingReadsItsIndexAlone)
{
    TestProgramFolder folder;
    const LedgerPeriod march{{2012, 3, 1}, {2012, 3, 19}};
    SellDetailFilter detail;
    detail.period = march;
    const struct
    {
        const char *listing;
        BoundSql statement;
        const char *index;
    } cases[] = {
        {"发货公告", ShippedOrdersStatement(march), "zt_Trade_sndTime_notice"},
        {"业务排行", RankedOrdersStatement(march), "zt_Trade_overTime_ranking"},
        {"积分增减报表", CustomerLedgerStatement(CustomerLedgerKind::Score, march),
         "zt_CustomerScore_Month_rows"},
        {"预存款进出报表", CustomerLedgerStatement(CustomerLedgerKind::PreDeposit, march),
         "zt_preDeposit_Month_rows"},
        {"客户排行", {CustomerRankingStatement(), {}}, "zt_Customer_ranking"},
        {"销售明细账's count",
         CountRowsSql(QStringLiteral("zt_TradeGoods"), SellDetailLineCondition(detail)),
         "zt_Trade_sndTime_ID_TradeStatus"},
    };
    for (const auto &c : cases) {
        const QString plan = QueryPlan(MainConnStr, c.statement);
        SCOPED_TRACE(std::string(c.listing) + "\n" + plan.toStdString());
        EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX ") + c.index));
        EXPECT_FALSE(plan.contains("TEMP B-TREE"));
        for (const QString &step : plan.split(u'\n')) {
            if (step.startsWith("SCAN") || step.startsWith("SEARCH"))
                EXPECT_TRUE(step.contains("USING COVERING INDEX")) << step.toStdString();
        }
    }
}

// The ledgers take a period's entries from the ranges of its months: whatever their dates hold,
// they list exactly the entries a plain comparison of the date with the period finds, at the
// ends of months and years too.
TEST(ListingIndexesTest, LedgerMonthsHoldEveryEntryOfThePeriod)
{
    TestProgramFolder folder;
    rows::customer("amy").add();
    const QStringList dates = {"2011-12-31 23:59:59",
                               "2012-01-01",
                               "2012-01-01 00:00:00",
                               "2012-01-31 18:00:00",
                               "2012-02",
                               "2012-02-01",
                               "2012-02-29 12:00:00",
                               "2012-03-01 08:00:00",
                               "2012-3-5",
                               "",
                               "2012-12-31 10:00:00",
                               "2013-01-01 00:00:00"};
    for (const QString &date : dates) {
        Db::insertRow(MainConnStr, "zt_CustomerScore",
                      {{"Customer", "amy"}, {"Date", date}, {"Score", 1}, {"Remark", date}});
        Db::insertRow(MainConnStr, "zt_preDeposit",
                      {{"Customer", "amy"}, {"Date", date}, {"Type", "存"}, {"remark", date}});
    }
    Db::insertRow(MainConnStr, "zt_CustomerScore", {{"Customer", "amy"}, {"Score", 1}});
    const LedgerPeriod periods[] = {
        {{2012, 1, 1}, {2012, 1, 31}},  {{2012, 1, 31}, {2012, 2, 1}},
        {{2012, 2, 1}, {2012, 2, 29}},  {{2011, 12, 31}, {2013, 1, 1}},
        {{2012, 3, 1}, {2012, 12, 31}}, {{2012, 2, 2}, {2012, 2, 1}},
        {{2012, 3, 5}, {2012, 3, 5}},
    };
    for (const CustomerLedgerKind kind :
         {CustomerLedgerKind::Score, CustomerLedgerKind::PreDeposit}) {
        const QString table =
            kind == CustomerLedgerKind::Score ? "zt_CustomerScore" : "zt_preDeposit";
        for (const LedgerPeriod &period : periods) {
            SCOPED_TRACE((table + " " + period.startText() + " " + period.endText()).toStdString());
            QStringList plain;
            for (const QSqlRecord &row :
                 Db::select(MainConnStr,
                            "SELECT RecID FROM " + table +
                                " WHERE \"Date\" >= ? AND \"Date\" < ? ORDER BY RecID DESC",
                            {period.startText(), period.endText()}))
                plain << row.value(0).toString();
            const Db::RowSet listed = ReadCustomerLedger(kind, period);
            QStringList keys;
            for (int row = 0; row < listed.rowCount(); ++row)
                keys << listed.value(row, "RecID").toString();
            EXPECT_EQ(keys, plain);
        }
    }
}

} // namespace listingindexestest
