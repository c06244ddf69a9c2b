/*
 * Drives the order goods grid as a seller would, with simulated keys, clicks and scrolling, then
 * checks the stored lines, the host's running total, the colours and the texts painted. A test
 * opens a grid variant on a shared fake host, acts through the in-cell editor, the picker button
 * or the gift drop-down, and reads the result back from `lines()`. Rows and columns of the lines
 * count from 1, while the Qt model and headers count from 0, so indexes here often differ by one.
 * Steps for modal windows have to be scheduled before the action that opens them.
 */
#include "OrderGoodsGridFixtures.h"
#include "catalogue/GoodsBrowser.h"
#include "catalogue/SelGoods.h"
#include "catalogue/SelGoodsBatchTrade.h"
#include "order/registration/OrderGoodsGrid.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace goodsgridwidgettest {

using goodsgridtest::FakeHost;
using goodsgridtest::rowText;
using goodsgridtest::teaCup;
using Grid = OrderGoodsGridModel;

// GoogleTest builds a new fixture object for each test, so changes to the host or to the goods do
// not carry over from one test to the next.
class OrderGoodsGridTest : public ::testing::Test
{
protected:
    // G2's two prices reveal which price type was applied: its line gets 8 by default and 6 once
    // `host.priceType` is 批发价. Its stock of 3 turns up in column 12 of the manual order.
    void SetUp() override
    {
        teaCup().barcode("690001").add();
        rows::goods("G2").set("Price_detail", 8.0).set("Price_wholesale", 6.0).stock(3).add();
    }

    // The caller owns the grid, which keeps working with the fixture's `host`. Being local to the
    // test body, the grid is destroyed before the fixture's members are.
    std::unique_ptr<OrderGoodsGrid> open(OrderGridVariant variant)
    {
        auto grid = std::make_unique<OrderGoodsGrid>(variant, &host);
        grid->resize(1000, 420);
        grid->show();
        grid->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        // Focus is given only after the window is active, because Qt reports a focus widget only
        // for an active window. The editor of the current cell ends up with the focus, so a test
        // can type at once.
        grid->setFocus();
        return grid;
    }

    // Takes the 1-based row and column of the lines and returns viewport coordinates. Cell (1, 5)
    // of the lines is model index (0, 4).
    static QRect cellRect(const OrderGoodsGrid &grid, int row, int column)
    {
        return grid.visualRect(grid.model()->index(row - 1, column - 1));
    }

    // The click goes to the viewport rather than to the grid, since `cellRect` is relative to the
    // viewport and the headers would shift it.
    static void clickCell(OrderGoodsGrid &grid, int row, int column)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          cellRect(grid, row, column).center());
    }

    // The colour painted inside a cell, away from its text and frame.
    static QColor colourIn(OrderGoodsGrid &grid, int row, int column)
    {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect rect = cellRect(grid, row, column);
        // With a cell's right edge at 100 and its top at 20, the sample is taken at (96, 22):
        // inside the frame, and above and right of left-aligned text.
        return image.pixelColor(rect.right() - 4, rect.top() + 2);
    }

    // Runs `step` on the modal window of type W as soon as it is open.
    template <typename W> static void whenOpen(std::function<void(W *)> step)
    {
        // The zero timer cannot fire until an event loop runs. The modal window starts one while
        // the test is still blocked inside the click that opened it, so this call must come before
        // that click. `step` is captured by copy because this function has returned by then.
        QTimer::singleShot(0, [step] {
            // The cast gives null when no modal window is open or when it is of another type, and
            // the step is then not run.
            auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            step(window);
        });
    }

    // The text the grid writes into a cell of the lines when it paints.
    static QString shownIn(OrderGoodsGrid &grid, int row, int column)
    {
        return testkit::TextIn(testkit::TextsPaintedBy(grid.viewport()),
                               cellRect(grid, row, column));
    }

    // Returns the 0-based record row that `moveTo` expects, or -1 when the number is not listed.
    static int goodsRow(GoodsBrowser *goods, const QString &goodsNo)
    {
        const RecordTableModel *rows = goods->DBGrid1->records();
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->value(row, "GoodsNO").toString() == goodsNo)
                return row;
        return -1;
    }

    // Members are built in this order before `SetUp` runs and destroyed in reverse, so the folder
    // exists before goods are added and outlives the host.
    TestProgramFolder folder;
    // Input and output at once: tests set `discount` or `priceType` before lines are entered, and
    // read `goodsTotal` after the grid has reported it.
    FakeHost host;
};

