// The collection and postage windows show the selection's sum, ask for the amounts, then
// settle. The selection lives in the shared data file, so the other program may move orders in
// or out, change their amounts or settle them in between: here it does so at that moment, in a
// process of its own, and the bill is due exactly what the orders it marks owe.

#include "SettlementFixture.h"

#include "accounts/MoneySettlement.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace selectionmeanwhile_detail {

const SettlementKind &kindNamed(const QString &name)
{
    return name == QLatin1String("cod") ? CodCollection() : PostagePayment();
}

qint64 recIdOf(const QString &id)
{
    return rows::orderValue(id, QStringLiteral("RecID")).toLongLong();
}

SettlementEntry paidInFull(double paid)
{
    SettlementEntry entry;
    entry.CashMoney = paid;
    entry.FreightCorp = QStringLiteral("顺丰");
    entry.Date = QStringLiteral("2012-03-18");
    return entry;
}

const OtherProgramDeed select("select", [](const QStringList &args) {
    if (!MoveToSelection(kindNamed(args.at(0)), recIdOf(args.at(1))))
        throw std::runtime_error("not moved");
});

const OtherProgramDeed deselect("deselect", [](const QStringList &args) {
    if (!MoveBackFromSelection(kindNamed(args.at(0)), recIdOf(args.at(1))))
        throw std::runtime_error("not moved back");
});

const OtherProgramDeed reprice("reprice-selected", [](const QStringList &args) {
    Db::exec(MainConnStr,
             QStringLiteral("update zt_Trade set ") + kindNamed(args.at(0)).amountColumn +
                 QStringLiteral("=20 where ID=?"),
             {args.at(1)});
});

// The other program's own window settles the selection as it stands.
const OtherProgramDeed settle("settle-selection", [](const QStringList &args) {
    const SettlementKind &kind = kindNamed(args.at(0));
    const MoneyFigure due = SelectedSum(kind);
    if (SettleSelection(kind, due.text(), paidInFull(due.value())).result !=
        SettlementResult::Settled)
        throw std::runtime_error("not settled");
});

// What must hold afterwards: every settled order carries a bill whose due amount is what its
// orders owe and whose paid amount is what they were paid.
void expectBillsAddUp(const SettlementKind &kind, const std::string &what)
{
    const Db::Rows bills = Db::select(
        MainConnStr, QStringLiteral("select ") + kind.billKeyColumn + QStringLiteral(",") +
                         kind.billDueColumn + QStringLiteral(",CashMoney from ") + kind.billTable +
                         QStringLiteral(" where ") + kind.billNoColumn +
                         QStringLiteral(" is not null"));
    for (const QSqlRecord &bill : bills) {
        const Db::Rows orders = Db::select(MainConnStr,
                                           QStringLiteral("select total(") + kind.amountColumn +
                                               QStringLiteral("),total(") + kind.paidColumn +
                                               QStringLiteral(") from zt_Trade where ") +
                                               kind.keyColumn + QStringLiteral("=?"),
                                           {bill.value(0)});
        EXPECT_DOUBLE_EQ(orders.first().value(0).toDouble(), bill.value(1).toDouble()) << what;
        EXPECT_DOUBLE_EQ(orders.first().value(1).toDouble(), bill.value(2).toDouble()) << what;
    }
    EXPECT_EQ(Db::scalar(MainConnStr,
                         QStringLiteral("select count(*) from zt_Trade where ") +
                             kind.statusColumn + QStringLiteral("=? and coalesce(") +
                             kind.keyColumn + QStringLiteral(",'')=''"),
                         {kind.done})
                  .toInt(),
              0)
        << what;
}

} // namespace selectionmeanwhile_detail

TEST(SelectionMeanwhileTest, ASelectionChangedAfterItsSumWasShownIsRefused)
{
    using namespace selectionmeanwhile_detail;
    using namespace settlement_test;
    const struct
    {
        const char *kind;
        const char *deed;
        const char *order;
        SettlementResult result;
        const char *message;
    } cases[] = {
        {"cod", "select", "C", SettlementResult::SelectionChanged,
         "选择的记录已经改变（现有3笔，合计33），请核对合计后重新结算！"},
        {"postage", "select", "C", SettlementResult::SelectionChanged,
         "选择的记录已经改变（现有3笔，合计33），请核对合计后重新结算！"},
        {"cod", "deselect", "B", SettlementResult::SelectionChanged,
         "选择的记录已经改变（现有1笔，合计10），请核对合计后重新结算！"},
        {"postage", "reprice-selected", "A", SettlementResult::SelectionChanged,
         "选择的记录已经改变（现有2笔，合计31），请核对合计后重新结算！"},
        {"cod", "settle-selection", "", SettlementResult::NothingSelected, "没有内容可选!"},
        // Nothing changed meanwhile: settled as shown.
        {"cod", "select-none", "", SettlementResult::Settled,
         "收款结算成功！生成单号为:KDDS-120319-001 收快递代收款单！"},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.kind) + ' ' + c.deed;
        SCOPED_TRACE(what);
        TestProgramFolder folder;
        const SettlementKind &kind = kindNamed(QString::fromLatin1(c.kind));
        const bool cod = &kind == &CodCollection();
        for (const auto &[id, amount] : {std::pair{"A", 10.0}, {"B", 11.0}, {"C", 12.0}})
            (cod ? codOrder(id, amount) : postageOrder(id, amount)).add();
        for (const char *id : {"A", "B"})
            ASSERT_TRUE(MoveToSelection(kind, recIdOf(QString::fromLatin1(id))));
        // The sum the window shows and the amounts entered against it.
        const QString due = SelectedSum(kind).text();
        ASSERT_EQ(due, "21");

        if (QString::fromLatin1(c.deed) != "select-none")
            ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), c.deed,
                                      {QString::fromLatin1(c.kind), QString::fromLatin1(c.order)}),
                      "");
        const qint64 issuedBefore = issuedNumbers();
        const BillSettlementOutcome outcome = SettleSelection(kind, due, paidInFull(21));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(SettlementMessage(kind, outcome), c.message);
        if (c.result == SettlementResult::Settled)
            EXPECT_EQ(outcome.orders, 2);
        else
            EXPECT_EQ(issuedNumbers(), issuedBefore);
        expectBillsAddUp(kind, what);
        if (c.result != SettlementResult::SelectionChanged)
            continue;
        // Settled again against the sum shown now, the bill covers exactly what it marks.
        const MoneyFigure now = SelectedSum(kind);
        EXPECT_EQ(SettleSelection(kind, now.text(), paidInFull(now.value())).result,
                  SettlementResult::Settled);
        expectBillsAddUp(kind, what + " again");
    }
}
