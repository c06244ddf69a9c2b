/*
 * Drives the order search window through its own widgets against a test database, and checks what
 * the window shows as well as what it writes back. Orders are added with the rows:: builders
 * before the window opens, so the first listing holds them. Later Db::exec calls change the data
 * behind the window's back, and the tests then select, click or refresh to see which parts read
 * the database again. A modal dialog is answered by a callback queued through whenUp ahead of the
 * click that opens it. The last test has its own fixture and checks paging while a page is still
 * filling.
 */
#include "ReviewWindowFixture.h"

#include "catalogue/ShowPic.h"
#include "core/AppGlobals.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderReviewCommands.h"
#include "order/review/SuperSH.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/FillMeanwhile.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/GridDesign.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/ShowMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tradesearchtest_detail {

// Runs `act` on the modal dialog of type D once it is up; it closes the dialog itself.
template <typename D> void whenUp(std::function<void(D *)> act)
{
    // The zero timer fires in the next event loop to run, which is the dialog's own once the
    // caller opens it. So whenUp has to come before the call that opens the dialog, as that call
    // blocks. `act` is copied because whenUp has returned by then; variables it holds by reference
    // must outlive the dialog.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        // With no dialog up, or one of another type, `act` is skipped and the caller's variables
        // keep their initial values, which the expectations after the click then show.
        if (auto *dialog = qobject_cast<D *>(modal))
            act(dialog);
        // The modal widget is looked up afresh because `act` may have closed the dialog already.
        // One that is still open is rejected here; otherwise its event loop would keep running and
        // the test would hang.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

// Searches every level of the tree for the exact caption and takes the first match, or returns
// null if there is none.
QTreeWidgetItem *treeNode(QTreeWidget *tree, const QString &caption)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A click on the node, as the user makes it.
void clickNode(QTreeWidget *tree, const QString &caption)
{
    QTreeWidgetItem *node = treeNode(tree, caption);
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // statement.
    ASSERT_NE(node, nullptr) << caption.toStdString();
    // The item's rectangle is in viewport coordinates, so the node has to be scrolled into view
    // before its centre is a point that can be clicked. Scrolling also expands collapsed parents,
    // without which the rectangle would be empty.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

class TradeSearchTest
    : public review_test::ReviewWindowTest<TForm_TradeSearch, testkit::Browser::Own>
{
};

// The command becomes ready through RegisterOrderReviewCommands, and running it twice must leave a
// single search window, which is the active child.
TEST_F(TradeSearchTest, F6OpensOneSearchWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady(QStringLiteral("N163")));
    RegisterOrderReviewCommands(main);
    EXPECT_TRUE(main.commandReady(QStringLiteral("N163")));
    main.runMenuCommand(QStringLiteral("N163"));
    main.runMenuCommand(QStringLiteral("N163"));
    int windows = 0;
    // The comparison yields 0 or 1, so the sum counts the children that are search windows and
    // passes over other kinds.
    for (QWidget *child : main.childWindows())
        windows += qobject_cast<TForm_TradeSearch *>(child) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(main.activeChild()->windowTitle(), QStringLiteral("订单查询"));
}

TEST_F(TradeSearchTest, PagesNewestFirstWithPositionsOverTheWholeResult)
{
    // Set before the window opens, since its first listing already uses it. 65 orders at 30 a page
    // make three pages of 30, 30 and 5.
    BaseSettings.nPageSize = 30;
    // Multiples of 5 are cancelled: 13 of the 65, from T05 to T65. The other 52 are finished. The
    // number is padded to two digits, so 5 becomes T05.
    for (int i = 1; i <= 65; ++i)
        rows::order(QStringLiteral("T%1").arg(i, 2, 10, QChar(u'0')))
            .stage(i % 5 ? "交易完成" : "交易取消")
            .add();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("订单查询"));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：65条"));
    EXPECT_EQ(window->Pager->Label5->text(), QStringLiteral("总3页，当前第1页"));
    EXPECT_EQ(window->ListView2->rows()->rowCount(), 30);
    EXPECT_EQ(keys(*window).first(), QStringLiteral("T65"));
    EXPECT_EQ(window->ListView2->currentRow(), 0);
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：1条"));
    EXPECT_TRUE(window->SpeedButton3->isEnabled()); // export, with rows on show

    window->Pager->SpeedButton21->click(); // 尾页
    // Page 3 holds positions 61 to 65, which counted from the newest are T05 down to T01.
    EXPECT_EQ(keys(*window), (QStringList{"T05", "T04", "T03", "T02", "T01"}));
    select(*window, 4);
    // The position counts the rows of the pages before: two pages of 30, plus row index 4, plus 1,
    // gives 65.
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：65条"));
    EXPECT_EQ(window->Pager->Label5->text(), QStringLiteral("总3页，当前第3页"));
    EXPECT_FALSE(window->Pager->SpeedButton20->isEnabled());
    window->Pager->SpeedButton16->click(); // 上一页
    // Page 2 starts at position 31, and 65 - 30 leaves T35 as its first order.
    EXPECT_EQ(keys(*window).first(), QStringLiteral("T35"));

    // 全部: every order of the condition, newest first, counted from 1.
    window->Pager->SpeedButton22->click();
    EXPECT_EQ(window->ListView2->rows()->rowCount(), 65);
    EXPECT_EQ(keys(*window).first(), QStringLiteral("T65"));
    select(*window, 4);
    // With everything listed there is no page offset, so the same row index 4 is now position 5.
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：5条"));
    clickNode(window->TreeView1, QStringLiteral("取消交易"));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：13条"));
    window->Pager->SpeedButton22->click();
    const QStringList cancelled = keys(*window);
    ASSERT_EQ(cancelled.size(), 13);
    EXPECT_EQ(cancelled.first(), QStringLiteral("T65"));
    EXPECT_EQ(cancelled.last(), QStringLiteral("T05"));
    EXPECT_TRUE(window->ListView2->PageSql().sql.contains(QStringLiteral("V_Trade")));

    // 刷新 reruns the query on show.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade where ID='T65'"));
    // The list keeps the deleted row until this click. The rerun keeps the tree's condition too:
    // 12 of the 13 cancelled orders remain, led by T60.
    window->Label7->click();
    EXPECT_EQ(keys(*window).size(), 12);
    EXPECT_EQ(keys(*window).first(), QStringLiteral("T60"));
    BaseSettings.nPageSize = 30;
}

