/*
 * Drives the staged-order window through its widgets and handlers, then compares what it shows,
 * stores and exports with what was staged. The tests that need orders add them with the rows
 * builders before open(), because opening fills the list and later changes to the table stay
 * unseen until something reloads it. Dialog answers are queued in folder.dialogs() ahead of the
 * click that asks, and are used up in order. Submission is replaced by a callback through
 * setRowSubmission, which lets a test watch the walk over the rows, fail one of them or look at
 * the window halfway through.
 */
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "intake/capture/CaptureCommands.h"
#include "intake/capture/Orderedit.h"
#include "intake/capture/Postorder.h"
#include "intake/staging/StagedListQueries.h"
#include "intake/StagedWindowTest.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace postorderwindow_test {

using stagedlist::choose;
using stagedlist::getStatusOf;

// Passed as a template argument to the shared fixture, which is how code written for several
// windows reaches the order grid of this one. ListView1, the other grid, holds the goods lines of
// the current order.
RecordGrid *orderList(const TForm_PostOrder &window)
{
    return window.ListView2;
}

// Adds nothing of its own: it binds the window type and its order grid to the shared fixture and
// gives the tests their suite name.
class PostorderWindowTest : public stagedlist::StagedWindowTest<TForm_PostOrder, &orderList>
{
};

TEST_F(PostorderWindowTest, TheHiddenMenuItemOpensOneWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // The shell does not have the command ready until RegisterCaptureCommands has run, so
    // registration must come before the first runMenuCommand.
    EXPECT_FALSE(main.commandReady("N171"));
    RegisterCaptureCommands(main);
    EXPECT_TRUE(main.commandReady("N171"));
    main.runMenuCommand("N171");
    // The second run has to come back to the window the first one opened; another TForm_PostOrder
    // under main would make the count below 2.
    main.runMenuCommand("N171");
    const QList<TForm_PostOrder *> windows = main.findChildren<TForm_PostOrder *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first()->windowTitle(), "订单下载");
    // The command runs although its action is invisible, so visibility must not be taken as a sign
    // that it is ready.
    EXPECT_FALSE(main.findChild<QAction *>("N171")->isVisible());
}