TEST_F(OrderGoodsGridTest, SellerTypesANumberEntersItAndChangesTheQuantity)
{
    host.discount = 0.9;
    auto grid = open(OrderGridVariant::ManualOrder);
    QLineEdit *editor = grid->findChild<QLineEdit *>("InplaceEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasFocus());
    // The editor leaves out the cell's last pixel column and row.
    EXPECT_EQ(editor->geometry(), cellRect(*grid, 1, 1).adjusted(0, 0, -1, -1));

    QTest::keyClicks(editor, "G1");
    // Each key reaches the stored cell at once; Enter is what looks the goods up and fills the
    // rest of the row.
    EXPECT_EQ(grid->lines()->cell(1, Grid::GoodsNOColumn), "G1");
    QTest::keyClick(editor, Qt::Key_Return);
    // The amount is count × price × discount: 1 × 19.9 × 0.9 = 17.91. The last field is the stock,
    // 5.
    EXPECT_EQ(rowText(*grid->lines(), 1), "G1|茶杯|大|只|1|19.9|0.9|17.91||×||5");
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 4));
    EXPECT_EQ(editor->text(), "1");
    // The old quantity has to be selected, or the "3" typed next would give "13" instead of
    // replacing it.
    EXPECT_EQ(editor->selectedText(), "1");

    QTest::keyClicks(editor, "3");
    // 3 × 19.9 × 0.9 = 53.73, recalculated on the keystroke without Enter.
    EXPECT_EQ(grid->lines()->cell(1, Grid::TotalColumn), "53.73");
    EXPECT_EQ(host.goodsTotal, "53.73");
    EXPECT_EQ(grid->model()->index(0, 7).data().toString(), "53.73");

    // A letter warns at once and the amount becomes "0"; the weight cannot read it either.
    QTest::keyClicks(editor, "a");
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"该项目应该为数字！", "“3a”不是有效的数字。"}));
    EXPECT_EQ(grid->lines()->cell(1, Grid::TotalColumn), "0");
    // Removing the letter turns "3a" back into "3", and the amount recovers from "0" without
    // further input.
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(grid->lines()->cell(1, Grid::TotalColumn), "53.73");

    // Enter in 数量 goes to 编号 of the next row; the arrows walk the cells.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0));
    EXPECT_EQ(editor->geometry(), cellRect(*grid, 2, 1).adjusted(0, 0, -1, -1));
    QTest::keyClick(editor, Qt::Key_Up);
    // Up returns from (2, 1) to (1, 1), then Right steps to (1, 2), whose text the editor loads.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(grid->lines()->currentRow(), 1);
    EXPECT_EQ(grid->lines()->currentColumn(), 2);
    EXPECT_EQ(editor->text(), "茶杯");
}

