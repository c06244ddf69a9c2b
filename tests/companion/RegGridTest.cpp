/*
 * Drives the companion variant of the goods grid through the events a user causes and compares
 * whole rows as text. The fixture stores two goods and a bundle, then builds the model on a fake
 * host, which records the totals and weight reported to it, and on fake pickers, which hand back
 * the goods a test prepared. Setting a cell directly looks nothing up, so tests prepare rows that
 * way and then call the handler they are about. Goods lines run from row 1 to row 199.
 */
#include "order/registration/OrderGoodsGridFixtures.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "platform/dialogs/UserDialogs.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace reggridtest {

using goodsgridtest::BatchLine;
using goodsgridtest::FakeHost;
using goodsgridtest::FakePickers;
using goodsgridtest::rowText;
using Grid = OrderGoodsGridModel;
using Answer = UserDialogs::Answer;

// The registration window's goods grid as the grid sees the window.
class RegGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A1 has 5 in stock and 1 on order, so the grid shows 4 as its stock.
        rows::goods("A1").name("甲").spec("红").set("Unit", "个").set("Price_detail", 10.0)
            .weight(100).stock(5).orderCount(1).add();
        rows::goods("A12").name("乙").spec("蓝").set("Unit", "件").set("Price_detail", 20.0)
            .stock(9).add();
        rows::bundle("K1").name("套装").retailPrice(50).part("A1", 2).part("A12", 1).add();
        lines = std::make_unique<Grid>(OrderGridVariant::Companion, &host);
        lines->setPickers(&pickers);
    }

    // Fills the cells directly and then recalculates the line, which also brings the host's total
    // up to date. Name, spec and unit stay empty, because no goods are looked up.
    void putLine(int row, const QString &number, const QString &count, const QString &price)
    {
        lines->setCell(row, Grid::GoodsNOColumn, number);
        lines->setCell(row, Grid::CountColumn, count);
        lines->setCell(row, Grid::PriceColumn, price);
        lines->setCell(row, Grid::DisColumn, "1");
        lines->RecalcLine(row);
    }

    // Sends what the cell holds after each key: typing "A12" calls the handler with "A", "A1" and
    // "A12". A shorter number is therefore looked up on the way to a longer one.
    void type(int row, int column, const QString &text)
    {
        for (int n = 1; n <= text.size(); ++n)
            lines->StringGrid1SetEditText(row, column, text.left(n));
    }

    // The order of these members matters. They are destroyed in reverse, so the grid goes before
    // the host and the pickers it points to, and the folder goes last.
    TestProgramFolder folder;
    FakeHost host;
    FakePickers pickers;
    std::unique_ptr<Grid> lines;
};

