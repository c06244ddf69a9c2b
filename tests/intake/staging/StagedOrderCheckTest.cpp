/*
 * Runs CheckStagedOrders over the staged rows of one shop and reads the tables back. The pass
 * removes paid rows without a staging key, clears numbers staged twice, sorts the remaining paid
 * rows into ready or held, and marks as handled those whose number is found in API_TBOrderCheck.
 * Where a test sends several cases through it, clear() comes first each time, since rows left from
 * an earlier case would count as duplicates or as unpaid orders of the same buyer. Results are
 * compared as text, from staged() for the rows and logRows() for the log.
 */
#include "core/AppGlobals.h"
#include "intake/staging/StagedOrderCheck.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace stagedordercheck_test {

const QString kShop = "小店";

class StagedOrderCheckTest : public ::testing::Test
{
protected:
    // Log is emptied too, because the tests compare its whole content after a pass.
    void clear()
    {
        for (const char *table : {"qv_TradeLog", "qv_OrderDetail", "API_TBOrderCheck", "Log"})
            Db::exec(MainConnStr, QString("DELETE FROM ") + table);
    }

    // Adds one row whose value may hold several numbers, such as "9188812345678,77"; the check
    // looks for a number inside the value.
    static void listAsHandled(const QString &numbers)
    {
        Db::insertRow(MainConnStr, "API_TBOrderCheck", {{"sTradeNO", numbers}});
    }

    // Every staged row as "number/shop/GetStatus/PostStatus/sFlag", in RecID order; an empty
    // code shows as "-".
    static QStringList staged()
    {
        return rows::stagedRows({"TradeNO", "ShopName"}, {"GetStatus", "PostStatus", "sFlag"});
    }

    // The time is part of the text, which works because the clock of the test folder stands still.
    static QStringList logRows()
    {
        return rows::cellTexts(
            Db::select(MainConnStr, "SELECT \"Time\", Shop, Event, Error FROM Log"));
    }

    TestProgramFolder folder; // the clock stands at 2012-03-19 10:00:00
};

TEST_F(StagedOrderCheckTest, PaidOrdersAreClassedAndListedOnesHandledInOnePass)
{
    using Setup = std::function<void(rows::StagedOrderRow &)>;
    // Leaves the row as the loop sets it up: paid, complete, unsubmitted and in class 1.
    const auto keep = [](rows::StagedOrderRow &) {};
    // Class 1 is ready and 2 is held; GetStatus goes from 4 to 5 when the number is listed. The
    // two are independent, hence "5/0/2" for a row both listed and held. An unpaid order holds the
    // paid one only from tomorrow on: with the clock at 2012-03-19, one of 23:00 that day does
    // not. Most "untouched" cases list the number as well, so a row that stays at 4 was passed
    // over by the check and did not merely lack a match.
    const struct
    {
        const char *what;
        Setup paid;
        QString unpaidTime; // the buyer's unpaid order, when given
        QString checkList;  // a value of API_TBOrderCheck, when given
        QString expected;   // GetStatus/PostStatus/sFlag of the paid row afterwards
    } cases[] = {
        {"ready", keep, {}, {}, "4/0/1"},
        {"held by an unpaid order dated tomorrow", keep, "2012-03-20 08:00:00", {}, "4/0/2"},
        {"not held by an unpaid order dated today", keep, "2012-03-19 23:00:00", {}, "4/0/1"},
        {"not held by an unpaid order dated yesterday", keep, "2012-03-18 08:00:00", {}, "4/0/1"},
        {"held again once the unpaid order is gone", [](auto &r) { r.flag(2); }, {}, {}, "4/0/1"},
        {"listed inside a longer value", keep, {}, "9188812345678,77", "5/0/1"},
        {"listed and held", keep, "2012-03-21", "188812345678", "5/0/2"},
        {"not listed: only part of the number", keep, {}, "18881234", "4/0/1"},
        {"unclassed", [](auto &r) { r.flag(0); }, {}, {}, "4/0/1"},
        {"waiting for the seller",
         [](auto &r) { r.status("等待卖家发货").flag(0); },
         {},
         {},
         "4/0/1"},
        {"cash on delivery", [](auto &r) { r.status("货到付款").flag(0); }, {}, {}, "4/0/1"},
        {"history class untouched", [](auto &r) { r.flag(3); }, {}, "188812345678", "4/0/3"},
        {"refunded class untouched", [](auto &r) { r.flag(4); }, {}, "188812345678", "4/0/4"},
        {"no class untouched", [](auto &r) { r.without("sFlag"); }, {}, "188812345678", "4/0/-"},
        {"submitted untouched",
         [](auto &r) { r.postStatus(1).flag(0); },
         {},
         "188812345678",
         "4/1/0"},
        {"empty PostStatus untouched",
         [](auto &r) { r.without("PostStatus").flag(0); },
         {},
         "188812345678",
         "4/-/0"},
        {"not complete untouched",
         [](auto &r) { r.getStatus(3).flag(0); },
         {},
         "188812345678",
         "3/0/0"},
        {"finished on the platform untouched",
         [](auto &r) { r.status("交易成功").flag(0); },
         {},
         "188812345678",
         "4/0/0"},
        {"another shop untouched",
         [](auto &r) { r.shop("别家").flag(0); },
         {},
         "188812345678",
         "4/0/0"},
    };
    for (const auto &c : cases) {
        clear();
        // The paid row is added before the unpaid one and so comes first in RecID order, which is
        // how the result is picked out below.
        rows::StagedOrderRow paid = rows::stagedOrder("188812345678");
        paid.shop(kShop).buyer("买家").receiver("张三").flag(1);
        // Runs after the defaults, so a case can replace the class, the status or the shop.
        c.paid(paid);
        paid.add();
        // The unpaid order stands under another shop: buyer and receiver tie it to the paid one,
        // not the shop.
        if (!c.unpaidTime.isEmpty())
            rows::stagedOrder("288800000001")
                .unpaid()
                .shop("别家")
                .buyer("买家")
                .receiver("张三")
                .tradeTime(c.unpaidTime)
                .add();
        if (!c.checkList.isEmpty())
            listAsHandled(c.checkList);

        CheckStagedOrders(kShop);

        // Cuts off number and shop and keeps the three codes: "188812345678/小店/4/0/1" gives
        // "4/0/1". If the row were gone, value(0) would give an empty text and the comparison
        // would fail without reading past the end.
        EXPECT_EQ(staged().value(0).section(u'/', 2), c.expected) << c.what;
        EXPECT_TRUE(logRows().isEmpty()) << c.what;
    }
}

