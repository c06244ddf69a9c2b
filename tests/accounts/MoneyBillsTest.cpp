#include "BillSearchFixture.h"

#include "support/AskScript.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/PagedList.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace billsearch_test;

namespace {

// The bill numbers (empty for a per-order record) a search finds, newest first.
QStringList found(const MoneyBillKind &kind, int mode, const QString &text)
{
    const SettlementKind &bills = *kind.settlement;
    QStringList numbers = rows::keysFound(bills.billTable, bills.billNoColumn,
                                          MoneyBillSearchCondition(kind, mode, text));
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Each search mode over collection bills; texts are matched anywhere in the field, "%" and "_"
// as themselves, and a courier's collection record (listed with an empty number) is found by
// its courier and its remark.
TEST(MoneyBillsTest, SearchModesFindCollectionBills)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = CodBills();
    addBill(kind, {"KDDS-1", "2012-03-01", "顺丰", "满50%返", "工行"});
    addBill(kind, {"KDDS-2", "2012-03-02", "申通", "满500返", "O'Brien"});
    addBill(kind, {"KDDS-3", "2012-03-03", "圆通", "", ""});
    addCodRecord("顺丰", "到付");
    collectedOrder("A", "KDDS-3", 10, "SF123");
    collectedOrder("B", "KDDS-2", 10, "YT9");

    const struct
    {
        int mode;
        const char *text;
        QStringList found;
    } cases[] = {
        {MoneyBillAll, "", {"", "KDDS-3", "KDDS-2", "KDDS-1"}},
        {MoneyBillNumber, "KDDS-2", {"KDDS-2"}},
        {MoneyBillNumber, "kdds", {"KDDS-3", "KDDS-2", "KDDS-1"}},
        {MoneyBillCourier, "顺丰", {"", "KDDS-1"}},
        {MoneyBillRemark, "50%", {"KDDS-1"}},
        {MoneyBillRemark, "到付", {""}},
        {MoneyBillAccount, "O'Brien", {"KDDS-2"}},
        {MoneyBillWaybill, "SF1", {"KDDS-3"}},
        {MoneyBillWaybill, "_", {}},
        {MoneyBillFuzzy, "工行", {"KDDS-1"}},
        {MoneyBillFuzzy, "申通", {"KDDS-2"}},
        {MoneyBillFuzzy, "KDDS-3", {"KDDS-3"}},
        {MoneyBillFuzzy, "50%", {"KDDS-1"}},
        {MoneyBillFuzzy, "到付", {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.text);
        EXPECT_EQ(found(kind, c.mode, c.text), c.found);
    }
}

// The postage bills search their own number and the waybills of the orders they paid.
TEST(MoneyBillsTest, SearchModesFindPostageBills)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = PostageBills();
    addBill(kind, {"YZYJ-1", "2012-03-01", "圆通", "", "农行"});
    addBill(kind, {"YZYJ-2", "2012-03-02", "申通"});
    postagePaidOrder("A", "YZYJ-1", 8, "YT77");
    const struct
    {
        int mode;
        const char *text;
        QStringList found;
    } cases[] = {
        {MoneyBillNumber, "YZYJ-2", {"YZYJ-2"}},
        {MoneyBillWaybill, "YT7", {"YZYJ-1"}},
        {MoneyBillAccount, "农行", {"YZYJ-1"}},
        {MoneyBillFuzzy, "yzyj", {"YZYJ-2", "YZYJ-1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.text);
        EXPECT_EQ(found(kind, c.mode, c.text), c.found);
    }
    postagePaidOrder("B", "YZYJ-2", 6, "YT78");
    postagePaidOrder("C", "YZYJ-1", 5, "YT79");
    const Db::RowSet orders = MoneyBillOrders(kind, keyOf("YZYJ-1"));
    ASSERT_EQ(orders.rowCount(), 2);
    EXPECT_EQ(orders.value(0, QStringLiteral("ID")).toString(), QStringLiteral("A"));
    EXPECT_EQ(orders.value(1, QStringLiteral("ID")).toString(), QStringLiteral("C"));
    EXPECT_EQ(orders.value(1, QStringLiteral("PostID")).toString(), QStringLiteral("YT79"));
    EXPECT_TRUE(MoneyBillOrders(kind, QString()).isEmpty());
}

// A fuzzy search joins its tests with OR; its page 2 still holds only matching bills, after
// those of page 1.
TEST(MoneyBillsTest, FuzzySearchPagesHoldOnlyMatchingBills)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = CodBills();
    for (int i = 1; i <= 10; ++i)
        addBill(kind, {QStringLiteral("KD%1").arg(i), "2012-03-01",
                       i % 2 ? QStringLiteral("顺丰") : QStringLiteral("申通")});
    PagedList list(QStringLiteral("zt_COD"), QStringLiteral("*"));
    list.setPageSize(2);
    list.setCondition(MoneyBillSearchCondition(kind, MoneyBillFuzzy, QStringLiteral("顺丰")));
    EXPECT_EQ(list.totalRows(), 5);
    ASSERT_TRUE(list.nextPage());
    QStringList page2;
    for (int row = 0; row < list.page().rowCount(); ++row)
        page2 << list.page().value(row, QStringLiteral("CodNo")).toString();
    EXPECT_EQ(page2, (QStringList{"KD5", "KD3"}));
}

// Deleting a collection bill of two orders: both back to "待收款" with nothing collected and no
// key, one log line each, the bill gone; another bill's orders stay as they are.
TEST(MoneyBillsTest, DeletingACollectionBillPutsItsOrdersBack)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = CodBills();
    const qint64 bill = addBill(kind, {"KDDS-1"});
    addBill(kind, {"KDDS-2"});
    collectedOrder("A", "KDDS-1", 30);
    collectedOrder("B", "KDDS-1", 70);
    collectedOrder("C", "KDDS-2", 50);

    AskScript ask{true};
    const MoneyBillDeleteOutcome outcome =
        DeleteMoneyBill(kind, bill, keyOf("KDDS-1"), "KDDS-1", ask.ask());
    EXPECT_TRUE(outcome.deleted);
    EXPECT_EQ(outcome.message, "收快递代收款单：KDDS-1 被删除！");
    ASSERT_EQ(ask.asked().size(), 1);
    EXPECT_EQ(ask.asked().at(0).text,
              "删除快递代收款单将使“快递代收的订单”变成“未收款”状态，确定删除吗？");
    EXPECT_EQ(ask.asked().at(0).title, "请确认");
    EXPECT_EQ(ask.asked().at(0).buttons, Question::Buttons::OkCancel);
    for (const char *id : {"A", "B"}) {
        EXPECT_EQ(moneyState(kind, id), "待收款|0|") << id;
        EXPECT_EQ(rows::tradeLog(id), QStringList{"删除快递代收收款单,单号:KDDS-1 。"}) << id;
    }
    EXPECT_EQ(moneyState(kind, "C"), "收款完毕|50|KDDS-2#K");
    EXPECT_TRUE(rows::tradeLog("C").isEmpty());
    EXPECT_EQ(billNumbers(kind), QStringList{"KDDS-2"});
}

// A failure at the bill's own delete leaves bill, orders and logs as they were.
TEST(MoneyBillsTest, AFailedDeleteChangesNothing)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = CodBills();
    const qint64 bill = addBill(kind, {"KDDS-1"});
    collectedOrder("A", "KDDS-1", 30);
    collectedOrder("B", "KDDS-1", 70);
    Db::exec(MainConnStr, "create trigger bill_kept before delete on zt_COD "
                          "begin select raise(abort, 'disk gone'); end");

