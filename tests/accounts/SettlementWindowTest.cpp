/*
 * Drives the settlement windows for collected cash and for monthly postage, and their amount
 * dialogs, through clicks, scans, typed text and scripted answers. Selecting an order moves its
 * row from the result list ListView2 to ListView1 and changes its status in the database; the sum
 * in Edit1 follows, and suiButton1 opens the amount dialog and settles. The checks therefore
 * compare the screen with stored orders, bills and logs, often after a row was changed behind the
 * window's back. Answers and dialog handlers must be set up before the click that needs them.
 */
#include "SettlementFixture.h"

#include "accounts/CODCharge.h"
#include "accounts/PostageCharge.h"
#include "catalogue/SelSndStyle.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace settlement_test;
using Answer = UserDialogs::Answer;

namespace {

// The IDs of a list's rows, in their order.
QStringList idsIn(const RecordGrid *list)
{
    // Reads the records loaded so far, so a list that is still filling yields only the rows that
    // have arrived.
    QStringList ids;
    for (int row = 0; row < list->records()->rowCount(); ++row)
        ids << list->records()->value(row, "ID").toString();
    return ids;
}

int rowOf(const RecordGrid *list, const QString &id)
{
    // Gives -1 when the order is not in the list, which the tests use to show that a row has left
    // it.
    return int(idsIn(list).indexOf(id));
}

// A double click on the row of order `id`, as the user gives it.
void doubleClick(RecordGrid *list, const QString &id)
{
    // A failed assertion here leaves only this helper, not the calling test. The click needs a
    // position in the viewport, so it is aimed at the middle of the row's second cell.
    const int row = rowOf(list, id);
    ASSERT_GE(row, 0) << id.toStdString();
    list->selectOnly(row);
    const QRect cell = list->visualRect(list->model()->index(row, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void scan(SettlementWindow &window, const QString &waybill)
{
    window.suiEdit1->setText(waybill);
    QTest::keyClick(window.suiEdit1, Qt::Key_Return);
}

// Confirms the amount dialog with the courier and the amount.
template <typename Dialog> void confirmAmount(const QString &courier, const QString &amount)
{
    // The handler runs later, when the window opens its dialog, so it holds copies of both texts;
    // references would point at arguments that may be gone by then.
    testkit::onNextDialog<Dialog>([courier, amount](Dialog &dialog) {
        dialog.suiComboBox4->setEditText(courier);
        dialog.suiNumberEdit4->setText(amount);
        dialog.BitBtn1->click();
    });
}

QStringList questionsAsked(const ScriptedDialogs &dialogs)
{
    // Keeps questions only, so a success message does not count and an empty result means that
    // nothing had to be confirmed.
    QStringList asked;
    for (const ScriptedDialogs::Shown &shown : dialogs.shown()) {
        if (shown.kind == ScriptedDialogs::Kind::Ask)
            asked << shown.text;
    }
    return asked;
}

} // namespace

class CodChargeWindowTest : public testkit::WindowTest<TForm_CODCharge>
{};

// A list longer than its first part: the newest orders at once, the others while the window
// is idle. Orders move in while it fills, one moved back goes after the whole list, the filled
// list is the whole read less the orders taken, and the sum and the settlement's check stay on
// what the selection holds.
TEST_F(CodChargeWindowTest, AListFilledInPartsEndsAsTheWholeReadWhileOrdersMove)
{
    // Each order's amount equals its number, so a sum tells which orders are in it. The IDs are
    // padded to three digits but the waybills are not: O010 is scanned as W10.
    rows::courier("顺丰", false);
    for (int i = 1; i <= 130; ++i)
        codOrder(QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')), i)
            .waybill(QStringLiteral("W%1").arg(i))
            .add();
    // Read in one go before the window opens, this is the yardstick for the content and order of
    // the filled list.
    const QStringList whole = idsOf(WaitingOrders(CodCollection(), QDate(2012, 3, 1),
                                                  QDate(2012, 3, 20), AllCouriers));
    ASSERT_EQ(whole.size(), 130);

    auto window = open();
    ASSERT_TRUE(window->ListView2->isFilling());
    // The first part holds the newest 40, O130 down to O091. O125 and O120 are taken out of it,
    // while O010 lies beyond it: once scanned, it must not turn up in a later part.
    EXPECT_EQ(idsIn(window->ListView2), whole.mid(0, 40));
    doubleClick(window->ListView2, "O125");
    doubleClick(window->ListView2, "O120");
    scan(*window, "W10");
    EXPECT_EQ(window->Edit1->text(), QString::number(125 + 120 + 10));

    QStringList expected = whole;
    for (const char *id : {"O125", "O120", "O010"})
        expected.removeOne(id);
    // The rest is loaded from the event loop, so the test has to keep it turning until the filling
    // ends.
    while (window->ListView2->isFilling())
        QCoreApplication::processEvents();
    EXPECT_EQ(idsIn(window->ListView2), expected);

    // Moved back while a list still fills, an order goes after the whole list.
    window->BitBtn1->click();
    ASSERT_TRUE(window->ListView2->isFilling());
    doubleClick(window->ListView1, "O120");
    // Moving an order back completes the list at once, without the waiting loop used above.
    // Otherwise O120 would land in the middle, with later parts behind it.
    EXPECT_FALSE(window->ListView2->isFilling());
    expected.removeOne("O120");
    EXPECT_EQ(idsIn(window->ListView2), expected + QStringList{"O120"});
    EXPECT_EQ(window->Edit1->text(), QString::number(125 + 10));

    // The sum shown is what the settlement checks against.
    confirmAmount<TForm_RecMoney>("顺丰", "135");
    // 135 equals the sum shown, so the amounts raise no question. O120 was moved back before and
    // must stay out of the bill.
    window->suiButton1->click();
    EXPECT_EQ(state(CodCollection(), "O125"), "收款完毕");
    EXPECT_EQ(state(CodCollection(), "O010"), "收款完毕");
    EXPECT_EQ(state(CodCollection(), "O120"), "待收款");
}

TEST_F(CodChargeWindowTest, CollectingTwoOrdersBooksOneBillWithTheirSharesAndLogs)
{
    rows::courier("顺丰", false);
    codOrder("A", 30).add();
    codOrder("B", 70).add();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "收快递代收款");
    ASSERT_EQ(idsIn(window->ListView2), (QStringList{"B", "A"}));

    doubleClick(window->ListView2, "A");
    doubleClick(window->ListView2, "B");
    EXPECT_TRUE(window->ListView2->isEmpty());
    // The selection keeps the order of moving, A before B, although the result list showed B
    // first.
    EXPECT_EQ(idsIn(window->ListView1), (QStringList{"A", "B"}));
    EXPECT_EQ(window->Edit1->text(), "100");
    EXPECT_EQ(window->LastMovedRecID, rows::orderValue("B", "RecID").toString());

    // Queued for the question that 80 against 100 raises when the dialog is confirmed.
    folder.dialogs().answer(Answer::Yes);
    // Without this flag, a dialog that never opened would skip every check in the handler
    // unnoticed.
    bool seen = false;
    testkit::onNextDialog<TForm_RecMoney>([&seen](TForm_RecMoney &dialog) {
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), "收代收款");
        EXPECT_EQ(dialog.Label10->text(), "合计应收：");
        EXPECT_EQ(dialog.Label11->text(), "实收：");
        EXPECT_EQ(dialog.suiNumberEdit3->text(), "100");
        EXPECT_EQ(dialog.suiNumberEdit4->text(), "100");
        EXPECT_TRUE(dialog.suiComboBox4->currentText().isEmpty());
        dialog.suiComboBox4->setEditText("顺丰");
        dialog.suiNumberEdit4->setText("80");
        dialog.BitBtn1->click();
    });
    window->suiButton1->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(questionsAsked(folder.dialogs()), QStringList{"应收款和实收款不符，继续吗？"});
    EXPECT_EQ(folder.dialogs().lastText(),
              "收款结算成功！生成单号为:KDDS-120319-001 收快递代收款单！");
    // 80 of 100 received is a ratio of 0.8, so A gets 30 × 0.8 = 24 and B gets 70 × 0.8 = 56,
    // together the 80 again.
    EXPECT_EQ(rows::orderValue("A", "CashMoney").toDouble(), 24);
    EXPECT_EQ(rows::orderValue("B", "CashMoney").toDouble(), 56);
    // Orders refer to their bill by this key. Only the number at its start is fixed here, and the
    // bill found under that number must carry the same key.
    const QString key = rows::orderValue("A", "CodID").toString();
    EXPECT_TRUE(key.startsWith("KDDS-120319-001"));
    EXPECT_EQ(rows::orderValue("B", "CodID").toString(), key);
    EXPECT_EQ(state(CodCollection(), "A"), "收款完毕");
    EXPECT_EQ(bills(CodCollection()), QStringList{"KDDS-120319-001|100|80|顺丰|2012-03-19|"});
    EXPECT_EQ(rows::valueOf("zt_COD", "CodNo", "KDDS-120319-001", "CodID").toString(), key);
    for (const char *id : {"A", "B"})
        EXPECT_EQ(rows::tradeLog(id), QStringList{"收快递代收款,单号:KDDS-120319-001 。"}) << id;
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    EXPECT_TRUE(window->ListView1->isEmpty());

    // Received as much as the sum: no question, each order its own amount.
    codOrder("C", 40).add();
    codOrder("D", 60).add();
    // C and D were added after the last query, so the list has to be read again before they can be
    // clicked.
    window->BitBtn1->click();
    doubleClick(window->ListView2, "C");
    doubleClick(window->ListView2, "D");
    // Forgets the question of the first settlement, which would otherwise still be found below.
    folder.dialogs().clear();
    confirmAmount<TForm_RecMoney>("顺丰", "100");
    window->suiButton1->click();
    EXPECT_TRUE(questionsAsked(folder.dialogs()).isEmpty());
    EXPECT_EQ(rows::orderValue("C", "CashMoney").toDouble(), 40);
    EXPECT_EQ(rows::orderValue("D", "CashMoney").toDouble(), 60);
    EXPECT_TRUE(rows::orderValue("C", "CodID").toString().startsWith("KDDS-120319-002"));
}

TEST_F(CodChargeWindowTest, AFailedCollectionLeavesTheOrdersSelectedAndItsNumberUnused)
{
    codOrder("A", 30).add();
    codOrder("B", 70).add();
    auto window = open();
    window->SpeedButton1->click();
    ASSERT_EQ(window->Edit1->text(), "100");

    // The failure strikes when the orders are marked settled, so the whole settlement has to be
    // undone: no bill, no log, and both orders at 准备收, the status of a selected order. The window
    // keeps its sum, ready for another try.
    breakSettledUpdate(CodCollection());
    confirmAmount<TForm_RecMoney>("顺丰", "100");
    window->suiButton1->click();
    EXPECT_TRUE(folder.dialogs().lastText().contains("disk gone"));
    EXPECT_TRUE(bills(CodCollection()).isEmpty());
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
    EXPECT_TRUE(rows::tradeLog("B").isEmpty());
    EXPECT_EQ(state(CodCollection(), "A"), "准备收");
    EXPECT_EQ(state(CodCollection(), "B"), "准备收");
    EXPECT_EQ(window->Edit1->text(), "100");

    // With the trigger gone the same selection settles without being chosen anew. It gets number
    // 001, so the failed attempt has used none up.
    mendSettledUpdate();
    confirmAmount<TForm_RecMoney>("顺丰", "100");
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(),
              "收款结算成功！生成单号为:KDDS-120319-001 收快递代收款单！");
}

