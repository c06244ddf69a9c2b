/*
 * Tests the batch commands of the goods list window in two layers. The first dialog tests show the
 * dialogs on their own and check which input is refused, where the focus lands and which result
 * fields are left behind. The later tests trigger the actions of PopupMenu3 on an open window and
 * read the goods table back through column(). Whatever a command will open is answered in advance,
 * through onNextDialog or folder.dialogs(), because the assertions follow directly after
 * trigger().
 */
#include "GoodsListFixture.h"
#include "ClassTreeHelpers.h"

#include "core/AppGlobals.h"
#include "goods/CreateBarCode.h"
#include "goods/CreateNO.h"
#include "goods/EditGoodsName.h"
#include "goods/EditGoodsPrice.h"
#include "goods/EditStockWarning.h"
#include "goods/EditTradeName.h"
#include "goods/GoodsList.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using classtreehelpers::clickNode;
using classtreehelpers::findNode;
using classtreehelpers::onNextDialog;

// Adds menu, dialog and catalogue helpers to the shared goods list fixture, from which the tests
// also take openWindow(), numbers() and the folder that records the message boxes.
class GoodsBatchWindowTest : public goodslisttest::GoodsListFixture
{
protected:
    // One column of every goods as "number=value", in RecID order.
    static QStringList column(const QString &name) { return rows::goodsColumn(name); }

    // Searches by object name through all descendants of the menu, so the entries of the barcode
    // submenu are found too. An unknown name gives null, which is why the hidden entries are
    // asserted to exist before they are asked anything.
    static QAction *action(const TForm_GoodsList &window, const char *name)
    {
        return window.PopupMenu3->findChild<QAction *>(name);
    }

    // Shows the dialog without a nested event loop, so the test keeps control and can look at it
    // between two clicks. The window has to be active, or the focusWidget() checks that follow
    // would have nothing to compare with.
    static void showDialog(QDialog &dialog)
    {
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
    }

    // The focus is set first because the tests look at where Enter moves it from here. Pending
    // events are handled before returning, so a focus change that was posted has happened by the
    // time the caller checks it.
    static void pressEnterIn(QWidget *box)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The catalogue: two pages of 服装 with one goods ticked, a goods of another class.
    static std::unique_ptr<TForm_GoodsList> openOnClothes()
    {
        // With two rows a page, A1 and A2 fill the first page of 服装 and A3 falls on the second. A
        // command that handled just the visible rows would miss A3, and one that ignored the
        // filter would touch B1.
        BaseSettings.nPageSize = 2;
        rows::goodsClass("01", "服装").add();
        rows::goodsClass("02", "鞋").add();
        rows::goods("A1").className("服装").cost(10).add();
        rows::goods("A2").className("服装").cost(20).add();
        rows::goods("A3").className("服装").cost(30).add();
        rows::goods("B1").className("鞋").cost(40).add();
        auto window = openWindow();
        clickNode(window->TreeView1, findNode(window->TreeView1, "服装"));
        // Ticks A1 alone. The batch tests use this to show that a command works on the whole
        // filter, not on the ticked row, and to see whether the tick outlives the command.
        window->ListView2->records()->setTicked(0, true);
        return window;
    }
};