TEST_F(StagedOrderCheckTest, TheCheckListMatchesTheNumberLiterally)
{
    listAsHandled("AB12%34");
    listAsHandled("X_Y");
    listAsHandled("T-9001-");
    // The number sought must not act as a pattern: with % as a wildcard, "X%" would be found in
    // "X_Y". Letter case does not count, so "t-9001" is found in "T-9001-", and the text around a
    // number does not matter.
    const struct
    {
        const char *number;
        bool listed;
    } cases[] = {
        {"12%34", true}, {"12%3", true}, {"1234", false},  {"X_Y", true},   {"XY", false},
        {"X%", false},   {"9001", true}, {"t-9001", true}, {"9002", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsInOrderCheckList(c.number), c.listed) << c.number;
}

TEST_F(StagedOrderCheckTest, ANumberStagedTwiceKeepsOnlyACopyAlreadyMadeIntoAnOrder)
{
    using Row = std::function<void()>;
    const auto row = [](const char *number, const QString &shop, int postStatus) {
        // Captures by value, because the row is added later, in the loop, when the shop parameter
        // no longer exists.
        return [=] { rows::stagedOrder(number).shop(shop).postStatus(postStatus).add(); };
    };
    // A number is a duplicate when the checked shop holds it at least twice; then its rows go
    // under other shops too. One copy survives if its PostStatus is above 0, with 2 preferred to
    // 1. So 1, 2, 0 leaves the row with 2, and 0, 0 leaves nothing.
    const struct
    {
        const char *what;
        QList<Row> rows;
        QStringList left;
        bool logged;
    } cases[] = {
        {"no copy submitted: every row goes",
         {row("T1", kShop, 0), row("T1", kShop, 0), row("T2", kShop, 0)},
         {"T2/小店/4/0/1"},
         true},
        {"the submitted copy stays",
         {row("T1", kShop, 0), row("T1", kShop, 1)},
         {"T1/小店/4/1/1"},
         true},
        {"the shipped copy wins over a submitted one",
         {row("T1", kShop, 1), row("T1", kShop, 2), row("T1", kShop, 0)},
         {"T1/小店/4/2/1"},
         true},
        {"of two submitted copies the older stays",
         {row("T1", kShop, 1), row("T1", kShop, 1)},
         {"T1/小店/4/1/1"},
         true},
        {"rows of the number under another shop go too",
         {row("T1", "别家", 0), row("T1", kShop, 0), row("T1", kShop, 1)},
         {"T1/小店/4/1/1"},
         true},
        {"a submitted copy under another shop is the one kept",
         {row("T1", "别家", 1), row("T1", kShop, 0), row("T1", kShop, 0)},
         {"T1/别家/4/1/1"},
         true},
        {"once per shop and once elsewhere is no duplicate",
         {row("T1", "别家", 0), row("T1", kShop, 0)},
         {"T1/别家/4/0/1", "T1/小店/4/0/1"},
         false},
        {"another shop's duplicates are its own business",
         {row("T1", "别家", 0), row("T1", "别家", 0), row("T2", kShop, 0)},
         {"T1/别家/4/0/1", "T1/别家/4/0/1", "T2/小店/4/0/1"},
         false},
        {"numbers differing in letter case are one number",
         {row("ab1", kShop, 1), row("AB1", kShop, 0)},
         {"ab1/小店/4/1/1"},
         true},
        {"two numbers, one log row",
         {row("T1", kShop, 0), row("T1", kShop, 0), row("T2", kShop, 1), row("T2", kShop, 0)},
         {"T2/小店/4/1/1"},
         true},
    };
    for (const auto &c : cases) {
        clear();
        // The rows are written here, after clear(), and in the order of the case.
        for (const Row &add : c.rows)
            add();
        CheckStagedOrders(kShop);
        EXPECT_EQ(staged(), c.left) << c.what;
        // One log row covers the whole pass, however many numbers were cleared.
        const QStringList expectedLog =
            c.logged ? QStringList{"2012-03-19 10:00:00|小店|处理重复订单|处理重复订单"}
                     : QStringList{};
        EXPECT_EQ(logRows(), expectedLog) << c.what;
    }
}

TEST_F(StagedOrderCheckTest, PaidRowsWithoutAStagingKeyAreRemoved)
{
    // A row goes when three things meet: status 买家已付款 or 货到付款, GetStatus 0 or 4, and no key. A row
    // at 1 or 3 is still being read in and may yet get its key.
    const struct
    {
        const char *what;
        const char *status;
        int getStatus;
        // An invalid QVariant is stored as NULL, QString("") as an empty text; both count as no
        // key.
        QVariant key;
        QString shop;
        bool removed;
    } cases[] = {
        {"paid, complete, no key", "买家已付款", 4, QVariant(), kShop, true},
        {"paid, listed, empty key", "买家已付款", 0, QString(""), kShop, true},
        {"cash on delivery", "货到付款", 4, QVariant(), kShop, true},
        {"waiting for the seller stays", "等待卖家发货", 4, QVariant(), kShop, false},
        {"unpaid placeholder stays", "等待买家付款", 1, QVariant(), kShop, false},
        {"being read stays", "买家已付款", 1, QVariant(), kShop, false},
        {"details written stays", "买家已付款", 3, QVariant(), kShop, false},
        {"with a key stays", "买家已付款", 4, QString("K1"), kShop, false},
        {"another shop's stays", "买家已付款", 4, QVariant(), "别家", false},
    };
    for (const auto &c : cases) {
        clear();
        // Class 3 is left alone by the classing, so the outcome rests on the removal rule.
        rows::stagedOrder("T1")
            .status(c.status)
            .getStatus(c.getStatus)
            .set("OrderID", c.key)
            .shop(c.shop)
            .flag(3)
            .add();
        CheckStagedOrders(kShop);
        EXPECT_EQ(rows::countRows("qv_TradeLog"), c.removed ? 0 : 1) << c.what;
        // Unlike the clearing of duplicates, this removal leaves no log row.
        EXPECT_TRUE(logRows().isEmpty()) << c.what;
    }
}

TEST_F(StagedOrderCheckTest, AShopWithoutStagedRowsChangesNothing)
{
    // The other shop gets something for each step of the pass to act on: a number staged twice, an
    // empty key, an unpaid order dated tomorrow and a listed number. None of it may change while a
    // different shop is checked.
    rows::stagedOrder("T1").shop("别家").flag(0).line("G1", 1).add();
    rows::stagedOrder("T1").shop("别家").add();
    rows::stagedOrder("T2").shop("别家").key("").add();
    rows::stagedOrder("U1").unpaid().shop("别家").tradeTime("2012-03-20").add();
    listAsHandled("T1");
    const QStringList before = staged();

    CheckStagedOrders(kShop);

    EXPECT_EQ(staged(), before);
    EXPECT_EQ(rows::countRows("qv_OrderDetail"), 1);
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(StagedOrderCheckTest, QuotesInShopAndBuyerAreOrdinaryCharacters)
{
    // An apostrophe pasted into SQL text would end the literal early, so shop, buyer and receiver
    // each carry one.
    const QString shop = "O'Neil's 店";
    rows::stagedOrder("T1").shop(shop).buyer("买'家").receiver("张'三").flag(0).add();
    rows::stagedOrder("U1")
        .unpaid()
        .shop(shop)
        .buyer("买'家")
        .receiver("张'三")
        .tradeTime("2012-03-20")
        .add();
    // Staged twice and not submitted, so both rows go and one log row is written.
    rows::stagedOrder("T2").shop(shop).add();
    rows::stagedOrder("T2").shop(shop).add();

    CheckStagedOrders(shop);

    // T1 moves from class 0 to 2, which shows that the quoted buyer and receiver were matched to
    // those of U1, dated the day after the clock.
    EXPECT_EQ(staged(), QStringList({"T1/O'Neil's 店/4/0/2", "U1/O'Neil's 店/1/0/-"}));
    EXPECT_EQ(logRows().size(), 1);
}

} // namespace stagedordercheck_test