TEST_F(PostorderWindowTest, OpeningListsReadyOrdersWithTheirLinesAndCounts)
{
    rows::shop("淘宝店").type("淘宝网").add();
    rows::shop("普通店").type("其它").add();
    rows::shop("拍拍店").type("拍拍网").add();
    // The stored index counts within the shops the combo box offers, not within all shops. 普通店 is
    // left out there, so index 1 means 拍拍店, although it was added third.
    SaveStyleValue("DownShop_Index", 1, "订单下载导入-默认店铺");
    // The lines are added in reverse of their recNo. G1 with recNo 1 must still come first in the
    // goods list, which shows that recNo decides and not the order of insertion.
    rows::stagedOrder("T1")
        .buyer("buyer1")
        .remark("请发顺丰")
        .address("文一路1号")
        .goodsList("裙子*2")
        .line(rows::stagedLine("G2", 1).recNo(2))
        .line(rows::stagedLine("G1", 2).recNo(1).spec("红"))
        .add();
    rows::stagedOrder("T2").add();
    rows::stagedOrder("T3").flag(FlagCode::Held).add();
    // An unpaid order stays out of the list but is counted in the third status panel. With T3 held
    // back too, four staged orders give two rows and one waiting for payment.
    rows::stagedOrder("U1").unpaid().add();
    auto window = open();

    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2"}));
    EXPECT_EQ(window->StatusPanels.at(0)->text(), "总记录：2条");
    EXPECT_EQ(window->StatusPanels.at(1)->text(), "当前第：1条");
    EXPECT_EQ(window->StatusPanels.at(2)->text(), "等待付款订单：1条");
    EXPECT_EQ(window->Edit1->text(), "T1");
    EXPECT_EQ(window->Edit2->text(), "buyer1");
    EXPECT_EQ(window->Edit3->text(), "请发顺丰");
    EXPECT_EQ(window->Edit4->text(), "文一路1号");
    EXPECT_EQ(window->ListView2->toolTip(), "裙子*2");
    const RecordTableModel *goods = window->ListView1->records();
    ASSERT_EQ(goods->rowCount(), 2);
    EXPECT_EQ(goods->text(0, 1), "G1");
    EXPECT_EQ(goods->text(0, 3), "红");
    EXPECT_EQ(goods->text(0, 5), "2");
    // Columns count from 0, so 9 is 备注. It is hidden on screen, but the goods export still writes
    // it.
    EXPECT_TRUE(window->ListView1->isColumnHidden(9));

    // The hidden columns of the order list.
    for (const char *title : {"货品摘要", "ID", "sFlag"})
        EXPECT_TRUE(window->ListView2->isColumnHidden(columnTitled(*window, title))) << title;
    EXPECT_FALSE(window->TreeView1->isVisible());
    EXPECT_FALSE(window->Panel7->isVisible());
    EXPECT_TRUE(window->BitBtn2->isEnabled());

    // The second row selected: its lines and position.
    selectOnly(*window, "T2");
    EXPECT_EQ(window->Edit1->text(), "T2");
    EXPECT_EQ(window->StatusPanels.at(1)->text(), "当前第：2条");
    // T2 was staged without lines, so moving to it has to empty the goods list rather than leave
    // G1 and G2 of T1 standing.
    EXPECT_EQ(window->ListView1->records()->rowCount(), 0);

    // The shops of the two platforms, the remembered one chosen; a choice is remembered.
    const QStringList shops = window->ComboBox2->items();
    EXPECT_EQ(shops, (QStringList{"淘宝店", "拍拍店"}));
    EXPECT_EQ(window->ComboBox2->currentText(), "拍拍店");
    choose(window->ComboBox2, 0);
    // The default of -1 would come back if nothing were stored, so 0 proves that the choice was
    // written under the key read at opening.
    EXPECT_EQ(LoadStyleValue("DownShop_Index", -1), 0);

    // The copy bar puts a whole field on the clipboard.
    QTest::mouseClick(window->SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), window->Edit4->text());
}