TEST_F(GoodsBatchWindowTest, ButtonOpensTheBatchMenu)
{
    auto window = openWindow();
    EXPECT_TRUE(window->SpeedButton0->isEnabled());
    // Collects what a user would see, so hidden entries and separators stay out of the comparison.
    QStringList shown;
    for (QAction *entry : window->PopupMenu3->actions()) {
        if (entry->isVisible() && !entry->isSeparator())
            shown << entry->text();
    }
    EXPECT_EQ(shown, QStringList({"批量调价", "自动编号", "修改品名", "生成条码", "检查重复条码",
                                  "生成交易名"}));
    QMenu *barcodes = window->PopupMenu3->findChild<QMenu *>("BarcodeMenu");
    ASSERT_NE(barcodes, nullptr);
    EXPECT_EQ(barcodes->actions().size(), 2);
    EXPECT_EQ(barcodes->actions().at(0)->objectName(), "N2");
    EXPECT_EQ(barcodes->actions().at(1)->objectName(), "N5");
    // The hidden actions still have to exist: N31 is triggered below, and N25 is what opens the
    // reorder level dialog in the last test.
    for (const char *hidden : {"N25", "N31"}) {
        ASSERT_NE(action(*window, hidden), nullptr) << hidden;
        EXPECT_FALSE(action(*window, hidden)->isVisible()) << hidden;
    }

    // The click must return while the menu is open. The next check sees the menu visible, and
    // hiding it keeps the popup from staying in the way of the rest of the test.
    QTest::mouseClick(window->SpeedButton0, Qt::LeftButton);
    EXPECT_TRUE(window->PopupMenu3->isVisible());
    window->PopupMenu3->hide();

    // 重复编号检测 does nothing.
    rows::goods("G1").add();
    action(*window, "N31")->trigger();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(GoodsBatchWindowTest, PriceDialogChecksItsFormula)
{
    // The price names offered by the dialog depend on zt_MyField. Renaming one row and deleting
    // the next gives both cases to look for: entry 3 of the box reads VIP价, and entry 4 stays in
    // place but is blank, so the box still has 7 entries. Both changes come before the box is
    // filled.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = 'VIP价' "
                          "WHERE \"Type\" = 'Goods' AND DefineField = '自定价1'");
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE DefineField = '自定价2'");
    TForm_EditGoodsPrice dialog;
    EXPECT_EQ(dialog.suiComboBox3->count(), 0);
    showDialog(dialog);
    EXPECT_EQ(dialog.windowTitle(), "批量调价");
    EXPECT_TRUE(dialog.suiCheckBox1->isChecked());
    EXPECT_EQ(dialog.suiComboBox2->count(), 4);
    EXPECT_EQ(dialog.suiComboBox2->currentText(), "");

    // A price box fills itself when it gets the focus, keeping what stands in it.
    dialog.suiComboBox3->setEditText("进货价");
    dialog.suiComboBox3->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog.suiComboBox3->count(), 7);
    EXPECT_EQ(dialog.suiComboBox3->itemText(3), "VIP价");
    EXPECT_EQ(dialog.suiComboBox3->itemText(4), "");
    EXPECT_EQ(dialog.suiComboBox3->currentText(), "进货价");
    // Enter in the operand box moves on to the OK button and does not confirm, so the dialog is
    // still open.
    pressEnterIn(dialog.suiEdit2);
    EXPECT_EQ(QApplication::focusWidget(), dialog.BitBtn1);
    EXPECT_TRUE(dialog.isVisible());

    // Each row spoils one field and keeps the others valid, so the message can be traced to that
    // field. 零售 is merely the start of 零售价 and is refused, so a partial name is not enough. The
    // divisor 0.00 shows that zero is recognised by value and not by its spelling. A null focus
    // means that the row makes no claim about the focus.
    const struct
    {
        const char *target;
        const char *source;
        const char *operation;
        const char *operand;
        const char *message;
        QWidget *focus;
    } cases[] = {
        {"会员", "进货价", "*", "1", "无效的价格，请重新选择！", dialog.suiComboBox1},
        {"零售价", "零售", "*", "1", "无效的价格，请重新选择！", dialog.suiComboBox3},
        {"零售价", "进货价", "x", "1", "无效的运算符，请重新选择！", nullptr},
        {"零售价", "进货价", "*", "", "无效的运算值，请重新选择！", nullptr},
        {"零售价", "进货价", "*", "a", "运算值必须为数字！", nullptr},
        {"零售价", "进货价", "/", "0.00", "零不能被除！", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        dialog.suiComboBox1->setEditText(c.target);
        dialog.suiComboBox3->setEditText(c.source);
        dialog.suiComboBox2->setEditText(c.operation);
        dialog.suiEdit2->setText(c.operand);
        // Moves the focus away from the boxes, so that a focus left over from the previous row
        // cannot satisfy the check below.
        dialog.BitBtn2->setFocus();
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_TRUE(dialog.isVisible());
        // A refused formula must not leak into the result fields, even though the target box holds
        // a valid name in most rows.
        EXPECT_TRUE(dialog.TargetCaption.isEmpty());
        if (c.focus) {
            // The focus may be reported on the combo box itself or on the line edit inside an
            // editable one, so the parent is accepted as well.
            QWidget *focused = QApplication::focusWidget();
            EXPECT_TRUE(focused == c.focus || focused->parentWidget() == c.focus);
        }
    }

    dialog.suiComboBox1->setEditText("VIP价");
    dialog.suiComboBox3->setEditText("进货价");
    // Entry 1 of the operator box is the multiplication, as the Operation result below confirms.
    dialog.suiComboBox2->setCurrentIndex(1);
    dialog.suiEdit2->setText("1.3");
    // The box starts ticked, and clearing it is what leads to ApplyMode 2. The value 0 is what a
    // cancelled dialog reports.
    dialog.suiCheckBox1->setChecked(false);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QStringList({dialog.TargetCaption, dialog.SourceCaption, dialog.Operation,
                           dialog.OperandText}),
              QStringList({"VIP价", "进货价", "*", "1.3"}));
    EXPECT_EQ(dialog.ApplyMode, 2);

    // Cancel and the title bar leave no formula.
    for (bool byTitleBar : {false, true}) {
        // A new dialog for each way of closing, filled with a complete and valid formula. The
        // empty result therefore comes from how it was closed and not from refused input.
        TForm_EditGoodsPrice again;
        showDialog(again);
        again.suiComboBox1->setEditText("零售价");
        again.suiComboBox3->setEditText("进货价");
        again.suiComboBox2->setCurrentIndex(0);
        again.suiEdit2->setText("1");
        if (byTitleBar)
            again.close();
        else
            QTest::mouseClick(again.BitBtn2, Qt::LeftButton);
        EXPECT_FALSE(again.isVisible());
        EXPECT_TRUE(again.TargetCaption.isEmpty());
        EXPECT_EQ(again.ApplyMode, 0);
    }
}