// Order B is added last and so is listed first. It has no buyer message, goods or log entries,
// which makes it the contrast to A: moving between the two shows which parts are refilled and
// which are emptied.
TEST_F(TradeSearchTest, TheCurrentOrderFillsStripRemarksGoodsAndLog)
{
    rows::goods("G1").add();
    rows::order("A")
        .stage("交易完成")
        .customer("买家甲")
        .platformNumbers("P1,P2")
        .buyerMessage("快发")
        .remark("快发(已付)")
        .mark("加急")
        .set("PostID", "EMS9")
        .set("bDrawback", 1)
        .line(rows::line("G1", 2).recNo(1))
        .add();
    rows::order("B")
        .stage("确认订单")
        .remark("只有备注")
        .set("sndTime", "2012-03-18 09:00:00")
        .shippingStyle("圆通")
        .set("PostID", "YT1")
        .add();
    for (const char *event : {"登记", "收款结算", "打印发货单"})
        Db::insertRow(MainConnStr, QStringLiteral("zt_TradeLog"),
                      {{QStringLiteral("TradeID"), QStringLiteral("A")},
                       {QStringLiteral("Time"), QStringLiteral("2012-03-19 10:00:00")},
                       {QStringLiteral("Event"), QString::fromUtf8(event)}});
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"B", "A"}));
    // The window opens with row 0 current, so the strip already shows B: send time, shipping style
    // and parcel number joined by single blanks.
    EXPECT_EQ(window->suiEdit1->text(), QStringLiteral("2012-03-18 09:00:00 圆通 YT1"));
    EXPECT_EQ(window->remarkBoxText(), QStringLiteral("只有备注"));

    select(*window, 1);
    EXPECT_EQ(window->suiEdit3->text(), QStringLiteral("买家甲"));
    EXPECT_EQ(window->suiEdit2->text(), QStringLiteral("P1,P2"));
    EXPECT_EQ(window->suiEdit1->text(), QStringLiteral("EMS9")); // no leading blanks
    EXPECT_EQ(window->suiComboBox1->currentText(), QStringLiteral("加急"));
    EXPECT_TRUE(window->suiCheckBox4->isChecked());
    // The buyer's message comes first with its own suffix, then the order's remark on a new line.
    // B, without a message, showed its remark alone.
    EXPECT_EQ(window->remarkBoxText(), QStringLiteral("快发(客户备注)\r\n快发(已付)"));
    // Character 0 belongs to the buyer's message, so this checks the colour of that first line.
    EXPECT_EQ(testkit::textColourAt(window->Memo1, 0), OrderGreen);
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 1);

    window->SpeedButton9->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("EMS9"));
    window->SpeedButton7->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("买家甲"));
    window->SpeedButton6->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("P1,P2"));
    // Filled by reference from inside the dialog's event loop; the click below returns after
    // whenUp has closed the dialog, so the value is ready for the comparison.
    QString zoomed;
    whenUp<TForm_ShowMemo>([&](TForm_ShowMemo *memo) { zoomed = memo->MemoText; });
    window->SpeedButton12->click();
    EXPECT_EQ(zoomed, window->remarkBoxText());

    window->PageControl1->setCurrentWidget(window->TabSheet2);
    QStringList events;
    for (int row = 0; row < window->DBGrid4->records()->rowCount(); ++row)
        events << window->DBGrid4->records()->text(row, QStringLiteral("Event"));
    // The three entries share one time, so the expected sequence is the one in which they were
    // inserted.
    EXPECT_EQ(events, (QStringList{"登记", "收款结算", "打印发货单"}));
    select(*window, 0);
    // B has no log entries, so selecting it while the log tab is on show must empty the grid
    // rather than leave A's events there.
    EXPECT_EQ(window->DBGrid4->records()->rowCount(), 0);

    // An order gone meanwhile keeps the boxes and clears the remarks only.
    select(*window, 1);
    Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade where ID='A'"));
    // Called directly, because row 1 is already current and selecting it again would bring no
    // change of row.
    window->RefreshOrderPanel();
    EXPECT_EQ(window->suiEdit3->text(), QStringLiteral("买家甲"));
    EXPECT_EQ(window->remarkBoxText(), QString());

    // A search without a match leaves the strip as it was and clears the goods.
    window->ComboBox1->setCurrentIndex(1);
    window->Edit_Find->setEditText(QStringLiteral("无此单"));
    window->BitBtn1->click();
    EXPECT_TRUE(keys(*window).isEmpty());
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 0);
    EXPECT_EQ(window->suiEdit3->text(), QStringLiteral("买家甲"));
}