TEST_F(PostorderWindowTest, AnEmptyListKeepsTheLastOrdersData)
{
    rows::stagedOrder("T1").line("G1", 1).add();
    auto window = open();
    EXPECT_EQ(window->Edit1->text(), "T1");
    // The row is deleted behind the window's back; the click on Label7 that follows makes the
    // window load the list again.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog"));
    QTest::mouseClick(window->Label7, Qt::LeftButton);
    EXPECT_EQ(window->StatusPanels.at(0)->text(), "总记录：0条");
    // With no row left there is no current order to show, and the fields and goods lines of the
    // last one stay. Code that reads them must not take them as proof that an order is selected.
    EXPECT_EQ(window->Edit1->text(), "T1");
    EXPECT_EQ(window->ListView1->records()->rowCount(), 1);

    // Submission and cancel without ticks or selection do nothing.
    int submitted = 0;
    window->setRowSubmission([&](StagedRowSubmission &) { ++submitted; });
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    // Called directly instead of clicked, so the handler itself has to cope with an empty list
    // whatever state the button is in.
    window->SpeedButton1Click();
    EXPECT_EQ(submitted, 0);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(PostorderWindowTest, ShowAllListsEveryClassAndALaterSearchOrdersByRecID)
{
    rows::stagedOrder("T1").add();
    rows::stagedOrder("T2").flag(FlagCode::Unclassed).add();
    rows::stagedOrder("T3").without("sFlag").add();
    rows::stagedOrder("T4").flag(FlagCode::History).add();
    rows::stagedOrder("T5").add();
    // Gives the order staged first the highest RecID, so that sorting by RecID and sorting by
    // trade number give different results.
    Db::exec(MainConnStr, QStringLiteral("UPDATE qv_TradeLog SET RecID = 100 WHERE TradeNO = 'T1'"));
    auto window = open();
    EXPECT_EQ(numbers(*window), (QStringList{"T5", "T1"}));

    choose(window->ComboBox1, ShowAllStaged);
    QStringList all = numbers(*window);
    // The full list is queried without ORDER BY, so its row order is not defined and the numbers
    // are sorted before they are compared.
    all.sort();
    EXPECT_EQ(all, (QStringList{"T1", "T2", "T3", "T4", "T5"}));
    // Holds for this mode alone: the search further down brings the order by RecID back.
    EXPECT_FALSE(window->listSql().sql.contains("ORDER BY"));

    // A search text in mode 0 does nothing.
    const BoundSql before = window->listSql();
    window->Edit_Find->setEditText("T1");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window->listSql().sql, before.sql);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // 按订单编号查询, by RecID again.
    choose(window->ComboBox1, 2);
    // Changing the mode clears the search text, so the T1 typed in the previous mode cannot slip
    // into a search of another kind.
    EXPECT_EQ(window->Edit_Find->currentText(), "");
    window->Edit_Find->setEditText("T");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    // The text T matches part of a number, so all five orders are found, whatever their class. T1
    // comes last because of its RecID of 100.
    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T3", "T4", "T5", "T1"}));

    // An empty text asks for one and leaves the list.
    window->Edit_Find->setEditText("  ");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请输入查询内容后再查询！");
    // Blanks alone count as no text; the five rows of the previous search are still listed.
    EXPECT_EQ(numbers(*window).size(), 5);

    // The status tree, hidden, lists its class.
    window->TreeView1Click(window->TreeView1->topLevelItem(0)->child(2));
    EXPECT_EQ(numbers(*window), QStringList{"T4"});
    window->TreeView1Click(window->TreeView1->topLevelItem(0));
    // The root covers the classes below it but not T2, which is unclassed, nor T3, which has no
    // sFlag. It is therefore narrower than the full list above, which had both.
    EXPECT_EQ(numbers(*window), (QStringList{"T4", "T5", "T1"}));
}

TEST_F(PostorderWindowTest, ModesOfferTheirChoicesAndSearchAsTyped)
{
    rows::shop("淘宝店").type("淘宝网").add();
    rows::shop("普通店").type("其它").add();
    rows::stagedOrder("T1").remark("5%的折扣").buyer("O'Neil").add();
    rows::stagedOrder("T2").remark("50折").buyer("ONeil").add();
    auto window = open();

    choose(window->ComboBox1, StatusSearch);
    EXPECT_EQ(window->Edit_Find->count(), 5);
    EXPECT_EQ(window->Edit_Find->itemText(0), "买家已付款");
    choose(window->ComboBox1, ShopSearch);
    EXPECT_EQ(window->Edit_Find->count(), 2);
    // The shop search offers 普通店 as well, unlike ComboBox2, which is limited to the two platforms.
    EXPECT_EQ(window->Edit_Find->itemText(1), "普通店");

    choose(window->ComboBox1, 14);
    // The percent sign has to be matched as a plain character. As a wildcard, 5% would also find
    // the remark 50折 and T2 would be listed.
    window->Edit_Find->setEditText("5%");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(numbers(*window), QStringList{"T1"});
    choose(window->ComboBox1, 5);
    // The apostrophe must reach the query as data. It is also significant in the comparison: T2's
    // buyer ONeil is not a match.
    window->Edit_Find->setEditText("O'Neil");
    // Return in the text field must run the same search as the button.
    QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(numbers(*window), QStringList{"T1"});
}

