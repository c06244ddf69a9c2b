/*
 * Drives the dialog that amends a stored order the way a user does, with keys, focus changes and
 * clicks, and compares the boxes, the grid and the database. The fixture stores one customer, some
 * goods, a bundle and order T1; each test opens the dialog on it. Three flags, for customer, order
 * and lines, tell 确定 which blocks to write, so many tests check the flags first and then which
 * rows changed. A save writes every flagged block or none, and the messages shown are read from
 * the program folder's dialog recorder.
 */
#include "core/AppGlobals.h"
#include "order/registration/Addtradeinfo.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "platform/db/Database.h"
#include "support/LockWaits.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace addtradeinfotest {

using Grid = OrderGoodsGridModel;

// Types any text, Chinese included, as key strokes.
void type(QWidget *widget, const QString &text)
{
    // Each character goes out as a press and release that carry the text, with Key_unknown as the
    // key, since Chinese characters have no key code of their own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The line cells 编号 to 组合装 of a grid row, joined by "|".
QString rowText(const TForm_addinfo &dialog, int row)
{
    // Twelve cells give eleven separators, so empty cells stay visible in the expected texts:
    // "G1|G1品名||件|…" has an empty third cell.
    QStringList cells;
    for (int column = Grid::GoodsNOColumn; column <= 12; ++column)
        cells << dialog.StringGrid1->lines()->cell(row, column);
    return cells.join('|');
}

QString customerValue(const char *column)
{
    return rows::valueOf("zt_Customer", "customerID", "buyer", column).toString();
}

// Holds the rows shared by the tests and opens the dialog on them. Its figures are chosen so that
// stored and recomputed amounts differ.
class AddtradeinfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are global, so a value left by an earlier test would otherwise reach the
        // dialog.
        BaseSettings = TBaseSettings();
        // The customer and the receiver of T1 differ only in province, city and district. The copy
        // tests rely on that: copying changes those three boxes and nothing else.
        rows::customer("buyer")
            .name("李四")
            .tel("0571-1")
            .className("老客户")
            .set("province", "浙江")
            .set("City", "杭州")
            .set("Area", "西湖区")
            .set("Adr", "文三路1号")
            .set("Zip", "310000")
            .add();
        // 9 on hand less 2 reserved leaves 7 available, and the 2 are the quantity of the first
        // line of T1.
        rows::goods("G1")
            .stock(9)
            .orderCount(2)
            .retailPrice(12)
            .wholesalePrice(10)
            .weight(50)
            .add();
        rows::goods("G2").stock(20).wholesalePrice(3).add();
        // Two G2 for each bundle, so 20 in stock make 20 / 2 = 10 bundles available.
        rows::bundle("K1").wholesalePrice(25).part("G2", 2).add();
        // The stored total of 99 does not match the lines, which add up to 24 + 30 + 5 = 59. So
        // each test can see whether a save kept the stored total or wrote the one from the grid.
        // The third line has no goods number, and the remark has blanks around it to show where
        // trimming happens.
        rows::order("T1")
            .customer("buyer")
            .receiver("李四")
            .province("江苏")
            .city("南京")
            .area("鼓楼区")
            .address("文三路1号")
            .phone("0571-1")
            .zip("310000")
            .set("TradeStyle", "普通销售")
            .set("ChargeType", "银行收款")
            .set("PriceSpec", "零售价")
            .set("PriceDis", 1)
            .remark(" 客服说 ")
            .total(99)
            .postage(8)
            .tradeValue(107)
            .line(rows::line("G1", 2).recNo(1).price(12).total(24))
            .line(rows::line("K1", 1).recNo(2).price(30).total(30).bundle())
            .line(rows::line("", 1).recNo(3).name("手写品").price(5).total(5))
            .add();
    }

    std::unique_ptr<TForm_addinfo> open(const QString &tradeId = "T1")
    {
        auto dialog = std::make_unique<TForm_addinfo>();
        // The order number is set before the dialog is shown; the tests read the loaded boxes as
        // soon as open() returns.
        dialog->TradeID = tradeId;
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Focus and key events need an active window. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static bool flags(const TForm_addinfo &d, bool customer, bool order, bool lines)
    {
        // Compares all three flags at once, so a flag raised without cause fails as well as one
        // left out.
        return d.CustomerChanged == customer && d.OrderChanged == order && d.LinesChanged == lines;
    }

    // As a member it is built before SetUp adds rows, and it outlives the dialogs, which are local
    // to the tests.
    TestProgramFolder folder;
};

