/*
 * Drives the goods return dialog through its widgets, as a user would, and checks what it shows,
 * says and stores. The fixture prepares one order with two lines, open shows the dialog on it,
 * typeCount enters counts, and rowText and totals read the display back as one string to compare.
 * Message boxes are recorded and answered through folder.dialogs(), so an answer has to be queued
 * before the click that asks for it, and the record is cleared wherever earlier messages would
 * spoil a comparison.
 */
#include "ReturnsFixture.h"

#include "accounts/ReturnGoodsGrid.h"
#include "accounts/TradeReturnGoods.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tradereturngoodstest_detail {

// The one column that takes typing; selecting a cell elsewhere in the grid must not open the
// editor.
constexpr int Count = ReturnGridCells::ReturnColumn;

// The row's cells 货品编号 to 成本价 joined by "|".
QString rowText(const TForm_TradeReturnGoods &dialog, int row)
{
    // Leaves out column 0, which has an empty caption, and the closing recid column, so a row
    // gives ten cells. An empty cell still yields its separator, as in "件|4|0|4||20|12", where no
    // count has been typed yet.
    QStringList cells;
    for (int column = ReturnGridCells::GoodsNOColumn; column < ReturnGridCells::RecIDColumn;
         ++column)
        cells << dialog.StringGrid1->cells()->cell(row, column);
    return cells.join(u'|');
}

// "数量合计 原销售货款 邮资 退客户款 货品价值 毛利损失" as shown.
QString totals(const TForm_TradeReturnGoods &dialog)
{
    // The boxes are read in the order of the sum, not of their numbers. Label23 carries its
    // caption along with the figure, so the string begins like "数量合计：2".
    return QStringList({dialog.Label23->text(), dialog.suiEdit4->text(), dialog.suiEdit1->text(),
                        dialog.suiEdit2->text(), dialog.suiEdit3->text(), dialog.suiEdit5->text()})
        .join(u' ');
}

// Types `keys` into 本次退 of `row`, replacing what was there, key by key.
void typeCount(TForm_TradeReturnGoods &dialog, int row, const QString &keys)
{
    // The cell is selected first, because the in-place editor belongs to the current cell;
    // selecting its whole text then makes the first key replace the old count.
    dialog.StringGrid1->selectCell(row, Count);
    dialog.StringGrid1->setFocus();
    QLineEdit *editor = dialog.StringGrid1->InplaceEditor;
    editor->selectAll();
    // An empty string would send no key at all and leave the old count standing, so Delete removes
    // the selected text instead.
    if (keys.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, keys);
}

// True when the row is current, its count column is current and the in-place editor itself holds
// the keyboard focus. A highlighted cell without the focus does not pass.
bool countHasFocus(const TForm_TradeReturnGoods &dialog, int row)
{
    const ReturnGridCells *cells = dialog.StringGrid1->cells();
    return cells->currentRow() == row && cells->currentColumn() == Count &&
           QApplication::focusWidget() == dialog.StringGrid1->InplaceEditor;
}

} // namespace tradereturngoodstest_detail

// Gives the tests one order with known stock, costs and prices, from which the expected totals
// follow. googletest builds a new fixture object for each test, so rows and recorded messages do
// not carry over.
class TradeReturnGoodsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The costs 12 and 4 give the goods value, the prices 20 and 10 the sale value. One of the
        // two G2 was returned before, so 2 - 1 = 1 is left to return, which the limit checks rely
        // on.
        rows::goods("G1").stock(10).averageCost(12).add();
        rows::goods("G2").stock(3).averageCost(4).add();
        rows::order("A")
            .number("NO-A")
            .line(rows::line("G1", 4).price(20).recNo(1))
            .line(rows::line("G2", 2).price(10).returned(1).spec("大").recNo(2))
            .add();
    }

    // Shows the dialog on an order, with the ID and number set before it appears. The caller owns
    // the dialog, so Done, RefundAmount and ReturnBillNo can still be read after it has closed.
    // The focus checks need an active window, as Qt reports no focus widget otherwise.
    std::unique_ptr<TForm_TradeReturnGoods> open(const QString &tradeId = QStringLiteral("A"))
    {
        auto dialog = std::make_unique<TForm_TradeReturnGoods>();
        dialog->TradeID = tradeId;
        dialog->TradeNO = "NO-" + tradeId;
        return testkit::shownActive(std::move(dialog));
    }

    // Is constructed before SetUp runs, so the rows added there find their database.
    TestProgramFolder folder;
};