TEST_F(GoodsBatchWindowTest, NumberingDialogsCheckDigitsAndStart)
{
    TForm_CreateNO numbers;
    TForm_CreateBarCode barcodes;
    // The barcode dialog is handled through a TForm_CreateNO pointer, so one loop runs the same
    // checks on both. They differ here in their title and in whether Enter moves on to the next
    // box.
    const struct
    {
        TForm_CreateNO *dialog;
        const char *title;
        bool enterMoves;
    } dialogs[] = {{&numbers, "自动编号", true}, {&barcodes, "生成条码", false}};
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.title);
        TForm_CreateNO &dialog = *d.dialog;
        showDialog(dialog);
        EXPECT_EQ(dialog.windowTitle(), d.title);
        EXPECT_FALSE(dialog.suiCheckBox1->isChecked());
        EXPECT_EQ(dialog.suiCheckBox1->text(), "忽略编号已存在的货品");

        // In the numbering dialog Enter walks from the first box to the second, the third and then
        // the OK button without pressing it. In the barcode dialog the focus stays where it was.
        const QList<QWidget *> order{dialog.suiEdit1, dialog.suiEdit2, dialog.suiEdit3,
                                     dialog.BitBtn1};
        for (int i = 0; i < 3; ++i) {
            pressEnterIn(order.at(i));
            EXPECT_EQ(QApplication::focusWidget(), d.enterMoves ? order.at(i + 1) : order.at(i));
            EXPECT_TRUE(dialog.isVisible());
        }

        // The faults are tried one after the other. First the digit count is x while the start
        // value is fine, then the digit count is 3 while the start value is the fraction 1.5. Each
        // refusal puts the focus into the box at fault.
        dialog.suiEdit1->setText("P");
        dialog.suiEdit2->setText("x");
        dialog.suiEdit3->setText("1");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "无效的后缀位数！");
        EXPECT_EQ(QApplication::focusWidget(), dialog.suiEdit2);
        dialog.suiEdit2->setText("3");
        dialog.suiEdit3->setText("1.5");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "无效的后缀起始值！");
        EXPECT_EQ(QApplication::focusWidget(), dialog.suiEdit3);
        // Two refused attempts must leave the mode at 0, or a caller would take the input as
        // confirmed.
        EXPECT_EQ(dialog.ApplyMode, 0);
        EXPECT_TRUE(dialog.isVisible());

        dialog.suiEdit3->setText("7");
        dialog.suiCheckBox1->setChecked(true);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(QStringList({dialog.Prefix, dialog.DigitsText, dialog.StartText}),
                  QStringList({"P", "3", "7"}));
        EXPECT_EQ(dialog.ApplyMode, 1);

        // Showing the same dialog again proves that the mode is set anew each time it closes: 1
        // with the box ticked, 2 after it is cleared, and 0 after cancelling, although 2 was still
        // stored from the time before.
        showDialog(dialog);
        dialog.suiCheckBox1->setChecked(false);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dialog.ApplyMode, 2);
        showDialog(dialog);
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(dialog.ApplyMode, 0);
    }
}