// The rules are checked on a finished order (row 1) and a cancelled one (row 0), first with no
// operations bound, then with bound ones that merely note their names.
TEST_F(TradeSearchTest, BoundOperationsFollowTheEnableRules)
{
    rows::order("DONE")
        .stage("交易完成")
        .set("ChargeType", "银行收款")
        .set("CashStatus", "收款完毕")
        .set("PostStatus", "邮资现付")
        .add();
    rows::order("GONE").stage("交易取消").set("TradeStyle", "现款销售").add();
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"GONE", "DONE"}));
    // Operations of subsystems not built stay off.
    select(*window, 1);
    // The popup handler is what sets the menu entries' states, so it is called by hand wherever
    // the test is about to read them.
    window->PopupMenu1Popup();
    const QList<QAbstractButton *> side{window->SpeedButton10, window->suiButton1,
                                        window->suiButton2, window->suiButton3,
                                        window->SpeedButton4};
    // These stay off because nothing is bound to them yet: after binding, the same order turns
    // suiButton1 and suiButton2 on.
    for (QAbstractButton *button : {window->suiButton1, window->suiButton2, window->suiButton3})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(window->N18->isEnabled());
    EXPECT_FALSE(window->N16->isVisible());

    QStringList ran;
    // Each bound operation appends its widget's object name, so `ran` tells afterwards which
    // operation was really carried out. The list is held by reference, the widget pointer by
    // value.
    for (QAbstractButton *button : side)
        window->bindOperation(button, [&ran, button] { ran << button->objectName(); });
    for (QAction *entry : {window->N22, window->N8, window->N42, window->N23, window->N37})
        window->bindOperation(entry, [&ran, entry] { ran << entry->objectName(); });
    window->bindOperation(window->SpeedButton5, [] {});

    const auto state = [&](QAbstractButton *button) { return button->isEnabled(); };
    // Selected again after the binding, so that the states read below are judged with the
    // operations in place. Being bound is not enough: suiButton3 and SpeedButton10 stay off for
    // this order.
    select(*window, 1);
    EXPECT_TRUE(state(window->suiButton1));
    EXPECT_TRUE(state(window->suiButton2));
    EXPECT_TRUE(state(window->SpeedButton4));
    EXPECT_FALSE(state(window->suiButton3));
    EXPECT_FALSE(state(window->SpeedButton10));
    EXPECT_TRUE(window->SpeedButton5->isEnabled());
    window->PopupMenu1Popup();
    EXPECT_FALSE(window->N22->isEnabled());
    EXPECT_FALSE(window->N8->isEnabled());
    EXPECT_TRUE(window->N14->isEnabled());
    EXPECT_FALSE(window->N37->isEnabled());
    // Nothing was bound to N14 itself. Triggering it must run what was bound to SpeedButton4, and
    // `ran` holds that one name because no other operation has run so far.
    window->N14->trigger(); // the side button's operation
    EXPECT_EQ(ran, QStringList{"SpeedButton4"});

    // Changed elsewhere: the menu judges the stage by the row, the side buttons by the order.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set TradeStatus='交易取消' "
                                         "where ID='DONE'"));
    // Going to the other row and back makes the window judge the side buttons again. The list is
    // not queried anew, so the row still carries the old stage 交易完成.
    select(*window, 0);
    select(*window, 1);
    for (QAbstractButton *button : side)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    window->PopupMenu1Popup();
    // N14 stays on and N8 off, as for a finished order, since the menu looks at the row's old
    // stage; the side buttons above went off because the database now says cancelled.
    EXPECT_TRUE(window->N14->isEnabled());
    EXPECT_FALSE(window->N8->isEnabled());

    select(*window, 0);
    window->PopupMenu1Popup();
    // For the cancelled order the four entries are the exact reverse of the finished one: N22, N8
    // and N37 on, N14 off.
    EXPECT_TRUE(window->N22->isEnabled());
    EXPECT_TRUE(window->N8->isEnabled());
    EXPECT_FALSE(window->N14->isEnabled());
    EXPECT_TRUE(window->N37->isEnabled());

    // Without a selected row the menu keeps its states.
    window->ListView2->clearSelection();
    window->PopupMenu1Popup();
    // These are the states left by the cancelled order. Had the handler judged an empty selection,
    // or fallen back to another row, they could differ.
    EXPECT_TRUE(window->N22->isEnabled());
    EXPECT_FALSE(window->N14->isEnabled());

    // An order deleted meanwhile turns every side button off.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set TradeStatus='交易完成' "
                                         "where ID='DONE'"));
    select(*window, 1);
    // Confirms that the restored stage turns the button on again, so the all-off result further
    // down is due to the deletion and not to the earlier change of stage.
    EXPECT_TRUE(window->suiButton1->isEnabled());
    Db::exec(MainConnStr, QStringLiteral("delete from zt_Trade where ID='DONE'"));
    select(*window, 0);
    select(*window, 1);
    for (QAbstractButton *button : side)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

