/*
 * These tests drive a goods grid through the ways a line can enter, change or leave it: the goods
 * picker, a barcode scan, the batch picker, a double click that deletes, and repricing. Stored
 * column widths are covered at the end. A test builds one grid per window variant on the fixture's
 * database rows, acts on it, then reads back the cells, the totals sent to the fake host and the
 * dialogs shown. Host, pickers and dialogs belong to the fixture and are shared by the grids of
 * one test, so what an earlier variant left there stays until it is cleared or overwritten.
 */
#include "OrderGoodsGridFixtures.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace goodsgridaddtest {

using goodsgridtest::BatchLine;
using goodsgridtest::FakeHost;
using goodsgridtest::FakePickers;
using goodsgridtest::rowText;
using goodsgridtest::teaCup;
using goodsgridtest::variantName;
using Grid = OrderGoodsGridModel;

class OrderGoodsGridAddTest : public ::testing::Test
{
protected:
    // The rows are chosen so that results can be worked out by hand. G1 has 7 − 2 = 5 available
    // and weighs 100, G2 has 3 available and weighs 50. Changing a price, weight or stock here
    // changes expected texts in many tests below.
    void SetUp() override
    {
        teaCup().barcode("690001").add();
        rows::goods("G2").set("Price_detail", 8.0).barcode("690002").weight(50).stock(3).add();
        rows::goods("G3").set("Price_detail", 2.0).set("Price_wholesale", 1.5).stock(1).add();
        // G4 and G5 share one barcode on purpose, so that a scan of it finds two goods and cannot
        // choose.
        rows::goods("G4").barcode("SAME").add();
        rows::goods("G5").barcode("SAME").add();
        // One K1 takes two G1 and one G2, so it weighs 2 × 100 + 50 = 250, and its available stock
        // is the smaller of 5 / 2 and 3 / 1, which is 2.5.
        rows::bundle("K1").set("Price_detail", 50.0).part("G1", 2).part("G2", 1).add();
    }

    // The grid gets plain pointers to the fixture's host and pickers, so it must not outlive the
    // fixture. The tests keep it in a local variable, which is destroyed first.
    std::unique_ptr<Grid> grid(OrderGridVariant variant)
    {
        auto lines = std::make_unique<Grid>(variant, &host);
        lines->setPickers(&pickers);
        return lines;
    }

    // Writes a line with discount 1 and has its amount computed, so the host already holds new
    // totals on return. Name, unit and 规格 stay empty. A test that wants the line to match G1 must
    // therefore set 规格 to "大" itself, because lines are matched by goods number and 规格 together.
    static void putLine(Grid &grid, int row, const QString &number, const QString &count,
                        const QString &price)
    {
        grid.setCell(row, Grid::GoodsNOColumn, number);
        grid.setCell(row, Grid::CountColumn, count);
        grid.setCell(row, Grid::PriceColumn, price);
        grid.setCell(row, Grid::DisColumn, "1");
        // This comes last because the amount is worked out from the three cells written just
        // above.
        grid.RecalcLine(row);
    }

    // Every line row holds a goods number.
    static void fill(Grid &grid)
    {
        // Row 0 is left out, as lines start at row 1. The X numbers belong to no goods in the
        // database, and as each differs by row, an overwritten cell is easy to tell.
        for (int row = 1; row < grid.rowCount(); ++row)
            grid.setCell(row, Grid::GoodsNOColumn, QStringLiteral("X%1").arg(row));
    }

    // Declared first, so it is built before the host and pickers and destroyed after them.
    TestProgramFolder folder;
    FakeHost host;
    FakePickers pickers;
};

