/*
 * These tests cover typing and moving in the goods grid: looking up a typed number, recomputing
 * amounts and totals, the overlays on the current cell, the Enter key, the gift mark and cell
 * colours. They call the grid's event methods in the order a user would cause them, usually
 * select, then edit, then key press, and compare the cells and what the fake host received. Many
 * tests are tables run over the window variants, since the same input gives different results
 * there. The last test pins the table of variant differences that the others rely on.
 */
#include "OrderGoodsGridFixtures.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace goodsgridmodeltest {

using goodsgridtest::FakeHost;
using goodsgridtest::rowText;
using goodsgridtest::teaCup;
using goodsgridtest::variantName;
using Fill = OrderGridCellLook::Fill;

class OrderGoodsGridModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        teaCup().add();
        rows::goods("G2").set("Price_detail", 8.0).weight(50).stock(3).add();
        // Two G1 and one G2 make a bundle, so one K1 weighs 2 × 100 + 50 = 250.
        rows::bundle("K1")
            .set("Price_detail", 50.0)
            .set("Unit", "盒")
            .part("G1", 2)
            .part("G2", 1)
            .add();
    }

    std::unique_ptr<OrderGoodsGridModel> grid(OrderGridVariant variant)
    {
        // No pickers are set, as nothing in these tests opens one.
        return std::make_unique<OrderGoodsGridModel>(variant, &host);
    }

    // Types a goods number into 编号 of `row` and presses Enter there.
    static void typeNumber(OrderGoodsGridModel &grid, int row, const QString &number)
    {
        // The order matters: Enter acts on the current cell, and in the amendment typing does too,
        // so the cell is selected before anything is typed.
        grid.StringGrid1SelectCell(row, OrderGoodsGridModel::GoodsNOColumn);
        grid.StringGrid1SetEditText(row, OrderGoodsGridModel::GoodsNOColumn, number);
        grid.StringGrid1KeyPress(QLatin1Char('\r'));
    }

    // A line written straight into the cells, as a loader would.
    static void putLine(OrderGoodsGridModel &grid, int row, const QString &number,
                        const QString &count, const QString &price, const QString &dis)
    {
        // Nothing is recomputed here: the amount stays empty and the host hears nothing. Tests
        // that need totals must trigger them afterwards.
        grid.setCell(row, OrderGoodsGridModel::GoodsNOColumn, number);
        grid.setCell(row, OrderGoodsGridModel::CountColumn, count);
        grid.setCell(row, OrderGoodsGridModel::PriceColumn, price);
        grid.setCell(row, OrderGoodsGridModel::DisColumn, dis);
    }

    TestProgramFolder folder;
    FakeHost host;
};

// The number brings in name, 规格, unit, price and available stock with a count of 1, so G1 costs
// 19.9 × 0.9 = 17.91. A count of 3 makes it 53.73, the postage of 10 is added for the receivable
// of 63.73, and the weight is 3 × 100 = 300.
TEST_F(OrderGoodsGridModelTest, TypedGoodsNumberMakesAPricedLineAndTheTotalsFollow)
{
    host.discount = 0.9;
    host.postage = "10";
    for (OrderGridVariant variant : {OrderGridVariant::ManualOrder, OrderGridVariant::Amendment}) {
        SCOPED_TRACE(variantName(variant));
        auto lines = grid(variant);
        typeNumber(*lines, 1, "G1");
        EXPECT_EQ(rowText(*lines, 1), "G1|茶杯|大|只|1|19.9|0.9|17.91||×||5");
        // A number that was found moves the cell on to 数量 in the same row, ready for the count to
        // be typed.
        EXPECT_EQ(lines->currentColumn(), OrderGoodsGridModel::CountColumn);
        EXPECT_EQ(lines->currentRow(), 1);

        // Editing the count is enough to update the amount and the host; no Enter is needed.
        lines->StringGrid1SetEditText(1, OrderGoodsGridModel::CountColumn, "3");
        EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::TotalColumn), "53.73");
        EXPECT_EQ(host.goodsTotal, "53.73");
        EXPECT_EQ(host.receivable, "63.73");
        EXPECT_EQ(host.weight, "300");
    }

    // The counter looks the number up while it is typed and leaves the cell where it is.
    auto counter = grid(OrderGridVariant::CashSale);
    // "G" is no complete goods number, so just the typed text appears. The next character
    // completes G1 and fills the line.
    counter->StringGrid1SetEditText(1, OrderGoodsGridModel::GoodsNOColumn, "G");
    EXPECT_EQ(rowText(*counter, 1), "G|||||||||");
    counter->StringGrid1SetEditText(1, OrderGoodsGridModel::GoodsNOColumn, "G1");
    EXPECT_EQ(rowText(*counter, 1), "G1|茶杯|大|只|1|19.9|0.9|17.91|×|");
    EXPECT_EQ(counter->currentColumn(), OrderGoodsGridModel::GoodsNOColumn);
    EXPECT_EQ(host.goodsTotal, "17.91");
}