TEST_F(OrderGoodsGridTest, ButtonAndGiftDropDownFollowSelectionScrollingAndResizing)
{
    host.discount = 0.9;
    auto grid = open(OrderGridVariant::ManualOrder);
    QToolButton *button = grid->findChild<QToolButton *>("BitBtn4");
    QComboBox *gift = grid->findChild<QComboBox *>("suiComboBox18");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(gift, nullptr);

    // The button is aligned to the right end of the 编号 cell, one pixel past it and one below its
    // top. For a cell at x 0 and 80 wide, a button 20 wide has to stand at x 61.
    const auto buttonOver = [&](int row) {
        const QRect cell = cellRect(*grid, row, 1);
        return button->isVisible() &&
               button->x() + button->width() == cell.x() + cell.width() + 1 &&
               button->y() == cell.y() + 1;
    };
    EXPECT_TRUE(buttonOver(1));
    EXPECT_FALSE(gift->isVisible());

    QTest::keyClicks(grid->InplaceEditor, "G1");
    QTest::keyClick(grid->InplaceEditor, Qt::Key_Return);
    clickCell(*grid, 1, 9);
    EXPECT_FALSE(button->isVisible());
    ASSERT_TRUE(gift->isVisible());
    const QRect giftCell = cellRect(*grid, 1, 9);
    EXPECT_EQ(gift->geometry().topLeft(), giftCell.topLeft() + QPoint(1, 1));
    EXPECT_EQ(gift->width(), 45);
    // The gift cell is still empty, so nothing is preselected; the first Down then lands on "√".
    EXPECT_EQ(gift->currentIndex(), -1);

    // The seller picks "√" in the drop-down.
    QTest::keyClick(gift, Qt::Key_Down);
    // A gift keeps its price of 19.9, but its discount becomes 0, which brings both the amount and
    // the total to 0.
    EXPECT_EQ(rowText(*grid->lines(), 1), "G1|茶杯|大|只|1|19.9|0|0|√|×||5");
    EXPECT_EQ(host.goodsTotal, "0");

    // Far down the grid and after scrolling the button stays on its cell.
    grid->selectCell(300, 1);
    EXPECT_TRUE(buttonOver(300));
    EXPECT_FALSE(gift->isVisible());
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() - 3);
    EXPECT_TRUE(buttonOver(300));

    // A wider 编号 column moves it along, and the model keeps the width.
    grid->horizontalHeader()->resizeSection(0, 600);
    EXPECT_TRUE(buttonOver(300));
    // The width list is indexed by the 1-based column, so header section 0 is entry 1.
    EXPECT_EQ(grid->lines()->columnWidths()[1], 600);
    grid->horizontalScrollBar()->setValue(1);
    EXPECT_TRUE(buttonOver(300));
}