TEST_F(AddtradeinfoTest, LoadingShowsTheOrderAndSetsNoFlag)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "[补充/变更]订单信息");
    EXPECT_EQ(dialog->suiEdit5->text(), "李四");
    EXPECT_EQ(dialog->suiComboBox2->text(), "江苏");
    EXPECT_EQ(dialog->suiComboBox11->text(), "银行收款");
    // The remark is shown without its outer blanks; that alone must not count as a change to the
    // order.
    EXPECT_EQ(dialog->suiMemo1->toPlainText(), "客服说");
    EXPECT_EQ(dialog->suiEdit12->text(), "1");
    EXPECT_EQ(dialog->suiEdit4->text(), "李四");
    EXPECT_EQ(dialog->suiComboBox7->text(), "浙江");
    // The hidden class and order type still carry their values.
    EXPECT_FALSE(dialog->suiComboBox5->isVisible());
    EXPECT_EQ(dialog->suiComboBox5->text(), "老客户");
    EXPECT_FALSE(dialog->suiComboBox10->isVisible());
    EXPECT_EQ(dialog->suiComboBox10->text(), "普通销售");
    EXPECT_EQ(dialog->CustomerID, "buyer");
    EXPECT_DOUBLE_EQ(dialog->Discount, 1);

    // The last cell is the available stock: 9 − 2 = 7 for G1, 20 / 2 = 10 for the bundle, and 0
    // for the line without a number. The √ marks the bundle.
    EXPECT_EQ(rowText(*dialog, 1), "G1|G1品名||件|2|12|1|24||||7");
    EXPECT_EQ(rowText(*dialog, 2), "K1|K1品名||件|1|30|1|30||√||10");
    EXPECT_EQ(rowText(*dialog, 3), "|手写品||件|1|5|1|5||||0");
    EXPECT_EQ(dialog->StringGrid1->lines()->currentRow(), 1);
    EXPECT_EQ(dialog->StringGrid1->lines()->currentColumn(), 1);

    // The totals follow the lines, without counting as a change.
    EXPECT_EQ(dialog->suiEdit13->text(), "59");
    // The sum of the lines, 59, plus the postage of 8.
    EXPECT_EQ(dialog->suiEdit15->text(), "67");
    EXPECT_EQ(dialog->suiEdit16->text(), "");
    EXPECT_TRUE(flags(*dialog, false, false, false));
    EXPECT_EQ(dialog->Saved, 0);

    // 确定 on the untouched order keeps its stored amounts.
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->Saved, 1);
    EXPECT_FALSE(dialog->isVisible());
    // The boxes showed 59 and 67, yet no flag was set, so the save writes no block and 99 and 107
    // stay.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Total").toDouble(), 99);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "TradeValue").toDouble(), 107);
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 3);
}

TEST_F(AddtradeinfoTest, EnterFollowsTheTableAndPassesTheHiddenFields)
{
    // Pairs of object names: Enter in the first must move the focus to the second.
    const struct
    {
        const char *from;
        const char *to;
    } cases[] = {
        {"suiEdit5", "suiComboBox2"},   {"suiEdit3", "suiEdit4"},
        {"suiEdit4", "suiComboBox7"},   {"suiEdit7", "suiEdit8"},
        {"suiEdit9", "suiComboBox16"},  {"suiEdit10", "suiComboBox11"},
        {"suiComboBox13", "suiEdit11"}, {"suiEdit17", "suiComboBox15"},
        {"suiComboBox15", "suiEdit12"},
    };
    auto dialog = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        auto *from = dialog->findChild<QWidget *>(c.from);
        ASSERT_NE(from, nullptr);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        // Stops here when nothing has the focus, since the pointer is used right below.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        auto *focused = QApplication::focusWidget();
        // An editable drop-down holds the focus in its line edit.
        if (!focused->objectName().startsWith("sui"))
            focused = focused->parentWidget();
        // Compared by name, so a failure tells where the focus went instead.
        EXPECT_EQ(focused->objectName(), c.to);
    }
    // Enter in 折扣 has no handling here and never saves.
    dialog->suiEdit12->setFocus();
    QTest::keyClick(dialog->suiEdit12, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Saved, 0);
}

