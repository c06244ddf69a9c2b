/*
 * Drives the dialog that ships one order: it shows the packing list and the order's shipping
 * values, counts scanned barcodes, works out the weight, sends a notice and hands the entered
 * values back on OK. Each test starts from the same order T1 in a temporary program folder, fills
 * the dialog's public fields as a caller would and operates its widgets. Messages and questions go
 * to the folder's dialogs, which record them and give prepared answers. OK only sets the result
 * fields and Confirmed, whereas the notice button and edits in the packing list write to the
 * database.
 */
#include "core/AppGlobals.h"
#include "order/shipping/PackingListModel.h"
#include "order/shipping/ShipGrid.h"
#include "order/shipping/SndGoods.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One order of the shipping stage: A×3 plain and a bundle K (A×2, B×1) of 2, stock A 10, B 10.
class SndGoodsTest : public ::testing::Test
{
protected:
    // Fills the database for all tests. The order's lines unfold to A 3, A 4 and B 2, and the
    // numbers below (stock, weights, barcodes) are what the tests calculate with.
    void SetUp() override
    {
        rows::goods("A").stock(10).barcode("690001").weight(100).add();
        rows::goods("B").stock(10).barcode("690002").weight(50).add();
        // Z has a barcode but is not part of the order, so scanning it gives a different message
        // from an unknown barcode.
        rows::goods("Z").barcode("690009").add();
        rows::bundle("K").part("A", 2).part("B", 1).add();
        rows::customer("buyer").email("buyer@x.cn").add();
        rows::courier("顺丰");
        // The flag marks a courier that is settled monthly; OK passes it on as MonthlyPostage.
        rows::courier("月结快递", true);
        rows::package("纸箱", 1);
        // Gives the package its own weight, which the weight calculation adds to that of the
        // goods.
        Db::exec(MainConnStr, "UPDATE zt_packageList SET weight = 30");
        rows::order("T1")
            .customer("buyer")
            .stage("收款发货")
            .line(rows::line("A", 3))
            .line(rows::line("K", 2).bundle().remark("套装"))
            .add();
    }
    // The opener is shared by the process, so it is removed here, where it also happens after a
    // test that stopped at a failed ASSERT.
    void TearDown() override { Openers::noticeMail().uninstall(); }