// The picker fills the row that is current when the button is pressed, here one that already holds
// a line. With the discount of 0.9 the amounts are 1 × 8 × 0.9 = 7.2 for G2 and 1 × 50 × 0.9 = 45
// for K1. The amendment keeps the old quantity and price, giving 4 × 9 × 0.9 = 32.4.
TEST_F(OrderGoodsGridAddTest, PickedGoodsFillTheCurrentRowPerVariant)
{
    host.discount = 0.9;
    struct Case
    {
        OrderGridVariant variant;
        PickedGoods picked;
        // Expected cells from column 1 on. The cash sale text is shorter because that grid has
        // neither a 赠品 nor a 库存 column.
        QString row;
        int nextRow;
        int nextColumn;
    };
    const PickedGoods g2{"G2", "G2名", "", "件", ""};
    // The last field, "组合装", is what makes the picked item a bundle; its row then shows √ and the
    // component stock of 2.5.
    const PickedGoods k1{"K1", "礼盒", "", "盒", "组合装"};
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, g2, "G2|G2名||件|1|8|0.9|7.2|备|×||3", 3, 1},
        {OrderGridVariant::ManualOrder, k1, "K1|礼盒||盒|1|50|0.9|45|备|√||2.5", 3, 1},
        // An existing quantity and price stay; the row stays and 数量 becomes current.
        {OrderGridVariant::Amendment, g2, "G2|G2名||件|4|9|0.9|32.4|备|×||3", 2, 5},
        {OrderGridVariant::CashSale, g2, "G2|G2名||件|1|8|0.9|7.2|×|", 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(variantName(c.variant)) + " " + c.picked.goodsNO.toStdString());
        auto lines = grid(c.variant);
        // The old quantity 4 and price 9 differ from the 1 and 8 a fresh G2 line gets, so the
        // result shows which of the two was used.
        putLine(*lines, 2, "OLD", "4", "9");
        // Column 9 is 赠品 in the manual and amendment grids, where the text survives the pick. In
        // the cash sale it is the bundle mark, so the pick replaces it with "×".
        lines->setCell(2, 9, "备");
        lines->StringGrid1SelectCell(2, Grid::GoodsNOColumn);
        pickers.picked = c.picked;
        lines->BitBtn4Click();
        EXPECT_EQ(rowText(*lines, 2), c.row);
        EXPECT_EQ(lines->currentRow(), c.nextRow);
        EXPECT_EQ(lines->currentColumn(), c.nextColumn);
        // Only the amendment keeps track of changed lines; the other two must stay false after the
        // same click.
        EXPECT_EQ(lines->LinesChanged(), c.variant == OrderGridVariant::Amendment);
    }
}

// Row 1 already holds G1 in 规格 "大" when the picker returns the same goods for row 2. The manual
// and amendment grids refuse it with a message, while the cash sale has no duplicate rule and gets
// a second line.
TEST_F(OrderGoodsGridAddTest, PickerKeepsTheDuplicateRuleAndACancelChangesNothing)
{
    const PickedGoods g1{"G1", "茶杯", "大", "只", ""};
    for (OrderGridVariant variant :
         {OrderGridVariant::ManualOrder, OrderGridVariant::Amendment, OrderGridVariant::CashSale}) {
        SCOPED_TRACE(variantName(variant));
        // The dialogs outlive one pass of the loop. Without this, the message from the manual
        // window would still be found in the cash sale's pass.
        folder.dialogs().clear();
        auto lines = grid(variant);
        putLine(*lines, 1, "G1", "1", "19.9");
        lines->setCell(1, Grid::SpecColumn, "大");
        lines->StringGrid1SelectCell(2, Grid::GoodsNOColumn);
        pickers.picked = g1;
        lines->BitBtn4Click();
        const bool refused = variant != OrderGridVariant::CashSale;
        EXPECT_EQ(folder.dialogs().texts().contains("该货品已经存在，请直接修改数量！"), refused);
        EXPECT_EQ(lines->isLine(2), !refused);

        // An empty optional is how the fake picker says that the user cancelled.
        pickers.picked.reset();
        // The first click already raised the flag in the amendment, so it is lowered to see what
        // the cancelled click does by itself.
        lines->setLinesChanged(false);
        lines->StringGrid1SelectCell(5, Grid::GoodsNOColumn);
        lines->BitBtn4Click();
        EXPECT_FALSE(lines->isLine(5));
        EXPECT_EQ(lines->currentRow(), 5);
        // The amendment notes the button press even when nothing was picked.
        EXPECT_EQ(lines->LinesChanged(), variant == OrderGridVariant::Amendment);
    }
}

