/*
 * Settles groups of orders against a test database for two kinds of money, courier collections and
 * postage payments, and checks what is left in the rows. An order is added as waiting, moved to
 * the kind's ready state, and then SettleSelection turns the ready orders into one bill. The
 * selection lives in the order rows, so the moves, the sums, the settlement and the release all
 * see the same one. Later tests cover what a failed settlement leaves, which orders a move or a
 * scan accepts, and how the waiting list is queried and filtered.
 */
#include "SettlementFixture.h"

#include "accounts/MoneySettlement.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace settlement_test;

namespace {

class MoneySettlementTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each TEST_F, so tests do not share this folder. Loops
    // inside one test do share it and must clear or allow for the rows of earlier cases.
    TestProgramFolder folder;
};

// Puts every listed order of the kind into the selection.
void selectOrders(const SettlementKind &kind, const QStringList &ids)
{
    // The orders are named by ID, but the move takes the RecID, so it is looked up first.
    // ASSERT_TRUE needs a function returning void and leaves just this helper, not the calling
    // test.
    for (const QString &id : ids)
        ASSERT_TRUE(MoveToSelection(kind, rows::orderValue(id, "RecID").toLongLong()))
            << id.toStdString();
}

// Courier, remark and date are fixed because the expected bill text repeats them. The date is the
// 18th while the bill numbers carry 120319, so the number does not take its day from the entry.
SettlementEntry settlementEntry(int mode, double paid, double ratio = 0)
{
    SettlementEntry entry;
    entry.nMode = mode;
    entry.CashMoney = paid;
    entry.Ratio = ratio;
    entry.FreightCorp = QStringLiteral("顺丰");
    entry.Remark = QStringLiteral("三月");
    entry.Date = QStringLiteral("2012-03-18");
    return entry;
}

} // namespace