TEST_F(OrderGoodsGridModelTest, BundleTypedByItsNumberTakesBundlePriceAndComponentStock)
{
    auto lines = grid(OrderGridVariant::ManualOrder);
    typeNumber(*lines, 1, "K1");
    // G1 has 5 available for 2 a bundle, G2 3 for 1: the bundle has 2.5.
    EXPECT_EQ(rowText(*lines, 1), "K1|K1名||盒|1|50|1|50||√||2.5");

    // A number that is neither one goods nor one bundle does nothing, silently.
    typeNumber(*lines, 2, "NONE");
    // The typed text stays in the cell, and the current cell stays with it so that the number can
    // be corrected.
    EXPECT_EQ(rowText(*lines, 2), "NONE|||||||||||");
    EXPECT_EQ(lines->currentColumn(), OrderGoodsGridModel::GoodsNOColumn);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// The rule compares goods number and 规格, not the number alone. A refused line keeps what was typed
// but gets no name, price or count.
TEST_F(OrderGoodsGridModelTest, SecondLineOfTheSameGoodsAndSpecIsRefused)
{
    for (OrderGridVariant variant : {OrderGridVariant::ManualOrder, OrderGridVariant::Amendment}) {
        SCOPED_TRACE(variantName(variant));
        folder.dialogs().clear();
        auto lines = grid(variant);
        typeNumber(*lines, 1, "G1");
        // 规格 has to be there before the number is entered. Left empty, it would not equal the "大"
        // of row 1.
        lines->setCell(2, OrderGoodsGridModel::SpecColumn, "大");
        typeNumber(*lines, 2, "G1");
        EXPECT_EQ(folder.dialogs().lastText(), "该货品已经存在，请直接修改数量！");
        EXPECT_EQ(rowText(*lines, 2), "G1||大|||||||||");
        EXPECT_EQ(lines->currentColumn(), OrderGoodsGridModel::GoodsNOColumn);

        // The same goods in another spec is a line of its own.
        folder.dialogs().clear();
        lines->setCell(3, OrderGoodsGridModel::SpecColumn, "小");
        typeNumber(*lines, 3, "G1");
        EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        // The lookup keeps the 规格 already in the row and does not replace it with the "大" of the
        // goods.
        EXPECT_EQ(rowText(*lines, 3), "G1|茶杯|小|只|1|19.9|1|19.9||×||5");
    }
}

// At 3 × 19.9 = 59.7 before discount, a typed amount of 100 means a discount of 100 / 59.7, about
// 1.675, so it may exceed 1. The cash sale works the other way round: it keeps the discount of 1
// and puts 59.7 back in place of the typed amount.
TEST_F(OrderGoodsGridModelTest, TypingAnAmountDerivesTheDiscountOrIsReplaced)
{
    struct Case
    {
        OrderGridVariant variant;
        QString dis;
        QString total;
    };
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, "1.6750418760469", "100"},
        {OrderGridVariant::Amendment, "1.6750418760469", "100"},
        {OrderGridVariant::CashSale, "1", "59.7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(variantName(c.variant));
        auto lines = grid(c.variant);
        putLine(*lines, 1, "G1", "3", "19.9", "1");
        // The amendment looks at the current cell to decide what was typed, so 金额 must be current
        // for it to derive the discount.
        lines->StringGrid1SelectCell(1, OrderGoodsGridModel::TotalColumn);
        lines->StringGrid1SetEditText(1, OrderGoodsGridModel::TotalColumn, "100");
        EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::DisColumn), c.dis);
        EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::TotalColumn), c.total);
        EXPECT_EQ(host.goodsTotal, c.total);
    }
}