    // Opens the dialog as a caller does. The public fields carry the input, so they are set before
    // show(); after OK the same fields hold the result.
    std::unique_ptr<TForm_SndGoods> open(bool notYetShipped = true)
    {
        auto dialog = std::make_unique<TForm_SndGoods>();
        dialog->TradeID = "T1";
        dialog->TradeNO = "T1";
        dialog->CustomerID = "buyer";
        dialog->ShopName = "小店";
        dialog->ActualPostage = "8";
        dialog->ShipRemark = "易碎";
        dialog->ShipStyle = "顺丰";
        dialog->WaybillNo = "SF001";
        dialog->PackageName = "纸箱";
        dialog->ParcelWeight = "500";
        dialog->NotYetShipped = notYetShipped;
        dialog->show();
        // QApplication::focusWidget() looks in the active window, so the focus checks need the
        // dialog to be active.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

    // Sends real key events instead of setting the text, so handlers for typed input run as well.
    // An empty text just clears the box.
    static void type(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }

    // Acts like a barcode scanner: the whole code arrives in the box and Enter follows.
    static void scan(TForm_SndGoods &dialog, const QString &barcode)
    {
        dialog.suiEdit3->setText(barcode);
        QTest::keyClick(dialog.suiEdit3, Qt::Key_Return);
    }

    // As a member it is built anew for each test, before SetUp writes its rows, and is still there
    // during TearDown.
    TestProgramFolder folder;
};

TEST_F(SndGoodsTest, ShowsThePackingListAndTheOrdersValues)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "发货出库");
    PackingListModel *list = dialog->packingList();
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->headerData(PackingListModel::CheckColumn, Qt::Horizontal).toString(), "校验量");
    // The bundle is shown as its parts, each multiplied by the 2 bundles ordered: A 2×2 = 4 and B
    // 1×2 = 2. The parts take over the bundle's remark, and A from the bundle is not merged with
    // the plain A.
    const QStringList expected[] = {
        {"A", "3", "0", ""}, {"A", "4", "0", "套装"}, {"B", "2", "0", "套装"}};
    for (int row = 0; row < 3; ++row) {
        const QStringList shown{list->index(row, PackingListModel::NoColumn).data().toString(),
                                list->index(row, PackingListModel::CountColumn).data().toString(),
                                list->index(row, PackingListModel::CheckColumn).data().toString(),
                                list->index(row, PackingListModel::RemarkColumn).data().toString()};
        EXPECT_EQ(shown, expected[row]) << row;
    }
    EXPECT_FALSE(list->flags(list->index(0, PackingListModel::NoColumn)) & Qt::ItemIsEditable);
    // Edits are stored at once; a quantity that is not a number is refused.
    EXPECT_TRUE(list->setData(list->index(0, PackingListModel::CountColumn), "2.5"));
    // A refused edit shows a message and returns false; the old value 0 stays, as the stored list
    // confirms below.
    EXPECT_FALSE(list->setData(list->index(0, PackingListModel::CheckColumn), "x"));
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"校验量必须是数字！"});
    folder.dialogs().clear();
    // Reads the list back from storage, which shows that the edit was written without waiting for
    // OK.
    EXPECT_DOUBLE_EQ(ReadTradePackage().at(0).count, 2.5);
    EXPECT_DOUBLE_EQ(ReadTradePackage().at(0).checkedCount, 0);
    EXPECT_TRUE(list->flags(list->index(0, PackingListModel::CountColumn)) & Qt::ItemIsEditable);

    EXPECT_EQ(dialog->DateTimePicker1->date(), QDate(2012, 3, 19));
    EXPECT_EQ(dialog->suiNumberEdit1->text(), "8");
    EXPECT_EQ(dialog->suiEdit1->text(), "SF001");
    EXPECT_EQ(dialog->suiComboBox1->currentText(), "顺丰");
    EXPECT_EQ(dialog->suiComboBox3->currentText(), "纸箱");
    EXPECT_EQ(dialog->suiEdit2->text(), "500");
    EXPECT_EQ(dialog->suiMemo1->toPlainText(), "易碎");
    EXPECT_TRUE(dialog->BitBtn1->isEnabled());
    EXPECT_FALSE(dialog->BitBtn3->isEnabled()); // no notice mail window installed
    EXPECT_EQ(QApplication::focusWidget(), dialog->suiEdit1);

    // The courier list is read at the first drop-down and kept; the text stays.
    EXPECT_EQ(dialog->suiComboBox1->count(), 0);
    dialog->suiComboBox1->fillList();
    EXPECT_EQ(dialog->suiComboBox1->count(), 2);
    EXPECT_EQ(dialog->suiComboBox1->currentText(), "顺丰");
    // This courier is added after the list has been filled, so the count stays at 2 if the second
    // drop-down does not read the table again.
    rows::courier("新快递");
    dialog->suiComboBox1->fillList();
    EXPECT_EQ(dialog->suiComboBox1->count(), 2);
}

// Every packing column up to 校验量 shows whole, caption and values, without scrolling, and
// the dialog still fits the smallest screen the program is made for (1366×768).
TEST_F(SndGoodsTest, PackingColumnsShowWholeUpToTheCheckedCount)
{
    // A long goods number, name and spec put the column widths to the test. The line has to be
    // added before open(), which loads the packing list.
    rows::goods("LONGNO-261213").name("日系毛呢外套").spec("黑色/XXL").add();
    rows::line("LONGNO-261213", 100).name("日系毛呢外套").spec("黑色/XXL").addTo("T1");
    auto dialog = open();
    // Lets pending layout events run first, because widths read before that may not be final.
    QCoreApplication::processEvents();
    QTableView *grid = dialog->DBGrid1;
    const QFontMetrics metrics = grid->fontMetrics();
    const int visible = grid->viewport()->width();
    for (int column = PackingListModel::NoColumn; column <= PackingListModel::CheckColumn;
         ++column) {
        const QString caption =
            grid->model()->headerData(column, Qt::Horizontal).toString();
        int widest = metrics.horizontalAdvance(caption);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(
                                      grid->model()->index(row, column).data().toString()));
        // Allows 6 pixels beyond the widest text, caption included, so no cell is cut off.
        EXPECT_GE(grid->columnWidth(column), widest + 6) << caption.toStdString();
        // The column's right edge must lie inside the viewport, measured without scrolling.
        EXPECT_LE(grid->columnViewportPosition(column) + grid->columnWidth(column), visible)
            << caption.toStdString();
    }
    EXPECT_LE(dialog->width(), 1366);
    EXPECT_LE(dialog->height(), 768);
}