TEST_F(TradeSearchTest, DoubleClicksOpenTheDetailByStageOrTheDesigner)
{
    rows::goods("G1").add();
    // Each order's ID is its stage name. Listed newest first, rows 0, 1 and 2 are 交易取消, 收款发货 and
    // 交易完成, and the requests below come in that sequence.
    for (const char *stage : {"交易完成", "收款发货", "交易取消"})
        rows::order(QString::fromUtf8(stage)).stage(stage).line(rows::line("G1", 1)).add();
    auto window = open();
    QList<Openers::TradeDetailRequest> requests;
    // Stands in for the detail window: it records the request and renames the order's TradeNO, so
    // the test can see whether the list row is read again afterwards.
    Openers::tradeDetail().install([&](QWidget *, const Openers::TradeDetailRequest &request) {
        requests << request;
        Db::exec(MainConnStr, QStringLiteral("update zt_Trade set TradeNO='改' where ID=?"),
                 {request.tradeId});
    });
    for (int row = 0; row < 3; ++row) {
        select(*window, row);
        window->ListView2DblClick(true);
    }
    using State = Openers::DetailButton::State;
    ASSERT_EQ(requests.size(), 3);
    // The stage decides how the detail opens. The cancelled order has both buttons enabled, 收款发货
    // leaves the save button as built and passes another stage name, and the finished order is
    // view only, with saving disabled and the cancel button captioned as close.
    EXPECT_EQ(requests[0].tradeId, QStringLiteral("交易取消"));
    EXPECT_EQ(requests[0].saveButton.state, State::Enabled);
    EXPECT_EQ(requests[0].cancelButton.state, State::Enabled);
    EXPECT_FALSE(requests[0].viewOnly);
    EXPECT_EQ(requests[1].stageName, QStringLiteral("发货出库"));
    EXPECT_EQ(requests[1].saveButton.state, State::AsBuilt);
    EXPECT_EQ(requests[2].saveButton.state, State::Disabled);
    EXPECT_EQ(requests[2].cancelButton.caption, QStringLiteral("关闭[&C]"));
    EXPECT_TRUE(requests[2].viewOnly);
    // The list was not refreshed, so the new TradeNO in the row comes from rereading that one
    // order after the detail returned.
    EXPECT_EQ(window->ListView2->rows()->cell(2, 0), QStringLiteral("改")); // row rewritten
    window->PopupMenu1Popup();
    EXPECT_TRUE(window->N4->isEnabled());

    QString goodsNo;
    window->ListView1->selectRow(0);
    whenUp<TForm_ShowPic>([&](TForm_ShowPic *viewer) { goodsNo = viewer->GoodsNumber; });
    window->ListView1DblClick();
    EXPECT_EQ(goodsNo, QStringLiteral("G1"));

    QString table;
    QString grid;
    // With no row selected and the argument false, the double click opens the grid designer for
    // this list instead of an order's detail.
    window->ListView2->clearSelection();
    whenUp<TForm_GridDesign>([&](TForm_GridDesign *designer) {
        table = designer->TableName;
        grid = designer->GridName;
    });
    window->ListView2DblClick(false);
    EXPECT_EQ(table, QStringLiteral("V_Trade"));
    EXPECT_EQ(grid, QStringLiteral("订单查询"));
}