// Runs the four modes through selection and settlement, then checks the bill once and the orders
// one by one.
TEST_F(MoneySettlementTest, EachRuleSettlesEveryOrderOfTheSelectionIntoOneBill)
{
    struct Case
    {
        const char *name;
        bool postage;
        QList<double> amounts;
        QString due;
        // Chooses how the paid sum reaches the orders. Mode 0 keeps their amounts, mode 1 splits
        // the sum evenly (50 over four gives 12.5), mode 2 sets them to 0, and mode 3 multiplies
        // by the ratio (30 and 70 at 0.8 give 24 and 56).
        int mode;
        double paid;
        double ratio;
        // Runs parallel to amounts: entry i belongs to order T(i+1). In the case of a third each,
        // the shares carry four decimals and add up to 99.9999, while the bill still shows 100.
        QList<double> settled;
    };
    const QList<Case> cases{
        {"received equals receivable", false, {30, 70}, "100", 0, 100, 0, {30, 70}},
        {"received 80 of 100", false, {30, 70}, "100", 3, 80, 0.8, {24, 56}},
        {"received 90 of 100", false, {100}, "100", 3, 90, 0.9, {90}},
        {"receivable 0, 50 over four",
         false,
         {0, 0, 0, 0},
         "0",
         1,
         50,
         0,
         {12.5, 12.5, 12.5, 12.5}},
        {"received 0 keeps the amounts", false, {60, 40}, "100", 2, 0, 0, {0, 0}},
        {"a third each, unrounded shares",
         false,
         {0, 0, 0},
         "0",
         1,
         100,
         0,
         {33.3333, 33.3333, 33.3333}},
        {"postage 120 of 150", true, {50, 100}, "150", 3, 120, 0.8, {40, 80}},
        {"postage 180 of 200", true, {120, 80}, "200", 3, 180, 0.9, {108, 72}},
        {"postage 0, 60 over three", true, {0, 0, 0}, "0", 1, 60, 0, {20, 20, 20}},
        {"postage paid 0", true, {150, 50}, "200", 2, 0, 0, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the IDs T1, T2 and so on, and all expect a number ending in 001, so the
        // orders and numbering of the previous case must be gone first.
        clearSettlements();
        const SettlementKind &kind = c.postage ? PostagePayment() : CodCollection();
        QStringList ids;
        for (int i = 0; i < c.amounts.size(); ++i) {
            const QString id = QStringLiteral("T%1").arg(i + 1);
            (c.postage ? postageOrder(id, c.amounts.at(i)) : codOrder(id, c.amounts.at(i))).add();
            ids << id;
        }
        // SettleSelection receives no list of orders, so without this step it would find nothing
        // to settle.
        selectOrders(kind, ids);

        const BillSettlementOutcome outcome =
            SettleSelection(kind, c.due, settlementEntry(c.mode, c.paid, c.ratio));
        ASSERT_EQ(outcome.result, SettlementResult::Settled);
        const QString number = c.postage ? "YZYJ-120319-001" : "KDDS-120319-001";
        EXPECT_EQ(outcome.number, number);
        // The key begins with the printed number but is longer. Orders are tied to their bill by
        // this key, as the check of keyColumn below shows, and not by the number alone.
        EXPECT_TRUE(outcome.key.startsWith(number));
        EXPECT_GT(outcome.key.size(), number.size());
        EXPECT_EQ(SettlementMessage(kind, outcome),
                  c.postage ? "结算成功！生成单号为:YZYJ-120319-001 付邮资月结付款单！"
                            : "收款结算成功！生成单号为:KDDS-120319-001 收快递代收款单！");
        // Comparing with a list of one also proves that several orders produce a single bill. The
        // due amount appears as it was typed, and the paid amount as a plain number.
        EXPECT_EQ(bills(kind), QStringList{number + "|" + c.due + "|" + QString::number(c.paid) +
                                           "|顺丰|2012-03-18|三月"});
        for (int i = 0; i < ids.size(); ++i) {
            const QString &id = ids.at(i);
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(state(kind, id), kind.done);
            EXPECT_EQ(rows::orderValue(id, kind.keyColumn).toString(), outcome.key);
            // EXPECT_DOUBLE_EQ allows a few units in the last place, which products such as 70 *
            // 0.8 may need.
            EXPECT_DOUBLE_EQ(rows::orderValue(id, kind.paidColumn).toDouble(), c.settled.at(i));
            // The list has one element, so settling logs exactly one line per order, with the bill
            // number in it.
            EXPECT_EQ(rows::tradeLog(id), QStringList{kind.logText + number + " 。"});
        }
    }
}

TEST_F(MoneySettlementTest, TheSelectionIsEveryOrderInTheReadyStateNotAList)
{
    // An order left selected by an earlier window is settled with the new ones; orders of the
    // other kind, and waiting ones, stay as they are.
    codOrder("OLD", 10).set("CashStatus", "准备收").add();
    codOrder("NEW", 20).add();
    codOrder("WAIT", 40).add();
    postageOrder("POST", 8).set("PostStatus", "准备付").add();
    selectOrders(CodCollection(), {"NEW"});
    // 10 from OLD and 20 from NEW. The waiting 40 is not counted, and the postage order has a sum
    // of its own.
    EXPECT_EQ(SelectedSum(CodCollection()).text(), "30");
    EXPECT_EQ(SelectedSum(PostagePayment()).text(), "8");

    ASSERT_EQ(SettleSelection(CodCollection(), "30", settlementEntry(0, 30)).orders, 2);
    EXPECT_EQ(state(CodCollection(), "OLD"), "收款完毕");
    EXPECT_EQ(state(CodCollection(), "NEW"), "收款完毕");
    EXPECT_EQ(state(CodCollection(), "WAIT"), "待收款");
    EXPECT_EQ(state(PostagePayment(), "POST"), "准备付");
    // Settled orders have left the ready state, so the sum falls to the text 0 and not to an empty
    // string.
    EXPECT_EQ(SelectedSum(CodCollection()).text(), "0");
}

// Order A exists but is still waiting, so the selection is empty in all three cases.
TEST_F(MoneySettlementTest, NothingIsDrawnOrWrittenWithoutASelectedOrderOrADueAmount)
{
    codOrder("A", 30).add();
    struct Case
    {
        const char *due;
        SettlementResult result;
        const char *message;
    };
    // The amount is checked before the selection: an empty or non-numeric due reports NotANumber
    // although nothing is selected either. A due of 0 is a valid number and gets as far as
    // NothingSelected.
    for (const Case &c : {Case{"", SettlementResult::NotANumber, "金额必须为数字！"},
                          Case{"abc", SettlementResult::NotANumber, "金额必须为数字！"},
                          Case{"0", SettlementResult::NothingSelected, "没有内容可选!"}}) {
        SCOPED_TRACE(c.due);
        const BillSettlementOutcome start = CheckSettlementStart(CodCollection(), c.due);
        EXPECT_EQ(start.result, c.result);
        EXPECT_EQ(SettlementMessage(CodCollection(), start), c.message);
        // Settling without heeding the start check must give the same refusal, so SettleSelection
        // cannot rely on its caller having asked.
        const BillSettlementOutcome outcome =
            SettleSelection(CodCollection(), c.due, settlementEntry(0, 0));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_TRUE(outcome.number.isEmpty());
    }
    // A refused settlement must not use up a bill number.
    EXPECT_EQ(issuedNumbers(), 0);
    EXPECT_TRUE(bills(CodCollection()).isEmpty());

    selectOrders(CodCollection(), {"A"});
    EXPECT_EQ(CheckSettlementStart(CodCollection(), "30").result, SettlementResult::Ready);
}

// Makes the update of the orders fail and checks that number, bill and log are undone with it,
// then repeats the settlement.
TEST_F(MoneySettlementTest, AFailedSettlementLeavesNoNumberBillOrLogAndTheOrdersSelected)
{
    for (const SettlementKind *kind : {&CodCollection(), &PostagePayment()}) {
        SCOPED_TRACE(kind->numberingType.toStdString());
        clearSettlements();
        // Comparing addresses works because CodCollection() hands out the same object on each
        // call.
        const bool cod = kind == &CodCollection();
        (cod ? codOrder("A", 30) : postageOrder("A", 30)).add();
        (cod ? codOrder("B", 70) : postageOrder("B", 70)).add();
        selectOrders(*kind, {"A", "B"});

        breakSettledUpdate(*kind);
        EXPECT_THROW(SettleSelection(*kind, "100", settlementEntry(3, 80, 0.8)), Db::SqlError);
        EXPECT_EQ(issuedNumbers(), 0);
        EXPECT_TRUE(bills(*kind).isEmpty());
        EXPECT_TRUE(rows::tradeLog("A").isEmpty());
        EXPECT_EQ(state(*kind, "A"), kind->ready);
        EXPECT_EQ(state(*kind, "B"), kind->ready);

        mendSettledUpdate();
        // The retry gets 001, which shows that the failed attempt did not consume it. The orders
        // need no new selection, as they stayed in the ready state.
        EXPECT_EQ(SettleSelection(*kind, "100", settlementEntry(3, 80, 0.8)).number,
                  kind->numberingType + "-120319-001");
    }
}

TEST_F(MoneySettlementTest, MovesTakeOnlyOrdersInTheStateTheyWereListedIn)
{
    const SettlementKind &cod = CodCollection();
    // add() returns the record number that the move functions take.
    const qint64 waiting = codOrder("W", 30).add();
    const qint64 bank = codOrder("BANK", 30).chargeType("银行收款").add();
    const qint64 done = codOrder("DONE", 30).set("CashStatus", "收款完毕").add();

    // BANK is in the waiting state, as the check below confirms, yet its charge type keeps it out.
    // DONE fails by its state, 9999 matches no order, and a waiting order cannot be moved back.
    EXPECT_FALSE(MoveToSelection(cod, bank));
    EXPECT_FALSE(MoveToSelection(cod, done));
    EXPECT_FALSE(MoveToSelection(cod, 9999));
    EXPECT_FALSE(MoveBackFromSelection(cod, waiting));
    EXPECT_EQ(state(cod, "BANK"), "待收款");

    const std::optional<QSqlRecord> moved = MoveToSelection(cod, waiting);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->value("ID").toString(), "W");
    EXPECT_EQ(moved->value("RcvValue").toDouble(), 30);
    EXPECT_EQ(state(cod, "W"), "准备收");
    // After the first move the order is no longer waiting, so a repeated call finds nothing to
    // change and returns no record.
    EXPECT_FALSE(MoveToSelection(cod, waiting)) << "moved twice";
    ASSERT_TRUE(MoveBackFromSelection(cod, waiting));
    EXPECT_EQ(state(cod, "W"), "待收款");

    // Postage moves any charge type by its postage state alone.
    const qint64 postage = postageOrder("P", 12).chargeType("快递代收").add();
    ASSERT_TRUE(MoveToSelection(PostagePayment(), postage));
    EXPECT_EQ(state(PostagePayment(), "P"), "准备付");
    EXPECT_FALSE(MoveToSelection(cod, postage));
}