// A scanned goods item takes the first free row as a typed goods number does, its available
// stock (7 in stock, 2 held by orders) in 库存 where the grid has the column; scanning it again
// raises its count.
TEST_F(OrderGoodsGridAddTest, ScanningRaisesTheLineOrAddsOneInTheFirstFreeRow)
{
    // Two scans give a count of 2, an amount of 2 × 19.9 = 39.8 and a weight of 2 × 100 = 200. The
    // 5 at the end of the manual row is the available stock, which is not reduced by the count on
    // the line.
    struct Case
    {
        OrderGridVariant variant;
        QString row;
    };
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, "G1|茶杯|大|只|2|19.9|1|39.8|×|×||5"},
        {OrderGridVariant::CashSale, "G1|茶杯|大|只|2|19.9|1|39.8|×|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(variantName(c.variant));
        auto lines = grid(c.variant);
        // The spaces around the code are ignored, so this scan and the next one find the same
        // goods and share row 1.
        EXPECT_TRUE(lines->ScanBarcode(" 690001 "));
        EXPECT_TRUE(lines->ScanBarcode("690001"));
        EXPECT_EQ(rowText(*lines, 1), c.row);
        EXPECT_EQ(host.goodsTotal, "39.8");
        EXPECT_EQ(host.weight, "200");

        // A quantity that is no whole number is left as it is.
        lines->setCell(1, Grid::CountColumn, "1.5");
        // The scan still returns true, so a true result means that the barcode was handled, not
        // that the count went up. Neither 2.5 nor a second line appears.
        EXPECT_TRUE(lines->ScanBarcode("690001"));
        EXPECT_EQ(lines->cell(1, Grid::CountColumn), "1.5");
        EXPECT_FALSE(lines->isLine(2));
    }
    // Another goods item: its own available stock (3 in stock, none held by orders).
    auto lines = grid(OrderGridVariant::ManualOrder);
    // The row text below is meaningless if the scan added nothing, so a failure ends the test
    // here.
    ASSERT_TRUE(lines->ScanBarcode("690002"));
    EXPECT_EQ(rowText(*lines, 1), "G2|G2名||件|1|8|1|8|×|×||3");

    // The amendment takes no barcodes: a code known to the other grids is turned down and row 1
    // stays empty.
    auto amendment = grid(OrderGridVariant::Amendment);
    EXPECT_FALSE(amendment->ScanBarcode("690001"));
    EXPECT_FALSE(amendment->isLine(1));
}

// A scan that adds nothing returns false. What differs is the message: none for a blank code, one
// for a code that does not lead to exactly one goods item, and another when no row is free.
TEST_F(OrderGoodsGridAddTest, UnknownOrSharedBarcodesAndAFullGridAddNothing)
{
    auto lines = grid(OrderGridVariant::ManualOrder);
    EXPECT_FALSE(lines->ScanBarcode("   "));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    // "NOPE" matches nothing and "SAME" matches two goods, yet both get the same message. The
    // third code holds a quote, which must be handled as an ordinary character and end in that
    // message too.
    for (const QString &code :
         {QStringLiteral("NOPE"), QStringLiteral("SAME"), QStringLiteral("6900'01")}) {
        SCOPED_TRACE(code.toStdString());
        folder.dialogs().clear();
        EXPECT_FALSE(lines->ScanBarcode(code));
        EXPECT_EQ(folder.dialogs().lastText(), "该条码的商品不存在，请在商品目录增加！");
        EXPECT_FALSE(lines->isLine(1));
    }

    for (OrderGridVariant variant : {OrderGridVariant::ManualOrder, OrderGridVariant::CashSale}) {
        SCOPED_TRACE(variantName(variant));
        folder.dialogs().clear();
        auto full = grid(variant);
        fill(*full);
        EXPECT_FALSE(full->ScanBarcode("690001"));
        // The row count includes row 0, so the last line row is one less: 499 in the manual grid
        // and 199 in the cash sale. The message quotes this number.
        const int last = full->rowCount() - 1;
        EXPECT_EQ(folder.dialogs().lastText(),
                  QStringLiteral("货品表格已满（最多%1行），不能再添加货品！").arg(last));
        // The number is unchanged and the name still empty, which shows that the last row was not
        // used as a fallback.
        EXPECT_EQ(full->cell(last, Grid::GoodsNOColumn), QStringLiteral("X%1").arg(last));
        EXPECT_EQ(full->cell(last, Grid::NameColumn), "");
    }
}