TEST_F(PostorderWindowTest, TitlesSortAsTextTheTimeAscendingFirstTheRestDescending)
{
    rows::stagedOrder("T1").tradeTime("2012-03-02 08:00:00").total(100).add();
    rows::stagedOrder("T2").tradeTime("2012-03-01 08:00:00").total(20).add();
    rows::stagedOrder("T3").tradeTime("2012-03-03 08:00:00").total(9.5).add();
    auto window = open();
    const int time = columnTitled(*window, "成交时间");
    const int total = columnTitled(*window, "合计应收");
    ASSERT_EQ(time, 0);

    // Time starts ascending on the first click and turns over on the second; the other column
    // tested here starts descending.
    window->ListView2ColumnClick(time);
    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T1", "T3"}));
    window->ListView2ColumnClick(time);
    EXPECT_EQ(numbers(*window), (QStringList{"T3", "T1", "T2"}));

    // By text: "9.5" before "20" before "100".
    emit window->ListView2->horizontalHeader()->sectionClicked(total);
    // Descending by text compares the first characters, 9 over 2 over 1, giving T3, T2, T1. By
    // number the amounts 100, 20 and 9.5 would give T1, T2, T3, so this tells the two apart.
    EXPECT_EQ(numbers(*window), (QStringList{"T3", "T2", "T1"}));
    window->ListView2ColumnClick(total);
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2", "T3"}));
    window->ListView2ColumnClick(total);
    // The direction keeps turning over with further clicks on the same title, so the third click
    // equals the first.
    EXPECT_EQ(numbers(*window), (QStringList{"T3", "T2", "T1"}));
}

TEST_F(PostorderWindowTest, HeldRowsAreLimeUntilTickedOrSelected)
{
    rows::stagedOrder("T1").add();
    rows::stagedOrder("T2").flag(FlagCode::Held).add();
    rows::stagedOrder("T3").flag(FlagCode::Held).add();
    auto window = open();
    // The list shown at opening leaves held orders out. The root of the tree brings T2 and T3 in.
    window->TreeView1Click(window->TreeView1->topLevelItem(0));
    const QColor lime(0x00, 0xff, 0x00);
    const QColor yellow(Qt::yellow);
    // The first row is selected once the list is filled, and so has the selection colour without
    // any step of the test.
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T1")), yellow) << "selected";
    EXPECT_FALSE(window->rowBackground(rowOf(*window, "T1")) == lime);
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T2")), lime);
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T3")), lime);
    tick(*window, "T2");
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T2")), yellow);
    selectOnly(*window, "T3");
    EXPECT_EQ(window->rowBackground(rowOf(*window, "T3")), yellow);
    // An invalid colour means no background of its own. T1 is ready, unticked and no longer
    // selected, so none of the colour rules applies to it.
    EXPECT_FALSE(window->rowBackground(rowOf(*window, "T1")).isValid());
}