TEST_F(TradeSearchTest, LayoutsFlagsAndMarksAreStored)
{
    // Names the first mark 加急 before the window opens, so that findText below has an entry to find
    // in the mark box.
    Db::exec(MainConnStr, QStringLiteral("update zt_TradeFlag set sFlag='加急' "
                                         "where rowid=(select min(rowid) from zt_TradeFlag)"));
    for (const char *id : {"A", "B"})
        rows::order(id).stage("交易完成").add();
    auto window = open();
    EXPECT_FALSE(window->SpeedButton1->isVisible());
    for (QCheckBox *box : {window->suiCheckBox1, window->suiCheckBox2, window->suiCheckBox3,
                           window->suiCheckBox4, window->suiCheckBox5})
        EXPECT_FALSE(box->isVisible()) << box->objectName().toStdString();

    // The hidden flag boxes still store what they are given.
    select(*window, 1);
    // click() works on a box that is not visible as long as it is enabled. Row 1 is order A,
    // because B was added later.
    window->suiCheckBox4->click();
    window->suiCheckBox5->click();
    EXPECT_EQ(rows::orderValue("A", "bDrawback").toInt(), 1);
    EXPECT_EQ(rows::orderValue("A", "bTrouble").toInt(), 1);
    // The row's own copy of the flag must follow the database at once, without a new query.
    EXPECT_EQ(window->ListView2->rows()->hidden(1, OrderListModel::ReturnedCell),
              QStringLiteral("1"));

    // Typing a mark stores nothing; picking one stores it.
    window->suiComboBox1->lineEdit()->clear();
    QTest::keyClicks(window->suiComboBox1->lineEdit(), QStringLiteral("xy"));
    // The typed letters are in the box, yet the stored mark is still empty, so storing cannot hang
    // on the change of text.
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QString());
    const int picked = window->suiComboBox1->findText(QStringLiteral("加急"));
    window->suiComboBox1->setCurrentIndex(picked);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand.
    emit window->suiComboBox1->activated(picked);
    EXPECT_EQ(rows::orderValue("A", "flag").toString(), QStringLiteral("加急"));

    window->ListView2->setColumnWidth(0, 123);
    window->N41->trigger();
    // The width set on column 0 is read back from the grid's stored row with sequence 0.
    EXPECT_EQ(Db::scalar(MainConnStr, QStringLiteral("select nLength from zt_DBGridDetail where "
                                                     "Grid='订单查询' and ShowSequence=0"))
                  .toInt(),
              123);
    window->ListView1->setColumnWidth(2, 211);
    window->N38->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("当前表格布局被保存！"));
    // A second window has to start with both stored widths, which shows that they are loaded on
    // opening and not just kept by the first window.
    auto again = open();
    EXPECT_EQ(again->ListView1->columnWidth(2), 211);
    EXPECT_EQ(again->ListView2->columnWidth(0), 123);
}

