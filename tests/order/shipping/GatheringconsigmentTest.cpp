/*
 * Checks the shipping window as a whole: how the main window opens it, what its list holds, which
 * buttons are on, and what it stores about layouts and pane sizes. Orders and layouts are written
 * to the database first, because open() builds the columns from the stored layout and fills the
 * rows from the stage. Changes made in the database later show up after a refresh, or for one row
 * after its detail window closes. Tests on stored settings open a second window to prove that the
 * values come from the store.
 */
#include "ShippingWindowFixture.h"

#include "catalogue/SelSndStyle.h"
#include "core/AppGlobals.h"
#include "order/review/OrderGoodsList.h"
#include "order/shipping/ShippingCommands.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "ui/GridDesign.h"
#include "ui/GridLayout.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

using namespace shipping_test;

using GatheringconsigmentTest = ShippingWindowTest;

// The command N63 is not ready until RegisterShippingCommands has run. The second trigger must
// reuse the open window, so just one child of that type is counted.
TEST_F(GatheringconsigmentTest, F3TwiceGivesOneWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady(QStringLiteral("N63")));
    RegisterShippingCommands(main);
    EXPECT_TRUE(main.commandReady(QStringLiteral("N63")));
    auto *item = main.findChild<QAction *>(QStringLiteral("N63"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F3));
    item->trigger();
    item->trigger();
    int windows = 0;
    // The cast gives null for a child of another type, so each shipping window adds 1 and the
    // others add 0.
    for (QWidget *child : main.childWindows())
        windows += qobject_cast<TForm_gatheringconsigment *>(child) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(main.activeChild()->windowTitle(), QStringLiteral("发货出库"));
    EXPECT_EQ(main.statusPanelText(2), QStringLiteral(" 发货出库"));
}

TEST_F(GatheringconsigmentTest, OpensOnTheStageNewestFirstWithItsHiddenCells)
{
    rows::order("A").stage("收款发货").paid().chargeType("快递代收").mark("加急").add();
    rows::order("B").stage("确认订单").add();
    rows::order("C")
        .stage("收款发货")
        .shipped()
        .set("bPackage", 1)
        .set("PrintExpressCHK", 2)
        .set("PrintSndBillCHK", 1)
        .add();
    auto window = open();
    EXPECT_EQ(keys(*window), (QStringList{"C", "A"}));
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：2条"));
    EXPECT_EQ(window->statusPanelText(1), QStringLiteral("当前第：1条"));
    EXPECT_EQ(window->statusPanelText(3), QStringLiteral("交易编号：C"));
    EXPECT_EQ(window->ComboBox1->currentIndex(), 4);
    // The engine is created when its tab is shown, so the tab has to be opened once before silent
    // can be read.
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    ASSERT_NE(lastBrowser, nullptr);
    EXPECT_TRUE(lastBrowser->silent);
    window->PageControl1->setCurrentWidget(window->TabSheet1);

    // The built-in layout: 15 columns, then the key and seven hidden cells in eight hidden
    // columns.
    OrderListModel *list = window->ListView2->rows();
    EXPECT_EQ(window->ListView2->ColumnCount(), 15);
    EXPECT_EQ(list->columnCount(), 23);
    for (int c = 15; c < 23; ++c)
        EXPECT_TRUE(window->ListView2->isColumnHidden(c)) << c;
    EXPECT_EQ(list->headerData(22, Qt::Horizontal).toString(), QStringLiteral("配货单"));
    // From index 15 on come the key, mark, payment, shipment, bPackage, charge type and the two
    // print flags. C was stored with PrintExpressCHK 2 and still shows 1, so the cell tells
    // whether the flag is set, not its value.
    EXPECT_EQ(list->cells(0).mid(15), (QStringList{"C", "", "0", "1", "1", "", "1", "1"}));
    EXPECT_EQ(list->cells(1).mid(15),
              (QStringList{"A", "加急", "1", "0", "0", "快递代收", "0", "0"}));
    EXPECT_EQ(list->image(0), int(WaybillPrintedPicture));
    EXPECT_EQ(list->image(1), int(NoPicture));
    // The text starts with a blank and ten fixed fields that come ahead of the layout's own; a
    // query is made by putting "select" in front of it.
    EXPECT_TRUE(window->ListView2->FieldList().startsWith(
        QStringLiteral(" RecID,ID,flag,bSnd,bWarning,bPackage,bRcv,ChargeType,PrintExpressCHK,"
                       "PrintSndBillCHK,")));

    // Buttons of steps not built yet stay off; a bound one follows the rows.
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{window->BitBtn2, window->SpeedButton19})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    for (QAction *item : {window->N11, window->N1, window->N48, window->N51})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    // The button adds 1 and the menu item 10, so a total of 11 shows that each ran exactly once.
    int shipped = 0;
    window->bindOperation(window->BitBtn2, [&] { ++shipped; });
    window->bindOperation(window->N12, [&] { shipped += 10; });
    EXPECT_TRUE(window->BitBtn2->isEnabled());
    EXPECT_FALSE(window->SpeedButton19->isEnabled());
    window->BitBtn2->click();
    window->N12->trigger();
    EXPECT_EQ(shipped, 11);
}