TEST_F(AddtradeinfoTest, ChangesRaiseTheFlagOfTheirBlock)
{
    // Each case acts on a fresh dialog and names the flags expected afterwards.
    const struct
    {
        const char *what;
        std::function<void(TForm_addinfo &)> act;
        bool customer, order, lines;
    } cases[] = {
        {"typed into 姓名",
         [](TForm_addinfo &d) {
             d.suiEdit4->setFocus();
             type(d.suiEdit4, "新");
         },
         true, false, false},
        {"typed into 结算方式",
         [](TForm_addinfo &d) {
             d.suiComboBox11->setFocus();
             type(d.suiComboBox11, "X");
         },
         false, true, false},
        {"typed into 客服备注",
         [](TForm_addinfo &d) {
             d.suiMemo1->setFocus();
             type(d.suiMemo1, "!");
         },
         false, true, false},
        {"关联套餐 left untouched",
         [](TForm_addinfo &d) {
             // Passing through 关联套餐 raises the order flag although nothing was typed, so merely
             // leaving this field makes 确定 write the order.
             d.suiEdit17->setFocus();
             d.suiEdit11->setFocus(Qt::TabFocusReason);
         },
         false, true, false},
        {"a copy that differs in province, city and district only",
         [](TForm_addinfo &d) { d.SpeedButton1->click(); }, false, false, false},
        {"a copy that changes 姓名",
         [](TForm_addinfo &d) {
             // Setting the receiver's name raises the order flag itself. It is taken back so that
             // the flags checked later show only what the copy does.
             d.suiEdit5->setText("王五");
             d.OrderChanged = false;
             d.SpeedButton1->click();
         },
         true, false, false},
        {"a copy into the receiver that changes nothing but the boxes",
         [](TForm_addinfo &d) { d.SpeedButton2->click(); }, false, false, false},
        {"a key in the grid",
         [](TForm_addinfo &d) {
             // Selects a cell in the remark column first, then sends the key to the grid's cell
             // editor, which is where typing in the grid arrives.
             d.StringGrid1->selectCell(1, d.StringGrid1->lines()->traits().remarkColumn);
             d.StringGrid1->InplaceEditor->setFocus();
             type(d.StringGrid1->InplaceEditor, "a");
         },
         false, false, true},
        {"the postage", [](TForm_addinfo &d) { d.suiEdit14->setText("10"); }, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, because flags stay raised once set.
        auto dialog = open();
        c.act(*dialog);
        EXPECT_EQ(dialog->CustomerChanged, c.customer);
        EXPECT_EQ(dialog->OrderChanged, c.order);
        EXPECT_EQ(dialog->LinesChanged, c.lines);
    }
}

TEST_F(AddtradeinfoTest, ACopyOfTheBoxesAloneLeavesTheCustomerAsItWas)
{
    auto dialog = open();
    // The copy shows the order's province in the customer's box but raises no flag, so 确定 leaves
    // the customer row as it is. A change to this flag rule would start overwriting stored
    // customer addresses here.
    dialog->SpeedButton1->click();
    EXPECT_EQ(dialog->suiComboBox7->text(), "江苏");
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->Saved, 1);
    EXPECT_EQ(customerValue("province"), "浙江");
    EXPECT_EQ(customerValue("City"), "杭州");
}