TEST_F(RegGridTest, ANumberTypedIsLookedUpAtEachKeystrokeFillingOnlyEmptyCells)
{
    type(1, Grid::GoodsNOColumn, "A1");
    // The cells read number, name, spec, unit, quantity, price, discount, amount, gift, bundle,
    // remark and stock. The look-up also puts in a quantity and a discount of 1, so the amount is
    // 1 * 10 * 1 = 10.
    EXPECT_EQ(rowText(*lines, 1), "A1|甲|红|个|1|10|1|10||×||4");
    EXPECT_EQ(host.goodsTotal, "10");
    EXPECT_EQ(host.weight, "100");

    // A12: its name and unit, A1's spec, quantity, price and discount kept; its own stock.
    lines->StringGrid1SetEditText(1, Grid::GoodsNOColumn, "A12");
    EXPECT_EQ(rowText(*lines, 1), "A12|乙|红|件|1|10|1|10||×||9");

    // No look-up on a bundle line, and bundles are not found by typing.
    lines->setCell(2, 10, Grid::Tick);
    type(2, Grid::GoodsNOColumn, "A1");
    EXPECT_EQ(rowText(*lines, 2), "A1|||||||||√||");
    type(3, Grid::GoodsNOColumn, "K1");
    EXPECT_EQ(rowText(*lines, 3), "K1|||||||||||");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// The reference weight is shown as the order stores it: a plain sum of many lines would read
// "0.840000000000001" here.
TEST_F(RegGridTest, TheReferenceWeightShowsTheWeightTheOrderStores)
{
    rows::goods("W3").name("轻").weight(0.03).add();
    // 28 rows of 0.03 weigh 0.84, and at a price of 1 each they total 28.
    for (int row = 1; row <= 28; ++row)
        putLine(row, "W3", "1", "1");
    EXPECT_EQ(host.weight, "0.84");
    EXPECT_EQ(host.goodsTotal, "28");
}

// The cases run one after another on the same row, so each starts from what the last one left.
// Amount 100 over a base of 2 * 80 = 160 gives the discount 0.625, and quantity 3 later gives 3 *
// 80 * 0.625 = 150. An empty price is accepted without a message and leaves the amount as it was.
TEST_F(RegGridTest, TypedNumbersAreCheckedAndTheAmountGivesTheDiscount)
{
    putLine(1, "A1", "2", "80");
    const struct
    {
        int column;
        const char *text;
        const char *rowAfter;
        int messages; // a quantity that is no number cannot be weighed either
    } cases[] = {
        {Grid::TotalColumn, "100", "A1||||2|80|0.625|100||||", 0},
        {Grid::CountColumn, "x", "A1||||x|80|0.625|0||||", 1},
        {Grid::CountColumn, "-", "A1||||-|80|0.625|0||||", 1},
        {Grid::CountColumn, "3", "A1||||3|80|0.625|150||||", 0},
        {Grid::PriceColumn, "", "A1||||3||0.625|150||||", 0},
        {Grid::PriceColumn, "0", "A1||||3|0|0.625|0||||", 0},
        // With no base to divide by the discount is left.
        {Grid::TotalColumn, "5", "A1||||3|0|0.625|5||||", 0},
    };
    for (const auto &c : cases) {
        // Forgets the dialogs of earlier rounds, so that the count below belongs to this case.
        folder.dialogs().clear();
        // A quantity that is no number still lands in its cell, sets the amount to 0 and shows the
        // message, but the call also throws. A caller has to expect the exception with the row
        // already changed.
        const bool unweighable = c.column == Grid::CountColumn && c.messages > 0;
        if (unweighable)
            EXPECT_THROW(lines->StringGrid1SetEditText(1, c.column, c.text), OrderGridNumberError);
        else
            lines->StringGrid1SetEditText(1, c.column, c.text);
        EXPECT_EQ(rowText(*lines, 1), c.rowAfter) << c.column << " " << c.text;
        EXPECT_EQ(folder.dialogs().shown().size(), c.messages) << c.text;
        if (c.messages > 0)
            EXPECT_EQ(folder.dialogs().texts().first(), "该项目应该为数字！");
    }
    EXPECT_EQ(host.goodsTotal, "5");
}

// Enter goes one column to the right, except from the number and the amount, where it goes to the
// number in the next row. Row 199 has no next row, so it returns to its own first column. Column
// 12 is the end, and the selection stays there.
TEST_F(RegGridTest, EnterMovesOnAndStaysInTheLastRow)
{
    const struct
    {
        int row;
        int column;
        int toRow;
        int toColumn;
    } cases[] = {
        {1, Grid::GoodsNOColumn, 2, 1}, {3, Grid::TotalColumn, 4, 1},
        {3, Grid::SpecColumn, 3, 4},    {3, Grid::CountColumn, 3, 6},
        {3, 12, 3, 12},                 {199, Grid::GoodsNOColumn, 199, 1},
        {199, Grid::TotalColumn, 199, 1},
    };
    for (const auto &c : cases) {
        lines->StringGrid1SelectCell(c.row, c.column);
        lines->StringGrid1KeyPress(u'\r');
        EXPECT_EQ(lines->currentRow(), c.toRow) << c.row << "," << c.column;
        EXPECT_EQ(lines->currentColumn(), c.toColumn) << c.row << "," << c.column;
    }
}

TEST_F(RegGridTest, SelectingACellMovesTheEditorsAndWorksOutTheAmount)
{
    lines->setCell(2, Grid::CountColumn, "2");
    lines->setCell(2, Grid::PriceColumn, "3");
    lines->setCell(2, Grid::DisColumn, "1");
    lines->setCell(2, 9, Grid::Tick);
    lines->setCell(2, 10, Grid::Cross);
    lines->StringGrid1SelectCell(2, Grid::PriceColumn);
    // Selecting a cell works out the row's amount, 2 * 3 * 1 = 6, but tells the host nothing, so
    // the count of reports is still 0.
    EXPECT_EQ(lines->cell(2, Grid::TotalColumn), "6");
    EXPECT_EQ(host.totalReports, 0);
    EXPECT_EQ(lines->currentRow(), 2);
    EXPECT_FALSE(lines->pickerButtonShown());

    // The gift box appears over column 9 with the cell's text, and is hidden and emptied when the
    // selection moves on. The bundle box takes and loses its text in the same way for column 10,
    // and the picker button shows up on the goods number.
    lines->StringGrid1SelectCell(2, 9);
    EXPECT_TRUE(lines->giftBoxShown());
    EXPECT_EQ(lines->giftBoxText(), "√");
    lines->StringGrid1SelectCell(2, 10);
    EXPECT_FALSE(lines->giftBoxShown());
    EXPECT_EQ(lines->giftBoxText(), "");
    EXPECT_EQ(lines->bundleBoxText(), "×");
    lines->StringGrid1SelectCell(2, Grid::GoodsNOColumn);
    EXPECT_TRUE(lines->pickerButtonShown());
    EXPECT_EQ(lines->bundleBoxText(), "");
}

// Ticking the gift sets discount and amount to 0 at once, but the host keeps the old total of 2 *
// 10 + 5 = 25 until UpdateGoodsTotal is called, which reports 5.
TEST_F(RegGridTest, AGiftZeroesTheLineButNotTheTotal)
{
    putLine(1, "A1", "2", "10");
    putLine(2, "A12", "1", "5");
    EXPECT_EQ(host.goodsTotal, "25");
    // The box handler is given no row, so the gift cell of row 1 has to be selected before it is
    // called.
    lines->StringGrid1SelectCell(1, 9);
    lines->suiComboBox18Change(Grid::Tick);
    EXPECT_EQ(rowText(*lines, 1), "A1||||2|10|0|0|√|||");
    EXPECT_EQ(host.goodsTotal, "25");
    lines->UpdateGoodsTotal();
    EXPECT_EQ(host.goodsTotal, "5");
}

// Rows below a deleted one do not move up; row 3 stays behind as a gap, and rows 4 and 5 keep
// their places. The total falls from 1 + 2 + 3 + 4 + 5 = 15 to 12.
TEST_F(RegGridTest, DeletingARowEmptiesItInPlace)
{
    for (int row = 1; row <= 5; ++row)
        putLine(row, QStringLiteral("A%1").arg(row), "1", QString::number(row));
    EXPECT_EQ(host.goodsTotal, "15");

    lines->StringGrid1SelectCell(3, Grid::NameColumn);
    // The answer must be queued before the double click that asks for it. Cancel has to leave the
    // row as it was.
    folder.dialogs().answer(Answer::Cancel);
    lines->StringGrid1DblClick();
    EXPECT_EQ(lines->cell(3, Grid::GoodsNOColumn), "A3");

    folder.dialogs().answer(Answer::Ok);
    lines->StringGrid1DblClick();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"确定删除该行吗？", "确定删除该行吗？"}));
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(rowText(*lines, 3), "|||||||||||");
    EXPECT_EQ(lines->cell(4, Grid::GoodsNOColumn), "A4");
    EXPECT_EQ(lines->cell(5, Grid::GoodsNOColumn), "A5");
    EXPECT_EQ(host.goodsTotal, "12");
}