TEST_F(TradeReturnGoodsTest, ShowsTheLinesAndWaitsForTheFirstCount)
{
    using namespace tradereturngoodstest_detail;
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "退货入库");
    EXPECT_EQ(dialog->size(), QSize(780, 473));
    const ReturnGridCells *cells = dialog->StringGrid1->cells();
    QStringList captions;
    for (int column = 0; column < cells->columnCount(); ++column)
        captions << cells->cell(0, column);
    EXPECT_EQ(captions.join(u'|'), "|货品编号|货品名称|规格|单位|数量|已退|可退|本次退|单价|成本价|recid");
    EXPECT_EQ(cells->lineRows(), 2);
    EXPECT_EQ(rowText(*dialog, 1), "G1|G1品名||件|4|0|4||20|12");
    EXPECT_EQ(rowText(*dialog, 2), "G2|G2品名|大|件|2|1|1||10|4");
    EXPECT_EQ(totals(*dialog), "数量合计：0 0 0 0 0 0");
    EXPECT_TRUE(countHasFocus(*dialog, 1));
    EXPECT_TRUE(cells->editingInPlace());
    EXPECT_EQ(dialog->Done, 0);

    // The current row is highlighted across; elsewhere only 本次退 keeps the grid's colour.
    EXPECT_EQ(cells->background(1, 1), QPalette::ToolTipBase);
    EXPECT_EQ(cells->background(1, Count), QPalette::ToolTipBase);
    EXPECT_EQ(cells->background(2, 1), QPalette::Button);
    EXPECT_EQ(cells->background(2, Count), QPalette::Base);
    // Only 本次退 opens the editor.
    dialog->StringGrid1->selectCell(2, ReturnGridCells::PriceColumn);
    // The price cell becomes current and its row is highlighted, yet no editor opens, so the 7
    // typed at the grid below must leave the price at 10.
    EXPECT_FALSE(cells->editingInPlace());
    EXPECT_EQ(cells->background(2, 1), QPalette::ToolTipBase);
    EXPECT_EQ(cells->background(1, Count), QPalette::Base);
    QTest::keyClicks(dialog->StringGrid1, "7");
    EXPECT_EQ(cells->cell(2, ReturnGridCells::PriceColumn), "10");
}