TEST_F(OrderGoodsGridTest, PaintingShowsShortStockQuantityAndCurrentRow)
{
    auto grid = open(OrderGridVariant::ManualOrder);
    OrderGoodsGridModel *lines = grid->lines();
    // Both rows get a stock of 3; only the counts, 5 and 2, differ, so the red below depends on
    // count against stock alone.
    for (int row = 1; row <= 2; ++row) {
        lines->setCell(row, Grid::GoodsNOColumn, "G1");
        lines->setCell(row, 12, "3");
    }
    lines->setCell(1, Grid::CountColumn, "5");
    lines->setCell(2, Grid::CountColumn, "2");
    // The current cell is put in row 3, away from both stock cells, because the current row has a
    // colour of its own.
    grid->selectCell(3, 2);

    const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(colourIn(*grid, 1, 12), QColor(Qt::red));
    EXPECT_EQ(colourIn(*grid, 2, 12), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(colourIn(*grid, 2, Grid::CountColumn), QColor(Qt::yellow));
    EXPECT_EQ(colourIn(*grid, 3, 4), tip);
    grid->selectCell(1, 2);
    // Row 1 is still short, 5 against 3, yet the current row's colour wins over the red.
    EXPECT_EQ(colourIn(*grid, 1, 12), tip);

    // The amendment paints 数量 in the button face and the current row from column 0 on.
    auto amendment = open(OrderGridVariant::Amendment);
    amendment->selectCell(2, 4);
    EXPECT_EQ(colourIn(*amendment, 1, Grid::CountColumn),
              QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colourIn(*amendment, 2, 6), tip);
    const QImage numbers = amendment->verticalHeader()->viewport()->grab().toImage();
    // Section 1 is row 2, the current one; three pixels down is inside its header cell.
    const int y = amendment->verticalHeader()->sectionViewportPosition(1) + 3;
    EXPECT_EQ(numbers.pixelColor(3, y), tip);
}

TEST_F(OrderGoodsGridTest, GoodsPickerOpensFromTheButtonAndFillsTheRow)
{
    auto grid = open(OrderGridVariant::ManualOrder);
    // Row 1 stays empty on purpose: the picked goods must go to the current row, not to the first
    // free one.
    grid->selectCell(2, 1);
    whenOpen<TForm_selgoods>([this](TForm_selgoods *picker) {
        const int row = goodsRow(picker->Goods, "G2");
        ASSERT_GE(row, 0);
        picker->Goods->DBGrid1->moveTo(row);
        QTest::keyClick(picker->Goods->DBGrid1, Qt::Key_Return);
    });
    QTest::mouseClick(grid->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(rowText(*grid->lines(), 2), "G2|G2名||件|1|8|1|8||×||3");
    // After a pick the current row moves on, so the button's next click is for row 3.
    EXPECT_EQ(grid->lines()->currentRow(), 3);
    EXPECT_EQ(host.goodsTotal, "8");

    // Closed without a pick: nothing changes.
    whenOpen<TForm_selgoods>([](TForm_selgoods *picker) { picker->reject(); });
    QTest::mouseClick(grid->BitBtn4, Qt::LeftButton);
    EXPECT_FALSE(grid->lines()->isLine(3));
}

TEST_F(OrderGoodsGridTest, BatchPickerLinesJoinTheGrid)
{
    // Must be set before the batch window opens, as the window is expected to hold this price type
    // already.
    host.priceType = "批发价";
    auto grid = open(OrderGridVariant::ManualOrder);
    QTest::keyClicks(grid->InplaceEditor, "G1");
    QTest::keyClick(grid->InplaceEditor, Qt::Key_Return);
    whenOpen<TForm_selgoods_batch_Trade>([this](TForm_selgoods_batch_Trade *batch) {
        EXPECT_EQ(batch->PriceType, "批发价");
        // G1 is already in the grid and G2 is not, so one batch covers both merging and appending.
        for (const char *goodsNo : {"G1", "G2"}) {
            batch->Goods->DBGrid1->moveTo(goodsRow(batch->Goods, goodsNo));
            batch->DBGrid1DblClick();
        }
        batch->SpeedButton1->click();
    });
    grid->SpeedButton6Click();
    // G1 joins its existing line, 1 + 1 = 2, instead of taking a second row.
    EXPECT_EQ(grid->lines()->cell(1, Grid::CountColumn), "2");
    EXPECT_EQ(rowText(*grid->lines(), 2), "G2|G2名||件|1|6|1|6|×|×||3");
    // G2 contributes 6, leaving 30 for the two G1, 15 each at the wholesale price.
    EXPECT_EQ(host.goodsTotal, "36");
}

TEST_F(OrderGoodsGridTest, DoubleClickAndPopUpDeleteAfterConfirming)
{
    auto grid = open(OrderGridVariant::ManualOrder);
    OrderGoodsGridModel *lines = grid->lines();
    for (int row = 1; row <= 3; ++row)
        lines->setCell(row, Grid::GoodsNOColumn, QStringLiteral("L%1").arg(row));

    // An answer serves one question only, which is why the later `trigger` without a new one
    // counts as Cancel.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellRect(*grid, 2, 2).center());
    EXPECT_EQ(folder.dialogs().lastText(), "确定删除该行吗？");
    // The line below moves up: L1, L2, L3 becomes L1, L3, and row 3 is empty again.
    EXPECT_EQ(lines->cell(2, Grid::GoodsNOColumn), "L3");
    EXPECT_FALSE(lines->isLine(3));

    QAction *remove = grid->findChild<QAction *>("N1");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), "删除");
    EXPECT_TRUE(grid->actions().contains(remove));
    remove->trigger(); // answered Cancel
    EXPECT_EQ(lines->cell(2, Grid::GoodsNOColumn), "L3");
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    // The action works on the current row, still row 2 from the double click, so L3 goes this
    // time.
    remove->trigger();
    EXPECT_FALSE(lines->isLine(2));
    EXPECT_EQ(grid->toolTip(), "双击删除对应的行");
}