// The manual grid sees an edit of 金额 and derives the discount from 100. The amendment sees 数量 as
// current, treats the edit as a change of count and recomputes 3 × 19.9 × 1 = 59.7 over the typed
// amount.
TEST_F(OrderGoodsGridModelTest, AmendmentTypingActsOnTheCurrentCellNotTheEditedOne)
{
    struct Case
    {
        OrderGridVariant variant;
        QString row;
    };
    // 金额 is typed while 数量 is the current cell.
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, "G1||||3|19.9|1.6750418760469|100||||"},
        {OrderGridVariant::Amendment, "G1||||3|19.9|1|59.7||||"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(variantName(c.variant));
        auto lines = grid(c.variant);
        putLine(*lines, 1, "G1", "3", "19.9", "1");
        lines->StringGrid1SelectCell(1, OrderGoodsGridModel::CountColumn);
        lines->StringGrid1SetEditText(1, OrderGoodsGridModel::TotalColumn, "100");
        EXPECT_EQ(rowText(*lines, 1), c.row);
    }
}

// Three things vary on a bad count: whether a message appears, whether an error is thrown, and
// what the amount becomes. A lone minus passes in the manual grid because it may start a negative
// number and weighs nothing; the cash sale warns about it, and both other grids then fail on the
// weight. An empty count is not an error, and the old amount stays.
TEST_F(OrderGoodsGridModelTest, NumberCellsWarnPerVariantAndAFailedAmountBecomesZero)
{
    struct Case
    {
        OrderGridVariant variant;
        QString typed;
        bool warned;
        bool failed; // the weight cannot read the quantity
        QString total;
    };
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, "2", false, false, "39.8"},
        {OrderGridVariant::ManualOrder, "abc", true, true, "0"},
        {OrderGridVariant::ManualOrder, "-", false, false, "0"},
        {OrderGridVariant::ManualOrder, "", false, false, "19.9"},
        {OrderGridVariant::CashSale, "abc", true, true, "0"},
        {OrderGridVariant::CashSale, "-", true, true, "0"},
        {OrderGridVariant::CashSale, "", false, false, "19.9"},
        {OrderGridVariant::Amendment, "abc", false, true, "0"},
        {OrderGridVariant::Amendment, "-", false, true, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(variantName(c.variant)) + " " + c.typed.toStdString());
        folder.dialogs().clear();
        auto lines = grid(c.variant);
        putLine(*lines, 1, "G1", "1", "19.9", "1");
        // putLine computes no amount, so it is written here. The cases with an empty count need it
        // to show that 19.9 was left alone.
        lines->setCell(1, OrderGoodsGridModel::TotalColumn, "19.9");
        lines->StringGrid1SelectCell(1, OrderGoodsGridModel::CountColumn);
        bool failed = false;
        // The error is caught so that the cells can still be checked: the amount is already "0" by
        // the time the weight fails.
        try {
            lines->StringGrid1SetEditText(1, OrderGoodsGridModel::CountColumn, c.typed);
        } catch (const OrderGridNumberError &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(folder.dialogs().texts().contains("该项目应该为数字！"), c.warned);
        // The bad text is left in the cell and not reset to the old count.
        EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::CountColumn), c.typed);
        EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::TotalColumn), c.total);
    }
}

// The goods total adds up the amount cells as they stand: "x" counts for nothing, and 16 + 4.5 =
// 20.5. The weight goes by goods number and count instead, so just G2 weighs in, with 2 × 50 =
// 100.
TEST_F(OrderGoodsGridModelTest, TotalsReadPostageAndQuantitiesAsTheRulesSay)
{
    auto lines = grid(OrderGridVariant::ManualOrder);
    putLine(*lines, 1, "G1", "", "19.9", "1");
    lines->setCell(1, OrderGoodsGridModel::TotalColumn, "x"); // adds nothing
    putLine(*lines, 2, "G2", "2", "8", "1");
    lines->setCell(2, OrderGoodsGridModel::TotalColumn, "16");
    // An amount in a row without a goods number still counts.
    lines->setCell(3, OrderGoodsGridModel::TotalColumn, "4.5");

    lines->UpdateGoodsTotal();
    EXPECT_EQ(host.goodsTotal, "20.5");
    EXPECT_EQ(host.receivable, "20.5"); // an empty postage is 0
    lines->UpdateWeightTotal();
    EXPECT_EQ(host.weight, "100"); // the line with an empty 数量 weighs nothing

    // A postage that is no amount leaves no receivable to show, never the one shown before.
    host.postage = "abc";
    host.receivable = "old";
    // The goods total is still reported although the postage cannot be read; only the receivable
    // is blanked.
    lines->UpdateGoodsTotal();
    EXPECT_EQ(host.goodsTotal, "20.5");
    EXPECT_EQ(host.receivable, "");

    // The counter has no receivable and weighs a bundle by its mark in column 9.
    auto counter = grid(OrderGridVariant::CashSale);
    putLine(*counter, 1, "K1", "2", "50", "1");
    // Set before the recalculation, because the weight of K1 depends on this mark.
    counter->setCell(1, counter->traits().fitColumn, "√");
    // The manual grid shares this host, so the field is emptied to make sure that any receivable
    // seen below would come from the counter.
    host.receivable.clear();
    counter->RecalcLine(1);
    EXPECT_EQ(host.goodsTotal, "100");
    EXPECT_TRUE(host.receivable.isEmpty());
    EXPECT_EQ(host.weight, "500"); // 2 × (2 × 100 + 50)
}