// A picked goods starts with quantity 1 and the host's discount: 1 * 50 * 0.8 = 40. The gift tick
// and the remark that were in the row before the pick are kept.
TEST_F(RegGridTest, ThePickerFillsTheCurrentRowAndMovesDown)
{
    host.discount = 0.8;
    pickers.picked = PickedGoods{"K1", "套装", "", "套", "组合装"};
    lines->StringGrid1SelectCell(4, Grid::GoodsNOColumn);
    lines->setCell(4, 9, "√");
    lines->setCell(4, 11, "备注");
    lines->BitBtn4Click();
    // Stock from the parts: A1 has 4 free for 2 each, A12 9 for 1.
    EXPECT_EQ(rowText(*lines, 4), "K1|套装||套|1|50|0.8|40|√|√|备注|2");
    EXPECT_EQ(lines->currentRow(), 5);

    // A goods already in the grid is taken again; on the last row the selection stays.
    pickers.picked = PickedGoods{"K1", "套装", "", "套", "组合装"};
    lines->StringGrid1SelectCell(199, Grid::GoodsNOColumn);
    lines->BitBtn4Click();
    EXPECT_EQ(lines->cell(199, Grid::GoodsNOColumn), "K1");
    EXPECT_EQ(lines->currentRow(), 199);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // Nothing is picked this time, and the row must stay empty.
    pickers.picked.reset();
    lines->StringGrid1SelectCell(6, Grid::GoodsNOColumn);
    lines->BitBtn4Click();
    EXPECT_EQ(rowText(*lines, 6), "|||||||||||");
}