TEST_F(OrderGoodsGridTest, AmendmentKeepsSpecOutOfTheEditorAndStoresItsWidths)
{
    // Stored widths are found by grid name and column caption. 名称 is column 2 of the lines, hence
    // header section 1 below.
    Db::insertRow(MainConnStr, "zt_GridDetail",
                  {{"Grid", "修改订单"}, {"Field_Name", "名称"}, {"nLength", 250}});
    auto grid = open(OrderGridVariant::Amendment);
    grid->LoadGridLayout();
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 250);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);

    grid->lines()->setCell(1, Grid::SpecColumn, "大");
    clickCell(*grid, 1, Grid::SpecColumn);
    // The 规格 cell gets no editor, so the grid itself has to hold the focus or the arrow keys would
    // go nowhere.
    EXPECT_FALSE(grid->InplaceEditor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid.get());
    // `setCell` from code does not count as a change by the user.
    EXPECT_FALSE(grid->lines()->LinesChanged());
    QTest::keyClicks(grid.get(), "x");
    // The key marks the lines as changed although the cell keeps its text.
    EXPECT_TRUE(grid->lines()->LinesChanged());
    EXPECT_EQ(grid->lines()->cell(1, Grid::SpecColumn), "大");
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_TRUE(grid->InplaceEditor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid->InplaceEditor);
    EXPECT_EQ(grid->lines()->currentColumn(), Grid::UnitColumn);

    grid->horizontalHeader()->resizeSection(8, 60); // 赠品
    grid->SpeedButton4Click();
    EXPECT_EQ(rows::valueOf("zt_GridDetail", "Field_Name", "赠品", "nLength").toInt(), 60);
    EXPECT_EQ(rows::valueOf("zt_GridDetail", "Field_Name", "名称", "nLength").toInt(), 250);
    grid->selectCell(1, 9);
    // The drop-down takes the width of its column, here the 60 just set.
    EXPECT_EQ(grid->suiComboBox18->width(), 60);
}

TEST_F(OrderGoodsGridTest, CashSaleWalksWithEnterAndScansIntoTheGrid)
{
    auto grid = open(OrderGridVariant::CashSale);
    EXPECT_EQ(grid->model()->columnCount(), 10);
    EXPECT_EQ(grid->model()->rowCount(), 199);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_TRUE(grid->actions().isEmpty());

    grid->selectCell(199, Grid::TotalColumn);
    QTest::keyClick(grid->InplaceEditor, Qt::Key_Return);
    // Enter in 金额 of the last row stays in that row and goes to its first cell.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(198, 0));
    grid->selectCell(5, Grid::CountColumn);
    QTest::keyClick(grid->InplaceEditor, Qt::Key_Return);
    // Here Enter steps from 数量 to 单价, unlike the manual order, where it jumps to the next row.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(4, 5));

    QLineEdit box;
    box.setObjectName("suiEdit2");
    grid->attachBarcodeBox(&box);
    QTest::keyClicks(&box, "690001");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_TRUE(box.text().isEmpty());
    // The scan fills row 1, the first free one, although the current row is 5.
    EXPECT_EQ(rowText(*grid->lines(), 1), "G1|茶杯|大|只|1|19.9|1|19.9|×|");
    QTest::keyClicks(&box, "999");
    QTest::keyClick(&box, Qt::Key_Return);
    // An unknown barcode stays in the box, while a found one is cleared for the next scan.
    EXPECT_EQ(box.text(), "999");
    EXPECT_EQ(folder.dialogs().lastText(), "该条码的商品不存在，请在商品目录增加！");

    // Typing a number looks it up at once, without Enter.
    grid->selectCell(2, Grid::GoodsNOColumn);
    QTest::keyClicks(grid->InplaceEditor, "G2");
    EXPECT_EQ(rowText(*grid->lines(), 2), "G2|G2名||件|1|8|1|8|×|");
    EXPECT_EQ(grid->lines()->currentColumn(), Grid::GoodsNOColumn);
    // 19.9 for the scanned G1 plus 8 for G2.
    EXPECT_EQ(host.goodsTotal, "27.9");
}