TEST_F(CodChargeWindowTest, TheFilterFindsAnyCourierAndDateAndAnEmptyBoxQueriesAgain)
{
    // OBRIEN lies outside the opening query by its date, and its receiver holds a quote, which
    // would end an SQL string if pasted in as it is. RATE and FIVE both have a 5 in their address.
    codOrder("NEAR", 10).receiver("张三").add();
    codOrder("OBRIEN", 20, "2010-05-01", "申通").receiver("O'Brien").add();
    codOrder("RATE", 30).address("满5%返现路").add();
    codOrder("FIVE", 40).address("5号楼").add();
    auto window = open();
    ASSERT_EQ(idsIn(window->ListView2), (QStringList{"FIVE", "RATE", "NEAR"}));

    testkit::typeText(window->suiEdit2, "O'Brien");
    EXPECT_EQ(idsIn(window->ListView2), QStringList{"OBRIEN"});
    // The percent sign must match itself. Taken as an SQL LIKE wildcard it would also find FIVE,
    // whose address starts with 5.
    window->suiEdit2->setText("5%");
    EXPECT_EQ(idsIn(window->ListView2), QStringList{"RATE"});
    // Clearing the box goes back to the query by date, so OBRIEN from 2010 is gone again.
    window->suiEdit2->clear();
    EXPECT_EQ(idsIn(window->ListView2), (QStringList{"FIVE", "RATE", "NEAR"}));
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

TEST_F(CodChargeWindowTest, AScanMovesOrdersOutsideTheQueryOneOrderAtATime)
{
    // Shipped before the queried dates, OUTSIDE is not in the result list, so its scan can succeed
    // only by looking in the database.
    codOrder("OUTSIDE", 10, "2011-12-31", "申通").waybill("SF1").add();
    codOrder("TWIN1", 20).waybill("SF2").add();
    codOrder("TWIN2", 30).waybill("SF2").add();
    auto window = open();
    ASSERT_EQ(idsIn(window->ListView2), (QStringList{"TWIN2", "TWIN1"}));

    scan(*window, "SF1");
    EXPECT_EQ(idsIn(window->ListView1), QStringList{"OUTSIDE"});
    EXPECT_TRUE(window->suiEdit1->text().isEmpty());
    EXPECT_EQ(window->Edit1->text(), "10");

    // One scan moves one order: the first takes TWIN1, the second TWIN2, and the sum becomes 10 +
    // 20 + 30. A third scan finds none waiting under SF2, shows the message and still clears the
    // box.
    scan(*window, "SF2");
    scan(*window, "SF2");
    EXPECT_EQ(idsIn(window->ListView1), (QStringList{"OUTSIDE", "TWIN1", "TWIN2"}));
    EXPECT_TRUE(window->ListView2->isEmpty());
    EXPECT_EQ(window->Edit1->text(), "60");
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    scan(*window, "SF2");
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"记录不存在，或者被删除,或者记录状态已经改变！"});
    EXPECT_TRUE(window->suiEdit1->text().isEmpty());
}