TEST_F(AddtradeinfoTest, SavingAChangedCustomerFieldWritesTheCustomerAlone)
{
    auto dialog = open();
    // QQ is a customer field, so typing there raises only the customer flag.
    dialog->suiEdit8->setFocus();
    type(dialog->suiEdit8, "12345");
    dialog->BitBtn1->click();

    EXPECT_EQ(dialog->Saved, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(customerValue("QQ"), "12345");
    // The class box is hidden, but the customer block is written with it; it must not be emptied
    // by the save.
    EXPECT_EQ(customerValue("Class"), "老客户");
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Total").toDouble(), 99);
    // The order block was not written: the stored remark still has the blanks that the box does
    // not show.
    EXPECT_EQ(rows::orderValue("T1", "Remark").toString(), " 客服说 ");
    // The lines were not written either; the second one keeps its bundle mark.
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "RecNO", 2, "bFitGoods").toInt(), 1);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(AddtradeinfoTest, RepricingTakesEachRowsOwnBundleMark)
{
    auto dialog = open();
    // The blanks around the price name must not stop the lookup, and the name is stored without
    // them at the end of the test.
    dialog->suiComboBox15->setText(" 批发价 ");
    // With a discount that is no number, the button shows the message and leaves rows and flag
    // alone.
    dialog->suiEdit12->setText("abc");
    dialog->SpeedButton3->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"折扣无效！"});
    EXPECT_EQ(rowText(*dialog, 1), "G1|G1品名||件|2|12|1|24||||7");
    EXPECT_FALSE(dialog->LinesChanged);

    dialog->suiEdit12->setText("0.5");
    dialog->SpeedButton3->click();
    EXPECT_DOUBLE_EQ(dialog->Discount, 0.5);
    // The wholesale price of 10 × 2 pieces × 0.5 makes 10. The bundle below is looked up by its
    // own mark: 25 × 1 × 0.5 = 12.5.
    EXPECT_EQ(rowText(*dialog, 1), "G1|G1品名||件|2|10|0.5|10||||7");
    EXPECT_EQ(rowText(*dialog, 2), "K1|K1品名||件|1|25|0.5|12.5||√||10");
    // A row without 编号 keeps its price and discount.
    EXPECT_EQ(rowText(*dialog, 3), "|手写品||件|1|5|1|5||||0");
    // 10 + 12.5 + 5 = 27.5; the handwritten line counts at its old price.
    EXPECT_EQ(dialog->suiEdit13->text(), "27.5");
    EXPECT_TRUE(dialog->LinesChanged);

    // Repricing changes the lines, and the save also stores the new total, discount and price name
    // on the order.
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->Saved, 1);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Total").toDouble(), 27.5);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "PriceDis").toDouble(), 0.5);
    EXPECT_EQ(rows::orderValue("T1", "PriceSpec").toString(), "批发价");
}

TEST_F(AddtradeinfoTest, LeavingABadDiscountKeepsTheFactor)
{
    auto dialog = open();
    dialog->suiEdit12->setFocus();
    // Selects the old text so that the key replaces it; otherwise "1" would become "1x" or "x1".
    dialog->suiEdit12->selectAll();
    type(dialog->suiEdit12, "x");
    // The check runs when the field loses the focus. It shows the message, but Discount stays 1
    // and the wrong text stays in the box for the user to correct.
    dialog->suiEdit11->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"折扣无效！"});
    EXPECT_DOUBLE_EQ(dialog->Discount, 1);
    EXPECT_EQ(dialog->suiEdit12->text(), "x");

    dialog->suiEdit12->setFocus();
    dialog->suiEdit12->setText("0.8");
    // Setting the text alone is not enough; the factor is taken over when the focus leaves the
    // box.
    dialog->suiEdit11->setFocus(Qt::TabFocusReason);
    EXPECT_DOUBLE_EQ(dialog->Discount, 0.8);
}

TEST_F(AddtradeinfoTest, CancelAndTheCloseBoxWriteNothing)
{
    // Both ways out are tried with the same change: the 取消 button and the window's close box.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        auto dialog = open();
        // This raises the customer flag, so there is something that a wrong save would write.
        dialog->suiEdit4->setText("别的名字");
        if (closeBox)
            dialog->close();
        else
            dialog->BitBtn2->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->Saved, 0);
        EXPECT_EQ(customerValue("Name"), "李四");
    }
}

TEST_F(AddtradeinfoTest, AStoppedOrFailedSaveKeepsTheDialogOpen)
{
    auto dialog = open();
    dialog->suiEdit4->setText("别的名字");
    // Ten characters, one more than allowed. The cell is set on the model and not by a key, so the
    // test raises the line flag itself.
    dialog->StringGrid1->lines()->setCell(1, Grid::CountColumn, "1234567890");
    dialog->LinesChanged = true;
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "第【1】行货品的数量不能超过9个字符！");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Saved, 0);
    // The customer had changed as well, but the faulty line stops the save of all blocks, not just
    // its own.
    EXPECT_EQ(customerValue("Name"), "李四");

    dialog->StringGrid1->lines()->setCell(1, Grid::CountColumn, "3");
    // The quantity is valid now, and the trigger refuses the line with RecNO 2 instead, so this
    // save fails in the database while writing the lines.
    Db::exec(MainConnStr,
             "CREATE TRIGGER refuse_second BEFORE INSERT ON zt_TradeGoods WHEN NEW.RecNO = 2 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Empties the recorder, so that the count of one below belongs to this save.
    folder.dialogs().clear();
    dialog->BitBtn1->click();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("refused"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Saved, 0);
    // The customer name, the three lines and the reservation of 2 are all as before: a failure in
    // one block takes back the others.
    EXPECT_EQ(customerValue("Name"), "李四");
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 3);
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 2);
    // The flags stay raised after the failure, so another 确定 tries the same blocks again.
    EXPECT_TRUE(dialog->CustomerChanged);
    EXPECT_TRUE(dialog->LinesChanged);
}