TEST_F(GoodsBatchWindowTest, NameAndTradeNameDialogsReportTheirChoice)
{
    // Removing wins over decorating when both boxes are ticked, giving mode 2. With neither ticked
    // the dialog still closes on OK but reports 0, so here 0 also stands for a confirmed dialog
    // with nothing to do.
    const struct
    {
        bool decorate;
        bool remove;
        int applyMode;
    } ticks[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
    for (const auto &t : ticks) {
        TForm_EditGoodsName dialog;
        showDialog(dialog);
        EXPECT_FALSE(dialog.suiCheckBox1->isChecked());
        EXPECT_FALSE(dialog.suiCheckBox2->isChecked());
        dialog.suiCheckBox1->setChecked(t.decorate);
        dialog.suiCheckBox2->setChecked(t.remove);
        dialog.suiEdit1->setText("【");
        dialog.suiEdit2->setText("】");
        dialog.suiEdit3->setText("新款");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.ApplyMode, t.applyMode) << t.decorate << t.remove;
        // The three texts are handed over whatever is ticked, so they say nothing about what was
        // chosen. That information is in ApplyMode.
        EXPECT_EQ(QStringList({dialog.Prefix, dialog.Suffix, dialog.RemoveText}),
                  QStringList({"【", "】", "新款"}));
    }

    TForm_EditTradeName trade;
    showDialog(trade);
    EXPECT_EQ(trade.windowTitle(), "生成交易名称");
    // No target is preselected, which is why the first click on OK is refused and leaves the
    // dialog open.
    for (QRadioButton *choice : {trade.RadioButton1, trade.RadioButton2, trade.RadioButton3})
        EXPECT_FALSE(choice->isChecked());
    EXPECT_FALSE(trade.suiCheckBox1->isChecked());
    QTest::mouseClick(trade.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择要生成的交易名！");
    EXPECT_TRUE(trade.isVisible());
    EXPECT_EQ(trade.ApplyMode, 0);
    // The second choice maps to the column Trade_name2, as the check of TargetField shows.
    trade.RadioButton2->setChecked(true);
    trade.suiCheckBox1->setChecked(true);
    // The blanks around the text are part of the input and must come back untrimmed in Prefix.
    trade.suiEdit1->setText(" 新 ");
    QTest::mouseClick(trade.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(trade.isVisible());
    EXPECT_EQ(trade.TargetField, "Trade_name2");
    EXPECT_EQ(trade.ApplyMode, 1);
    EXPECT_EQ(trade.Prefix, " 新 ");
    showDialog(trade);
    QTest::mouseClick(trade.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(trade.ApplyMode, 0);
}

TEST_F(GoodsBatchWindowTest, BatchCommandsChangeTheFilterOnEveryPage)
{
    auto window = openOnClothes();
    EXPECT_EQ(numbers(*window, true), QStringList({"A1", "A2"}));

    // The commands run in this order on one window and build on each other's results, so a row
    // cannot be moved without changing the expected values. The answer is a function because it
    // must be queued again just before its own command. N2 opens no dialog, so its answer is
    // empty; it copies the goods number into barCode.
    const struct
    {
        const char *action;
        std::function<void()> answer;
        QString column;
        QStringList result;
    } commands[] = {
        {"N1",
         [] {
             // The costs 10, 20 and 30 times 1.5 give 15, 30 and 45. A3 changes although it is on
             // the second page, and B1 keeps 0.
             onNextDialog<TForm_EditGoodsPrice>([](TForm_EditGoodsPrice &dialog) {
                 dialog.suiComboBox1->setEditText("零售价");
                 dialog.suiComboBox3->setEditText("进货价");
                 dialog.suiComboBox2->setEditText("*");
                 dialog.suiEdit2->setText("1.5");
                 QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
             });
         },
         "Price_detail",
         {"A1=15", "A2=30", "A3=45", "B1=0"}},
        {"N13",
         [] {
             // Just the prefix is filled in, so A1名 becomes 新A1名 with nothing added at the end.
             onNextDialog<TForm_EditGoodsName>([](TForm_EditGoodsName &dialog) {
                 dialog.suiCheckBox1->setChecked(true);
                 dialog.suiEdit1->setText("新");
                 QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
             });
         },
         "Name",
         {"A1=新A1名", "A2=新A2名", "A3=新A3名", "B1=B1名"}},
        {"N14",
         [] {
             // The trade name is built from the goods name as N13 left it, so 新A1名 and the suffix
             // give 新A1名 款, with the leading blank of the suffix kept.
             onNextDialog<TForm_EditTradeName>([](TForm_EditTradeName &dialog) {
                 dialog.RadioButton3->setChecked(true);
                 dialog.suiEdit2->setText(" 款");
                 QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
             });
         },
         "Trade_name3",
         {"A1=新A1名 款", "A2=新A2名 款", "A3=新A3名 款", "B1="}},
        {"N2", [] {}, "barCode", {"A1=A1", "A2=A2", "A3=A3", "B1="}},
        {"N5",
         [] {
             // Prefix 69, five digits and start 1 give 6900001, and the count runs on across the
             // page border to 6900003 for A3. The box for skipping is left clear, so the barcodes
             // written by N2 are replaced.
             onNextDialog<TForm_CreateBarCode>([](TForm_CreateBarCode &dialog) {
                 dialog.suiEdit1->setText("69");
                 dialog.suiEdit2->setText("5");
                 dialog.suiEdit3->setText("1");
                 QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
             });
         },
         "barCode",
         {"A1=6900001", "A2=6900002", "A3=6900003", "B1="}},
        {"N11",
         [] {
             // Two digits from 1 turn A1, A2 and A3 into C01, C02 and C03. The new numbers appear
             // on the left of the expected texts, because column() prints number=value, while the
             // barcodes from N5 stay as they were.
             onNextDialog<TForm_CreateNO>([](TForm_CreateNO &dialog) {
                 dialog.suiEdit1->setText("C");
                 dialog.suiEdit2->setText("2");
                 dialog.suiEdit3->setText("1");
                 QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
             });
         },
         "barCode",
         {"C01=6900001", "C02=6900002", "C03=6900003", "B1="}},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.action);
        // Must come before trigger(), or the command would open its dialog with no answer waiting.
        c.answer();
        action(*window, c.action)->trigger();
        EXPECT_EQ(column(c.column), c.result);
        EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        EXPECT_EQ(window->ListView2->records()->rowCount(), 2);
        // After a command that went through, the tick set by openOnClothes is gone. A refused
        // command keeps it, as the next test shows.
        EXPECT_TRUE(window->ListView2->records()->isTicked(0) == false);
    }
    // The page shows the new numbers.
    EXPECT_EQ(numbers(*window, true), QStringList({"C01", "C02"}));

    // A cancelled dialog changes nothing.
    const QStringList names = column("Name");
    onNextDialog<TForm_EditGoodsName>(
        [](TForm_EditGoodsName &dialog) { QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton); });
    action(*window, "N13")->trigger();
    EXPECT_EQ(column("Name"), names);
}

TEST_F(GoodsBatchWindowTest, RefusedNumberingIsReportedAndChangesNothing)
{
    auto window = openOnClothes();
    // One digit from 0 would give the three goods B0, B1 and B2. B0 is free, but the second number
    // belongs to the goods in 鞋, so the whole run is refused and A1 is not renamed either.
    onNextDialog<TForm_CreateNO>([](TForm_CreateNO &dialog) {
        dialog.suiEdit1->setText("B");
        dialog.suiEdit2->setText("1");
        dialog.suiEdit3->setText("0");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    action(*window, "N11")->trigger();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"编号“B1”已被其他货品使用，没有做任何修改！"}));
    // Asking for the names also checks the numbers, since each entry starts with the goods number.
    EXPECT_EQ(column("Name"), QStringList({"A1=A1名", "A2=A2名", "A3=A3名", "B1=B1名"}));
    EXPECT_TRUE(window->ListView2->records()->isTicked(0));
}