// An empty cell and an unreadable one are not the same. With the price empty the call returns
// without reporting; with "x" it throws; with all three filled it gives 3 × 19.9 × 0.9 = 53.73 and
// reports it.
TEST_F(OrderGoodsGridModelTest, RecalcLineNeedsAllThreeCells)
{
    auto lines = grid(OrderGridVariant::ManualOrder);
    putLine(*lines, 1, "G1", "3", "", "1");
    lines->RecalcLine(1);
    EXPECT_EQ(host.totalReports, 0);
    lines->setCell(1, OrderGoodsGridModel::PriceColumn, "x");
    EXPECT_THROW(lines->RecalcLine(1), OrderGridNumberError);
    lines->setCell(1, OrderGoodsGridModel::PriceColumn, "19.9");
    lines->setCell(1, OrderGoodsGridModel::DisColumn, "0.9");
    lines->RecalcLine(1);
    EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::TotalColumn), "53.73");
    EXPECT_EQ(host.goodsTotal, "53.73");
}

// One cell has at most one overlay: the picker button on 编号, or the gift box on 赠品. The cash sale
// shows no gift box on column 9, which is its bundle mark, and the amendment does not let 规格 be
// edited in place.
TEST_F(OrderGoodsGridModelTest, SelectingACellPlacesTheOverlaysAndRecomputesTheAmount)
{
    struct Case
    {
        OrderGridVariant variant;
        int column;
        bool button;
        bool giftBox;
        bool editing;
    };
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, 1, true, false, true},
        {OrderGridVariant::ManualOrder, 3, false, false, true},
        {OrderGridVariant::ManualOrder, 9, false, true, true},
        {OrderGridVariant::Amendment, 3, false, false, false},
        {OrderGridVariant::Amendment, 9, false, true, true},
        {OrderGridVariant::CashSale, 1, true, false, true},
        {OrderGridVariant::CashSale, 9, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(variantName(c.variant)) + " column " + std::to_string(c.column));
        auto lines = grid(c.variant);
        // The mark lets the gift box prove that it takes its text from the cell. For the cases
        // without a box the text must be empty even so.
        lines->setCell(2, 9, "√");
        lines->StringGrid1SelectCell(2, c.column);
        EXPECT_EQ(lines->currentRow(), 2);
        EXPECT_EQ(lines->currentColumn(), c.column);
        EXPECT_EQ(lines->pickerButtonShown(), c.button);
        EXPECT_EQ(lines->giftBoxShown(), c.giftBox);
        EXPECT_EQ(lines->giftBoxText(), c.giftBox ? "√" : "");
        EXPECT_EQ(lines->editingInPlace(), c.editing);
    }

    // Columns 5 to 8 recompute the amount without the totals; a bad number gives "0".
    auto lines = grid(OrderGridVariant::ManualOrder);
    putLine(*lines, 1, "G1", "3", "19.9", "0.9");
    // Selecting the cell is what fills in 3 × 19.9 × 0.9 = 53.73, as putLine left the amount
    // empty.
    lines->StringGrid1SelectCell(1, OrderGoodsGridModel::PriceColumn);
    EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::TotalColumn), "53.73");
    lines->setCell(1, OrderGoodsGridModel::DisColumn, "x");
    // Unlike RecalcLine, selecting a cell does not throw on a bad number.
    lines->StringGrid1SelectCell(1, OrderGoodsGridModel::DisColumn);
    EXPECT_EQ(lines->cell(1, OrderGoodsGridModel::TotalColumn), "0");
    EXPECT_EQ(host.totalReports, 0);
}