// The scans run in sequence on the same rows, so the order of the cases matters: a second SF100
// finds its order already taken.
TEST_F(MoneySettlementTest, AScanMovesOneWaitingOrderWithExactlyThatWaybill)
{
    const SettlementKind &cod = CodCollection();
    codOrder("OUTSIDE", 30, "2011-01-05", "申通").waybill("SF100").add();
    codOrder("TWIN1", 10).waybill("SF200").add();
    codOrder("TWIN2", 20).waybill("SF200").add();
    // Read as an SQL pattern, SF_1% would also cover SF_10. That scan must move nothing, and the
    // exact text must still find this order.
    codOrder("PATTERN", 5).waybill("SF_1%").add();

    struct Case
    {
        const char *scanned;
        const char *moved; // nullptr: none
    };
    const QList<Case> cases{
        {"SF10", nullptr},    // a part of a number is no number
        {"SF100", "OUTSIDE"}, // whatever its courier and date
        {"SF100", nullptr},   // moved already
        {"SF200", "TWIN1"},   // two orders on one waybill take two scans
        {"SF200", "TWIN2"},   {"SF200", nullptr},
        {"SF_10", nullptr}, // the pattern characters are literal
        {"SF_1%", "PATTERN"}, {"' or 1=1 --", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scanned);
        const std::optional<QSqlRecord> moved = MoveWaybillToSelection(cod, c.scanned);
        if (!c.moved) {
            EXPECT_FALSE(moved);
            continue;
        }
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->value("ID").toString(), c.moved);
        EXPECT_EQ(state(cod, c.moved), "准备收");
    }
}