TEST_F(CodChargeWindowTest, SelectAllShowsEachRowThatMovedOnAndTakesTheOthers)
{
    codOrder("A", 10).add();
    codOrder("B", 20).add();
    codOrder("C", 30).add();
    auto window = open();
    // Settles B behind the window's back, so its row is stale. Selecting all goes on past it: B
    // gives one message and leaves the list, C and A still move, and the sum is 30 + 10.
    Db::exec(MainConnStr, "update zt_Trade set CashStatus='收款完毕' where ID='B'");

    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"记录不存在，或者被删除,或者记录状态已经改变！"});
    EXPECT_EQ(idsIn(window->ListView1), (QStringList{"C", "A"}));
    EXPECT_TRUE(window->ListView2->isEmpty());
    EXPECT_EQ(window->Edit1->text(), "40");
    EXPECT_TRUE(window->SpeedButton1->isEnabled());

    folder.dialogs().clear();
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有内容可选!"});
}

TEST_F(CodChargeWindowTest, RowsThatChangedMeanwhileLeaveTheirListWithTheirMessage)
{
    codOrder("GONE", 10).add();
    codOrder("TAKEN", 20).add();
    codOrder("KEPT", 30).add();
    auto window = open();

    struct Case
    {
        const char *id;
        const char *change;
        const char *message;
    };
    // Both rows are stale when clicked, but the messages differ: one order no longer exists, the
    // other exists in another status. Either way the row leaves the result list without entering
    // the selection.
    for (const Case &c :
         {Case{"GONE", "delete from zt_Trade where ID='GONE'", "该记录不存在！"},
          Case{"TAKEN", "update zt_Trade set CashStatus='准备收' where ID='TAKEN'",
               "记录不存在，或者被删除,或者记录状态已经改变！"}}) {
        SCOPED_TRACE(c.id);
        folder.dialogs().clear();
        Db::exec(MainConnStr, c.change);
        doubleClick(window->ListView2, c.id);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message});
        EXPECT_EQ(rowOf(window->ListView2, c.id), -1);
        EXPECT_TRUE(window->ListView1->isEmpty());
    }

    // Back out of the selection: the row returns at the end of the result list; the last one
    // clears the sum, and collecting then wants a number.
    doubleClick(window->ListView2, "KEPT");
    // The sum covers the orders marked selected in the database, not just the rows of ListView1:
    // 30 for KEPT plus 20 for TAKEN.
    EXPECT_EQ(window->Edit1->text(), "50") << "TAKEN was selected elsewhere";
    doubleClick(window->ListView1, "KEPT");
    EXPECT_EQ(state(CodCollection(), "KEPT"), "待收款");
    EXPECT_EQ(idsIn(window->ListView2), QStringList{"KEPT"});
    // Empty although TAKEN is still marked selected, because the window's own list has run out.
    // This empty text is what the settlement then rejects as no number.
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    folder.dialogs().clear();
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"金额必须为数字！"});
}