TEST_F(GoodsBatchWindowTest, DuplicateBarcodesAreListedAndMarked)
{
    // Two pairs share a barcode, A with C and D with E. B has a barcode of its own but starts out
    // marked, so a run has one old mark to clear and four new ones to set.
    rows::goods("A").barcode("6901234").add();
    rows::goods("B").barcode("111").marked().add();
    rows::goods("C").barcode("6901234").add();
    rows::goods("D").barcode("5").add();
    rows::goods("E").barcode("5").add();
    auto window = openWindow();
    const QString pages = window->ListBar->Label5->text();

    // Cancelled: the marks stay.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    action(*window, "N26")->trigger();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().at(0).text, "将清除现有标记，确认继续吗？");
    EXPECT_EQ(folder.dialogs().shown().at(0).title, "请确认");
    EXPECT_EQ(column("flag"), QStringList({"A=0", "B=1", "C=0", "D=0", "E=0"}));

    // Empties the record of message boxes, so that texts() below lists just those of the second
    // run.
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    action(*window, "N26")->trigger();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList({"将清除现有标记，确认继续吗？", "检查已经完成！"}));
    EXPECT_EQ(column("flag"), QStringList({"A=1", "B=0", "C=1", "D=1", "E=1"}));
    // The list now holds the duplicates alone, ordered by barcode so that equal ones are
    // neighbours: the two with 5 come before the two with 6901234. The star shows the mark. The
    // page label keeps the text it had before the check.
    EXPECT_EQ(numbers(*window, true), QStringList({"D*", "E*", "A*", "C*"}));
    EXPECT_EQ(window->ListBar->Label5->text(), pages);

    // Back to the filter at the next refresh of the filter.
    window->ApplyGoodsFilter();
    EXPECT_EQ(numbers(*window, true), QStringList({"A*", "B", "C*", "D*", "E*"}));

    // No barcode at all: the marks go, silently, and the list stays as it is.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET barCode = ''");
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    action(*window, "N26")->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"将清除现有标记，确认继续吗？"}));
    EXPECT_EQ(column("flag"), QStringList({"A=0", "B=0", "C=0", "D=0", "E=0"}));
    // The table has flag 0 throughout by now, yet the rows still show the stars from the last
    // load, because this outcome does not reload the list.
    EXPECT_EQ(numbers(*window, true), QStringList({"A*", "B", "C*", "D*", "E*"}));
}