// BANK and TAKEN lie inside the March ranges but are missing from the results, one for its charge
// type and one for its state.
TEST_F(MoneySettlementTest, TheQueryListsOneCourierOrAllOfAShipDateRangeNewestFirst)
{
    rows::courier("顺丰", false);
    // One second before March: it must be left out of a range starting on 1 March and appear when
    // the range starts in February.
    codOrder("FEB", 1, "2012-02-29 23:59:59").add();
    codOrder("MAR1", 1, "2012-03-01").add();
    codOrder("MAR19", 1, "2012-03-19 18:30:00", "O'Brien快递").add();
    codOrder("MAR20", 1, "2012-03-20").add();
    codOrder("BANK", 1, "2012-03-05").chargeType("银行收款").add();
    codOrder("TAKEN", 1, "2012-03-05").set("CashStatus", "准备收").add();

    struct Case
    {
        QDate from;
        QDate to; // the last day
        QString courier;
        QStringList ids;
    };
    const QList<Case> cases{
        {{2012, 3, 1}, {2012, 3, 19}, AllCouriers, {"MAR19", "MAR1"}},
        {{2012, 3, 1}, {2012, 3, 19}, "顺丰", {"MAR1"}},
        {{2012, 3, 1}, {2012, 3, 19}, "O'Brien快递", {"MAR19"}},
        {{2012, 2, 1}, {2012, 3, 31}, AllCouriers, {"MAR20", "MAR19", "MAR1", "FEB"}},
        {{2012, 3, 20}, {2012, 3, 19}, AllCouriers, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.courier.toStdString() + " " + c.from.toString().toStdString());
        // The query's end day is exclusive, hence addDays(1). With 19 March as last day the limit
        // is 20 March 00:00, which keeps MAR19 at 18:30 and drops MAR20. In the reversed range
        // both limits become 20 March, so nothing fits.
        EXPECT_EQ(idsOf(WaitingOrders(CodCollection(), c.from, c.to.addDays(1), c.courier)), c.ids);
    }
}