// From 数量 the manual and amendment grids go to 编号 of the next row, while the cash sale steps to
// the next column. It goes down a row from 金额 or from an empty 编号.
TEST_F(OrderGoodsGridModelTest, EnterMovesTheCurrentCellPerVariant)
{
    struct Case
    {
        OrderGridVariant variant;
        int row;
        int column;
        int toRow;
        int toColumn;
    };
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, 10, 5, 11, 1},
        {OrderGridVariant::ManualOrder, 499, 5, 499, 5},
        {OrderGridVariant::ManualOrder, 10, 6, 10, 6},
        {OrderGridVariant::ManualOrder, 10, 1, 10, 1}, // an empty 编号
        {OrderGridVariant::Amendment, 499, 5, 499, 5},
        {OrderGridVariant::Amendment, 10, 5, 11, 1},
        {OrderGridVariant::CashSale, 10, 5, 10, 6},
        {OrderGridVariant::CashSale, 10, 1, 11, 1},
        {OrderGridVariant::CashSale, 10, 8, 11, 1},
        {OrderGridVariant::CashSale, 199, 8, 199, 1},
        {OrderGridVariant::CashSale, 199, 1, 199, 1},
        {OrderGridVariant::CashSale, 10, 10, 10, 10}, // the last column has no next one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(variantName(c.variant)) + " " + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        auto lines = grid(c.variant);
        // Rows 499 and 199 are the last line rows. Enter must not leave the grid there: the manual
        // cell stays put, while the cash sale goes back from column 8 to column 1 of the same row.
        lines->StringGrid1SelectCell(c.row, c.column);
        lines->StringGrid1KeyPress(QLatin1Char('\r'));
        EXPECT_EQ(lines->currentRow(), c.toRow);
        EXPECT_EQ(lines->currentColumn(), c.toColumn);
    }
}

// A key press alone raises the flag, even though this one changes no cell. In the amendment the
// flag therefore means that the lines may have changed, not that a value differs.
TEST_F(OrderGoodsGridModelTest, AmendmentNotesEveryKeyPress)
{
    auto lines = grid(OrderGridVariant::Amendment);
    EXPECT_FALSE(lines->LinesChanged());
    lines->StringGrid1KeyPress(QLatin1Char('a'));
    EXPECT_TRUE(lines->LinesChanged());

    auto manual = grid(OrderGridVariant::ManualOrder);
    manual->StringGrid1KeyPress(QLatin1Char('a'));
    EXPECT_FALSE(manual->LinesChanged());
}

// Before the mark the lines are 53.73 for G1 and 8 × 0.9 = 7.2 for G2, together 60.93. Marking G1
// as a gift writes 0 into its discount and amount, which leaves 7.2. The old discount is not kept
// anywhere in the row, so taking the mark away does not bring it back.
TEST_F(OrderGoodsGridModelTest, GiftMarkZeroesDiscountAndAmountForGood)
{
    for (OrderGridVariant variant : {OrderGridVariant::ManualOrder, OrderGridVariant::Amendment}) {
        SCOPED_TRACE(variantName(variant));
        host.discount = 0.9;
        auto lines = grid(variant);
        typeNumber(*lines, 1, "G1");
        lines->StringGrid1SetEditText(1, OrderGoodsGridModel::CountColumn, "3");
        typeNumber(*lines, 2, "G2");
        EXPECT_EQ(host.goodsTotal, "60.93");

        // Typing G2 left row 2 current, so row 1 has to be selected for the gift box to act on it.
        lines->StringGrid1SelectCell(1, 9);
        EXPECT_EQ(lines->giftBoxText(), "");
        // The key presses while typing have already raised the flag in the amendment; lowering it
        // isolates the effect of the gift box.
        lines->setLinesChanged(false);
        lines->suiComboBox18Change("√");
        EXPECT_EQ(rowText(*lines, 1), "G1|茶杯|大|只|3|19.9|0|0|√|×||5");
        EXPECT_EQ(host.goodsTotal, "7.2");
        EXPECT_EQ(lines->LinesChanged(), variant == OrderGridVariant::Amendment);

        lines->suiComboBox18Change("×");
        // Only the mark changes. To charge for the line again, the discount has to be entered
        // anew.
        EXPECT_EQ(rowText(*lines, 1), "G1|茶杯|大|只|3|19.9|0|0|×|×||5");
        EXPECT_EQ(host.goodsTotal, "7.2");
    }
}

