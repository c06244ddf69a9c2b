/*
 * Checks how an edited order and its customer are read as text, compared with their loaded copies,
 * and written back with a log entry. Each save test takes a TradeDetailEdits holding the loaded
 * rows beside the edited ones, changes some fields, calls SaveTradeDetail and then reads the
 * tables directly. The difference between the two copies decides which columns are written, so a
 * test must load before it edits. Order, customer and log entry succeed or fail together. The last
 * test covers the value checks and money formatting without a database.
 */
#include "core/AppGlobals.h"
#include "order/registration/TradeDetailSave.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class TradeDetailSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows::customer("buyer").name("张三").tel("0571-1").set("Zip", "310000").add();
        // The apostrophe in the ID makes the reads and saves of this order fail if the key is ever
        // pasted into SQL unbound. The stored customer name differs from the customer's own name,
        // which shows later whether a save replaced it.
        rows::order("o'1")
            .number("JY-1")
            .customer("buyer")
            .customerName("旧名")
            .receiver("张三")
            .total(100)
            .postage(10)
            .tradeValue(110)
            .tradeTime("2012-03-01 09:30:00")
            .set("PostID", "P1")
            .add();
    }

    // The rows as the window reads them, unedited.
    static TradeDetailEdits loaded(bool withCustomer)
    {
        // Both copies start equal, so an untouched field counts as unchanged. Without the
        // customer, loadedCustomer stays empty, and a save then has to leave the customer's row
        // and the order's customer name alone. The dereferences rely on the rows inserted by
        // SetUp.
        TradeDetailEdits edits;
        edits.loadedOrder = ReadTradeDetailOrder("o'1");
        edits.order = *edits.loadedOrder;
        if (withCustomer) {
            edits.loadedCustomer = ReadTradeDetailCustomer(edits.order.CustomerID);
            edits.customer = *edits.loadedCustomer;
        }
        return edits;
    }

    static QStringList logEvents()
    {
        QStringList events;
        // RecID order is the order of writing, so a test can compare the list directly.
        for (const QSqlRecord &row :
             Db::select(MainConnStr, "select TradeID, Event from zt_TradeLog order by RecID"))
            events.append(row.value(0).toString() + "|" + row.value(1).toString());
        return events;
    }

    TestProgramFolder folder;
};

TEST_F(TradeDetailSaveTest, ReadsTheOrderAndItsCustomerAsText)
{
    const std::optional<TradeDetailOrder> order = ReadTradeDetailOrder("o'1");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->ID, "o'1");
    EXPECT_EQ(order->TradeNO, "JY-1");
    EXPECT_EQ(order->Total, "100");
    EXPECT_EQ(order->TradeValue, "110");
    EXPECT_EQ(order->TradeTime, "2012-03-01 09:30:00");
    EXPECT_EQ(order->RcvValue, "0");
    EXPECT_EQ(order->Remark, "");
    // The customer is stored as "buyer", so this lookup must ignore letter case.
    const std::optional<TradeDetailCustomer> customer = ReadTradeDetailCustomer("BUYER");
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->Name, "张三");
    EXPECT_EQ(customer->Zip, "310000");
    // A mere beginning of the ID must not match, and the quote in it must not break the statement.
    EXPECT_FALSE(ReadTradeDetailOrder("o'"));
    EXPECT_FALSE(ReadTradeDetailCustomer("nobody' OR '1'='1"));
}