// State and kind still apply while filtering: SETTLED and POSTAGE share the receiver O'Brien but
// do not show up among the waiting collections.
TEST_F(MoneySettlementTest, TheFilterMatchesTheTypedTextLiterallyInAnyCourierAndDate)
{
    codOrder("OBRIEN", 1, "2010-05-01", "申通").receiver("O'Brien").add();
    codOrder("PERCENT", 12.5).address("满5%返现路").add();
    // As a pattern, 5% would match this address too; taken literally it fits PERCENT alone. In the
    // same way T_7 must find YT_77 and not YT177.
    codOrder("FIVE", 100).address("5号楼").add();
    codOrder("UNDERSCORE", 7).waybill("YT_77").add();
    codOrder("PLAIN", 7).waybill("YT177").city("杭州").add();
    codOrder("SETTLED", 1).receiver("O'Brien").set("CashStatus", "收款完毕").add();
    postageOrder("POSTAGE", 8.5).receiver("O'Brien").add();
    codOrder("LARGE", 922337203685476.75).add();
    codOrder("NEGATIVE", -0.0001).add();

    struct Case
    {
        QString text;
        bool postage;
        QStringList ids;
    };
    // Amounts are matched as their shortest text, so 100 finds FIVE and 100.0 does not. Letter
    // case makes no difference, as o'brien shows.
    const QList<Case> cases{
        {"O'Brien", false, {"OBRIEN"}}, {"o'brien", false, {"OBRIEN"}}, {"5%", false, {"PERCENT"}},
        {"T_7", false, {"UNDERSCORE"}}, {"12.5", false, {"PERCENT"}}, // the amount as the list
                                                                      // shows it
        {"100", false, {"FIVE"}},       {"100.0", false, {}},           {"杭州", false, {"PLAIN"}},
        {"O'Brien", true, {"POSTAGE"}}, {"8.5", true, {"POSTAGE"}},
        // Every digit of a large amount, as the list shows it, where fifteen were compared.
        {"476.75", false, {"LARGE"}},   {"922337203685476.7", false, {"LARGE"}},
        {"-0.0001", false, {"NEGATIVE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(
            idsOf(WaitingOrdersHolding(c.postage ? PostagePayment() : CodCollection(), c.text)),
            c.ids);
    }
}

TEST_F(MoneySettlementTest, ReleasingPutsEveryReadyOrderBackWhateverItsChargeType)
{
    codOrder("A", 1).set("CashStatus", "准备收").add();
    codOrder("B", 1).set("CashStatus", "准备收").chargeType("银行收款").add();
    postageOrder("P", 1).set("PostStatus", "准备付").add();
    // B counts as well, although a move into the selection refuses its charge type. Filtering by
    // type here would leave such an order stuck in the ready state.
    EXPECT_EQ(ReleaseSelection(CodCollection()), 2);
    EXPECT_EQ(state(CodCollection(), "A"), "待收款");
    EXPECT_EQ(state(CodCollection(), "B"), "待收款");
    EXPECT_EQ(state(PostagePayment(), "P"), "准备付");
    EXPECT_EQ(ReleaseSelection(PostagePayment()), 1);
    EXPECT_EQ(state(PostagePayment(), "P"), "邮资待付");
}

TEST_F(MoneySettlementTest, TheCourierListSkipsEmptyStylesInStoredOrder)
{
    rows::courier("圆通", true);
    rows::courier("", false);
    rows::courier("顺丰", false);
    // 圆通 comes first because it was stored first. The flag differs between the two couriers and
    // does not affect whether they are listed.
    EXPECT_EQ(CourierStyles(), (QStringList{"圆通", "顺丰"}));
}
