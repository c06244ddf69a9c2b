/*
 * Checks the rows written by the order log and the cash-on-delivery records, read back in RecID
 * order. Both take the operator from the global CurrentOperator, and the log takes its time from
 * the pinned clock, so a test changes these between calls and expects each row to hold the values
 * of its own moment. Empty texts and zero amounts must arrive as values, not as NULL.
 */
#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

TEST(TradeLog, EventsKeepTheirOrderAndOperator)
{
    TestProgramFolder folder;
    AddTradeLog("T1", "录入订单");
    AddTradeLog("T1", "收款结算");
    AddTradeLog("T2", "");
    CurrentOperator = "Excel";
    AddTradeLog("T1", "退款：12.5");
    // This time lies before the 10:00:00 of the earlier rows, so sorting by time would put the
    // last event first; only RecID keeps the order of the calls.
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(8, 5, 9)));
    CurrentOperator.clear();
    AddTradeLog("T1", "发货出库");

    struct Row
    {
        const char *tradeID;
        const char *time;
        const char *user;
        const char *event;
    };
    const Row expected[] = {
        {"T1", "2012-03-19 10:00:00", "", "录入订单"},
        {"T1", "2012-03-19 10:00:00", "", "收款结算"}, // same second, still after by RecID
        {"T2", "2012-03-19 10:00:00", "", ""},
        {"T1", "2012-03-19 10:00:00", "Excel", "退款：12.5"},
        {"T1", "2012-03-19 08:05:09", "", "发货出库"},
    };
    const Db::Rows rows = Db::select(
        MainConnStr, "SELECT TradeID, \"Time\", \"User\", Event FROM zt_TradeLog ORDER BY RecID");
    // The loop below indexes five rows, so a wrong count has to end the test here.
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].value(0).toString(), expected[i].tradeID) << i;
        EXPECT_EQ(rows[i].value(1).toString(), expected[i].time) << i;
        EXPECT_EQ(rows[i].value(2).toString(), expected[i].user) << i;
        EXPECT_EQ(rows[i].value(3).toString(), expected[i].event) << i;
        // toString() gives an empty text for NULL as well, so the empty event of T2 needs this
        // separate check.
        EXPECT_FALSE(rows[i].value(3).isNull()) << i;
    }
}

TEST(TradeLog, CashOnDeliveryRecords)
{
    TestProgramFolder folder;
    CurrentOperator = "店长";
    AddCodRecord("T1", "EMS123", 128.5, "2012-03-19", "EMS", "张三 2件", "备注", "北京 张三");
    // Same order and same parcel number as the first call, to show that a repeated call adds a
    // row.
    AddCodRecord("T1", "EMS123", 0, "2012-03-19", "EMS", "", "", "");
    AddCodRecord("T2", "SF1", 60, "2012-03-20", "顺丰", "s", "r", "a");

    const Db::Rows rows = Db::select(MainConnStr, "SELECT * FROM zt_COD ORDER BY RecID");
    ASSERT_EQ(rows.size(), 3);
    const QSqlRecord &r = rows[0];
    EXPECT_EQ(r.value("TradeID").toString(), "T1");
    EXPECT_EQ(r.value("PackageBill").toString(), "EMS123");
    EXPECT_DOUBLE_EQ(r.value("TradeValue").toDouble(), 128.5);
    EXPECT_EQ(r.value("sndDate").toString(), "2012-03-19");
    EXPECT_EQ(r.value("FreightCorp").toString(), "EMS");
    EXPECT_EQ(r.value("ChargeStatus").toInt(), 0);
    // toInt() turns NULL into 0, so the line above alone would also pass with the column left
    // unset.
    EXPECT_FALSE(r.value("ChargeStatus").isNull());
    EXPECT_EQ(r.value("Summary").toString(), "张三 2件");
    EXPECT_EQ(r.value("Remark").toString(), "备注");
    EXPECT_EQ(r.value("SndTo").toString(), "北京 张三");
    EXPECT_EQ(r.value("Operator").toString(), "店长");

    EXPECT_EQ(rows[1].value("TradeID").toString(), "T1"); // a second record, not a merge
    EXPECT_DOUBLE_EQ(rows[1].value("TradeValue").toDouble(), 0);
    EXPECT_FALSE(rows[1].value("TradeValue").isNull());
    EXPECT_DOUBLE_EQ(rows[2].value("TradeValue").toDouble(), 60);
}