// A browser engine that cannot start leaves a message in the web tab; the list works on.
TEST_F(GatheringconsigmentTest, AFailingBrowserEngineLeavesAMessageInTheWebTab)
{
    paidOrder("A").add();
    paidOrder("B").add();
    // Set before the web tab is opened, since that is when the engine starts.
    failingEngine = "找不到网页组件的进程";
    auto window = open();
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    // The pointer stays null after the failure, so code that uses the browser has to test it
    // first. The selection further down runs with the web tab on show and no engine behind it.
    EXPECT_EQ(window->CppWebBrowser1, nullptr);
    auto *message = window->TabSheet2->findChild<QLabel *>("WebTabFailure");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains("找不到网页组件的进程")) << message->text().toStdString();
    EXPECT_EQ(keys(*window).size(), 2);
    window->ListView2->selectOnly(1);
    EXPECT_TRUE(message->isVisible());
}

TEST_F(GatheringconsigmentTest, AnEmptyStageCountsNothingAndEmptiesTheGoods)
{
    rows::goods("G1").add();
    rows::order("A").stage("收款发货").line(rows::line("G1", 1)).add();
    auto window = open();
    // A button without an operation stays off anyway, so empty operations are bound to make the
    // change from on to off visible.
    window->bindOperation(window->BitBtn4, [] {});
    window->bindOperation(window->SpeedButton19, [] {});
    EXPECT_TRUE(window->BitBtn4->isEnabled());
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 1);

    // Moves the order out of the stage without telling the window; the click on Label7 then reads
    // an empty list.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set TradeStatus='交易完成'"));
    window->Label7->click();
    EXPECT_EQ(window->statusPanelText(0), QStringLiteral("总记录：0条"));
    EXPECT_FALSE(window->BitBtn4->isEnabled());
    EXPECT_FALSE(window->SpeedButton19->isEnabled());
    EXPECT_EQ(window->ListView1->lines()->rowCount(), 0);
}

TEST_F(GatheringconsigmentTest, DaysAndRemark2AreWorkedOut)
{
    // The clock is pinned at 2012-03-19 10:00:00.
    SaveGridLayout(QStringLiteral("收款发货"),
                   {{QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 80},
                    {QStringLiteral("处理天"), QStringLiteral("Days"), 50},
                    {QStringLiteral("备注"), QStringLiteral("Remark2"), 90}});
    // Time counts from the payment, or from the trade time when there is no payment time (C). From
    // 24 hours on whole days are shown, below that whole hours, both cut towards zero: A was paid
    // 23 h 59 min ago and gives 23小时, G 47 hours ago gives 1天, and D lies 2 h 30 min ahead and
    // gives -2小时. A's older trade time would give 18天 if it were used.
    const struct
    {
        const char *id;
        const char *payTime;
        const char *tradeTime;
        const char *days;
    } cases[] = {
        {"A", "2012-03-18 10:01:00", "2012-03-01 10:00:00", "23小时"},
        {"B", "2012-03-16 10:00:00", "", "3天"},
        {"C", "", "2012-03-17 10:00:00", "2天"},
        {"D", "2012-03-19 12:30:00", "", "-2小时"},
        {"E", "2012-03-19 09:30:00", "", "0小时"},
        {"F", "2012-03-18 09:00:00", "", "1天"},
        {"G", "2012-03-17 11:00:00", "", "1天"},
    };
    for (const auto &c : cases)
        rows::order(c.id)
            .stage("收款发货")
            .payTime(QString::fromUtf8(c.payTime))
            .tradeTime(QString::fromUtf8(c.tradeTime))
            .add();
    // Added last, so H is row 0. The column joins note and remark with a comma, which stays even
    // when both are empty, as for the cases above.
    rows::order("H").stage("收款发货").buyerMessage("快").remark("改").add();
    auto window = open();
    const QStringList listed = keys(*window);
    for (const auto &c : cases) {
        const int row = int(listed.indexOf(QString::fromLatin1(c.id)));
        EXPECT_EQ(window->ListView2->rows()->cell(row, 1), QString::fromUtf8(c.days)) << c.id;
        EXPECT_EQ(window->ListView2->rows()->cell(row, 2), QStringLiteral(",")) << c.id;
    }
    EXPECT_EQ(window->ListView2->rows()->cell(0, 2), QStringLiteral("快,改"));
}