// The scan finds G1 in row 1 and raises its count from 1 to 2, then fails on the discount "x"
// while computing the amount. Nothing is rolled back, so a caller that catches the error finds the
// new count beside an amount that was not recomputed.
TEST_F(OrderGoodsGridAddTest, AnAddThatMeetsABadNumberStopsWithAnError)
{
    auto lines = grid(OrderGridVariant::ManualOrder);
    putLine(*lines, 1, "G1", "1", "19.9");
    lines->setCell(1, Grid::SpecColumn, "大");
    // Set after putLine, because the recalculation inside putLine would already throw on this
    // text.
    lines->setCell(1, Grid::DisColumn, "x");
    EXPECT_THROW(lines->ScanBarcode("690001"), OrderGridNumberError);
    EXPECT_EQ(lines->cell(1, Grid::CountColumn), "2"); // written before the step failed
}

// A batch line that matches by number and 规格 raises the count and leaves the price alone: G1 goes
// from 2 to 2 + 4 = 6 at 19.9, not at the batch price of 15, which makes 119.4. The others take
// the next free rows with their batch count and price. The goods total is 119.4 + 90 + 10.5 =
// 219.9.
TEST_F(OrderGoodsGridAddTest, BatchLinesRaiseByTheirCountOrFillFreeRows)
{
    // The spaces are there to show that the text reaches the batch picker untrimmed.
    host.priceType = " 批发价 ";
    auto lines = grid(OrderGridVariant::ManualOrder);
    putLine(*lines, 1, "G1", "2", "19.9");
    lines->setCell(1, Grid::SpecColumn, "大");
    pickers.batch = {BatchLine{"G1", 4, 15, "大"}, BatchLine{"K1", 2, 45, "", true, true},
                     BatchLine{"G2", 1.5, 7}};
    lines->SpeedButton6Click();

    EXPECT_EQ(pickers.batchPriceType, " 批发价 ");
    EXPECT_EQ(rowText(*lines, 1), "G1||大||6|19.9|1|119.4||||");
    // The gift mark is copied from the batch, but the discount stays 1 and the amount 2 × 45 = 90.
    // Here the mark does not zero the line as the gift drop-down does.
    EXPECT_EQ(rowText(*lines, 2), "K1|K1名||件|2|45|1|90|√|√||2.5");
    EXPECT_EQ(rowText(*lines, 3), "G2|G2名||件|1.5|7|1|10.5|×|×||3");
    EXPECT_EQ(host.goodsTotal, "219.9");
    EXPECT_EQ(host.weight, "1175"); // 6 × 100 + 2 × 250 + 1.5 × 50

    // A cancelled batch picker changes nothing.
    pickers.confirmBatch = false;
    // The fake picker writes its batch rows even when it is cancelled, so this shows that the grid
    // goes by the returned value. Otherwise G1 would rise again, to 10.
    lines->SpeedButton6Click();
    EXPECT_EQ(lines->cell(1, Grid::CountColumn), "6");
    EXPECT_FALSE(lines->isLine(4));

    // The other windows have no batch add.
    for (OrderGridVariant variant : {OrderGridVariant::CashSale, OrderGridVariant::Amendment}) {
        // The fake picker records the price type on each run. As the host's text is not empty, a
        // field that stays empty proves that the picker was not opened.
        pickers.batchPriceType.clear();
        grid(variant)->SpeedButton6Click();
        EXPECT_TRUE(pickers.batchPriceType.isEmpty()) << variantName(variant);
    }
}