TEST_F(PostorderWindowTest, SubmissionTakesTheTickedRowsElseTheSelectedOne)
{
    rows::stagedOrder("T1").add();
    rows::stagedOrder("T2").status("交易成功").add();
    rows::stagedOrder("T3").add();
    rows::stagedOrder("T4").add();
    QStringList submitted;
    QStringList statuses;
    // Starts true and is combined with the state seen at each submitted row, so a single row that
    // finds a command enabled leaves it false for good.
    bool listCommandsOff = true;
    TForm_PostOrder *current = nullptr;
    const auto submission = [&](StagedRowSubmission &row) {
        // The builder's key is the trade number with -K appended, so OrderID differs from the
        // TradeNO shown in the list.
        submitted << row.OrderID;
        statuses << row.TradeStatus;
        listCommandsOff = listCommandsOff && !current->SpeedButton4->isEnabled() &&
                          !current->BitBtn1->isEnabled() && !current->ListView2->isEnabled() &&
                          current->isBusy();
        // The submission marks its order posted; T3's fails and it stays.
        if (row.OrderID != "T3-K") {
            Db::exec(MainConnStr, "UPDATE qv_TradeLog SET PostStatus = 1 WHERE OrderID = ?",
                     {row.OrderID});
            row.Submitted = true;
        }
    };
    auto window = open();
    window->setRowSubmission(submission);
    // The callback holds current by reference and reads it when a row is submitted, so it must be
    // set before the first click on SpeedButton1.
    current = window.get();
    EXPECT_TRUE(window->SpeedButton1->isEnabled());

    tick(*window, "T2");
    tick(*window, "T3");
    // T4 is selected without being ticked. As long as any row is ticked the selection does not
    // count, so T4 must be missing from the submitted rows.
    selectOnly(*window, "T4");
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(submitted, (QStringList{"T3-K", "T2-K"})) << "last to first, ticked only";
    // Follows the order of submission: T3 with the default status first, then T2 with the one set
    // above.
    EXPECT_EQ(statuses, (QStringList{"买家已付款", "交易成功"}));
    EXPECT_TRUE(listCommandsOff);
    // T2 leaves because its PostStatus is now 1. T3 was not marked and stays.
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T3", "T4"}));
    EXPECT_TRUE(window->SpeedButton4->isEnabled());
    EXPECT_TRUE(window->ListView2->isEnabled());
    EXPECT_FALSE(window->Panel7->isVisible());
    EXPECT_FALSE(window->isBusy());

    selectOnly(*window, "T4");
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    // T3 was ticked for the first run but is not submitted again in place of T4, so its tick did
    // not outlast that run. From here the selected row counts.
    EXPECT_EQ(submitted.last(), "T4-K");
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T3"}));
}

TEST_F(PostorderWindowTest, CancelTakesTheTickedRowsElseTheSelectedOne)
{
    rows::stagedOrder("T1").status("交易成功").add();
    rows::stagedOrder("T2").status("交易成功").add();
    rows::stagedOrder("T3").status("买家已付款").add();
    rows::stagedOrder("T4").status("交易成功").add();
    auto window = open();

    tick(*window, "T2");
    tick(*window, "T3");
    tick(*window, "T4");
    // T1 is selected but not ticked, so the question must speak of 3 orders and not of 4.
    selectOnly(*window, "T1");
    // Refused: nothing is cancelled.
    folder.dialogs().answer(UserDialogs::Answer::No);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "确定要取消当前3条订单吗？");
    EXPECT_EQ(numbers(*window).size(), 4);

    // T4 goes; the paid T3 is kept on Cancel; T2 is gone meanwhile.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM qv_TradeLog WHERE TradeNO = 'T2'"));
    folder.dialogs().clear();
    // The two answers are used in the order of the questions: Yes to the question for all three,
    // Cancel to the one about T3.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    // The ticked rows are walked from last to first. T4 closes without a question of its own, T3
    // is asked about, and T2 is reported as missing.
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"确定要取消当前3条订单吗？",
                                                     "订单:T3不建议取消!", "订单不存在!"}));
    EXPECT_EQ(folder.dialogs().shown().at(1).title, "请确认");
    // The list is not queried again: T2 is gone from the table but its row is still shown. Just
    // the row of the cancelled T4 is taken out.
    EXPECT_EQ(numbers(*window), (QStringList{"T1", "T2", "T3"}));
    EXPECT_EQ(getStatusOf("T4"), GetStatusCode::Closed);
    EXPECT_EQ(getStatusOf("T3"), GetStatusCode::Complete);
    EXPECT_EQ(getStatusOf("T1"), GetStatusCode::Complete);

    // Without ticks: the selected row, after its own question.
    for (int row = 0; row < window->ListView2->records()->rowCount(); ++row)
        window->ListView2->records()->setTicked(row, false);
    selectOnly(*window, "T1");
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要取消当前订单吗？"});
    EXPECT_EQ(getStatusOf("T1"), GetStatusCode::Closed);
    // T1 needs a single question because its status is 交易成功; the extra warning came for the order
    // that was 买家已付款.
    EXPECT_EQ(numbers(*window), (QStringList{"T2", "T3"}));
}