TEST_F(GatheringconsigmentTest, ALayoutFieldOutsideTheOrdersShowsAnEmptyColumn)
{
    rows::order("A").stage("收款发货").customer("甲").add();
    // GoodsError is no field of the orders, and the third entry is no field name at all but a
    // piece of SQL. Both keep their column and show empty cells; put into the select, either would
    // make it fail and leave no rows.
    SaveGridLayout(QStringLiteral("收款发货"),
                   {{QStringLiteral("网名"), QStringLiteral("CustomerID"), 80},
                    {QStringLiteral("外来"), QStringLiteral("GoodsError"), 50},
                    {QStringLiteral("坏"), QStringLiteral("x) from zt_Trade; --"), 50}});
    {
        auto window = open();
        EXPECT_EQ(keys(*window), QStringList{"A"});
        EXPECT_EQ(window->ListView2->ColumnCount(), 3);
        EXPECT_EQ(window->ListView2->rows()->cells(0).mid(0, 3), (QStringList{"甲", "", ""}));
        EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    }
    // A stored layout without a shown column falls back to the built-in one.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_DBGridDetail"));
    auto window = open();
    EXPECT_EQ(window->ListView2->ColumnCount(), 15);
    EXPECT_EQ(window->ListView2->rows()->cell(0, 2), QStringLiteral("甲"));
}