TEST_F(GoodsBatchWindowTest, ReorderLevelDialogChecksTheDays)
{
    rows::goods("G1").set("Stocks_warning", 4).add();
    rows::order("T1")
        .stage("交易完成")
        .tradeTime("2012-03-18 12:00:00")
        .line(rows::line("G1", 6))
        .add();
    auto window = openWindow();

    // This runs while the dialog is open inside trigger(), so the refused inputs can be checked
    // against the table before anything is confirmed. Empty and 0 share one message, and text that
    // is no number has its own.
    onNextDialog<TForm_EditStockWarning>([this](TForm_EditStockWarning &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "第三步：生成警戒库存");
        for (const char *text : {"", "0", "x"}) {
            dialog.suiEdit1->setText(text);
            QTest::mouseClick(dialog.suiButton1, Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible()) << text;
        }
        EXPECT_EQ(folder.dialogs().texts(),
                  QStringList({"采购周期不能为空，也不能为零！", "采购周期不能为空，也不能为零！",
                               "采购周期有误！"}));
        // Refused input must not have written anything, so the initial 4 is still there.
        EXPECT_EQ(rows::goodsValue("G1", "Stocks_warning").toInt(), 4);
        dialog.suiEdit1->setText("7");
        // In this dialog Enter in the box confirms and closes, unlike in the price dialog.
        pressEnterIn(dialog.suiEdit1);
        EXPECT_FALSE(dialog.isVisible());
    });
    action(*window, "N25")->trigger();
    EXPECT_EQ(rows::goodsValue("G1", "Stocks_warning").toInt(), 6);

    // 取消[&C] changes nothing.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stocks_warning = 1");
    onNextDialog<TForm_EditStockWarning>([](TForm_EditStockWarning &dialog) {
        dialog.suiEdit1->setText("7");
        QTest::mouseClick(dialog.BitBtn3, Qt::LeftButton);
    });
    action(*window, "N25")->trigger();
    EXPECT_EQ(rows::goodsValue("G1", "Stocks_warning").toInt(), 1);
}

} // namespace