    AskScript ask{true};
    EXPECT_THROW(DeleteMoneyBill(kind, bill, keyOf("KDDS-1"), "KDDS-1", ask.ask()),
                 Db::SqlError);
    EXPECT_EQ(moneyState(kind, "A"), "收款完毕|30|KDDS-1#K");
    EXPECT_EQ(moneyState(kind, "B"), "收款完毕|70|KDDS-1#K");
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
    EXPECT_TRUE(rows::tradeLog("B").isEmpty());
    EXPECT_EQ(billNumbers(kind), QStringList{"KDDS-1"});
}

// No key (a per-order record) does and asks nothing; a declined question changes nothing.
TEST(MoneyBillsTest, AKeylessRowOrADeclinedQuestionDeletesNothing)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = CodBills();
    const qint64 record = addCodRecord("顺丰", "");
    const qint64 bill = addBill(kind, {"KDDS-1"});
    collectedOrder("A", "KDDS-1", 30);
    rows::order("LOOSE").set("CodID", "").set("CashStatus", "待收款").add();

    AskScript ask{true};
    EXPECT_FALSE(DeleteMoneyBill(kind, record, QString(), QString(), ask.ask()).deleted);
    EXPECT_TRUE(ask.asked().isEmpty());

    AskScript decline{false};
    const MoneyBillDeleteOutcome outcome =
        DeleteMoneyBill(kind, bill, keyOf("KDDS-1"), "KDDS-1", decline.ask());
    EXPECT_FALSE(outcome.deleted);
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_EQ(decline.asked().size(), 1);
    EXPECT_EQ(moneyState(kind, "A"), "收款完毕|30|KDDS-1#K");
    EXPECT_EQ(rows::countRows("zt_COD"), 2);
    EXPECT_TRUE(rows::tradeLog("LOOSE").isEmpty());
}

// Deleting a postage bill: its two orders owe their postage again; an order whose postage was
// paid at shipping carries no bill key and is never touched.
TEST(MoneyBillsTest, DeletingAPostageBillLeavesPaidAtShippingOrdersAlone)
{
    TestProgramFolder folder;
    const MoneyBillKind &kind = PostageBills();
    const qint64 bill = addBill(kind, {"YZYJ-1"});
    postagePaidOrder("A", "YZYJ-1", 8);
    postagePaidOrder("B", "YZYJ-1", 12);
    rows::order("CASH")
        .set("PostStatus", "邮资现付")
        .set("Cash_PostFee", 6)
        .set("PostChargeID", "")
        .add();

    AskScript ask{true};
    const MoneyBillDeleteOutcome outcome =
        DeleteMoneyBill(kind, bill, keyOf("YZYJ-1"), "YZYJ-1", ask.ask());
    EXPECT_EQ(outcome.message, "邮资月结付款单：YZYJ-1 被删除！");
    EXPECT_EQ(ask.texts(), QStringList{"删除邮资月结付款单将使“邮资月结的订单”的邮资付款状态变成"
                                       "“邮资待付”状态，确定删除吗？"});
    for (const char *id : {"A", "B"}) {
        EXPECT_EQ(moneyState(kind, id), "邮资待付|0|") << id;
        EXPECT_EQ(rows::tradeLog(id), QStringList{"删除邮资月结付款单,单号:YZYJ-1 。"}) << id;
    }
    EXPECT_EQ(moneyState(kind, "CASH"), "邮资现付|6|");
    EXPECT_TRUE(rows::tradeLog("CASH").isEmpty());
    EXPECT_TRUE(billNumbers(kind).isEmpty());
    // The orders can be selected for a postage settlement again.
    EXPECT_EQ(settlement_test::idsOf(WaitingOrdersHolding(PostagePayment(), QString())),
              (QStringList{"B", "A"}));
}