// The other program, a process of its own, is in the middle of a write: 确定 says so once the
// busy time-out has passed, after one wait, not several, and writes nothing of any block.
TEST_F(AddtradeinfoTest, AHeldWriteLockIsToldAfterOneBusyTimeOut)
{
    auto dialog = open();
    dialog->suiEdit4->setText("别的名字");
    dialog->StringGrid1->lines()->setCell(1, Grid::CountColumn, "3");
    dialog->LinesChanged = true;
    dialog->suiEdit14->setText("9");
    // All three blocks must be waiting to be written; with fewer, the test could not show that
    // several blocks share one wait.
    ASSERT_TRUE(flags(*dialog, true, true, true));
    // The click runs while another process holds the write lock. A problem text means the lock
    // could not be set up as needed, so it is checked before the times.
    const HeldLockWait wait =
        WaitUnderHeldWriteLock(MainConnStr, DbFilePath, [&] { dialog->BitBtn1->click(); });
    ASSERT_TRUE(wait.problem.isEmpty()) << wait.problem.toStdString();
    EXPECT_TRUE(wait.afterOneTimeOut()) << wait.waited << " ms, time-out " << wait.timeout;
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"另一个程序正在写入数据，请稍后再试。"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Saved, 0);
    EXPECT_EQ(customerValue("Name"), "李四");
    // None of the three blocks got through: the postage is still 8, not 9, and the quantity below
    // still 2, not 3.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "PostFee").toDouble(), 8);
    EXPECT_EQ(rows::valueOf("zt_TradeGoods", "RecNO", 1, "Count").toDouble(), 2);
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 3);
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 2);
}

TEST_F(AddtradeinfoTest, PostageRecomputesTheReceivableAndAnEmptyOneIsStoredAsZero)
{
    auto dialog = open();
    // An empty postage counts as 0, so the amount due falls from 67 to the 59 of the lines.
    dialog->suiEdit14->setText("");
    EXPECT_EQ(dialog->suiEdit15->text(), "59");
    EXPECT_TRUE(dialog->OrderChanged);
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->Saved, 1);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "PostFee").toDouble(), 0);
    EXPECT_FALSE(rows::orderValue("T1", "PostFee").isNull());
    // Writing the order block replaces the stored 99 with the sum of the lines, unlike the save of
    // an untouched order.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Total").toDouble(), 59);
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "TradeValue").toDouble(), 59);
}