TEST_F(CodChargeWindowTest, OpeningReleasesAnEarlierSelectionAndClosingKeepsIt)
{
    // An order left at 准备收 would be missing from the waiting orders. Opening puts it back to 待收款
    // in time for the first query to list it.
    codOrder("LEFT", 10).set("CashStatus", "准备收").add();
    {
        auto window = open();
        EXPECT_EQ(idsIn(window->ListView2), QStringList{"LEFT"});
        EXPECT_EQ(state(CodCollection(), "LEFT"), "待收款");
        // The window goes away at the end of this block without releasing the order, which stays
        // selected in the database.
        doubleClick(window->ListView2, "LEFT");
    }
    EXPECT_EQ(state(CodCollection(), "LEFT"), "准备收");
}

TEST_F(CodChargeWindowTest, TheQueryChecksItsDatesAndItsCourier)
{
    // Only 顺丰 is on record as a courier, so the box does not offer 圆通, yet 全部 still finds B.
    rows::courier("顺丰", false);
    codOrder("A", 10, "2012-03-10", "顺丰").add();
    codOrder("B", 20, "2012-03-11", "圆通").add();
    auto window = open();
    EXPECT_EQ(window->ComboBox1->currentText(), "全部");
    EXPECT_EQ(window->ComboBox1->items(), (QStringList{"顺丰", "全部"}));
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));

    struct Case
    {
        QDate from;
        QDate to;
        QString courier;
        QStringList messages;
        QStringList ids;
    };
    // The order of the cases matters: a refused query leaves the list as it was, so the first case
    // still shows the rows from opening and the fourth the A of the third. A start two days after
    // the end is refused; one day after is let through and finds nothing.
    const QList<Case> cases{
        {{2012, 3, 12}, {2012, 3, 10}, "全部", {"时间不正确！"}, {"B", "A"}},
        {{2012, 3, 11}, {2012, 3, 10}, "全部", {}, {}},
        {{2012, 3, 10}, {2012, 3, 10}, "全部", {}, {"A"}},
        {{2012, 3, 1}, {2012, 3, 19}, "", {"请选择货运公司！"}, {"A"}},
        {{2012, 3, 1}, {2012, 3, 19}, "顺丰", {}, {"A"}},
        {{2012, 3, 1}, {2012, 3, 19}, "全部", {}, {"B", "A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.courier.toStdString() + " " + c.from.toString().toStdString());
        folder.dialogs().clear();
        window->DateTimePicker1->setDate(c.from);
        window->DateTimePicker2->setDate(c.to);
        window->ComboBox1->setEditText(c.courier);
        window->BitBtn1->click();
        EXPECT_EQ(folder.dialogs().texts(), c.messages);
        EXPECT_EQ(idsIn(window->ListView2), c.ids);
        // Checked after refused queries too, which must not leave the button disabled.
        EXPECT_TRUE(window->BitBtn1->isEnabled());
    }
}

TEST_F(CodChargeWindowTest, EmptyingTheSelectionReleasesFirstAndReturnsTheRowsLastFirst)
{
    codOrder("A", 10).add();
    codOrder("B", 20).add();
    codOrder("C", 30).add();
    auto window = open();

    // Selected elsewhere meanwhile: released although the selection list is empty.
    Db::exec(MainConnStr, "update zt_Trade set CashStatus='准备收' where ID='A'");
    // This window releases in the database before it looks at its own list, so A goes back to 待收款
    // even though the message says there is nothing to take.
    window->suiButton4->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有内容可选!"});
    EXPECT_EQ(state(CodCollection(), "A"), "待收款");

    for (const char *id : {"A", "C", "B"})
        doubleClick(window->ListView2, id);
    ASSERT_EQ(idsIn(window->ListView1), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(window->Edit1->text(), "60");

    window->suiButton4->click();
    // The rows come back from the end of the selection: A, C, B return as B, C, A.
    EXPECT_EQ(idsIn(window->ListView2), (QStringList{"B", "C", "A"}));
    EXPECT_TRUE(window->ListView1->isEmpty());
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    for (const char *id : {"A", "B", "C"})
        EXPECT_EQ(state(CodCollection(), id), "待收款") << id;
}

TEST_F(CodChargeWindowTest, CancellingTheDialogDrawsNoNumberAndWritesNothing)
{
    codOrder("A", 10).add();
    auto window = open();
    window->SpeedButton1->click();
    // A bill number is drawn only once the dialog is confirmed, so cancelling leaves no gap in the
    // numbering. The order stays selected on screen and in the database.
    testkit::onNextDialog<TForm_RecMoney>([](TForm_RecMoney &dialog) { dialog.BitBtn2->click(); });
    window->suiButton1->click();
    EXPECT_EQ(issuedNumbers(), 0);
    EXPECT_TRUE(bills(CodCollection()).isEmpty());
    EXPECT_EQ(state(CodCollection(), "A"), "准备收");
    EXPECT_EQ(idsIn(window->ListView1), QStringList{"A"});
}

TEST_F(CodChargeWindowTest, TheRelatedOrderOpensTheOrderDetailForViewing)
{
    codOrder("A", 10).add();
    auto window = open();
    // Raising the signal by hand updates the menu entry without showing the menu. With no opener
    // installed for the order detail, the entry is disabled.
    window->PopupMenu1->aboutToShow();
    EXPECT_FALSE(window->N2->isEnabled());

    QList<Openers::TradeDetailRequest> opened;
    Openers::tradeDetail().install(
        [&opened](QWidget *, const Openers::TradeDetailRequest &request) { opened << request; });
    // The entry is updated when the menu is about to show, so the signal is needed again after the
    // opener is installed. QAction::trigger does nothing on a disabled action.
    window->PopupMenu1->aboutToShow();
    ASSERT_TRUE(window->N2->isEnabled());
    window->ListView2->selectOnly(0);
    window->N2->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().tradeId, "A");
    EXPECT_TRUE(opened.first().viewOnly);
    EXPECT_EQ(opened.first().saveButton.state, Openers::DetailButton::State::Disabled);

    // An order deleted meanwhile opens nothing.
    Db::exec(MainConnStr, "delete from zt_Trade");
    // The row is still in the list, so the window has to notice by itself that the order is gone.
    window->N2->trigger();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CodChargeWindowTest, TheExportWritesEveryColumnButTheAmountAsText)
{
    QTemporaryDir dir;
    // As a number, 0012 would lose its zeros, which is why the waybill has to be written as text.
    codOrder("A", 12.5).waybill("0012").receiver("李四").add();
    auto window = open();
    // Column 10 holds the RecID, hidden on screen but exported all the same.
    EXPECT_TRUE(window->ListView2->isColumnHidden(10));
    const QString path = dir.filePath("cod.xlsx");
    folder.dialogs().answerText(path);
    window->suiButton5->click();

    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table));
    EXPECT_EQ(table.columns, (QStringList{"日期", "货运单号", "金额", "省", "城市", "县/区",
                                          "目的地", "收货人昵称", "收件人姓名", "货运公司",
                                          "F11"})) << "the reader names the untitled column";
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows.first().at(1), "0012");
    EXPECT_EQ(table.rows.first().at(10), rows::orderValue("A", "RecID").toString());
    using sheetlook::lookOf;
    // 49 is the built-in text format of xlsx. The amount in C2 must have another one, so that it
    // remains a number to calculate with.
    for (const char *cell : {"A2", "B2", "D2", "I2", "J2", "K2"})
        EXPECT_EQ(lookOf(path, cell).numberFormat, 49) << cell;
    EXPECT_NE(lookOf(path, "C2").numberFormat, 49);
    // The format alone does not settle the cell's type, so the raw XML is read as well: a cell
    // element without a type attribute holds a number, here 12.5.
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C2" s="\d+"><v>12.5</v></c>)")));
}