// Only the columns the user changed are written: a column another program changed meanwhile
// keeps its new value. The log entry comes with every save.
TEST_F(TradeDetailSaveTest, WritesTheChangedColumnsAndLogs)
{
    TradeDetailEdits edits = loaded(true);
    // These two updates stand for another program writing after the window has loaded. Neither
    // column is edited below, so P2 and 999 have to survive the save.
    Db::exec(MainConnStr, "update zt_Trade set PostID = 'P2' where ID = ?", {"o'1"});
    Db::exec(MainConnStr, "update zt_Customer set QQ = '999' where customerID = 'buyer'");
    // The edits cover the conversions made on writing. Money is rounded to four decimals,
    // 120.123456 to 120.1235; a short date gains its zeros, 2012-3-5 to 2012-03-05; a time without
    // seconds gets ":00"; an emptied number becomes NULL; and sndTime keeps text that is no date
    // at all.
    edits.order.Total = "120.123456";
    edits.order.TradeTime = "2012-3-5";
    edits.order.PayTime = "2012-03-06 08:05";
    edits.order.sndTime = "下周";
    edits.order.otherFee = "";
    edits.order.Remark = "改过";
    edits.customer.Tel = "13900000001";
    SaveTradeDetail(edits);

    const QSqlRecord order = rows::record("zt_Trade", "ID", "o'1");
    EXPECT_DOUBLE_EQ(order.value("Total").toDouble(), 120.1235);
    EXPECT_EQ(order.value("TradeTime").toString(), "2012-03-05");
    EXPECT_EQ(order.value("PayTime").toString(), "2012-03-06 08:05:00");
    EXPECT_EQ(order.value("sndTime").toString(), "下周");
    EXPECT_TRUE(order.value("otherFee").isNull());
    EXPECT_EQ(order.value("Remark").toString(), "改过");
    EXPECT_EQ(order.value("PostID").toString(), "P2");
    // The order takes this name from the loaded customer although nobody edited it.
    EXPECT_EQ(order.value("CustomerName").toString(), "张三");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Tel").toString(), "13900000001");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "QQ").toString(), "999");
    EXPECT_EQ(logEvents(), QStringList{"o'1|修改订单"});
    // The expected time is a constant, so this check depends on the program clock standing still
    // at that moment under test.
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", "o'1", "Time").toString(),
              "2012-03-19 10:00:00");
}

TEST_F(TradeDetailSaveTest, NothingChangedStillLogsOnce)
{
    const QSqlRecord before = rows::record("zt_Trade", "ID", "o'1");
    SaveTradeDetail(loaded(false));
    const QSqlRecord after = rows::record("zt_Trade", "ID", "o'1");
    // Comparing column by column names the one that changed when the check fails.
    for (int i = 0; i < before.count(); ++i)
        EXPECT_EQ(before.value(i), after.value(i)) << before.fieldName(i).toStdString();
    EXPECT_EQ(logEvents(), QStringList{"o'1|修改订单"});
}

TEST_F(TradeDetailSaveTest, CustomerNameAndNicknameRules)
{
    // Plain blanks and tabs are trimmed from the ends, but the full-width space after 三 stays, so
    // QString::trimmed, which removes it too, would not pass. A name of blanks leaves the order's
    // old name standing, whereas a nickname is written even when empty.
    const struct
    {
        bool customerShown;
        const char *name;     // 姓名 as edited
        const char *nickname; // 网名 as edited
        const char *customerName;
        const char *customerId;
    } cases[] = {
        {false, "", "buyer", "旧名", "buyer"},
        {true, " 张 三　 ", "buyer", "张 三　", "buyer"},
        {true, "   ", "buyer", "旧名", "buyer"},
        {true, "张三", "  buyer2\t", "张三", "buyer2"},
        // A cleared nickname is written as it stands.
        {false, "", "", "旧名", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nickname);
        // The order is put back for each case because the previous save changed it. loaded(true)
        // also needs CustomerID to name an existing customer, or it would dereference an empty
        // optional.
        Db::exec(MainConnStr,
                 "update zt_Trade set CustomerName = '旧名', CustomerID = 'buyer' where ID = ?",
                 {"o'1"});
        TradeDetailEdits edits = loaded(c.customerShown);
        edits.customer.Name = QString::fromUtf8(c.name);
        edits.order.CustomerID = QString::fromUtf8(c.nickname);
        SaveTradeDetail(edits);
        EXPECT_EQ(rows::orderValue("o'1", "CustomerName").toString(),
                  QString::fromUtf8(c.customerName));
        EXPECT_EQ(rows::orderValue("o'1", "CustomerID").toString(),
                  QString::fromUtf8(c.customerId));
        // The customer's own key never follows the order's.
        EXPECT_EQ(rows::countRows("zt_Customer"), 1);
        // Looked up by RecID, so a changed key would show here instead of making the row
        // impossible to find.
        EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", 1, "customerID").toString(), "buyer");
    }
}