// Follows edited values through OK into the public fields. The courier is the one settled monthly,
// so MonthlyPostage must become true. Line breaks in the remark are handed back as "\r\n", and an
// empty weight is accepted and stays empty.
TEST_F(SndGoodsTest, OkHandsBackTheValues)
{
    auto dialog = open();
    dialog->suiComboBox1->setEditText("月结快递");
    type(dialog->suiEdit1, "SF002");
    dialog->suiMemo1->setPlainText("轻放\n朝上");
    type(dialog->suiEdit2, "");
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    // With valid values OK asks nothing. If it does, the text is printed to show which check
    // stopped it.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty()) << folder.dialogs().lastText().toStdString();
    EXPECT_TRUE(dialog->Confirmed);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ShipDate, "2012-03-19");
    EXPECT_EQ(dialog->ShipStyle, "月结快递");
    EXPECT_TRUE(dialog->MonthlyPostage);
    EXPECT_EQ(dialog->WaybillNo, "SF002");
    EXPECT_EQ(dialog->ActualPostage, "8");
    EXPECT_EQ(dialog->PackageName, "纸箱");
    EXPECT_EQ(dialog->ParcelWeight, "");
    EXPECT_EQ(dialog->ShipRemark, "轻放\r\n朝上");
}

// Runs OK over good and bad input. Postage of 0 and 100 passes unasked, 150 and -1 bring up a
// question that the user can overrule, and text that is not a number is refused outright, as are
// an empty waybill and an empty courier.
TEST_F(SndGoodsTest, OkChecksInOrder)
{
    const struct
    {
        const char *what;
        const char *postage, *waybill, *courier, *weight;
        QList<UserDialogs::Answer> answers;
        QStringList shown; // messages and questions, in order
        bool confirmed;
        // The postage box after the click: an empty box is filled with "0", and other texts stay
        // as typed.
        const char *postageAfter;
    } cases[] = {
        {"ordinary postage", "100", "SF1", "顺丰", "1", {}, {}, true, "100"},
        {"zero postage", "0", "SF1", "顺丰", "1", {}, {}, true, "0"},
        {"empty postage", "", "SF1", "顺丰", "1", {}, {}, true, "0"},
        {"high postage, go on",
         "150",
         "SF1",
         "顺丰",
         "1",
         {UserDialogs::Answer::Yes},
         {"邮资可能不正常，确定继续吗？"},
         true,
         "150"},
        {"high postage, stop",
         "150",
         "SF1",
         "顺丰",
         "1",
         {UserDialogs::Answer::No},
         {"邮资可能不正常，确定继续吗？"},
         false,
         "150"},
        {"negative postage",
         "-1",
         "SF1",
         "顺丰",
         "1",
         {UserDialogs::Answer::No},
         {"邮资可能不正常，确定继续吗？"},
         false,
         "-1"},
        {"postage not a number", "abc", "SF1", "顺丰", "1", {}, {"邮资必须是数字！"}, false, "abc"},
        {"no waybill",
         "5",
         "",
         "顺丰",
         "1",
         {},
         {"包裹单号(快递单号)不能为空！\r\n         请填写！"},
         false,
         "5"},
        {"no courier",
         "5",
         "SF1",
         "",
         "1",
         {},
         {"发货方式(快递公司)不能为空！\r\n        请选择！"},
         false,
         "5"},
        {"weight not a number",
         "5",
         "SF1",
         "顺丰",
         "abc",
         {},
         {"重量(克)必须是数字！"},
         false,
         "5"},
        // A courier that is not in the list is taken, and not settled monthly.
        {"unknown courier", "5", "SF1", "别家", "1", {}, {}, true, "5"},
    };
    // Every case works on the same order T1. That is possible because OK does not mark it as
    // shipped; otherwise the case after a confirmed one would be refused.
    for (const auto &c : cases) {
        auto dialog = open();
        folder.dialogs().clear();
        // The answers are queued before the click, since the question is asked and answered while
        // the click is being handled.
        for (UserDialogs::Answer answer : c.answers)
            folder.dialogs().answer(answer);
        dialog->suiNumberEdit1->setText(c.postage);
        dialog->suiEdit1->setText(c.waybill);
        dialog->suiComboBox1->setEditText(c.courier);
        dialog->suiEdit2->setText(c.weight);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), c.shown) << c.what;
        EXPECT_EQ(dialog->Confirmed, c.confirmed) << c.what;
        // Only a confirmed dialog closes; after a refusal it stays open so that the input can be
        // corrected.
        EXPECT_EQ(dialog->isVisible(), !c.confirmed) << c.what;
        EXPECT_EQ(dialog->suiNumberEdit1->text(), c.postageAfter) << c.what;
        // No case uses the monthly courier, and an unknown one counts as not monthly.
        EXPECT_FALSE(dialog->MonthlyPostage) << c.what;
    }
}

