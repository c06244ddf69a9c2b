/*
 * Exercises the numbering of waybills from the pure functions up to the database.
 * NextWaybillNumber and MakeWaybillSeries are checked against tables of inputs; the remaining
 * tests open the shipping window, press its button and drive the TForm_WritePostID window from a
 * callback. A number typed there becomes a series in the grid, and only confirming carries the
 * grid into the orders. The callbacks must be registered before the click that opens the window,
 * and the order rows must be in the database before the list reads them.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/shipping/WaybillNumbers.h"
#include "order/shipping/WritePostID.h"
#include "platform/db/Database.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "ui/GridLayout.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace shipping_test;

namespace waybillnumberstest_detail {

const QString Stage = QStringLiteral("收款发货");
const QString Invalid = QStringLiteral("无效的货运单号");
const QString NotNumeric = QStringLiteral("单号必须为数字！");

// The prefix and suffix come from the first number, the eight digits from the serial plus one. For
// serial 12345678 the next is 12345679; weighted 8, 6, 4, 2, 3, 5, 9, 7 it sums to 211, which
// leaves 2 modulo 11, so the check digit is 11 - 2 = 9.
TEST(WaybillNumbersTest, NextS10NumberCarriesTheCheckDigit)
{
    struct Case
    {
        const char *serial;
        const char *first;
        const char *next;
    };
    // An empty result means there is no next number: 99999999 has no eight-digit successor, and a
    // serial with a letter or with seven digits is refused.
    const QList<Case> cases = {
        {"12345678", "EE123456785CN", "EE123456799CN"},
        {"12345679", "EE123456785CN", "EE123456808CN"},
        {"12345685", "EE000000000CN", "EE123456860CN"}, // check digit 10 -> 0
        {"12345688", "EE000000000CN", "EE123456895CN"}, // check digit 11 -> 5
        {"00012345", "EE000123455CN", "EE000123469CN"},
        {"20000003", "EA000000000CN", "EA200000045CN"},
        {"20000015", "EA000000000CN", "EA200000160CN"},
        {"00000099", "LE000000000CN", "LE000001006CN"},
        {"99999999", "EE999999999CN", ""},
        {"1234567X", "EE000000000CN", ""},
        {"1234567", "EE000000000CN", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextWaybillNumber(c.serial, c.first), QString::fromUtf8(c.next)) << c.serial;
}

// A series is all or nothing: with an error the number list stays empty, even if some numbers
// could have been made.
TEST(WaybillNumbersTest, SeriesContinueTheFirstNumberOrAreRefused)
{
    struct Case
    {
        const char *first;
        int count;
        QStringList numbers;
        QString error;
    };
    // Plain numbers keep their width, so 0000000999 is followed by 0000001000. From 99999998 a
    // third number would need a ninth digit, which refuses the whole series, while 99999999 is
    // accepted alone. A count of zero gives neither numbers nor an error.
    const QList<Case> cases = {
        {"EE123456785CN", 3, {"EE123456785CN", "EE123456799CN", "EE123456808CN"}, {}},
        {"EA200000010CN", 3, {"EA200000010CN", "EA200000023CN", "EA200000037CN"}, {}},
        {"0000000998", 3, {"0000000998", "0000000999", "0000001000"}, {}},
        {"0012345678", 2, {"0012345678", "0012345679"}, {}},
        {"12345678901234567890", 2, {"12345678901234567890", "12345678901234567891"}, {}},
        {"99999999", 1, {"99999999"}, {}},
        {"99999998", 3, {}, Invalid},
        {"EE999999985CN", 2, {"EE999999985CN", "EE999999995CN"}, {}},
        {"EE999999985CN", 3, {}, Invalid},
        {"EE12345X785CN", 1, {}, Invalid},
        {"1234567", 3, {}, Invalid},
        {"LA123456785CN", 2, {}, NotNumeric}, // 13 characters without "E" count as numeric
        {"1234 5678", 2, {}, NotNumeric},
        {"12345678", 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const WaybillSeries series = MakeWaybillSeries(c.first, c.count);
        EXPECT_EQ(series.numbers, c.numbers);
        EXPECT_EQ(series.error, c.error);
    }
}

class WritePostIDTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        // Makes EMS a known shipping style; orders with a style not listed here are turned away
        // before the entry window opens.
        Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
    }
    void TearDown() override
    {
        ShippingWindowTest::TearDown();
        // BaseSettings is global and outlives the test, so a value left on would reach the next
        // one.
        BaseSettings.bSndSysAftP = false;
    }
    static QString number(const QString &id) { return rows::orderValue(id, "PostID").toString(); }
};

TEST_F(WritePostIDTest, NoOrderOrNoValidStyleKeepsTheWindowShut)
{
    auto window = open();
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有要操作的订单！"});

    rows::order("A").stage(Stage).shippingStyle("EMS").add();
    rows::order("B").stage(Stage).shippingStyle("不认识").add();
    // The window was opened on an empty stage; this click brings in the two orders added since.
    window->Label7->click();
    ASSERT_EQ(keys(*window), (QStringList{"B", "A"}));
    folder.dialogs().clear();
    bool opened = false;
    whenShown<TForm_WritePostID>([&opened](TForm_WritePostID *) { opened = true; });
    window->suiButton1->click(); // the selected row B is ticked and checked
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"请先填写有效的物流方式！【点击右上的修改物流】"});
    EXPECT_TRUE(window->ListView2->rows()->isTicked(0));
    // Lets pending events run, so that a window opened with a delay would still set the flag
    // before it is checked.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(WritePostIDTest, SeriesFillTheOrderRowsAndConfirmWritesEachOrderByItsKey)
{
    BaseSettings.bSndSysAftP = true;
    rows::order("A").stage(Stage).shippingStyle("EMS").customer("甲").receiver("收甲").add();
    rows::order("B").stage(Stage).shippingStyle("EMS").waybill("KEEP1").add();
    rows::order("C").stage(Stage).shippingStyle("EMS").platformNumbers("P1234567890").add();
    // An order elsewhere with the same order number as C.
    rows::order("X").number("C").stage("交易完成").shippingStyle("EMS").waybill("OLD").add();
    Db::insertRow(MainConnStr, "qv_TradeLog", {{"TradeNO", "P1234567890"}, {"PostStatus", 1}});
    // A layout of the user's own that shows the waybill numbers.
    QList<GridColumn> layout = LoadGridLayout("收款发货");
    // The layout is saved before the window opens, so that the list comes up with a PostID column
    // to check later.
    layout.append({"邮包号", "PostID", 100});
    SaveGridLayout("收款发货", layout);
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"C", "B", "A"}));
    window->ListView2->selectOnly(0);
    for (int row : {0, 1, 2})
        window->ListView2->rows()->setTicked(row, true);

    // Filled in the callback and compared after the click; if the entry window never showed, they
    // would stay empty and the comparisons would fail.
    QStringList listed, afterSeries, afterClear;
    whenShown<TForm_WritePostID>(
        [&](TForm_WritePostID *entry) {
            QTableWidget *grid = entry->StringGrid1;
            // Row 0 holds the headings, so orders start at row 1. A cell that was never filled has
            // no item and reads as an empty string.
            const auto column = [grid](int column, int rows) {
                QStringList cells;
                for (int row = 1; row <= rows; ++row)
                    cells << (grid->item(row, column) ? grid->item(row, column)->text() : "");
                return cells;
            };
            EXPECT_EQ(grid->rowCount(), 500);
            EXPECT_EQ(grid->item(0, 4)->text(), "货运单号");
            EXPECT_EQ(grid->item(499, 0)->text(), "499");
            // Three order numbers followed by four waybill cells; the fourth cell lies below the
            // last order and must stay empty.
            listed = column(1, 3) + column(4, 4);
            // Refused numbers change no cell.
            for (const char *first : {"1234567", "LA123456785CN", "99999998"}) {
                // 99999998 is a valid number by itself, but three orders need three numbers and
                // the third would overflow, so not even the first cell is filled.
                entry->suiEdit1->setText(first);
                entry->SpeedButton0->click();
            }
            EXPECT_EQ(column(4, 4), (QStringList{"", "KEEP1", "", ""}));
            entry->suiButton2->click(); // 清空
            afterClear = column(4, 3);
            entry->suiEdit1->setText("EA200000010CN");
            entry->SpeedButton0->click();
            // The series is as long as the list of orders: three cells are filled and row 4 stays
            // empty.
            afterSeries = column(4, 4);
            // The second order keeps its stored number.
            grid->item(2, 4)->setText("KEEP1");
            // Enter moves down the number column; not past the last row.
            grid->setCurrentCell(1, 4);
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_EQ(grid->currentRow(), 2);
            EXPECT_EQ(grid->currentColumn(), 4);
            grid->setCurrentCell(499, 4);
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_EQ(grid->currentRow(), 499);
            entry->SpeedButton2->click(); // 确认
            // The bar counts orders, not the 499 rows of the grid.
            EXPECT_EQ(entry->ProgressBar1->value(), 3);
        },
        true);
    window->suiButton1->click();

    EXPECT_EQ(listed, (QStringList{"C", "B", "A", "", "KEEP1", "", ""}));
    EXPECT_EQ(afterClear, (QStringList{"", "", ""}));
    EXPECT_EQ(afterSeries, (QStringList{"EA200000010CN", "EA200000023CN", "EA200000037CN", ""}));
    // Each order gets what its own cell held at confirmation. A takes the third number of the
    // series, because the second was overwritten by KEEP1 in B's row and is not handed on.
    EXPECT_EQ(number("C"), "EA200000010CN");
    EXPECT_EQ(number("B"), "KEEP1");
    EXPECT_EQ(number("A"), "EA200000037CN");
    // X carries the order number C but has another key, so a write by order number would have
    // replaced OLD.
    EXPECT_EQ(number("X"), "OLD");
    // The list and the strip under it show the new numbers at once, without 刷新.
    int postIdColumn = -1;
    // The column is looked up by field name because its position depends on the saved layout.
    const QList<GridColumn> &shown = window->ListView2->rows()->columns();
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i).fieldName == "PostID")
            postIdColumn = i;
    ASSERT_GE(postIdColumn, 0);
    EXPECT_EQ(column(*window, postIdColumn),
              (QStringList{"EA200000010CN", "KEEP1", "EA200000037CN"}));
    EXPECT_EQ(window->suiEdit5->text(), "EA200000010CN");
    // With bSndSysAftP on, confirming also passes C's number and style to the log row that matches
    // its platform number, and moves PostStatus from 1 to 2.
    const QSqlRecord staged = Db::select(MainConnStr, "SELECT * FROM qv_TradeLog").value(0);
    EXPECT_EQ(staged.value("SndID").toString(), "EA200000010CN");
    EXPECT_EQ(staged.value("SndStyle2").toString(), "EMS");
    EXPECT_EQ(staged.value("PostStatus").toInt(), 2);
}

// An order number, a buyer's nickname and a courier's 15-digit waybill number show whole.
TEST_F(WritePostIDTest, NumbersShowWhole)
{
    TForm_WritePostID entry;
    entry.resize(720, 480);
    entry.show();
    const WaybillNumberOrder order{"A", FittingSample("TradeNO"), FittingSample("CustomerID"),
                                   "收甲", FittingSample("PostID")};
    entry.AddOrder(order);
    QTableWidget *grid = entry.StringGrid1;
    // Compares the text actually painted, since a cell too narrow for its number would paint a
    // shortened text while the item still held the full one.
    const QList<testkit::PaintedText> painted = testkit::TextsPaintedBy(grid->viewport());
    const std::pair<int, QString> cells[] = {
        {1, order.tradeNo}, {2, order.customerId}, {4, order.postId}};
    for (const auto &[column, text] : cells)
        EXPECT_EQ(testkit::TextIn(painted, grid->visualRect(grid->model()->index(1, column))),
                  text);
}

TEST_F(WritePostIDTest, CancelWritesNothing)
{
    rows::order("A").stage(Stage).shippingStyle("EMS").waybill("KEEP").add();
    auto window = open();
    whenShown<TForm_WritePostID>([](TForm_WritePostID *entry) {
        entry->suiEdit1->setText("12345678");
        entry->SpeedButton0->click();
        // In the entry window suiButton1 cancels; in the shipping window the button of the same
        // name opens the entry. The series had already replaced KEEP in the grid, but not in the
        // order.
        entry->suiButton1->click();
    });
    window->suiButton1->click();
    EXPECT_EQ(number("A"), "KEEP");
}

} // namespace waybillnumberstest_detail