class PostageChargeWindowTest : public testkit::WindowTest<TForm_PostageCharge>
{};

TEST_F(PostageChargeWindowTest, PayingSharesThePaidPostageByEachOrdersPart)
{
    postageOrder("A", 50).add();
    // Charged as cash on delivery, B still belongs in this window: its postage status brings it
    // in, not its charge type.
    postageOrder("B", 100).chargeType("快递代收").add();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "邮资结算");
    EXPECT_EQ(window->suiButton1->text(), "付邮资");
    EXPECT_EQ(window->ListView2->model()->headerData(0, Qt::Horizontal).toString(), "发货日期");
    EXPECT_EQ(window->ListView2->model()->headerData(2, Qt::Horizontal).toString(), "邮资");
    // The amount column alone is light yellow.
    const QAbstractItemModel *list = window->ListView2->model();
    EXPECT_EQ(list->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(248, 248, 188));
    EXPECT_FALSE(list->index(0, 1).data(Qt::BackgroundRole).isValid());
    window->SpeedButton1->click();
    ASSERT_EQ(window->Edit1->text(), "150");

    folder.dialogs().answer(Answer::Yes);
    testkit::onNextDialog<TForm_PayMoney>([](TForm_PayMoney &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "付月结邮资");
        EXPECT_EQ(dialog.Label10->text(), "合计应付：");
        EXPECT_EQ(dialog.ApMoney, 150);
        dialog.suiComboBox4->setEditText("圆通");
        dialog.suiNumberEdit4->setText("120");
        dialog.BitBtn1->click();
    });
    window->suiButton1->click();
    EXPECT_EQ(questionsAsked(folder.dialogs()), QStringList{"应付款和实付款不符，继续吗？"});
    EXPECT_EQ(folder.dialogs().lastText(),
              "结算成功！生成单号为:YZYJ-120319-001 付邮资月结付款单！");
    // 120 paid of 150 due is a ratio of 0.8, so 50 becomes 40 and 100 becomes 80.
    EXPECT_EQ(rows::orderValue("A", "Cash_PostFee").toDouble(), 40);
    EXPECT_EQ(rows::orderValue("B", "Cash_PostFee").toDouble(), 80);
    EXPECT_EQ(state(PostagePayment(), "B"), "邮资已付");
    EXPECT_TRUE(rows::orderValue("B", "PostChargeID").toString().startsWith("YZYJ-120319-001"));
    EXPECT_EQ(bills(PostagePayment()), QStringList{"YZYJ-120319-001|150|120|圆通|2012-03-19|"});
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"付邮资月结款,单号:YZYJ-120319-001 。"});
}

