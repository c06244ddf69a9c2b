/*
 * Runs the three ways of shipping from the shipping window: one order (TForm_SndGoods), a batch
 * (TForm_SndGoods2) and a consignment (TForm_SndGoods3). A test adds its orders, opens the window
 * with its commands bound, and registers with whenShown what to do in the dialog before the click
 * that opens it, because the dialog is worked during that click. Afterwards it compares the
 * database rows, the messages collected by folder.dialogs() and the keys left in the list. A
 * shipped order that is paid is normally finished and leaves the list, while an unpaid one stays.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/shipping/ShipConfirmation.h"
#include "order/shipping/ShipGrid.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/ShippingCommands.h"
#include "order/shipping/SndGoods.h"
#include "order/shipping/SndGoods2.h"
#include "order/shipping/SndGoods3.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace shipping_test;

// The shipping window with its ship confirmation bound; goods A (cost 4, 10 in stock) and B.
class ShipConfirmationTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        rows::goods("A").stock(10).orderCount(5).averageCost(4).add();
        rows::goods("B").stock(10).averageCost(1).add();
        rows::customer("buyer").name("张三").add();
        rows::courier("顺丰");
    }

    // An order ready to ship: paid, with a courier, the waybill W-<id> and one piece of A. Tests
    // change one property to leave that state; a further line() adds goods and does not replace A.
    static rows::Order order(const QString &id)
    {
        return paidOrder(id).shippingStyle("顺丰").waybill("W-" + id).line(
            rows::line("A", 1).total(28));
    }

    // The tests add their orders before this call, so that the list holds them. Binding has to
    // come before the first click on BitBtn2, N11 or N12.
    std::unique_ptr<TForm_gatheringconsigment> openBound()
    {
        auto window = open();
        BindShipConfirmation(*window);
        return window;
    }

    // Rows are looked up by key because the tests do not rely on the order of the list.
    static int rowOf(const TForm_gatheringconsigment &window, const QString &key)
    {
        return window.ListView2->rows()->rowOfKey(key);
    }

    // Ticks decide which dialog BitBtn2 opens: with ticked rows it is the batch, without them the
    // dialog for the selected row. Ticks already set are kept.
    static void tick(TForm_gatheringconsigment &window, const QStringList &ids)
    {
        for (const QString &id : ids)
            window.ListView2->rows()->setTicked(rowOf(window, id), true);
    }

    static QString cell(QTableWidget *grid, int row, int column)
    {
        return ShipGrid::CellText(grid, row, column);
    }

    // The open in-cell box (a closed one may linger until it is deleted).
    static QComboBox *openBox(QTableWidget *grid, const QString &name)
    {
        for (QComboBox *box : grid->findChildren<QComboBox *>(name)) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    static void setCell(QTableWidget *grid, int row, int column, const QString &text)
    {
        ShipGrid::SetCellText(grid, row, column, text);
    }
};

// Follows one paid order from the dialog to the finished stage. T2 is listed but not selected and
// must come through unchanged.
TEST_F(ShipConfirmationTest, OneOrderShipsFinishesAndLeavesTheList)
{
    order("T1").add();
    order("T2").add();
    BaseSettings.bWarningProfitAftSnd = true;
    auto window = openBound();
    EXPECT_TRUE(window->BitBtn2->isEnabled());
    window->ListView2->selectOnly(rowOf(*window, "T1"));

    QString shownTrade;
    whenShown<TForm_SndGoods>(
        [&](TForm_SndGoods *dialog) {
            // Copied out, since the dialog is only looked at while the click below is running.
            shownTrade = dialog->TradeID;
            EXPECT_EQ(dialog->WaybillNo, "W-T1");
            EXPECT_TRUE(dialog->NotYetShipped);
            dialog->suiNumberEdit1->setText("12");
            dialog->suiEdit1->setText("SF1");
            // A courier that is not in the list pays the postage now.
            dialog->suiComboBox1->setEditText("别家");
            QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        },
        true);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);

    EXPECT_EQ(shownTrade, "T1");
    const QSqlRecord shipped = rows::record("zt_Trade", "ID", "T1");
    EXPECT_EQ(shipped.value("PostID").toString(), "SF1");
    EXPECT_EQ(shipped.value("sndStyle").toString(), "别家");
    // 别家 is not among the known couriers, so the postage counts as paid now. The batch test below
    // has the counterpart, a monthly courier, which leaves it as 邮资待付.
    EXPECT_EQ(shipped.value("PostStatus").toString(), "邮资现付");
    EXPECT_DOUBLE_EQ(shipped.value("Cash_PostFee").toDouble(), 12);
    // The event names both steps, shipping and finishing, because the paid order goes through them
    // in one go.
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", "T1", "Event").toString(),
              "发货确认交易完成");
    EXPECT_EQ(shipped.value("TradeStatus").toString(), "交易完成");
    EXPECT_EQ(shipped.value("CashStatus").toString(), "收款完毕");
    EXPECT_DOUBLE_EQ(shipped.value("CashMoney").toDouble(), 30);
    // One piece of A leaves the stock, 10 - 1 = 9. Its cost of 4 and the postage of 12 typed into
    // the dialog give the profit in the message: 30 - 4 - 12 = 14.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "Stock").toDouble(), 9);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"发货成功:14(毛利)=30(实际收款)-4(货品成本)-12(实际邮资)-0(其它开销)-"
                          "0(包装成本)"});
    EXPECT_EQ(keys(*window), QStringList{"T2"});
    EXPECT_EQ(rows::orderValue("T2", "bSnd").toInt(), 0);
}

// Shipping and finishing are separate steps: the order is marked as shipped, but without payment
// it stays in its stage, and the message says why.
TEST_F(ShipConfirmationTest, AnUnpaidOrderShipsAndStaysListed)
{
    order("T1").chargeType("快递代收").paid(false).add();
    auto window = openBound();
    whenShown<TForm_SndGoods>(
        [](TForm_SndGoods *dialog) { QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton); }, true);
    window->BitBtn2->click();
    EXPECT_EQ(rows::orderValue("T1", "bSnd").toInt(), 1);
    EXPECT_EQ(rows::orderValue("T1", "TradeStatus").toString(), "收款发货");
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"客户[张三]的交易收款、发货尚未完成，不能转入下个阶段！\n"
                          "到第二步收款结算点击“收款结算”填写相关收款信息\n"
                          "点击“发货出库”填写相关发货信息"});
    EXPECT_EQ(keys(*window), QStringList{"T1"});

    // Opened again, it cannot be confirmed; cancelling changes nothing.
    bool okEnabled = true;
    whenShown<TForm_SndGoods>(
        [&](TForm_SndGoods *dialog) { okEnabled = dialog->BitBtn1->isEnabled(); });
    window->BitBtn2->click();
    EXPECT_FALSE(okEnabled);
    // Still the one stock-out of the first shipment; opening the dialog again has added nothing.
    EXPECT_EQ(rows::countRows("zt_StockOut"), 1);
}

TEST_F(ShipConfirmationTest, ZeroCostWarningAndProfitOfAClosedStock)
{
    rows::goods("FREE").add();
    order("T1").set("profitCalc", "旧毛利").line(rows::line("FREE", 1)).add();
    // order() always brings a line of A, which costs 4. Removing it leaves FREE alone, so the cost
    // of the whole order is zero and the warning appears.
    Db::exec(MainConnStr, "DELETE FROM zt_TradeGoods WHERE GoodsNO = 'A'");
    BaseSettings.bWarningZeroCost = true;
    BaseSettings.bWarningProfitAftSnd = true;
    BaseSettings.bCloseStock = true;
    auto window = openBound();

    int opened = 0;
    whenShown<TForm_SndGoods>([&](TForm_SndGoods *) { ++opened; });
    // The answer is set before the click, as the question comes up during it. Cancel must stop
    // everything before the shipping dialog opens.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    window->BitBtn2->click();
    EXPECT_EQ(QStringList{"该笔交易的货品成本为零，请确认！"}, folder.dialogs().texts());
    EXPECT_EQ(folder.dialogs().shown().at(0).title, "请确认");
    // Gives a dialog that opens late the chance to be counted before the check for none.
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);

    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    whenShown<TForm_SndGoods>(
        [](TForm_SndGoods *dialog) { QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton); }, true);
    window->BitBtn2->click();
    // Stock is not kept, so the old formula is what there is to show.
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"该笔交易的货品成本为零，请确认！", "发货成功:旧毛利"}));
    EXPECT_EQ(rows::orderValue("T1", "TradeStatus").toString(), "交易完成");
}

// The selection and the current index are both cleared, and selectedRow() confirms that no row is
// left. The operation still returns true, so that value does not tell whether an order was
// shipped.
TEST_F(ShipConfirmationTest, NothingSelectedNothingTickedDoesNothing)
{
    order("T1").add();
    auto window = openBound();
    window->ListView2->selectionModel()->clearSelection();
    window->ListView2->setCurrentIndex(QModelIndex());
    ASSERT_EQ(window->selectedRow(), -1);
    EXPECT_TRUE(window->runOperation(window->BitBtn2));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(rows::orderValue("T1", "bSnd").toInt(), 0);
}

TEST_F(ShipConfirmationTest, AnOrderThatLeftTheStageOpensNoDialog)
{
    order("T1").add();
    auto window = openBound();
    // Changed behind the window's back: the list still shows the order as ready. The click has to
    // read the order afresh, find it in another stage and do nothing, without a message.
    Db::exec(MainConnStr, "UPDATE zt_Trade SET TradeStatus = '确认订单'");
    int opened = 0;
    whenShown<TForm_SndGoods>([&](TForm_SndGoods *) { ++opened; });
    window->BitBtn2->click();
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(rows::orderValue("T1", "bSnd").toInt(), 0);
}

TEST_F(ShipConfirmationTest, AFailedShipmentIsShownAndLeavesTheOrder)
{
    order("T1").add();
    order("T2").add();
    auto window = openBound();
    // Makes the database refuse just the shipping of T2, so that T1 can serve as the order that
    // succeeds in the batch further down.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_second AFTER UPDATE OF bSnd ON zt_Trade "
                          "WHEN new.ID = 'T2' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    window->ListView2->selectOnly(rowOf(*window, "T2"));
    whenShown<TForm_SndGoods>(
        [](TForm_SndGoods *dialog) { QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton); }, true);
    window->BitBtn2->click();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().at(0).title, "错误");
    EXPECT_TRUE(folder.dialogs().lastText().contains("disk full"));
    // The failed write leaves no trace: T2 is unshipped and both orders are still listed.
    EXPECT_EQ(rows::orderValue("T2", "bSnd").toInt(), 0);
    EXPECT_EQ(keys(*window).size(), 2);

    // In a batch the orders shipped before the failure stay shipped; the dialog stays open.
    folder.dialogs().clear();
    // With ticks set, the same button now opens the batch dialog, although T2 is still the
    // selected row.
    tick(*window, {"T1", "T2"});
    bool stillOpen = false;
    whenShown<TForm_SndGoods2>([&](TForm_SndGoods2 *dialog) {
        // T1 first.
        if (ShipGrid::RowKey(dialog->StringGrid1, 0) != "T1") {
            // Only the order number and the row key change places; courier and waybill stay in
            // their rows. That is enough here, since the checks look only at which order was
            // shipped.
            const QString other = cell(dialog->StringGrid1, 0, 1);
            setCell(dialog->StringGrid1, 0, 1, cell(dialog->StringGrid1, 1, 1));
            setCell(dialog->StringGrid1, 1, 1, other);
            ShipGrid::SetRowKey(dialog->StringGrid1, 0, "T1");
            ShipGrid::SetRowKey(dialog->StringGrid1, 1, "T2");
        }
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        stillOpen = dialog->isVisible();
    });
    window->BitBtn2->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(folder.dialogs().lastText().contains("disk full"));
    EXPECT_EQ(rows::orderValue("T1", "bSnd").toInt(), 1);
    EXPECT_EQ(rows::orderValue("T2", "bSnd").toInt(), 0);
    // T1 has its stock-out, and none is left behind for T2, whose shipment was aborted.
    EXPECT_EQ(rows::countRows("zt_StockOut"), 1);
}

// Return in the locate box finds the order by its number and opens the shipping dialog directly,
// without a click on BitBtn2.
TEST_F(ShipConfirmationTest, LocateBoxShipsTheOrderItFinds)
{
    order("T1").number("JY-1").add();
    order("T2").number("JY-2").add();
    auto window = openBound();
    QString shownTrade;
    whenShown<TForm_SndGoods>([&](TForm_SndGoods *dialog) { shownTrade = dialog->TradeID; });
    window->suiEdit2->setText("JY-2");
    QTest::keyClick(window->suiEdit2, Qt::Key_Return);
    EXPECT_EQ(shownTrade, "T2");
}

// Four orders, four outcomes. PAID gets a grid row and is shipped; COD is unpaid and is reported
// instead of listed; EARLIER is already shipped and paid, so it is only finished; OTHER is not
// ticked and stays as it is.
TEST_F(ShipConfirmationTest, BatchListsQualifyingOrdersAndFinishesTheTicked)
{
    rows::courier("月结快递", true);
    order("PAID").receiver("李四").packaging("纸箱").set("weight", 250).add();
    order("COD").chargeType("快递代收").paid(false).add();
    order("EARLIER").shipped().add();
    order("OTHER").add();
    auto window = openBound();
    tick(*window, {"PAID", "COD", "EARLIER"});

    QStringList listed;
    whenShown<TForm_SndGoods2>(
        [&](TForm_SndGoods2 *dialog) {
            QTableWidget *grid = dialog->StringGrid1;
            // The grid offers 499 rows from the start, so the used ones are counted up to the
            // first empty order number, not by rowCount().
            EXPECT_EQ(grid->rowCount(), 499);
            EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "发货方式");
            for (int row = 0; !cell(grid, row, 1).isEmpty(); ++row)
                listed << cell(grid, row, 1);
            // Columns: 0 row number, 2 customer, 3 receiver, 4 date, 5 courier, 6 waybill, 7
            // packaging, 8 postage, 9 weight. Column 1, the order number, is collected above.
            const QStringList first{cell(grid, 0, 0), cell(grid, 0, 2), cell(grid, 0, 3),
                                    cell(grid, 0, 4), cell(grid, 0, 5), cell(grid, 0, 6),
                                    cell(grid, 0, 7), cell(grid, 0, 8), cell(grid, 0, 9)};
            EXPECT_EQ(first, (QStringList{"1", "buyer", "李四", "2012-03-19", "顺丰", "W-PAID",
                                          "纸箱", "", "250"}));
            // A monthly courier and empty postage and weight cells.
            setCell(grid, 0, 5, "月结快递");
            setCell(grid, 0, 9, "");
            QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
            EXPECT_EQ(dialog->Confirmed, 1);
        },
        true);
    window->BitBtn2->click();

    EXPECT_EQ(listed, QStringList{"PAID"});
    EXPECT_EQ(rows::orderValue("PAID", "TradeStatus").toString(), "交易完成");
    const QSqlRecord paid = rows::record("zt_Trade", "ID", "PAID");
    // The order came with a weight of 250, but the cell was emptied and what the grid shows is
    // what is written: an empty number is stored as 0.
    EXPECT_DOUBLE_EQ(paid.value("weight").toDouble(), 0);
    EXPECT_DOUBLE_EQ(paid.value("PostFee2").toDouble(), 0);
    EXPECT_DOUBLE_EQ(paid.value("Cash_PostFee").toDouble(), 0);
    EXPECT_EQ(paid.value("PostStatus").toString(), "邮资待付");
    EXPECT_EQ(paid.value("sndStyle").toString(), "月结快递");
    // Shipped before and paid: finished without a grid row.
    EXPECT_EQ(rows::orderValue("EARLIER", "TradeStatus").toString(), "交易完成");
    EXPECT_EQ(rows::orderValue("COD", "bSnd").toInt(), 0);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"客户[张三]的交易收款、发货尚未完成，不能转入下个阶段！\n"
                          "到第二步收款结算点击“收款结算”填写相关收款信息\n"
                          "点击“发货出库”填写相关发货信息"});
    // Sorted because only the set of remaining orders matters, not their place in the list.
    QStringList left = keys(*window);
    left.sort();
    EXPECT_EQ(left, (QStringList{"COD", "OTHER"}));
}

// Each case spoils one cell in the second row. The first row is valid, yet no stock-out may exist
// afterwards, so the whole grid has to be checked before the first order is written.
TEST_F(ShipConfirmationTest, BatchValidationRefusesBeforeAnyWrite)
{
    order("T1").add();
    order("T2").add();
    order("T3").add();
    auto window = openBound();
    tick(*window, {"T1", "T2", "T3"});
    // The messages count rows from 1, so grid row 1 is 第2行. Postage and weight may be empty, as
    // the test above shows, but not text: "1元" is refused because of its unit.
    const struct
    {
        int column;
        const char *value;
        const char *message;
    } cases[] = {
        {6, "", "第2行“包裹单号(快递单号)”不能为空！"},
        {5, "", "第2行“发货方式(快递公司)”不能为空！"},
        {9, "abc", "第2行“重量”必须是数字！"},
        {8, "1元", "第2行“邮资”必须是数字！"},
    };
    for (const auto &c : cases) {
        folder.dialogs().clear();
        int currentRow = -1;
        int currentColumn = -1;
        // A new dialog opens in each round and is filled from the orders again, so the cell
        // spoiled in one case does not carry over to the next.
        whenShown<TForm_SndGoods2>([&](TForm_SndGoods2 *dialog) {
            setCell(dialog->StringGrid1, 1, c.column, c.value);
            QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
            currentRow = dialog->StringGrid1->currentRow();
            currentColumn = dialog->StringGrid1->currentColumn();
            EXPECT_EQ(dialog->CurrentRow, 1);
        });
        window->BitBtn2->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message}) << c.message;
        // The refused cell becomes the current one, which takes the user straight to the mistake.
        EXPECT_EQ(currentRow, 1) << c.message;
        EXPECT_EQ(currentColumn, c.column) << c.message;
        EXPECT_EQ(rows::countRows("zt_StockOut"), 0) << c.message;
    }
    EXPECT_EQ(keys(*window).size(), 3);
}

// Rows are written one after another and the batch stops at the first order found shipped already.
// What was written before that row stays, and the rows after it are not touched.
TEST_F(ShipConfirmationTest, BatchStopsAtAnOrderShippedMeanwhile)
{
    order("T1").number("JY-1").add();
    order("T2").number("JY-2").add();
    order("T3").number("JY-3").add();
    auto window = openBound();
    tick(*window, {"T1", "T2", "T3"});
    QStringList gridOrder;
    bool stillOpen = false;
    whenShown<TForm_SndGoods2>([&](TForm_SndGoods2 *dialog) {
        // The dialog's own row order is read, because the test needs the middle row, whichever
        // order that is.
        for (int row = 0; row < 3; ++row)
            gridOrder << cell(dialog->StringGrid1, row, 1);
        // The last digit links number and id: "JY-2" gives "T2". This works only while the numbers
        // have a single digit.
        Db::exec(MainConnStr, "UPDATE zt_Trade SET bSnd = 1 WHERE ID = ?",
                 {QString("T" + gridOrder.at(1).right(1))});
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        stillOpen = dialog->isVisible();
        // Confirmed stays 0, where a completed batch sets it to 1. Finishing is therefore skipped
        // for the first order too, although it has been shipped.
        EXPECT_EQ(dialog->Confirmed, 0);
    });
    window->BitBtn2->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(folder.dialogs().texts(),
              QStringList{"订单:" + gridOrder.at(1) + "已经发货，操作被取消！"});
    const QString first = "T" + gridOrder.at(0).right(1);
    const QString third = "T" + gridOrder.at(2).right(1);
    EXPECT_EQ(rows::orderValue(first, "bSnd").toInt(), 1);
    EXPECT_EQ(rows::orderValue(third, "bSnd").toInt(), 0);
    // Cancelled: no order is finished, not even the one shipped.
    for (const char *id : {"T1", "T2", "T3"})
        EXPECT_EQ(rows::orderValue(id, "TradeStatus").toString(), "收款发货") << id;
    EXPECT_EQ(keys(*window).size(), 3);
}

// Lack of stock does not stop the batch, unlike an order shipped meanwhile. It holds for either
// row order: if FINE goes first, A still has 9 for the 7 that SHORT needs, so B is the goods that
// runs short in both cases.
TEST_F(ShipConfirmationTest, BatchLeavesAnOrderShortOfStockAndGoesOn)
{
    rows::bundle("K").part("A", 1).part("B", 2).add();
    order("SHORT").line(rows::line("K", 6).bundle()).add();
    order("FINE").add();
    auto window = openBound();
    tick(*window, {"SHORT", "FINE"});
    whenShown<TForm_SndGoods2>(
        [](TForm_SndGoods2 *dialog) { QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton); },
        true);
    window->BitBtn2->click();
    // K 6 takes A 6 + the plain A 1 (7 of 10) and B 12 (of 10).
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"B:该商品库存不足或者不存在，出库失败，操作被取消。\r"
                           "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”",
                           "订单号为：SHORT的订单，由于库存不足发货失败",
                           "客户[张三]的交易收款、发货尚未完成，不能转入下个阶段！\n"
                           "到第二步收款结算点击“收款结算”填写相关收款信息\n"
                           "点击“发货出库”填写相关发货信息"}));
    EXPECT_EQ(rows::orderValue("SHORT", "bSnd").toInt(), 0);
    EXPECT_EQ(rows::orderValue("FINE", "TradeStatus").toString(), "交易完成");
    EXPECT_EQ(keys(*window), QStringList{"SHORT"});
}

// Uses the dialog on its own, without the shipping window. Making a cell current opens a combo box
// over it, and text set in that box goes into the cell if the row has an order.
TEST_F(ShipConfirmationTest, BatchCellBoxesWriteIntoRowsWithAnOrder)
{
    rows::courier("韵达");
    rows::package("纸箱", 1);
    TForm_SndGoods2 dialog;
    ShipGridOrder one;
    one.id = "T1";
    one.tradeNo = "JY-1";
    dialog.AddOrder(one);
    dialog.show();
    QTableWidget *grid = dialog.StringGrid1;

    grid->setCurrentCell(0, TForm_SndGoods2::CourierColumn);
    QComboBox *courier = openBox(grid, "suiComboBox4");
    ASSERT_NE(courier, nullptr);
    EXPECT_TRUE(courier->isVisible());
    courier->showPopup();
    courier->hidePopup();
    // The two couriers are 顺丰 from SetUp and 韵达 from this test.
    EXPECT_EQ(courier->count(), 2);
    courier->setCurrentText("韵达");
    EXPECT_EQ(cell(grid, 0, TForm_SndGoods2::CourierColumn), "韵达");
    // Clearing the box keeps the cell.
    courier->setEditText("");
    EXPECT_EQ(cell(grid, 0, TForm_SndGoods2::CourierColumn), "韵达");

    grid->setCurrentCell(0, TForm_SndGoods2::PackageColumn);
    QComboBox *package = openBox(grid, "suiComboBox3");
    ASSERT_NE(package, nullptr);
    package->setEditText("纸箱");
    EXPECT_EQ(cell(grid, 0, TForm_SndGoods2::PackageColumn), "纸箱");

    // A row without an order takes nothing.
    grid->setCurrentCell(1, TForm_SndGoods2::CourierColumn);
    // The box opens in the empty row as well; it is the writing into the cell that has to be
    // refused.
    QComboBox *empty = openBox(grid, "suiComboBox4");
    ASSERT_NE(empty, nullptr);
    empty->setEditText("韵达");
    EXPECT_EQ(cell(grid, 1, TForm_SndGoods2::CourierColumn), "");
    EXPECT_EQ(dialog.CurrentRow, 1);
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
}

// 501 orders are two more than the 499 rows offered, so AddOrder has to extend the grid. Order 501
// alone lacks a waybill, which shows that validation reaches the added rows as well.
TEST_F(ShipConfirmationTest, GridsTakeOrdersBeyondTheirOfferedRows)
{
    TForm_SndGoods2 dialog;
    for (int i = 1; i <= 501; ++i) {
        ShipGridOrder order;
        order.id = QString("T%1").arg(i);
        order.tradeNo = QString("JY-%1").arg(i);
        order.sndStyle = "顺丰";
        order.postId = i == 501 ? QString() : QString("W%1").arg(i);
        dialog.AddOrder(order);
    }
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 501);
    EXPECT_EQ(cell(dialog.StringGrid1, 500, 0), "501");
    EXPECT_EQ(cell(dialog.StringGrid1, 500, 1), "JY-501");
    // The key is kept apart from the visible number: this row shows JY-501 but stands for order
    // T501.
    EXPECT_EQ(ShipGrid::RowKey(dialog.StringGrid1, 500), "T501");
    dialog.show();
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"第501行“包裹单号(快递单号)”不能为空！"});
}

// Ticks and selection are two separate states. T5 is ticked beforehand and not selected, T1 to T3
// are selected, and T4 is neither, so the result must be the first two groups without T4.
TEST_F(ShipConfirmationTest, SelectTicksTheSelectedRowsAndKeepsOtherTicks)
{
    for (const char *id : {"T1", "T2", "T3", "T4", "T5"})
        order(id).add();
    auto window = openBound();
    EXPECT_TRUE(window->N11->isEnabled());
    OrderListModel *list = window->ListView2->rows();
    list->setTicked(rowOf(*window, "T5"), true);
    QItemSelectionModel *selection = window->ListView2->selectionModel();
    // Drops a row that may already be selected, which N11 would otherwise tick as well.
    selection->clearSelection();
    for (const char *id : {"T1", "T2", "T3"})
        selection->select(list->index(rowOf(*window, id), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->N11->trigger();
    QStringList ticked;
    for (int row : list->tickedRows())
        ticked << window->rowKey(row);
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{"T1", "T2", "T3", "T5"}));
}

// With nothing ticked, the consignment dialog takes the selected row. An unpaid order is accepted
// here, where the batch above turned COD away.
TEST_F(ShipConfirmationTest, ConsignmentShipsTheSelectedRowAndReloads)
{
    order("UNPAID").paid(false).add();
    order("PAID").add();
    auto window = openBound();
    EXPECT_TRUE(window->N12->isEnabled());
    window->ListView2->selectOnly(rowOf(*window, "UNPAID"));
    QStringList listed;
    whenShown<TForm_SndGoods3>(
        [&](TForm_SndGoods3 *dialog) {
            QTableWidget *grid = dialog->StringGrid1;
            EXPECT_EQ(grid->columnCount(), 7);
            for (int row = 0; !cell(grid, row, 1).isEmpty(); ++row)
                listed << cell(grid, row, 1);
            setCell(grid, 0, TForm_SndGoods3::WaybillColumn, "DX1");
            QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        },
        true);
    window->N12->trigger();
    EXPECT_EQ(listed, QStringList{"UNPAID"});
    const QSqlRecord shipped = rows::record("zt_Trade", "ID", "UNPAID");
    EXPECT_EQ(shipped.value("bSnd").toInt(), 1);
    EXPECT_EQ(shipped.value("PostID").toString(), "DX1");
    EXPECT_EQ(shipped.value("TradeStatus").toString(), "收款发货");
    // A consignment does not touch the own stock, so A stays at 10, but the order no longer waits
    // for its piece: the order count falls from 5 to 4.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 4);
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", "UNPAID", "Event").toString(),
              "代销发货确认");
    QStringList left = keys(*window);
    left.sort();
    EXPECT_EQ(left, (QStringList{"PAID", "UNPAID"}));

    // A paid order is finished at once and leaves the list with the reload.
    window->ListView2->selectOnly(rowOf(*window, "PAID"));
    whenShown<TForm_SndGoods3>(
        [](TForm_SndGoods3 *dialog) { QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton); },
        true);
    window->N12->trigger();
    EXPECT_EQ(rows::orderValue("PAID", "TradeStatus").toString(), "交易完成");
    EXPECT_EQ(keys(*window), QStringList{"UNPAID"});
}

// Without a selected or ticked order N12 shows a message, whereas BitBtn2 does nothing silently in
// the same situation.
TEST_F(ShipConfirmationTest, ConsignmentNeedsAnOrderAndStopsAtAShippedOne)
{
    order("T1").number("JY-1").paid(false).add();
    order("T2").number("JY-2").paid(false).add();
    auto window = openBound();
    window->ListView2->selectionModel()->clearSelection();
    window->ListView2->setCurrentIndex(QModelIndex());
    window->N12->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有要操作的订单！"});

    folder.dialogs().clear();
    tick(*window, {"T1", "T2"});
    bool stillOpen = false;
    whenShown<TForm_SndGoods3>([&](TForm_SndGoods3 *dialog) {
        // Moves the second row's order to another stage while the dialog is open. The first row is
        // written before the batch gets there, so one shipment stands when the second row is
        // refused.
        Db::exec(MainConnStr, "UPDATE zt_Trade SET TradeStatus = '确认订单' WHERE ID = ?",
                 {ShipGrid::RowKey(dialog->StringGrid1, 1)});
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        stillOpen = dialog->isVisible();
    });
    window->N12->trigger();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(folder.dialogs().texts().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().endsWith("被删除或者无效，操作被取消！"));
    // The first order stays shipped (and listed, being unpaid); the other left the stage.
    ASSERT_EQ(keys(*window).size(), 1);
    EXPECT_EQ(rows::orderValue(keys(*window).at(0), "bSnd").toInt(), 1);
}

// Takes the way of the real program: RegisterShippingCommands first, then the menu action N63
// opens the window. openBound() is not used, because it would bind the commands itself and hide a
// missing registration.
TEST_F(ShipConfirmationTest, RegistrationBindsTheShipCommands)
{
    order("T1").add();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterShippingCommands(main);
    main.findChild<QAction *>("N63")->trigger();
    auto *window = qobject_cast<TForm_gatheringconsigment *>(main.activeChild());
    ASSERT_NE(window, nullptr);
    for (const QObject *control :
         std::initializer_list<const QObject *>{window->BitBtn2, window->N11, window->N12})
        EXPECT_TRUE(window->isBound(control)) << control->objectName().toStdString();
}

} // namespace