// At their default widths, in the program's font, the goods grids of the three order windows
// and of the companion show a count up to 9999, a price up to 9999.99, a discount factor, an
// amount up to 99999.99 and an available stock up to 99999 whole, with every column in view.
TEST_F(OrderGoodsGridTest, EveryGoodsGridShowsItsFiguresWholeAtItsDefaultWidths)
{
    const OrderGridVariant variants[] = {OrderGridVariant::ManualOrder, OrderGridVariant::CashSale,
                                         OrderGridVariant::Amendment, OrderGridVariant::Companion};
    for (const OrderGridVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        auto grid = open(variant);
        OrderGoodsGridModel *lines = grid->lines();
        // The narrowest width the grid asks for is the hard case: the default columns must still
        // fit.
        grid->resize(grid->minimumSizeHint().width(), 420);
        EXPECT_LT(cellRect(*grid, 1, lines->columnCount() - 1).right(), grid->viewport()->width());

        struct Figure
        {
            int row;
            int column;
            QString text;
        };
        // The figures start at row 2 because row 1 holds the current cell after `open`, with the
        // editor over it.
        QList<Figure> figures = {
            {2, Grid::CountColumn, "9999"},       {2, Grid::PriceColumn, "9999.99"},
            {2, Grid::DisColumn, "0.95"},         {2, Grid::TotalColumn, "99999.99"},
            {3, Grid::CountColumn, "1"},          {3, Grid::PriceColumn, "642.33"},
            {3, Grid::DisColumn, "1"},            {3, Grid::TotalColumn, "642.33"},
            {4, Grid::PriceColumn, "608.13"},     {4, Grid::TotalColumn, "608.13"},
        };
        // Not all variants have a stock column; those without one give no positive number here.
        if (lines->traits().stockColumn > 0)
            figures.append({2, lines->traits().stockColumn, "99999"});
        for (const Figure &figure : figures)
            lines->setCell(figure.row, figure.column, figure.text);
        const QList<testkit::PaintedText> painted = testkit::TextsPaintedBy(grid->viewport());
        for (const Figure &figure : figures) {
            SCOPED_TRACE(figure.text.toStdString());
            const QRect cell = cellRect(*grid, figure.row, figure.column);
            // Two separate checks: the text was painted uncut, and by the font's own measure it
            // has room in the column.
            EXPECT_EQ(testkit::TextIn(painted, cell), figure.text);
            // Written one pixel in from the left edge.
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(figure.text) + 1, cell.width());
        }
    }
}

// A figure wider than its column, at the default width, dragged narrow or stored narrow (the
// stored width kept as it is), is written cut with "…", never as a shorter figure.
TEST_F(OrderGoodsGridTest, AFigureWiderThanItsColumnIsMarkedAsCut)
{
    // How a column gets its width: left alone, resized through the header after opening, or loaded
    // from the layout tables.
    enum class Width { Default, Dragged, Stored };
    struct Case
    {
        const char *what;
        OrderGridVariant variant;
        int column;
        Width how;
        int width;
        QString text;
    };
    const Case cases[] = {
        {"an amount past 金额", OrderGridVariant::ManualOrder, Grid::TotalColumn, Width::Default,
         0, "1234567.89"},
        {"a price past 单价", OrderGridVariant::CashSale, Grid::PriceColumn, Width::Default, 0,
         "123456.78"},
        {"单价 dragged narrow", OrderGridVariant::ManualOrder, Grid::PriceColumn, Width::Dragged,
         30, "642.33"},
        {"金额 dragged almost shut", OrderGridVariant::Amendment, Grid::TotalColumn,
         Width::Dragged, 4, "608.13"},
        {"单价 stored narrow in 修改订单", OrderGridVariant::Amendment, Grid::PriceColumn,
         Width::Stored, 38, "642.33"},
        {"金额 stored narrow in 现款销售", OrderGridVariant::CashSale, Grid::TotalColumn,
         Width::Stored, 38, "608.13"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one test and so one database; a width stored by an earlier case must not
        // reach the next.
        Db::exec(MainConnStr, "DELETE FROM zt_GridDetail");
        Db::exec(MainConnStr, "DELETE FROM zt_GridSet");
        const OrderGridTraits traits = OrderGridTraits::of(c.variant);
        if (c.how == Width::Stored) {
            Db::insertRow(MainConnStr, "zt_GridSet",
                          {{"GridName", traits.layoutName}, {"Custom", 1}});
            Db::insertRow(MainConnStr, "zt_GridDetail",
                          {{"Grid", traits.layoutName},
                           {"Field_Name", traits.captions.at(c.column)},
                           {"nLength", c.width}});
        }
        auto grid = open(c.variant);
        // The stored layout is applied only by this call, after the grid is open.
        if (c.how == Width::Stored)
            grid->LoadGridLayout();
        if (c.how == Width::Dragged)
            grid->horizontalHeader()->resizeSection(c.column - 1, c.width);
        if (c.how != Width::Default)
            EXPECT_EQ(grid->lines()->columnWidths().at(c.column), c.width);
        grid->lines()->setCell(2, c.column, c.text);

        const QString shown = shownIn(*grid, 2, c.column);
        ASSERT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
        // Without its "…" the text must be the start of the real figure: "64…" would do for
        // "642.33", "42…" would not. At 4 pixels only "…" may be left, and the empty rest passes
        // too.
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
        // A lone "…" may itself be wider than the column, so its width is not checked.
        if (shown.size() > 1)
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(shown) + 1,
                      cellRect(*grid, 2, c.column).width());
        // What the user stored stays stored.
        if (c.how == Width::Stored)
            EXPECT_EQ(Db::scalar(MainConnStr, "SELECT nLength FROM zt_GridDetail").toInt(),
                      c.width);
    }
}