TEST_F(TradeReturnGoodsTest, CountsRecomputeTheTotalsAndProposeTheRefundAgain)
{
    using namespace tradereturngoodstest_detail;
    auto dialog = open();
    typeCount(*dialog, 1, "2");
    // Two G1 sell for 2 × 20 = 40 and cost 2 × 12 = 24. The loss is refund plus postage minus
    // goods value: 40 + 0 - 24 = 16, then 21 with postage 5, and 11 once the refund is lowered to
    // 30.
    EXPECT_EQ(totals(*dialog), "数量合计：2 40 0 40 24 16");
    dialog->suiEdit1->setText("5");
    EXPECT_EQ(totals(*dialog), "数量合计：2 40 5 40 24 21");
    dialog->suiEdit2->setText("30");
    EXPECT_EQ(totals(*dialog), "数量合计：2 40 5 30 24 11");
    // A count changed after the refund was lowered proposes the whole sale value again.
    typeCount(*dialog, 2, "1");
    // Sale value 2 × 20 + 1 × 10 = 50 replaces the refund of 30, while the typed postage of 5
    // stays. The loss is 50 + 5 - (24 + 4) = 27.
    EXPECT_EQ(totals(*dialog), "数量合计：3 50 5 50 28 27");
    typeCount(*dialog, 1, "");
    // A cleared count adds nothing and raises no message: one G2 remains, and 10 + 5 - 4 = 11.
    EXPECT_EQ(totals(*dialog), "数量合计：1 10 5 10 4 11");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(TradeReturnGoodsTest, WhatIsTypedWrongIsSaidAtOnce)
{
    using namespace tradereturngoodstest_detail;
    struct Case
    {
        const char *where; // "count" (of row 2, 可退 1), "postage" or "refund"
        const char *typed;
        QStringList shown;
    };
    // Keys arrive one at a time, so a lone minus has to pass quietly: otherwise "-1" would show
    // two messages instead of one. The count ends on the valid "1" before the boxes have their
    // turn, so leaving the grid for them is quiet. A refund may be negative.
    const Case cases[] = {
        {"count", "a", {"本次退货数量应该为数字！"}},
        {"count", "-", {}},
        {"count", "-1", {"本次退货数量不能小于零！"}},
        {"count", "2", {"本次退货数量不能大于可退数量！"}},
        {"count", "1", {}},
        {"postage", "", {"邮资或其他费用必须为数字！请重新输入！"}},
        {"postage", "a", {"邮资或其他费用必须为数字！请重新输入！"}},
        {"refund", "1,5", {"客户退款金额必须为数字！请重新输入！"}},
        {"refund", "-3", {}},
    };
    auto dialog = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.typed);
        folder.dialogs().clear();
        const QString where = QString::fromLatin1(c.where);
        if (where == "count") {
            typeCount(*dialog, 2, QString::fromUtf8(c.typed));
            // The text stays where it was typed.
            EXPECT_EQ(dialog->StringGrid1->cells()->cell(2, Count), QString::fromUtf8(c.typed));
            EXPECT_EQ(folder.dialogs().texts(), c.shown);
        } else {
            QLineEdit *box = where == "postage" ? dialog->suiEdit1 : dialog->suiEdit2;
            // The focus is moved away first, so that finding it in the box afterwards proves that
            // the message brought it back.
            dialog->Edit1->setFocus();
            box->setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(folder.dialogs().texts(), c.shown);
            if (!c.shown.isEmpty())
                EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
}

TEST_F(TradeReturnGoodsTest, LeavingTheGridWithACountThatIsNoNumberComesBack)
{
    using namespace tradereturngoodstest_detail;
    auto dialog = open();
    typeCount(*dialog, 1, "1");
    typeCount(*dialog, 2, "x");
    // Row 1 holds a good count and is current when the grid is left, so the return to row 2 shows
    // that the bad cell is looked up. The clear below drops what typing the x had already raised.
    dialog->StringGrid1->selectCell(1, Count);
    folder.dialogs().clear();
    dialog->Edit1->setFocus();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"本次退货数量必须为数字！请重新输入！"});
    EXPECT_TRUE(countHasFocus(*dialog, 2));

    // Moving between the cells is no leaving; a good count leaves quietly.
    folder.dialogs().clear();
    dialog->StringGrid1->selectCell(2, ReturnGridCells::GoodsNOColumn);
    dialog->StringGrid1->selectCell(2, Count);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    typeCount(*dialog, 2, "1");
    dialog->Edit1->setFocus();
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit1);
}