TEST_F(GatheringconsigmentTest, TicksRefreshAndDetail)
{
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("收款发货").add();
    auto window = open();
    OrderListModel *list = window->ListView2->rows();
    window->Label6->click();
    EXPECT_EQ(list->tickedRows().size(), 3);
    // Label6 ticked every row and Label8 swaps the ticks: with row 1 taken off here, rows 0 and 2
    // lose theirs and row 1 gets one. actionRows() then gives the ticked row.
    list->setTicked(1, false);
    window->Label8->click();
    EXPECT_EQ(list->tickedRows(), QList<int>{1});
    EXPECT_EQ(window->actionRows(), QList<int>{1});

    // The detail window opens for the selected row from this stage; the row is refreshed in
    // place, keeping its tick and selection, even when the order left the stage meanwhile.
    QList<Openers::TradeDetailRequest> requests;
    // Takes the place of the detail window and changes the order while it is open. The shipping
    // window has to read the row again after this call returns.
    Openers::tradeDetail().install([&](QWidget *, const Openers::TradeDetailRequest &request) {
        requests << request;
        Db::exec(MainConnStr,
                 QStringLiteral("update zt_Trade set TradeNO='B-1', TradeStatus='交易完成', "
                                "Remark='改了' where ID=?"),
                 {request.tradeId});
    });
    window->ListView2->selectOnly(1);
    emit window->PopupMenu1->aboutToShow();
    window->N4->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().tradeId, QStringLiteral("B"));
    // The name passed on is the title of the shipping window, not the TradeStatus value 收款发货.
    EXPECT_EQ(requests.first().stageName, QStringLiteral("发货出库"));
    // B is in another stage by now and a full reread would drop it; it is still listed because its
    // row alone was refreshed.
    EXPECT_EQ(keys(*window), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(list->cell(1, 0), QStringLiteral("B-1"));
    EXPECT_TRUE(list->isTicked(1));
    EXPECT_EQ(window->selectedRow(), 1);
    EXPECT_EQ(window->notePaneText(), QStringLiteral("改了"));

    // A double click with no selected row does nothing.
    window->ListView2->clearSelection();
    // The point lies near the bottom edge of the list, below its three rows.
    QTest::mouseDClick(window->ListView2->viewport(), Qt::LeftButton, {},
                       QPoint(5, window->ListView2->viewport()->height() - 3));
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(GatheringconsigmentTest, ShippingStyleChangeGoesToTheTickedOrders)
{
    Db::exec(MainConnStr, QStringLiteral("insert into zt_SndStyle (Style) values ('顺丰')"));
    for (const char *id : {"A", "B", "C"})
        rows::order(id).stage("收款发货").shippingStyle("平邮").add();
    auto window = open();
    OrderListModel *list = window->ListView2->rows();
    list->setTicked(0, true);
    list->setTicked(2, true);
    // The rows run C, B, A, so C and A are ticked and B is selected. The ticks win: B keeps 平邮,
    // and the log gets one entry for each of the two changed orders.
    window->ListView2->selectOnly(1);
    whenShown<TForm_selSndStyle>([](TForm_selSndStyle *picker) { picker->SelSndStyle = "顺丰"; },
                                 true);
    window->SpeedButton4->click();
    EXPECT_EQ(rows::orderValue("A", "sndStyle").toString(), QStringLiteral("顺丰"));
    EXPECT_EQ(rows::orderValue("B", "sndStyle").toString(), QStringLiteral("平邮"));
    EXPECT_EQ(rows::orderValue("C", "sndStyle").toString(), QStringLiteral("顺丰"));
    EXPECT_EQ(column(*window, 13), (QStringList{"顺丰", "平邮", "顺丰"}));
    EXPECT_EQ(Db::scalar(MainConnStr, QStringLiteral("select count(*) from zt_TradeLog where "
                                                     "Event='修改订单'"))
                  .toInt(),
              2);

    // Closed without a pick: nothing changes.
    list->setTicked(0, false);
    // With no tick left, the selected order B would be the one to change.
    list->setTicked(2, false);
    whenShown<TForm_selSndStyle>([](TForm_selSndStyle *) {});
    window->SpeedButton4->click();
    EXPECT_EQ(rows::orderValue("B", "sndStyle").toString(), QStringLiteral("平邮"));
}

TEST_F(GatheringconsigmentTest, LayoutSaveAndColumnConfiguration)
{
    for (const char *id : {"A", "B"})
        rows::order(id).stage("收款发货").add();
    auto window = open();
    window->ListView2->setColumnWidth(2, 133);
    window->N8->trigger();
    const QList<GridColumn> saved = LoadGridLayout(QStringLiteral("收款发货"));
    ASSERT_EQ(saved.size(), 15);
    EXPECT_EQ(saved.at(2),
              (GridColumn{QStringLiteral("客户网名"), QStringLiteral("CustomerID"), 133}));
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // The designer is given V_Trade and the layout; a save drops the filter.
    window->ListSql = {QStringLiteral("select ") + window->ListView2->FieldList() +
                           QStringLiteral(" from zt_Trade where ID='A'"),
                       {}};
    // Narrows the list to A by hand, so that B's return after the designer shows that the filter
    // is gone.
    window->LoadOrderList();
    EXPECT_EQ(keys(*window), QStringList{"A"});
    QString table;
    QString grid;
    whenShown<TForm_GridDesign>([&](TForm_GridDesign *designer) {
        table = designer->TableName;
        grid = designer->GridName;
        // Does the designer's part: the new layout is stored first, then Saved is set to 1 to tell
        // the window that there is a layout to read again.
        SaveGridLayout(QStringLiteral("收款发货"),
                       {{QStringLiteral("网名"), QStringLiteral("CustomerID"), 70}});
        designer->Saved = 1;
    });
    window->N7->trigger();
    EXPECT_EQ(table, QStringLiteral("V_Trade"));
    EXPECT_EQ(grid, QStringLiteral("收款发货"));
    EXPECT_EQ(window->ListView2->ColumnCount(), 1);
    EXPECT_EQ(keys(*window), (QStringList{"B", "A"}));
}

TEST_F(GatheringconsigmentTest, PaneSizesSurviveReopening)
{
    {
        auto window = open();
        // The two numbers are the sizes wanted for the first and the second part of the splitter,
        // with -1 for the part left open. The window is destroyed at the closing brace, and the
        // sizes must be stored by then, as the query below reads them.
        testkit::dragSplitter(window->Splitter4, 210, -1);
        testkit::dragSplitter(window->Splitter1, -1, 200);
        testkit::dragSplitter(window->Splitter2, -1, 160);
    }
    EXPECT_EQ(rows::valueOf("MyStyle", "Type", QStringLiteral("Rcv_Snd_Left"), "Value").toInt(),
              210);
    auto again = open();
    EXPECT_EQ(again->Splitter4->sizes().value(0), 210);
    EXPECT_EQ(again->Splitter1->sizes().value(1), 200);
    EXPECT_EQ(again->Splitter2->sizes().value(1), 160);
    EXPECT_EQ(again->Panel4->width(), 160);
}

} // namespace