// The order changes while the dialog is open, so OK has to read it again and not rely on what it
// was given at the start.
TEST_F(SndGoodsTest, OkRefusesAnOrderGoneOrShippedMeanwhile)
{
    const struct
    {
        // The updates build on each other. The second resets bSnd to 0, so that the stage alone is
        // the reason for its refusal.
        const char *update;
        const char *message;
    } cases[] = {
        {"UPDATE zt_Trade SET bSnd = 1", "订单已经发货，操作被取消！"},
        {"UPDATE zt_Trade SET bSnd = 0, TradeStatus = '确认订单'",
         "订单被删除或者无效，操作被取消！"},
        {"DELETE FROM zt_Trade", "订单被删除或者无效，操作被取消！"},
    };
    for (const auto &c : cases) {
        auto dialog = open();
        folder.dialogs().clear();
        // Comes after open(), so the dialog still takes the order for one that can be shipped.
        Db::exec(MainConnStr, c.update);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message}) << c.update;
        EXPECT_FALSE(dialog->Confirmed) << c.update;
    }
}

// Counts of the same goods are added up over the packing list before they are compared with the
// stock. With 6 of A, the lines of 3 and 4 would each pass alone, but together they need 7. B
// needs 2 of 10, so only A is named.
TEST_F(SndGoodsTest, StockIsCheckedPerGoodsOverThePackingList)
{
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock = 6 WHERE GoodsNO = 'A'");
    {
        // A 3 plain and A 4 in the bundle is more than 6.
        auto dialog = open();
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(),
                  QStringList{"A:该商品库存不足或者不存在，出库失败，操作被取消。\r"
                              "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”"});
        EXPECT_FALSE(dialog->Confirmed);
        EXPECT_FALSE(dialog->CheckPackingStock());
    }
    // With this setting the stock is not looked at, so even an order whose goods no longer exist
    // can be shipped.
    BaseSettings.bCloseStock = true;
    Db::exec(MainConnStr, "DELETE FROM zt_Goods");
    auto dialog = open();
    EXPECT_TRUE(dialog->CheckPackingStock());
    folder.dialogs().clear();
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialog->Confirmed);
}

TEST_F(SndGoodsTest, ScansCountAndTellWhatTheyCannotCount)
{
    auto dialog = open();
    // One scan more than the 2 pieces of B in the order, so the checked count goes above the
    // quantity without a message.
    for (int i = 0; i < 3; ++i)
        scan(*dialog, "690002");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(dialog->packingList()->index(2, PackingListModel::CheckColumn).data().toString(),
              "3");
    // The grid moves to the row that was counted.
    EXPECT_EQ(dialog->DBGrid1->currentIndex().row(), 2);
    // An accepted code is cleared so that the next scan starts in an empty box.
    EXPECT_TRUE(dialog->suiEdit3->text().isEmpty());

    // Z exists in the catalogue but not in this order: its code stays in the box, unlike that of
    // the unknown goods below, which is cleared.
    scan(*dialog, "690009");
    EXPECT_EQ(folder.dialogs().lastText(), "该订单中没有条码对应的货品！");
    EXPECT_EQ(dialog->suiEdit3->text(), "690009");
    scan(*dialog, "NOSUCH");
    EXPECT_EQ(folder.dialogs().lastText(), "该条码的商品不存在，请在商品目录增加！");
    EXPECT_TRUE(dialog->suiEdit3->text().isEmpty());
    // Enter in the barcode box never takes OK.
    EXPECT_TRUE(dialog->isVisible());

    // Counts above the quantity do not hold OK back.
    folder.dialogs().clear();
    // Checked counts do not have to match the quantities: B is over, both A rows are at 0, and OK
    // still goes through.
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialog->Confirmed);
}

