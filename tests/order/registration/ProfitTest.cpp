/*
 * Checks the estimated gross profit of an order: amount plus postage, less the cost of the goods,
 * the package and other fees. The fixture stores goods, packages and one order; the tests add
 * further orders, read the figures through ReadProfitEstimate or open the window on an order
 * number and compare its labels. The window recomputes the estimate as the other fees are typed.
 */
#include "order/registration/Profit.h"
#include "order/registration/ProfitEstimate.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture is built anew for each test, so orders added by one test are not seen by the next.
class ProfitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows::goods("G20").averageCost(20).add();
        rows::goods("G5").cost(5).add(); // never stocked in: its purchase price
        rows::package("纸箱", 1.5);
        // A package that exists but has no price, unlike a package name with no record at all;
        // both must cost 0.
        rows::package("无价箱", QVariant());
        // T1 comes to 100 + 10 = 110. Of three G20 one came back, so 2 × 20 plus 2 × 5 makes goods
        // cost 50; less 50 and 1.5 for the package, 58.5 is left.
        rows::order("T1")
            .total(100)
            .postage(10)
            .packaging("纸箱")
            .line(rows::line("G20", 3).returned(1))
            .line(rows::line("G5", 2))
            .add();
    }

    TestProgramFolder folder;
};

TEST_F(ProfitTest, EstimatesFromAmountsCostsAndPackage)
{
    const struct
    {
        const char *id;
        const char *packaging; // nullptr: as the order has it
        double goodsCost;
        double packageCost;
        double estimate;
    } cases[] = {
        {"T1", nullptr, 50, 1.5, 58.5},
        {"T2", "", 0, 0, 100},
        {"T3", "无价箱", 0, 0, 100},
        {"T4", "没有的箱", 0, 0, 100},
        // Fully returned lines, a bundle number without goods record and unknown goods cost 0.
        {"T5", "纸箱", 0, 1.5, 98.5},
    };
    // These orders all come to 90 + 10 = 100, so whatever the estimate lacks is cost.
    rows::order("T2").total(90).postage(10).packaging("").add();
    rows::order("T3").total(90).postage(10).packaging("无价箱").add();
    rows::order("T4").total(90).postage(10).packaging("没有的箱").add();
    rows::order("T5")
        .total(90)
        .postage(10)
        .packaging("纸箱")
        .line(rows::line("G20", 2).returned(2))
        .line(rows::line("K1", 1).bundle())
        .line(rows::line("NOPE", 3))
        .add();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const ProfitEstimate estimate = ReadProfitEstimate(c.id);
        EXPECT_TRUE(estimate.found);
        EXPECT_DOUBLE_EQ(estimate.goodsCost.value(), c.goodsCost);
        EXPECT_DOUBLE_EQ(estimate.packageCost, c.packageCost);
        EXPECT_DOUBLE_EQ(estimate.estimate(0).value(), c.estimate);
    }
    // The quotes must be taken as part of the number. Read as SQL, the condition would hold for
    // every order and one would be found.
    const ProfitEstimate none = ReadProfitEstimate("T1' OR '1'='1");
    EXPECT_FALSE(none.found);
    // With no order all amounts count as 0, so only the fees are left: 0 - 5.
    EXPECT_DOUBLE_EQ(none.estimate(5).value(), -5);
}

TEST_F(ProfitTest, WindowShowsTheValuesAndFollowsTheOtherFees)
{
    TForm_Profit window;
    // The order number has to be set before the window is shown, as the labels are expected filled
    // right after.
    window.TradeID = "T1";
    window.show();
    EXPECT_EQ(window.windowTitle(), "预估毛利");
    EXPECT_EQ(window.Label1->text(), "应收货款：100");
    EXPECT_EQ(window.Label2->text(), "应收邮资：10");
    EXPECT_EQ(window.Label3->text(), "货品成本：50");
    EXPECT_EQ(window.Label4->text(), "包装成本：1.5");
    EXPECT_EQ(window.Edit1->text(), "0");
    EXPECT_EQ(window.Label5->text(), "预估毛利：58.5");
    EXPECT_TRUE(window.Label5->font().bold());

    // The rows build on each other: "abc" and the empty text keep the 50.5 left by "8". The others
    // start from 58.5 again, so 2.75 gives 55.75 and -1.5 raises it to 60.
    const struct
    {
        const char *typed;
        const char *shown;
    } typing[] = {
        {"8", "预估毛利：50.5"}, {"abc", "预估毛利：50.5"}, // no number: unchanged
        {"", "预估毛利：50.5"},  {"2.75", "预估毛利：55.75"}, {"-1.5", "预估毛利：60"},
    };
    for (const auto &t : typing) {
        SCOPED_TRACE(t.typed);
        window.Edit1->selectAll();
        QTest::keyClick(window.Edit1, Qt::Key_Delete);
        QTest::keyClicks(window.Edit1, t.typed);
        EXPECT_EQ(window.Label5->text(), t.shown);
    }
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// The figures of the largest orders are shown whole, in plain decimals: never in exponent form,
// never cut to fifteen digits.
TEST_F(ProfitTest, TheLargestOrdersShowTheirFiguresWhole)
{
    // Twice 922337203685477 less 218.92 is 1844674407370735.08, eighteen digits. A double of that
    // size moves in steps of 0.25 and could not hold the .08.
    rows::goods("G9").cost(218.92).add();
    rows::order("T8")
        .total(922337203685477)
        .postage(922337203685477)
        .line(rows::line("G9", 1))
        .add();
    TForm_Profit window;
    window.TradeID = "T8";
    window.show();
    EXPECT_EQ(window.Label1->text(), "应收货款：922337203685477");
    EXPECT_EQ(window.Label3->text(), "货品成本：218.92");
    EXPECT_EQ(window.Label5->text(), "预估毛利：1844674407370735.08");
}

TEST_F(ProfitTest, WithoutAnOrderOnlyTheTypedFeesCount)
{
    // No order T9 exists: the labels keep their captions without figures and no message comes up.
    TForm_Profit window;
    window.TradeID = "T9";
    window.show();
    EXPECT_EQ(window.Label1->text(), "应收货款：");
    EXPECT_EQ(window.Label5->text(), "预估毛利：");
    EXPECT_EQ(window.Edit1->text(), "");
    QTest::keyClicks(window.Edit1, "5");
    EXPECT_EQ(window.Label5->text(), "预估毛利：-5");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

} // namespace