TEST_F(TradeSearchTest, QuickSearchStoresTheKindAndSearchesOnEnter)
{
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("交易完成").phone(QStringLiteral("1390%1").arg(id)).add();
    // D has no phone and an empty number, so it counts in the full list but has to be missing from
    // the recent values offered further down.
    rows::order("D").stage("交易完成").number("").add();
    auto window = open();
    EXPECT_EQ(window->ComboBox1->currentIndex(), 4);

    // An empty text: a message, the box emptied, nothing else.
    window->ComboBox1->setCurrentIndex(7);
    window->Edit_Find->setEditText(QStringLiteral("   "));
    window->BitBtn1->click();
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("请输入查询内容后再查询！"));
    // The blanks are cleared from the box, but the four listed orders stay, so no search was run
    // with an empty text.
    EXPECT_EQ(window->Edit_Find->currentText(), QString());
    EXPECT_EQ(keys(*window).size(), 4);

    // Enter searches as the button does.
    window->Edit_Find->setEditText(QStringLiteral(" 1390b "));
    // The blanks around the text are ignored, and so is letter case: " 1390b " finds the phone
    // 1390B.
    QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(keys(*window), QStringList{"B"});
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：1条"));
    EXPECT_TRUE(window->BitBtn1->isEnabled());

    // Choosing a kind stores it and offers its recent values.
    window->ComboBox1->setCurrentIndex(1);
    // As with the mark box, choosing an entry in code does not emit activated, so the signal that
    // stores the kind is sent by hand.
    emit window->ComboBox1->activated(1);
    EXPECT_EQ(
        rows::valueOf("MyStyle", "Type", QStringLiteral("TradeSearch_SelIndex"), "Value").toInt(),
        1);
    EXPECT_EQ(rows::valueOf("MyStyle", "Type", QStringLiteral("TradeSearch_SelIndex"), "Remark")
                  .toString(),
              QStringLiteral("订单查询-默认查询条件"));
    QStringList offered;
    for (int i = 0; i < window->Edit_Find->count(); ++i)
        offered << window->Edit_Find->itemText(i);
    // The values come newest first, and D's empty number is left out.
    EXPECT_EQ(offered, (QStringList{"C", "B", "A"}));
    // Replacing the offered values must not disturb what was typed, and the list still shows the
    // last search until a new one is started.
    EXPECT_EQ(window->Edit_Find->currentText(), QStringLiteral(" 1390b "));
    EXPECT_EQ(keys(*window), QStringList{"B"});

    // 模糊查询 lists every order at once.
    window->ComboBox1->setCurrentIndex(18);
    emit window->ComboBox1->activated(18);
    // All four orders appear although the box still holds " 1390b ": choosing this kind lists
    // without a condition and ignores the text.
    EXPECT_EQ(keys(*window).size(), 4);
    EXPECT_TRUE(window->ListView2->Condition().isEmpty());

    // Typed kind text stores -1 and searches fuzzily.
    window->ComboBox1->lineEdit()->clear();
    QTest::keyClicks(window->ComboBox1->lineEdit(), QStringLiteral("zz"));
    EXPECT_EQ(
        rows::valueOf("MyStyle", "Type", QStringLiteral("TradeSearch_SelIndex"), "Value").toInt(),
        -1);
    window->Edit_Find->setEditText(QStringLiteral("1390C"));
    window->BitBtn1->click();
    // With no kind chosen the search still finds C by its phone number.
    EXPECT_EQ(keys(*window), QStringList{"C"});

    // A remembered -1 shows as an empty kind box.
    auto again = open();
    EXPECT_EQ(again->ComboBox1->currentText(), QString());
}