TEST_F(PostorderWindowTest, RefreshMatchesTheTickedOrdersLinesAgain)
{
    rows::goods("G1").name("连衣裙").set("Trade_name", "韩版连衣裙").add();
    rows::goods("G5").name("新名字").add();
    // The two lines reach their goods by different ways. The first has the number G5 and an
    // outdated name; the second has no number, but its title equals the Trade_name of G1.
    rows::stagedOrder("T1")
        .line(rows::stagedLine("G5", 1).name("旧名字").spec("颜色:红 尺码:XL"))
        .line(rows::stagedLine("", 1).name("韩版 连衣裙").title("韩版连衣裙").spec(" 蓝色 "))
        .add();
    rows::stagedOrder("T2").line(rows::stagedLine("G5", 1).name("旧名字")).add();
    auto window = open();

    // Selected but not ticked counts for nothing.
    selectOnly(*window, "T2");
    // Unlike submission and cancel, refresh does not fall back on the selected row; without ticks
    // it asks for some and changes nothing.
    QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请选择要刷新的订单！"});

    tick(*window, "T1");
    QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
    const QList<StagedLine> lines = StagedLinesOf("T1-K");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).GoodsNO, "G5");
    EXPECT_EQ(lines.at(0).GoodsName, "新名字");
    // The property names are dropped and the values joined without a blank: 颜色:红 尺码:XL becomes
    // 红XL. The spec of the other line just loses its outer blanks.
    EXPECT_EQ(lines.at(0).Spec, "红XL");
    EXPECT_EQ(lines.at(1).GoodsNO, "G1");
    EXPECT_EQ(lines.at(1).GoodsName, "连衣裙");
    EXPECT_EQ(lines.at(1).Spec, "蓝色");
    // T2 has the same goods number and the same old name, but it is not ticked and must keep its
    // lines.
    EXPECT_EQ(StagedLinesOf("T2-K").first().GoodsName, "旧名字");
    EXPECT_FALSE(window->Panel7->isVisible());
    EXPECT_EQ(window->ProgressBar1->value(), 0);
    EXPECT_EQ(window->Label2->text(), "");
    // A second refresh changes nothing.
    QTest::mouseClick(window->SpeedButton5, Qt::LeftButton);
    // The results have to be stable input: 红XL has no property names left to strip, and the lines
    // now have goods numbers and current names.
    EXPECT_EQ(StagedLinesOf("T1-K"), lines);
}

TEST_F(PostorderWindowTest, DoubleClickOpensTheEditorOnTheRow)
{
    rows::stagedOrder("T1").add();
    rows::stagedOrder("T2").add();
    auto window = open();
    selectOnly(*window, "T2");
    QString shown;
    // Must be registered before the double click, since that is what opens the editor and the
    // callback needs to be waiting for it.
    testkit::whenShown<TForm_OrderEdit>(
        [&](TForm_OrderEdit *editor) { shown = editor->DBEdit15->text(); });
    emit window->ListView2->gridDoubleClicked();
    EXPECT_EQ(shown, "T2");
}