TEST_F(PostageChargeWindowTest, EmptyingTheSelectionChecksFirstAndReturnsTheRowsInOrder)
{
    postageOrder("A", 5).add();
    postageOrder("B", 6).add();
    postageOrder("C", 7).add();
    auto window = open();

    // Selected elsewhere meanwhile: an empty selection list releases nothing.
    Db::exec(MainConnStr, "update zt_Trade set PostStatus='准备付' where ID='A'");
    // Unlike the cash window, this one looks at its own list first and stops when that is empty,
    // so A stays at 准备付.
    window->suiButton4->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有内容可选!"});
    EXPECT_EQ(state(PostagePayment(), "A"), "准备付");

    doubleClick(window->ListView2, "B");
    doubleClick(window->ListView2, "C");
    ASSERT_EQ(idsIn(window->ListView2), (QStringList{"A"}));
    window->suiButton4->click();
    // B and C return behind A in the order they were selected. A is released in the database along
    // with them, although this window never had it in its selection.
    EXPECT_EQ(idsIn(window->ListView2), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(window->ListView1->isEmpty());
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    for (const char *id : {"A", "B", "C"})
        EXPECT_EQ(state(PostagePayment(), id), "邮资待付") << id;
}

TEST_F(PostageChargeWindowTest, TheCourierBoxListsNothingUntilFirstEnteredThenEachStyleOnce)
{
    rows::courier("圆通", true);
    rows::courier("韵达", true);
    auto window = open();
    EXPECT_EQ(window->ComboBox1->currentText(), "全部");
    // The cash window's box is filled on opening, this one only when it first gets the focus.
    EXPECT_TRUE(window->ComboBox1->items().isEmpty());

    // The second entry shows that the couriers are not added twice; the focus has to leave in
    // between for it to count as an entry.
    for (int entry = 0; entry < 2; ++entry) {
        window->ComboBox1->setFocus(Qt::TabFocusReason);
        window->suiEdit2->setFocus(Qt::TabFocusReason);
    }
    EXPECT_EQ(window->ComboBox1->items(), (QStringList{"圆通", "韵达", "全部"}));
    EXPECT_EQ(window->ComboBox1->currentText(), "全部");
}

namespace {

// One press of 确定[&O] in a freshly shown amount dialog.
struct DialogCase
{
    const char *name;
    bool postage;
    double due;
    QString courier;
    QString paid;
    QList<Answer> answers;
    QStringList shown; // questions and messages, in order
    // 1 when the dialog accepted the entry and closed, 0 when it stayed open.
    int bOK;
    // 0 when both amounts agree, 1 when something was paid though nothing was due, 2 when nothing
    // was paid on a due amount, 3 when the two differ otherwise.
    int nMode;
    // Paid divided by due in mode 3, as 90 / 100 = 0.9, and 0 in the other modes.
    double ratio;
    const char *focus; // the field that keeps the focus when the dialog stays open
};

} // namespace

class SettlementMoneyDialogTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(SettlementMoneyDialogTest, OkDecidesTheAmountRuleOrKeepsTheDialogOpen)
{
    const QString zero = "实收款为“0”，继续吗？";
    const QString mismatch = "应收款和实收款不符，继续吗？";
    // 100.00001 equals 100 at four decimals and raises no question. Paying 0 asks about the zero
    // first, then about the mismatch; with 0 due as well there is no mismatch, and a No to the
    // first question ends the check. The amount 9O ends in a letter.
    const QList<DialogCase> cases{
        {"equal amounts", false, 100, "顺丰", "100", {}, {}, 1, 0, 0, nullptr},
        {"equal as currency", false, 100, "顺丰", "100.00001", {}, {}, 1, 0, 0, nullptr},
        {"received less", false, 100, "顺丰", "90", {Answer::Yes}, {mismatch}, 1, 3, 0.9, nullptr},
        {"received 0", false, 100, "顺丰", "0", {Answer::Yes, Answer::Yes}, {zero, mismatch}, 1, 2,
         0, nullptr},
        {"receivable 0", false, 0, "顺丰", "50", {Answer::Yes}, {mismatch}, 1, 1, 0, nullptr},
        {"both 0", false, 0, "顺丰", "0", {Answer::Yes}, {zero}, 1, 0, 0, nullptr},
        {"mismatch declined", false, 100, "顺丰", "90", {Answer::No}, {mismatch}, 0, 0, 0,
         "suiNumberEdit4"},
        {"zero declined", false, 100, "顺丰", "0", {Answer::No}, {zero}, 0, 0, 0, "suiNumberEdit4"},
        {"no number", false, 100, "顺丰", "9O", {}, {"金额必须为数字！"}, 0, 0, 0,
         "suiNumberEdit4"},
        {"no courier", false, 100, "", "100", {}, {"快递公司不能为空！"}, 0, 0, 0, "suiComboBox4"},
        {"postage paid less", true, 200, "圆通", "180", {Answer::Yes},
         {"应付款和实付款不符，继续吗？"}, 1, 3, 0.9, nullptr},
        {"postage paid 0", true, 200, "圆通", "0", {Answer::Yes, Answer::Yes},
         {"实付款为“0”，继续吗？", "应付款和实付款不符，继续吗？"}, 1, 2, 0, nullptr},
    };
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dialogs().clear();
        for (Answer answer : c.answers)
            folder.dialogs().answer(answer);
        std::unique_ptr<SettlementMoneyDialog> dialog;
        if (c.postage)
            dialog = std::make_unique<TForm_PayMoney>();
        else
            dialog = std::make_unique<TForm_RecMoney>();
        // Given before the show: the due amount and the remark must survive it, although the show
        // resets bOK.
        dialog->setDueAmount(c.due);
        dialog->CashMoney = c.due;
        dialog->Remark = "备注";
        // The dialog has to be the active window, or the focus checks below would have no focus
        // widget to look at.
        dialog = testkit::shownActive(std::move(dialog));
        dialog->suiComboBox4->setEditText(c.courier);
        dialog->suiNumberEdit4->setText(c.paid);
        dialog->BitBtn1->click();

        QStringList shown;
        for (const ScriptedDialogs::Shown &box : folder.dialogs().shown())
            shown << box.text;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog->bOK, c.bOK);
        EXPECT_EQ(dialog->isVisible(), c.bOK == 0);
        if (c.focus) {
            ASSERT_TRUE(QApplication::focusWidget());
            // The focus may sit on an editor inside the field, in which case its parent bears the
            // expected name.
            EXPECT_TRUE(QApplication::focusWidget()->objectName() == c.focus ||
                        QApplication::focusWidget()->parent()->objectName() == c.focus);
            // A dialog that stays open has accepted nothing, so there is no entry to compare.
            continue;
        }
        const SettlementEntry entry = dialog->entry();
        EXPECT_EQ(entry.nMode, c.nMode);
        EXPECT_DOUBLE_EQ(entry.Ratio, c.ratio);
        EXPECT_EQ(entry.FreightCorp, c.courier);
        EXPECT_EQ(entry.Remark, "备注");
        EXPECT_EQ(entry.Date, "2012-03-19");
    }
}