TEST_F(TradeSearchTest, TreeClicksFilterAndFillTheShops)
{
    // The quote in the name tests the condition built from a shop node: unless it is escaped, it
    // would end the SQL string early.
    rows::shop("O'Neil店").add();
    rows::shop("小店").add();
    rows::order("A").stage("交易完成").shop("O'Neil店").add();
    rows::order("B").stage("确认订单").shop("小店").add();
    auto window = open();
    QTreeWidgetItem *shops = treeNode(window->TreeView1, QStringLiteral("店铺"));
    ASSERT_NE(shops, nullptr);
    // The shop nodes are not there on opening; the first click on 店铺 adds them.
    EXPECT_EQ(shops->childCount(), 0);

    clickNode(window->TreeView1, QStringLiteral("确认订单"));
    EXPECT_EQ(keys(*window), QStringList{"B"});
    clickNode(window->TreeView1, QStringLiteral("店铺"));
    EXPECT_EQ(shops->childCount(), 2);
    EXPECT_EQ(keys(*window), QStringList{"B"}); // the list stays
    clickNode(window->TreeView1, QStringLiteral("O'Neil店"));
    EXPECT_EQ(keys(*window), QStringList{"A"});

    // A click beside the nodes applies the selected node again.
    for (const char *root : {"全部", "状态"})
        treeNode(window->TreeView1, QString::fromUtf8(root))->setExpanded(false);
    // The doubled quote is SQL's way to write one inside a string. B moves to the selected shop,
    // so applying that node again lists two orders instead of one.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set Shop='O''Neil店' where ID='B'"));
    // With the two branches collapsed, a point 3 pixels above the bottom edge lies below the last
    // node, so the click hits none.
    QTest::mouseClick(window->TreeView1->viewport(), Qt::LeftButton, {},
                      QPoint(5, window->TreeView1->viewport()->height() - 3));
    EXPECT_EQ(keys(*window), (QStringList{"B", "A"}));
    clickNode(window->TreeView1, QStringLiteral("类别"));
    // 类别 is a heading like 店铺: clicking it leaves the list as it is.
    EXPECT_EQ(keys(*window), (QStringList{"B", "A"}));
    clickNode(window->TreeView1, QStringLiteral("全部"));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：2条"));
}

TEST_F(TradeSearchTest, AdvancedSearchAppliesItsConditionAndEnablesThePages)
{
    rows::shop("甲店").add();
    rows::order("OLD").stage("交易完成").tradeTime("2012-02-20 10:00:00").add();
    rows::order("NEW").stage("交易完成").tradeTime("2012-03-01 10:00:00").add();
    rows::order("TODAY").stage("确认订单").tradeTime("2012-03-19 09:00:00").add();
    auto window = open();
    ASSERT_EQ(keys(*window).size(), 3);
    // Switched off by hand, so that the tests can tell a cancelled search, which leaves them off,
    // from a confirmed one, which turns them on.
    for (QToolButton *button : {window->Pager->SpeedButton15, window->Pager->SpeedButton16})
        button->setEnabled(false);

    // 取消 changes nothing.
    whenUp<TForm_SuperSH>([](TForm_SuperSH *dialog) { dialog->suiButton1Click(); });
    window->SpeedButton8->click();
    EXPECT_EQ(keys(*window).size(), 3);
    EXPECT_FALSE(window->Pager->SpeedButton15->isEnabled());

    // A failed check keeps the dialog open with the focus on the box.
    bool stillOpen = false;
    QString focused;
    // The dialog opens with the range from the first of the month to today, 2012-03-19, and with
    // the one shop chosen. The amount is then ticked with its second box filled and the first left
    // empty, so the check fails there and suiEdit1 gets the focus.
    whenUp<TForm_SuperSH>([&](TForm_SuperSH *dialog) {
        EXPECT_EQ(dialog->DateTimePicker1->date(), QDate(2012, 3, 1));
        EXPECT_EQ(dialog->DateTimePicker8->date(), QDate(2012, 3, 19));
        EXPECT_EQ(dialog->ComboBox6->currentText(), QStringLiteral("甲店"));
        dialog->suiCheckBox1->setChecked(true);
        dialog->suiEdit2->setText(QStringLiteral("10"));
        dialog->BitBtn1Click();
        // Read inside the callback, because whenUp rejects the dialog as soon as the callback
        // returns.
        stillOpen = dialog->isVisible();
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        EXPECT_TRUE(dialog->WhereClause.isEmpty());
    });
    window->SpeedButton8->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("交易额应该为数字！"));
    EXPECT_EQ(focused, QStringLiteral("suiEdit1"));
    EXPECT_EQ(keys(*window).size(), 3);

    // Stage and settlement type open without a choice: ticked, they ask for one.
    whenUp<TForm_SuperSH>([&](TForm_SuperSH *dialog) {
        EXPECT_EQ(dialog->suiComboBox1->currentText(), QString());
        dialog->CheckBox7->setChecked(true);
        dialog->BitBtn1Click();
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
    });
    window->SpeedButton8->click();
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("当前状态不能为空！"));
    // The focus goes to the tick box here, not to the empty choice beside it.
    EXPECT_EQ(focused, QStringLiteral("CheckBox7"));

    // Confirming at once lists the month to today.
    whenUp<TForm_SuperSH>([](TForm_SuperSH *dialog) { dialog->BitBtn1->click(); });
    window->SpeedButton8->click();
    // The untouched range of 2012-03-01 to 2012-03-19 drops OLD, which dates from February.
    EXPECT_EQ(keys(*window), (QStringList{"TODAY", "NEW"}));
    // All five page buttons are on although just two orders match, unlike ordinary paging, where
    // SpeedButton20 is off on the last page.
    for (QToolButton *button :
         {window->Pager->SpeedButton15, window->Pager->SpeedButton16, window->Pager->SpeedButton20,
          window->Pager->SpeedButton21, window->Pager->SpeedButton22})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