// A failed write leaves neither rows nor the log entry behind.
TEST_F(TradeDetailSaveTest, AFailedWriteLeavesNothing)
{
    for (const char *table : {"zt_Trade", "zt_Customer"}) {
        SCOPED_TRACE(table);
        // The trigger makes the update of one table fail, and the loop tries both. Whichever is
        // written first, one of the rounds therefore fails after another write has already been
        // made, and that write must be rolled back.
        Db::exec(MainConnStr, QStringLiteral("create trigger refuse before update on %1 begin "
                                             "select raise(abort, 'write refused'); end")
                                  .arg(table));
        TradeDetailEdits edits = loaded(true);
        edits.order.Remark = "改过";
        edits.customer.Tel = "1";
        EXPECT_THROW(SaveTradeDetail(edits), Db::SqlError);
        // Dropped before the next round, which creates a trigger of the same name.
        Db::exec(MainConnStr, "drop trigger refuse");
        EXPECT_EQ(rows::orderValue("o'1", "Remark").toString(), "");
        EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "Tel").toString(), "0571-1");
        EXPECT_TRUE(logEvents().isEmpty());
    }
}

TEST_F(TradeDetailSaveTest, ARefusedValueWritesNothing)
{
    TradeDetailEdits edits = loaded(false);
    // This edit is valid on its own. It must still not reach the table, because the weight beside
    // it is refused.
    edits.order.Remark = "改过";
    edits.order.weight = "1,5";
    EXPECT_THROW(SaveTradeDetail(edits), std::runtime_error);
    EXPECT_EQ(rows::orderValue("o'1", "Remark").toString(), "");
    EXPECT_TRUE(logEvents().isEmpty());
}

TEST_F(TradeDetailSaveTest, WithoutAnOrderNothingIsWritten)
{
    // With loadedOrder empty there is nothing to compare against. The save returns without an
    // exception, a write or a log entry, even though the ID names an existing order.
    TradeDetailEdits edits;
    edits.order.ID = "o'1";
    edits.order.Remark = "改过";
    SaveTradeDetail(edits);
    EXPECT_EQ(rows::orderValue("o'1", "Remark").toString(), "");
    EXPECT_TRUE(logEvents().isEmpty());
}

TEST(TradeDetailValueTest, WhatTheColumnsAccept)
{
    using Kind = TradeDetailValueKind;
    // An empty problem means the value is accepted. Empty numbers and dates pass, as do blanks
    // around a number. 1e300 is a valid double yet refused, and 2012-02-30 has the right shape but
    // is no calendar day.
    const struct
    {
        Kind kind;
        const char *text;
        const char *problem;
    } cases[] = {
        {Kind::Text, "anything 任何", ""},
        {Kind::Number, "", ""},
        {Kind::Number, " 12.5 ", ""},
        {Kind::Number, "-3", ""},
        {Kind::Number, "abc", "“abc”不是有效的数值"},
        {Kind::Number, "1,5", "“1,5”不是有效的数值"},
        {Kind::Number, "1e300", "“1e300”不是有效的数值"},
        {Kind::DateTime, "", ""},
        {Kind::DateTime, "2012-03-05", ""},
        {Kind::DateTime, "2012-03-05 10:20:30", ""},
        {Kind::DateTime, "2012-02-30", "“2012-02-30”不是有效的日期时间"},
        {Kind::DateTime, "明天", "“明天”不是有效的日期时间"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TradeDetailValueProblem(c.kind, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.problem));
    }
    EXPECT_EQ(TradeDetailMoneyText(112.5), "112.5");
    // Four decimals are kept and trailing zeros dropped: 0.1 + 0.2 is 0.30000000000000004 as a
    // double and prints as 0.3, while 2.00004 rounds to 2.0000 and prints as 2.
    EXPECT_EQ(TradeDetailMoneyText(0.1 + 0.2), "0.3");
    EXPECT_EQ(TradeDetailMoneyText(2.00004), "2");
}

} // namespace