TEST_F(PostorderWindowTest, ExportsWriteEveryColumnAsText)
{
    OpenedFiles opened;
    QTemporaryDir dir;
    // Numbers with leading zeros, here and in the goods number 007, would lose them if a cell were
    // written as a number.
    rows::stagedOrder("0012345678901")
        .goodsList("裙子")
        .total(20)
        .line(rows::stagedLine("007", 2).price(10))
        .add();
    auto window = open();

    const QString orders = dir.filePath("orders.xlsx");
    // The path is queued as the answer to the file question, so it has to be there before the
    // export is started.
    folder.dialogs().answerText(orders);
    QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(orders, "导出资料", &table));
    // All 18 columns are written, including 货品摘要, ID and sFlag, which the grid hides.
    ASSERT_EQ(table.columns.size(), 18);
    EXPECT_EQ(table.columns.at(9), "货品摘要");
    EXPECT_EQ(table.columns.mid(16), (QStringList{"ID", "sFlag"}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows.first().at(9), "裙子");
    EXPECT_EQ(table.rows.first().at(14), "0012345678901");
    EXPECT_EQ(table.rows.first().at(16), "0012345678901-K");
    using sheetlook::lookOf;
    EXPECT_EQ(lookOf(orders, "A1").font, "宋体");
    EXPECT_EQ(lookOf(orders, "A1").fontSize, 9);
    EXPECT_EQ(lookOf(orders, "A1").align, "center");
    EXPECT_EQ(lookOf(orders, "A1").fill, "FF808080");
    // Row 1 holds the titles, so M2 is the 13th column of the first order.
    EXPECT_TRUE(lookOf(orders, "M2").bordered);
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(orders, "xl/worksheets/sheet1.xml"));
    // The total is a text cell, as every cell is.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="M2" s="\d+" t="s">)")));

    const QString goods = dir.filePath("goods.xlsx");
    folder.dialogs().answerText(goods);
    window->Excel1->trigger();
    ASSERT_TRUE(Sheet::readTable(goods, "导出资料", &table));
    EXPECT_EQ(table.columns, (QStringList{"序", "编号", "名称", "规格", "单位", "数量", "单价",
                                          "折扣", "合计", "备注"}));
    EXPECT_EQ(table.rows.first().at(1), "007");
    // Both exports hand their finished file on to be opened, one path each.
    EXPECT_EQ(opened.paths.size(), 2);
}

TEST_F(PostorderWindowTest, TheWindowsWritersStampZeroAndItsFlaggingShowsProgress)
{
    rows::stagedOrder("T1").stamp(99).add();
    rows::stagedOrder("T2").shop("拍拍店").buyer("买家").flag(0).add();
    auto window = open();
    // The task's shop is set before FlagPostableOrders runs; T2, staged for that same shop with
    // flag 0, is the order whose flag is checked afterwards.
    window->captureTask().TaskShopName = "拍拍店";
    window->captureTask().ShopChargeType = "在线支付";

    window->AppendStagedOrder({"N1", "买家已付款", "拍拍店", "标题", QDateTime(), "qq", "张三"});
    EXPECT_EQ(rows::valueOf("qv_TradeLog", "TradeNO", "N1", "dTimeStamp").toDouble(), 0.0);
    // Looking an order up also writes: it returns the trade status and sets dTimeStamp of the
    // found row from 99 to 0.
    EXPECT_EQ(window->FindStagedByTradeNo("T1"), "买家已付款");
    EXPECT_EQ(rows::valueOf("qv_TradeLog", "TradeNO", "T1", "dTimeStamp").toDouble(), 0.0);

    window->FlagPostableOrders();
    EXPECT_EQ(rows::valueOf("qv_TradeLog", "TradeNO", "T2", "sFlag").toInt(), FlagCode::Ready);
    EXPECT_EQ(window->panelText(), "就绪");
    EXPECT_FALSE(window->Panel7->isVisible());
    // The state set for the duration of the flagging must be taken back at its end, or the
    // commands would stay disabled.
    EXPECT_FALSE(window->captureTask().FilterRunning);
    EXPECT_TRUE(window->SpeedButton4->isEnabled());
}

TEST_F(PostorderWindowTest, TheWindowStaysWhileAWalkRuns)
{
    rows::stagedOrder("T1").add();
    // Starts true, so the false expected later can come from nowhere but the refused close()
    // inside the callback.
    bool closed = true;
    TForm_PostOrder *current = nullptr;
    auto window = open();
    window->setRowSubmission([&](StagedRowSubmission &) { closed = current->close(); });
    current = window.get();
    tick(*window, "T1");
    window->SpeedButton1Click();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    // The refusal lasts as long as the walk; once SpeedButton1Click has returned the same call
    // succeeds.
    EXPECT_TRUE(window->close());
}

} // namespace postorderwindow_test