// Enter moves the focus from field to field and ends on OK, or on BitBtn2 for an order already
// shipped, where OK is disabled and cannot take the focus. Reaching a button does not press it.
TEST_F(SndGoodsTest, EnterWalksTheShippingFields)
{
    for (bool notShipped : {true, false}) {
        auto dialog = open(notShipped);
        const QList<QWidget *> chain{dialog->suiComboBox1, dialog->suiEdit1, dialog->suiComboBox3,
                                     dialog->suiNumberEdit1, dialog->suiEdit2};
        for (int i = 0; i < chain.size(); ++i) {
            // Each step sets its own starting focus, so one broken link does not make the steps
            // after it fail too.
            chain.at(i)->setFocus();
            QTest::keyClick(chain.at(i), Qt::Key_Return);
            QWidget *next = i + 1 < chain.size() ? chain.at(i + 1)
                            : notShipped         ? static_cast<QWidget *>(dialog->BitBtn1)
                                                 : dialog->BitBtn2;
            EXPECT_EQ(QApplication::focusWidget(), next) << i << notShipped;
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->Confirmed);
    }
}

// The calculated weight replaces the 500 the dialog was opened with. A bundle weighs the sum of
// its parts, here 250 for one K.
TEST_F(SndGoodsTest, WeightIsThePackageAndTheGoods)
{
    auto dialog = open();
    QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    // 纸箱 30 + A 3×100 + K 2×(2×100 + 50)
    EXPECT_EQ(dialog->suiEdit2->text(), "830");
}

// The notice button first saves the entered values to the order, then opens the mail window with a
// filled request and logs the event. The order is not shipped by this, and the dialog stays open.
TEST_F(SndGoodsTest, NoticeStoresTheValuesOpensTheMailWindowAndLogs)
{
    QList<Openers::NoticeMail> requests;
    // The callback takes the place of the mail window. Checking the order inside it proves that
    // the values were saved before the window opened, which a check after the click could not
    // tell.
    Openers::noticeMail().install([&](QWidget *, Openers::NoticeMail &request) {
        // The order holds the typed values by the time the mail is written.
        EXPECT_EQ(rows::orderValue(request.TradeID, "PostID").toString(), "SF009");
        requests.append(request);
    });
    // The opener is installed first, because the dialog enables BitBtn3 only when there is a mail
    // window to open.
    auto dialog = open();
    EXPECT_TRUE(dialog->BitBtn3->isEnabled());
    // A cleared postage is stored as 0 in PostFee2.
    dialog->suiNumberEdit1->clear();
    type(dialog->suiEdit1, "SF009");
    QTest::mouseClick(dialog->BitBtn3, Qt::LeftButton);
    // Stops the test if no request came, because the lines below read the first one.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).TemplateCode, "FHTZ");
    EXPECT_EQ(requests.at(0).MailSubject, "来自“小店”的发货通知");
    // The address is not among the dialog's fields; it comes from the customer row written in
    // SetUp.
    EXPECT_EQ(requests.at(0).MailTo, "buyer@x.cn");
    EXPECT_EQ(requests.at(0).TradeID, "T1");
    const QSqlRecord order = rows::record("zt_Trade", "ID", "T1");
    EXPECT_DOUBLE_EQ(order.value("PostFee2").toDouble(), 0);
    EXPECT_EQ(order.value("sndTime").toString(), "2012-03-19");
    EXPECT_EQ(order.value("Remark").toString(), "易碎");
    EXPECT_EQ(order.value("sndStyle").toString(), "顺丰");
    // Sending a notice must leave the order unshipped.
    EXPECT_EQ(order.value("bSnd").toInt(), 0);
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", "T1", "Event").toString(), "发货通知");
    EXPECT_TRUE(dialog->isVisible());
}

// For a shipped order the notice still opens the mail window and writes its log row, but the
// values typed in the dialog must not reach the order.
TEST_F(SndGoodsTest, AShippedOrderCannotBeConfirmedAndItsNoticeOnlyLogs)
{
    // "OLD" is set so that an overwritten waybill number would be noticed after "NEW" is typed.
    Db::exec(MainConnStr, "UPDATE zt_Trade SET bSnd = 1, PostID = 'OLD'");
    int opened = 0;
    Openers::noticeMail().install([&](QWidget *, Openers::NoticeMail &) { ++opened; });
    auto dialog = open(false);
    EXPECT_FALSE(dialog->BitBtn1->isEnabled());
    type(dialog->suiEdit1, "NEW");
    QTest::mouseClick(dialog->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rows::orderValue("T1", "PostID").toString(), "OLD");
    EXPECT_EQ(rows::countRows("zt_TradeLog"), 1);
    // BitBtn2 closes the dialog as rejected and leaves Confirmed false.
    QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(dialog->Confirmed);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

} // namespace