// A downloaded order owes its goods and postage less the platform's discount (465.4 + 8 - 5):
// whatever makes 应收合计 again keeps the discount, shown and stored alike.
TEST_F(AddtradeinfoTest, TheAmountDueKeepsThePlatformDiscount)
{
    const struct
    {
        const char *what;
        std::function<void(TForm_addinfo &)> act;
        // A postage of 10 gives 465.4 + 10 − 5 = 470.4 and none gives 460.4. Pricing again takes
        // the retail price of 12 for two pieces, so 24 + 8 − 5 = 27.
        const char *due;
        double postage;
    } cases[] = {
        {"nothing changed", [](TForm_addinfo &) {}, "468.4", 8},
        {"another order field", [](TForm_addinfo &d) { type(d.suiEdit5, "先生"); }, "468.4", 8},
        {"a new postage",
         [](TForm_addinfo &d) {
             d.suiEdit14->clear();
             type(d.suiEdit14, "10");
         },
         "470.4", 10},
        {"no postage", [](TForm_addinfo &d) { d.suiEdit14->clear(); }, "460.4", 0},
        {"lines priced again", [](TForm_addinfo &d) { d.SpeedButton3->click(); }, "27", 8},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case saves its order, so each gets one of its own, D1 to D5.
        const QString key = QStringLiteral("D%1").arg(++n);
        rows::order(key)
            .customer("buyer")
            .set("PriceSpec", "零售价")
            .set("PriceDis", 1)
            .total(465.4)
            .postage(8)
            .set("favourableMoney", 5)
            .tradeValue(468.4)
            .line(rows::line("G1", 2).recNo(1).price(232.7).total(465.4))
            .add();
        auto dialog = open(key);
        EXPECT_EQ(dialog->suiEdit15->text(), "468.4");
        c.act(*dialog);
        EXPECT_EQ(dialog->suiEdit15->text(), c.due);
        dialog->BitBtn1->click();
        EXPECT_EQ(dialog->Saved, 1);
        // Compared as text, so a stored amount with a floating-point tail would not match.
        EXPECT_EQ(rows::orderValue(key, "TradeValue").toString(), c.due);
        EXPECT_DOUBLE_EQ(rows::orderValue(key, "PostFee").toDouble(), c.postage);
        EXPECT_DOUBLE_EQ(rows::orderValue(key, "favourableMoney").toDouble(), 5);
    }

    // Lines shown in part keep the stored goods total; the discount stays in the figure too.
    rows::order("LONG").customer("buyer").total(465.4).postage(8).set("favourableMoney", 5).add();
    // One line more than the grid holds, all with total 0. An amount due made from the lines would
    // be 0 + 10 − 5 = 5; the 470.4 expected below needs the stored 465.4.
    for (int line = 1; line <= AmendmentGridRows + 1; ++line)
        rows::line("G2", 1).recNo(line).total(0).addTo("LONG");
    auto dialog = open("LONG");
    dialog->suiEdit14->clear();
    type(dialog->suiEdit14, "10");
    EXPECT_EQ(dialog->suiEdit15->text(), "470.4");
    dialog->BitBtn1->click();
    EXPECT_EQ(rows::orderValue("LONG", "TradeValue").toString(), "470.4");
}

TEST_F(AddtradeinfoTest, AnOrderLongerThanTheGridOpensWithAMessageAndKeepsItsLines)
{
    // T1 already has three lines, so numbering from 4 brings it to one more than the grid holds.
    for (int n = 4; n <= AmendmentGridRows + 1; ++n)
        rows::line("G2", 1).recNo(n).total(1).addTo("T1");
    auto dialog = open();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("500"));
    // Pricing again works on the rows in the grid and would miss the line that does not fit, so
    // the button is off.
    EXPECT_FALSE(dialog->SpeedButton3->isEnabled());
    // The stored totals are shown: the grid holds only part of the lines.
    EXPECT_EQ(dialog->suiEdit13->text(), "99");
    dialog->suiEdit14->setText("1");
    // The stored total of 99 plus the new postage of 1, not the sum of the rows shown.
    EXPECT_EQ(dialog->suiEdit15->text(), "100");

    dialog->suiEdit5->setText("新收货人");
    // A changed quantity and a raised line flag, to show that the save still leaves the lines
    // alone: writing back the grid would drop the lines it does not hold.
    dialog->StringGrid1->lines()->setCell(1, Grid::CountColumn, "1");
    dialog->LinesChanged = true;
    dialog->BitBtn1->click();
    EXPECT_EQ(dialog->Saved, 1);
    EXPECT_EQ(rows::orderValue("T1", "SndTo").toString(), "新收货人");
    // The order block is written, as the new receiver shows, but with the stored total.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Total").toDouble(), 99);
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), AmendmentGridRows + 1);
    // Still the 2 from the database, not the 1 set in the grid.
    EXPECT_DOUBLE_EQ(rows::valueOf("zt_TradeGoods", "RecNO", 1, "Count").toDouble(), 2);
}

TEST_F(AddtradeinfoTest, RememberedColumnWidthsComeBack)
{
    {
        // The inner block destroys the first dialog before the second opens, so the width can only
        // come back from the database.
        auto dialog = open();
        dialog->StringGrid1->lines()->setColumnWidth(Grid::NameColumn, 333);
        // This button stores the widths; resizing the column is not enough by itself in this test.
        dialog->SpeedButton4->click();
    }
    // The width is kept under the grid's name and the column's title, so renaming either would
    // lose the stored value.
    EXPECT_EQ(Db::scalar(MainConnStr,
                         "SELECT nLength FROM zt_GridDetail WHERE Grid = '修改订单' AND "
                         "Field_Name = '名称'")
                  .toInt(),
              333);
    auto again = open();
    EXPECT_EQ(again->StringGrid1->lines()->columnWidths().value(Grid::NameColumn), 333);
}

} // namespace addtradeinfotest