// The editor of the current cell reaches over the next cells as far as its text needs, inside
// the view, so a figure in a narrow column shows whole there too, typed or not.
TEST_F(OrderGoodsGridTest, TheEditorShowsTheWholeFigureOfANarrowColumn)
{
    struct Case
    {
        const char *what;
        int column;
        int width; // 0: the default
        QString text;
    };
    const Case cases[] = {
        {"a figure that fits", Grid::TotalColumn, 0, "608.13"},
        {"单价 dragged narrow", Grid::PriceColumn, 30, "642.33"},
        {"库存 narrow at the right end", 12, 20, "1234567.89"},
    };
    // Where the editor writes its text: whole, from its start, inside the editor.
    const auto shownWhole = [](QLineEdit *editor) {
        // Measured from what the editor really paints. A negative start means the text has
        // scrolled out on the left, even if its end is visible.
        const QList<testkit::PaintedText> painted = testkit::TextsPaintedBy(editor);
        if (painted.isEmpty())
            return false;
        const qreal start = painted.first().at.x();
        return start >= 0 &&
               start + editor->fontMetrics().horizontalAdvance(editor->text()) <= editor->width();
    };
    auto grid = open(OrderGridVariant::ManualOrder);
    grid->resize(grid->minimumSizeHint().width(), 420);
    QLineEdit *editor = grid->InplaceEditor;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same grid serves all cases, so earlier widths remain; 单价 is still 30 wide when 库存 is
        // tested.
        grid->horizontalHeader()->resizeSection(c.column - 1,
                                                c.width ? c.width
                                                        : grid->lines()->defaultWidths()[c.column]);
        grid->lines()->setCell(1, c.column, c.text);
        // Selecting comes after `setCell`, so that the editor opens on the new text.
        grid->selectCell(1, c.column);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), c.text);
        const QRect cell = cellRect(*grid, 1, c.column);
        if (c.width == 0)
            EXPECT_EQ(editor->geometry(), cell.adjusted(0, 0, -1, -1));
        // Only an overlap is required: at the right end there is no room to grow rightwards, so
        // the editor of 库存 has to start left of its 20 pixel cell.
        EXPECT_TRUE(editor->geometry().intersects(cell));
        EXPECT_GE(editor->x(), 0);
        EXPECT_LT(editor->geometry().right(), grid->viewport()->width());
        EXPECT_TRUE(shownWhole(editor));
    }

    // Typing past the column's edge widens the editor with the text.
    grid->horizontalHeader()->resizeSection(Grid::PriceColumn - 1, 30);
    grid->selectCell(2, Grid::PriceColumn);
    // The row is empty, so the editor starts at the narrow cell and has to grow while the nine
    // characters arrive.
    QTest::keyClicks(editor, "12345.678");
    EXPECT_EQ(grid->lines()->cell(2, Grid::PriceColumn), "12345.678");
    EXPECT_TRUE(shownWhole(editor));
}

} // namespace goodsgridwidgettest