TEST_F(TradeReturnGoodsTest, EnterWalksTheCountsThenTheBoxesToOk)
{
    using namespace tradereturngoodstest_detail;
    auto dialog = open();
    // Return goes down the count column, from the last row on to postage, refund and the remark,
    // and ends on OK, which gets the focus without being pressed.
    QTest::keyClick(dialog->StringGrid1->InplaceEditor, Qt::Key_Return);
    EXPECT_TRUE(countHasFocus(*dialog, 2));
    QTest::keyClick(dialog->StringGrid1->InplaceEditor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiEdit1);
    QTest::keyClick(dialog->suiEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiEdit2);
    QTest::keyClick(dialog->suiEdit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit1);
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->BitBtn1);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(TradeReturnGoodsTest, OkBooksTheReturnAndCloses)
{
    using namespace tradereturngoodstest_detail;
    auto dialog = open();
    typeCount(*dialog, 1, "2");
    dialog->suiEdit2->setText("30");
    dialog->Edit1->setText("破损");
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    dialog->BitBtn1->click();
    // The loss asked about is the lowered refund minus the goods value, 30 - 24 = 6. The queued Ok
    // answers this question; the second text reports the success.
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定退给客户款: 30元？ \r\n并且原订单毛利将减少: 6元？",
                           "退货入库操作成功！"}));
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(dialog->Done, 1);
    EXPECT_EQ(dialog->RefundAmount, 30);
    EXPECT_EQ(dialog->ReturnBillNo, "TH-120319-001");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(returns_test::bills(),
              QStringList{"TH-120319-001 2012-03-19 退货入库  40 破损 A 已审核"});
    // G1 now counts 2 returned, while G2 keeps the one from before, since no count was typed for
    // it.
    EXPECT_EQ(returns_test::orderLines(), (QStringList{"G1 2 16", "G2 1 0"}));
}

TEST_F(TradeReturnGoodsTest, RefusedOrFailedOkKeepsTheDialogOpen)
{
    using namespace tradereturngoodstest_detail;
    auto dialog = open();
    dialog->Edit1->setFocus();
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"退货总数量为零,退货无效,请输入本次退货的数量！"});
    EXPECT_TRUE(countHasFocus(*dialog, 1));

    // Cancel at the question, then a failure while writing: nothing stays, OK is offered again.
    typeCount(*dialog, 2, "1");
    // Taken after the count was typed and before OK, so both the cancelled and the failed attempt
    // are measured against the same state.
    const QStringList before = returns_test::everything();
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts().size(), 1);
    // In SQLite, raise(abort) undoes just the failing update. Rows written by earlier statements
    // of the booking vanish only if the whole of it is rolled back, which the comparison with
    // before checks.
    Db::exec(MainConnStr, "create trigger order_broken before update on zt_Trade "
                          "begin select raise(abort, 'order unavailable'); end");
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().texts().size(), 2); // the question and the error
    EXPECT_TRUE(folder.dialogs().lastText().contains("order unavailable"));
    EXPECT_EQ(returns_test::everything(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->BitBtn1->isEnabled());
    EXPECT_EQ(dialog->Done, 0);
}

TEST_F(TradeReturnGoodsTest, CancelAndTheCloseBoxHandBackNothing)
{
    using namespace tradereturngoodstest_detail;
    const QStringList before = returns_test::everything();
    for (const bool closeBox : {false, true}) {
        Openers::TradeReturnGoods request;
        request.TradeID = "A";
        request.TradeNO = "NO-A";
        // The action is set up before the run whose dialog it works on. It types a count first, so
        // the zeros in the request show that the entry was dropped, not that nothing was entered.
        testkit::onNextDialog<TForm_TradeReturnGoods>([closeBox](TForm_TradeReturnGoods &dialog) {
            typeCount(dialog, 1, "1");
            if (closeBox)
                dialog.close();
            else
                dialog.BitBtn2->click();
        });
        RunTradeReturnGoods(nullptr, request);
        EXPECT_EQ(request.Done, 0);
        EXPECT_EQ(request.RefundAmount, 0);
        EXPECT_TRUE(request.ReturnBillNo.isEmpty());
    }
    EXPECT_EQ(returns_test::everything(), before);

    // An order without lines: an empty grid, and OK refuses a return of nothing.
    rows::order("EMPTY").add();
    auto dialog = open("EMPTY");
    EXPECT_EQ(dialog->StringGrid1->cells()->lineRows(), 0);
    dialog->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "退货总数量为零,退货无效,请输入本次退货的数量！");
}