TEST_F(SettlementMoneyDialogTest, CancelAndTheCloseBoxLeaveBOkAtZero)
{
    for (bool closeBox : {false, true}) {
        TForm_RecMoney dialog;
        // A leftover 1 would pass for a confirmed dialog, so showing it must clear the value
        // before either way out is tried.
        dialog.bOK = 1;
        dialog.show();
        EXPECT_EQ(dialog.bOK, 0) << "the show starts over";
        dialog.suiComboBox4->setEditText("顺丰");
        if (closeBox)
            dialog.close();
        else
            dialog.BitBtn2->click();
        EXPECT_EQ(dialog.bOK, 0);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(SettlementMoneyDialogTest, TheCourierBoxRefillsOnEachEntryAndEnterWalksTheFields)
{
    rows::courier("顺丰", false);
    auto dialog = testkit::shownActive(std::make_unique<TForm_RecMoney>());
    // The box fills when it gets the focus, so the focus is placed elsewhere first to ensure a
    // real entry.
    dialog->suiNumberEdit4->setFocus(Qt::TabFocusReason);
    dialog->suiComboBox4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialog->suiComboBox4->items(), QStringList{"顺丰"});
    // Added after the first fill. Unlike the postage window's box, this one reads the couriers
    // again on the next entry, and 顺丰 must not appear twice.
    rows::courier("圆通", true);
    dialog->suiEdit2->setFocus(Qt::TabFocusReason);
    dialog->suiComboBox4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialog->suiComboBox4->items(), (QStringList{"顺丰", "圆通"}));

    // Sent to whichever widget holds the focus, which may be the combo box's inner editor. Return
    // only moves on: the last one stops at BitBtn1 without pressing it, so the dialog is still
    // open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiNumberEdit4);
    QTest::keyClick(dialog->suiNumberEdit4, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiEdit2);
    QTest::keyClick(dialog->suiEdit2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->BitBtn1);
    EXPECT_TRUE(dialog->isVisible());

    // The picker's choice replaces the text; a picker closed without one keeps it.
    dialog->suiComboBox4->setEditText("自提");
    testkit::onNextDialog<TForm_selSndStyle>([](TForm_selSndStyle &picker) { picker.close(); });
    dialog->SpeedButton6->click();
    EXPECT_EQ(dialog->suiComboBox4->currentText(), "自提");
    testkit::onNextDialog<TForm_selSndStyle>([](TForm_selSndStyle &picker) {
        // Rows count from 0, so this is the second courier, 圆通.
        picker.DBGrid1->moveTo(1);
        picker.DBGrid1DblClick();
    });
    dialog->SpeedButton6->click();
    EXPECT_EQ(dialog->suiComboBox4->currentText(), "圆通");
}