class TradeSearchFillTest : public review_test::ReviewWindowTest<TForm_TradeSearch>
{
};

// A page of more than 2,000 orders fills in parts; another program adds and deletes orders
// meanwhile and the window deletes finished ones (删除, one current order at a time): each order
// of the page shows once, and page 2 starts right after page 1.
TEST_F(TradeSearchFillTest, APageFilledInPartsShowsEachOrderOnceWhateverChangesMeanwhile)
{
    // Ends in an open FROM, so the helper can supply the source of the numbers x. Number 7 becomes
    // ID O7 and TradeNO JY7.
    const QString insert = "INSERT INTO zt_Trade (RecID, ID, TradeNO, TradeStatus) "
                           "SELECT x, 'O' || x, 'JY' || x, '交易完成' FROM ";
    for (const int pageSize : {2001, 5000}) {
        for (const int page : {1, 2}) {
            SCOPED_TRACE(testing::Message() << pageSize << " a page, page " << page);
            fillmeanwhile::HoldEvenRows("zt_Trade", insert, pageSize);
            // Has to be set before the window is built, as its first query already uses the page
            // size. The window lives on the stack, so each combination of size and page starts
            // with a new one.
            BaseSettings.nPageSize = pageSize;
            TForm_TradeSearch window;
            window.show(); // page 1's first rows; the rest waits for the window to be idle
            OrderList *list = window.ListView2;
            fillmeanwhile::ListUnderTest under;
            under.table = "zt_Trade";
            under.shown = [list] {
                QList<qint64> keys;
                // Drops the leading O and compares numbers, so O4002 counts as 4002.
                for (int row = 0; row < list->rows()->rowCount(); ++row)
                    keys << list->rows()->key(row).mid(1).toLongLong();
                return keys;
            };
            // Tells the helper whether rows are still being added. These callbacks hold `window`
            // by reference, so `under` is declared after it and goes first.
            under.filling = [list] { return list->isFilling(); };
            under.add = fillmeanwhile::AddingThrough(insert);
            under.deleteSelected = [&](int row) {
                // N22Click deletes the current order, so the row has to be made current first.
                select(window, row);
                window.N22Click();
            };
            under.nextPage = [&window] { window.Pager->SpeedButton20->click(); };
            fillmeanwhile::ExpectEachRowOnce(under, pageSize, page);
            // Any message during filling, deleting or paging fails the combination, and its text
            // is printed with the failure.
            EXPECT_TRUE(folder.dialogs().texts().isEmpty())
                << folder.dialogs().texts().join(' ').toStdString();
        }
    }
}

} // namespace tradesearchtest_detail