// The stock cell turns red when the count is above the stock, as 5 is above 3, and a count that is
// no number is not treated as short. This mark belongs to the manual grid alone. The current row
// is tinted in the manual and amendment grids, but just the amendment includes column 0.
TEST_F(OrderGoodsGridModelTest, PaintingMarksShortStockQuantityAndCurrentRow)
{
    struct Case
    {
        OrderGridVariant variant;
        int row;
        int column;
        OrderGridCellLook look;
    };
    // A default look stands for a cell drawn without any special marking.
    const OrderGridCellLook grid0;
    const OrderGridCellLook red{Fill::Red, true};
    const OrderGridCellLook yellow{Fill::Yellow, false};
    const OrderGridCellLook tip{Fill::InfoTip, false};
    const OrderGridCellLook face{Fill::ButtonFace, false};
    // Row 1: 数量 5 against 库存 3; row 2: 1 against 3; row 3: "abc" against 3; row 4 current.
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, 1, 12, red},
        {OrderGridVariant::ManualOrder, 2, 12, grid0},
        {OrderGridVariant::ManualOrder, 3, 12, grid0},
        {OrderGridVariant::ManualOrder, 1, 5, yellow},
        {OrderGridVariant::ManualOrder, 1, 2, grid0},
        {OrderGridVariant::ManualOrder, 4, 5, tip},
        {OrderGridVariant::ManualOrder, 4, 0, grid0},
        {OrderGridVariant::Amendment, 1, 12, grid0},
        {OrderGridVariant::Amendment, 1, 5, face},
        {OrderGridVariant::Amendment, 4, 0, tip},
        {OrderGridVariant::Amendment, 4, 7, tip},
        {OrderGridVariant::Amendment, 1, 0, grid0},
        {OrderGridVariant::CashSale, 1, 5, grid0},
        {OrderGridVariant::CashSale, 4, 3, grid0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(variantName(c.variant)) + " " + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        auto lines = grid(c.variant);
        const QString counts[] = {"5", "1", "abc"};
        for (int row = 1; row <= 3; ++row) {
            // The rows are numbered from 1 and the array from 0, hence the shift.
            putLine(*lines, row, "G1", counts[row - 1], "1", "1");
            lines->setCell(row, 12, "3");
        }
        // Row 4 holds no line, so its tint comes from being current and not from its contents.
        lines->StringGrid1SelectCell(4, 2);
        EXPECT_EQ(lines->cellLook(c.row, c.column), c.look);
    }

    // The current row wins over the red mark.
    auto lines = grid(OrderGridVariant::ManualOrder);
    // Here the short row is itself the current one, so both rules apply to the same cell.
    putLine(*lines, 1, "G1", "5", "1", "1");
    lines->setCell(1, 12, "3");
    lines->StringGrid1SelectCell(1, 2);
    EXPECT_EQ(lines->cellLook(1, 12), tip);
}