// A batch line adds one piece at the stored price, whatever quantity and price it carries. Lines
// are matched by number and spec: the two A1 lines in 红 raise row 2 from 2 to 4, K1 takes the free
// row 1, and RED takes row 3.
TEST_F(RegGridTest, BatchLinesCountOneAtTheCataloguePrice)
{
    putLine(2, "A1", "2", "10");
    // Needed for the match, since putLine leaves the spec empty.
    lines->setCell(2, Grid::SpecColumn, "红");
    host.priceType = " 零售价 ";
    pickers.batch = {BatchLine{"A1", 3, 99, "红"}, BatchLine{"K1", 5, 99, "", true, true},
                     BatchLine{"A1", 1, 99, "红"}, BatchLine{"A1", 1, 99, "RED"}};
    lines->SpeedButton6Click();
    // The price type reaches the picker with its blanks, just as the host gave it.
    EXPECT_EQ(pickers.batchPriceType, " 零售价 ");
    EXPECT_EQ(lines->cell(2, Grid::CountColumn), "4");
    // The name is the batch line's own, not the stored 套装.
    EXPECT_EQ(rowText(*lines, 1), "K1|K1名||件|1|50|1|50|√|√||2");
    // A spec that differs in letter case is another line.
    EXPECT_EQ(rowText(*lines, 3), "A1|A1名|RED|件|1|10|1|10|×|×||4");
    // 4 * 10 for row 2, 50 for the bundle and 10 for RED make 100.
    EXPECT_EQ(host.goodsTotal, "100");

    // Not confirmed: nothing.
    pickers.confirmBatch = false;
    lines->SpeedButton6Click();
    EXPECT_EQ(lines->cell(2, Grid::CountColumn), "4");
}

// A goods number alone makes a row count as taken. With all 199 taken and no A12 among them, the
// batch line is left out, the message says how many were, and row 1 keeps its goods.
TEST_F(RegGridTest, ABatchLineFindsNoFreeRowInAFullGrid)
{
    for (int row = 1; row <= 199; ++row)
        lines->setCell(row, Grid::GoodsNOColumn, QStringLiteral("X%1").arg(row));
    pickers.batch = {BatchLine{"A12"}};
    lines->SpeedButton6Click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"货品表格已满（最多199行），有1个货品未能添加！"});
    EXPECT_EQ(rowText(*lines, 1), "X1|||||||||||");
}

} // namespace reggridtest