// A full grid can still raise a line it already has: G1 goes from 1 to 1 + 2 = 3. G2 and G3 find
// no free row, which is the 2 in the message, and they are counted in one dialog at the end.
TEST_F(OrderGoodsGridAddTest, BatchIntoAFullGridOverwritesNothing)
{
    auto lines = grid(OrderGridVariant::ManualOrder);
    fill(*lines);
    // Replaces the filler number of row 3. Its 规格 is empty, as in the batch line, so the two
    // match.
    lines->setCell(3, Grid::GoodsNOColumn, "G1");
    lines->setCell(3, Grid::CountColumn, "1");
    pickers.batch = {BatchLine{"G1", 2, 15}, BatchLine{"G2", 1, 7}, BatchLine{"G3", 1, 2}};
    lines->SpeedButton6Click();
    EXPECT_EQ(lines->cell(3, Grid::CountColumn), "3");
    EXPECT_EQ(folder.dialogs().lastText(), "货品表格已满（最多499行），有2个货品未能添加！");
    EXPECT_EQ(lines->cell(499, Grid::GoodsNOColumn), "X499");
}

// Row 2 is deleted from G1, G2, G3. The manual grid moves G3 up into row 2, while the other two
// only empty the row. The totals agree in all three: 19.9 + 2 = 21.9, and a weight of 100 from G1
// alone, since G3 was given none.
TEST_F(OrderGoodsGridAddTest, DeletingALineMovesTheRowsUpOnlyInTheManualWindow)
{
    struct Case
    {
        OrderGridVariant variant;
        QString row2;
        QString row3;
        QString weight;
    };
    const Case cases[] = {
        {OrderGridVariant::ManualOrder, "G3||||1|2|1|2||||", "|||||||||||", "100"},
        {OrderGridVariant::CashSale, "|||||||||", "G3||||1|2|1|2||", "100"},
        {OrderGridVariant::Amendment, "|||||||||||", "G3||||1|2|1|2||||", "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(variantName(c.variant));
        folder.dialogs().clear();
        auto lines = grid(c.variant);
        putLine(*lines, 1, "G1", "1", "19.9");
        putLine(*lines, 2, "G2", "1", "8");
        putLine(*lines, 3, "G3", "1", "2");
        // The double click deletes the current row, so row 2 has to be selected first.
        lines->StringGrid1SelectCell(2, Grid::NameColumn);

        lines->StringGrid1DblClick(); // no answer: cancelled
        EXPECT_EQ(lines->cell(2, Grid::GoodsNOColumn), "G2");
        EXPECT_FALSE(lines->LinesChanged());

        // The answer is set before the click because the question is asked and answered inside it.
        folder.dialogs().answer(UserDialogs::Answer::Ok);
        lines->StringGrid1DblClick();
        // The cancelled question and this one make two. The check also guards the calls to last()
        // below, which need a list that is not empty.
        ASSERT_EQ(folder.dialogs().shown().size(), 2);
        EXPECT_EQ(folder.dialogs().shown().last().text, "确定删除该行吗？");
        EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
        EXPECT_EQ(rowText(*lines, 2), c.row2);
        EXPECT_EQ(rowText(*lines, 3), c.row3);
        // Column 0 holds the row number and stays in place whether the rows move up or not.
        EXPECT_EQ(lines->cell(2, 0), "2");
        EXPECT_EQ(host.goodsTotal, "21.9");
        EXPECT_EQ(host.weight, c.weight);
        EXPECT_EQ(lines->LinesChanged(), c.variant == OrderGridVariant::Amendment);

        // Later scans pass the emptied row.
        if (lines->traits().barcode) {
            // putLine left 规格 empty, and without "大" the scan would add a new line instead of
            // raising this one.
            lines->setCell(1, Grid::SpecColumn, "大");
            EXPECT_TRUE(lines->ScanBarcode("690001"));
            EXPECT_EQ(lines->cell(1, Grid::CountColumn), "2");
        }
    }
}

// Repricing walks down from row 1 and ends at the first row without a goods number. Deleting row 2
// leaves such a gap in the cash sale, so at 批发价 G1 becomes 15 and its amount 2 × 15 = 30, while G3
// keeps 2 instead of taking its 1.5.
TEST_F(OrderGoodsGridAddTest, CashSaleRepriceStopsAtTheFirstEmptyRow)
{
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    auto lines = grid(OrderGridVariant::CashSale);
    putLine(*lines, 1, "G1", "2", "19.9");
    putLine(*lines, 2, "G2", "1", "8");
    putLine(*lines, 3, "G3", "1", "2");
    putLine(*lines, 4, "K1", "1", "1");
    // Marks the line as a bundle by hand, since putLine does not. Repricing needs the mark to look
    // K1 up among the bundles.
    lines->setCell(4, lines->traits().fitColumn, "√");
    lines->StringGrid1SelectCell(2, 1);
    lines->StringGrid1DblClick();

    host.priceType = "批发价";
    lines->RepriceLines();
    EXPECT_EQ(lines->cell(1, Grid::PriceColumn), "15");
    EXPECT_EQ(lines->cell(1, Grid::TotalColumn), "30");
    EXPECT_EQ(lines->cell(3, Grid::PriceColumn), "2");
    EXPECT_EQ(lines->cell(4, Grid::PriceColumn), "1");

    // With no gap every line is priced, a bundle by the bundle's price.
    lines->setCell(2, Grid::GoodsNOColumn, "G2");
    // The number alone closes the gap, although the count and price of row 2 are still empty.
    host.priceType = "零售价";
    lines->RepriceLines();
    EXPECT_EQ(lines->cell(3, Grid::PriceColumn), "2");
    // This is the check that shows the walk got past row 2, as K1 goes from 1 to 50. G3 costs 2
    // both before and after.
    EXPECT_EQ(lines->cell(4, Grid::PriceColumn), "50");
    EXPECT_EQ(lines->cell(1, Grid::PriceColumn), "19.9");
}

// Widths are written per column and read back by a new grid. A width of 0 leaves an earlier stored
// width alone, and when there is none the row holds no width and the default applies.
TEST_F(OrderGoodsGridAddTest, AmendmentWidthsAreStoredAndComeBack)
{
    auto first = grid(OrderGridVariant::Amendment);
    first->setColumnWidth(2, 200);
    first->setColumnWidth(7, 0); // 折扣: a width of 0 is not stored
    first->SaveGridLayout();
    EXPECT_EQ(rows::countRows("zt_GridDetail"), 12);
    first->setColumnWidth(2, 210);
    first->setColumnWidth(7, 33);
    first->SaveGridLayout();
    // Still 12, so a second save updates the rows it finds and does not add more. Column 7 had its
    // row from the first save, although without a width.
    EXPECT_EQ(rows::countRows("zt_GridDetail"), 12);
    first->setColumnWidth(7, 0);
    first->SaveGridLayout();

    auto second = grid(OrderGridVariant::Amendment);
    second->LoadGridLayout();
    // Starting from the defaults also checks that the columns nobody dragged come back unchanged.
    QList<int> expected = second->defaultWidths();
    expected[2] = 210;
    expected[7] = 33;
    EXPECT_EQ(second->columnWidths(), expected);

    // A row stored without a width leaves the default.
    Db::exec(MainConnStr, "DELETE FROM zt_GridDetail");
    // The table is empty now, so no earlier width can hide what a 0 stores.
    auto third = grid(OrderGridVariant::Amendment);
    third->setColumnWidth(8, 0);
    third->SaveGridLayout();
    EXPECT_TRUE(
        Db::scalar(MainConnStr, "SELECT nLength FROM zt_GridDetail WHERE Field_Name = '金额'")
            .isNull());
    auto fourth = grid(OrderGridVariant::Amendment);
    fourth->LoadGridLayout();
    EXPECT_EQ(fourth->columnWidths()[8], fourth->defaultWidths()[8]);

    // The manual window keeps its defaults; only "修改订单" rows count here.
    Db::insertRow(MainConnStr, "zt_GridDetail",
                  {{"Grid", "订单登记"}, {"Field_Name", "名称"}, {"nLength", 5}});
    // The row just inserted would set 名称 to 5 if the manual grid read stored widths.
    auto manual = grid(OrderGridVariant::ManualOrder);
    manual->LoadGridLayout();
    manual->SaveGridLayout();
    EXPECT_EQ(manual->columnWidths(), manual->defaultWidths());
    EXPECT_EQ(fourth->columnWidths()[2], fourth->defaultWidths()[2]);
}

TEST_F(OrderGoodsGridAddTest, CashSaleWidthsCountOnlyWhenTheGridIsCustom)
{
    const std::pair<QString, int> stored[] = {{"名称", 150}, {"组合装", 99}, {"备注", 60}};
    for (const auto &[field, width] : stored)
        Db::insertRow(MainConnStr, "zt_GridDetail",
                      {{"Grid", "现款销售"}, {"Field_Name", field}, {"nLength", width}});

    // The widths are already stored, but without a zt_GridSet row the defaults stay.
    auto plain = grid(OrderGridVariant::CashSale);
    const QList<int> defaults = plain->defaultWidths();
    plain->LoadGridLayout();
    EXPECT_EQ(plain->columnWidths(), defaults);

    Db::insertRow(MainConnStr, "zt_GridSet", {{"GridName", "现款销售"}, {"Custom", 1}});
    auto custom = grid(OrderGridVariant::CashSale);
    custom->LoadGridLayout();
    // Only 名称 and 备注 change. Column 9 keeps its default although 99 is stored for 组合装.
    QList<int> expected = defaults;
    expected[2] = 150;
    expected[10] = 60;
    EXPECT_EQ(custom->columnWidths(), expected);

    custom->SaveGridLayout(); // the counter never writes its widths
    EXPECT_EQ(rows::countRows("zt_GridDetail"), 3);
}


// Registration and the cash sale price a line of a member grade at the retail price when the
// goods' member price was never set; a member price of 0 stays 0.
TEST_F(OrderGoodsGridAddTest, UnsetGradePriceTakesTheRetailPrice)
{
    // The empty QVariant is stored as a database null, which is what "never set" means here; the
    // ZE goods differ from these only in having a real 0.
    rows::goods("UN")
        .set("Price_detail", 12.0)
        .set("Price_member", QVariant())
        .barcode("UNSET")
        .add();
    rows::goods("ZE").set("Price_detail", 12.0).set("Price_member", 0.0).barcode("ZERO").add();
    // The price type is read when a line is priced, so it is set before the scans.
    host.priceType = "会员价";
    for (const OrderGridVariant variant :
         {OrderGridVariant::ManualOrder, OrderGridVariant::CashSale}) {
        SCOPED_TRACE(variantName(variant));
        auto lines = grid(variant);
        ASSERT_TRUE(lines->ScanBarcode("UNSET"));
        ASSERT_TRUE(lines->ScanBarcode("ZERO"));
        EXPECT_EQ(lines->cell(1, Grid::GoodsNOColumn), "UN");
        EXPECT_EQ(lines->cell(1, Grid::PriceColumn), "12");
        EXPECT_EQ(lines->cell(2, Grid::GoodsNOColumn), "ZE");
        EXPECT_EQ(lines->cell(2, Grid::PriceColumn), "0");
    }
}

} // namespace goodsgridaddtest