// Columns are addressed by position throughout the grid tests, so captions, widths and column
// numbers must change together: 13 captions and 13 widths for the manual and amendment grids, 11
// of each for the cash sale. A column number of −1 means that the variant lacks the column.
TEST_F(OrderGoodsGridModelTest, VariantsCarryTheirGeometryAndDifferences)
{
    using T = OrderGridTraits;
    const T manual = T::of(OrderGridVariant::ManualOrder);
    const T counter = T::of(OrderGridVariant::CashSale);
    const T amendment = T::of(OrderGridVariant::Amendment);

    EXPECT_EQ(manual.captions, QStringList({"", "编号", "名称", "规格", "单位", "数量", "单价",
                                            "折扣", "金额", "赠品", "组合装", "备注", "库存"}));
    EXPECT_EQ(counter.captions, QStringList({"", "编号", "名称", "规格", "单位", "数量", "单价",
                                             "折扣", "金额", "组合装", "备注"}));
    EXPECT_EQ(amendment.captions, manual.captions);
    EXPECT_EQ(manual.designWidths,
              QList<int>({20, 100, 250, 70, 30, 28, 38, 28, 38, 45, 45, 90, 30}));
    EXPECT_EQ(counter.designWidths, QList<int>({18, 100, 220, 70, 30, 28, 38, 28, 38, 45, 80}));
    EXPECT_EQ(amendment.designWidths,
              QList<int>({18, 80, 300, 70, 30, 28, 38, 28, 38, 40, 40, 90, 30}));

    struct Row
    {
        const char *aspect;
        QList<int> values; // manual, cash sale, amendment
    };
    // Reads one trait from the three variants and turns it into an int, so that flags and numbers
    // fit the same table; true becomes 1.
    const auto three = [&](auto field) {
        return QList<int>{int(field(manual)), int(field(counter)), int(field(amendment))};
    };
    const Row table[] = {
        {"columns", three([](const T &t) { return t.columnCount; })},
        {"line rows", three([](const T &t) { return t.lineRows; })},
        {"row height", three([](const T &t) { return t.rowHeight; })},
        {"draggable widths", three([](const T &t) { return t.widthsDraggable; })},
        {"规格 edited in place", three([](const T &t) { return t.specEditable; })},
        {"gift column", three([](const T &t) { return t.giftColumn; })},
        {"bundle column", three([](const T &t) { return t.fitColumn; })},
        {"remark column", three([](const T &t) { return t.remarkColumn; })},
        {"stock column", three([](const T &t) { return t.stockColumn; })},
        {"lookup while typing", three([](const T &t) { return t.lookupWhileTyping; })},
        {"duplicate rule", three([](const T &t) { return t.duplicateRule; })},
        {"barcode", three([](const T &t) { return t.barcode; })},
        {"batch add", three([](const T &t) { return t.batchAdd; })},
        {"gift drop-down", three([](const T &t) { return t.giftBox; })},
        {"pop-up delete", three([](const T &t) { return t.popupDelete; })},
        {"reprice", three([](const T &t) { return t.reprice; })},
        {"rows move on delete", three([](const T &t) { return t.moveRowsOnDelete; })},
        {"receivable", three([](const T &t) { return t.receivable; })},
        {"lone minus weighs 0", three([](const T &t) { return t.minusWeighsZero; })},
        {"typing acts on current cell", three([](const T &t) { return t.editUsesCurrentCell; })},
        {"lines changed", three([](const T &t) { return t.tracksLinesChanged; })},
    };
    // The groups follow the order of the table above. The ninth, for instance, is the stock
    // column: 12, absent, 12. A new aspect has to be inserted at the same place in both.
    const QList<int> expected[] = {
        {13, 11, 13}, {499, 199, 499}, {19, 19, 19}, {1, 0, 1}, {1, 1, 0}, {9, -1, 9}, {10, 9, 10},
        {11, 10, 11}, {12, -1, 12},    {0, 1, 0},    {1, 0, 1}, {1, 1, 0}, {1, 0, 0},  {1, 0, 1},
        {1, 0, 1},    {0, 1, 0},       {1, 0, 0},    {1, 0, 1}, {1, 0, 0}, {0, 0, 1},  {0, 0, 1},
    };
    // Stops the test when the two lists differ in length, since the loop uses one index for both
    // and would read past the shorter one.
    ASSERT_EQ(std::size(table), std::size(expected));
    for (size_t i = 0; i < std::size(table); ++i)
        EXPECT_EQ(table[i].values, expected[i]) << table[i].aspect;

    // Rules with several named choices are compared by name, which reads better on failure than a
    // number in the table.
    EXPECT_EQ(counter.palette, OrderGridPalette::Counter);
    EXPECT_EQ(manual.enterRule, T::EnterRule::LookupAndNextRow);
    EXPECT_EQ(counter.enterRule, T::EnterRule::CounterWalk);
    EXPECT_EQ(amendment.pickerFill, T::PickerFill::KeepCountAndPrice);
    EXPECT_EQ(counter.numberCheck, T::NumberCheck::Strict);
    EXPECT_EQ(amendment.numberCheck, T::NumberCheck::None);
    EXPECT_EQ(counter.amountEdit, T::AmountEdit::Recompute);
    EXPECT_EQ(amendment.drawing, T::Drawing::ButtonFaceAndCurrentRow);
    EXPECT_EQ(counter.drawing, T::Drawing::GridOnly);
    EXPECT_EQ(manual.hint, "双击删除对应的行");
}

} // namespace goodsgridmodeltest
