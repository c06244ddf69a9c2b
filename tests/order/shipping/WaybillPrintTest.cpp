/*
 * Exercises waybill printing from the shipping list and from the overprint window. Ticked orders
 * are copied into the Express table of the local database, from which the report is rendered,
 * while print counters and log entries go to the main database. An order that is only selected
 * goes to TForm_PrintPackageBill instead, where the user confirms each print. Dialog answers, the
 * picked style and window callbacks are set up ahead of the click that uses them, because the
 * click runs the whole operation.
 */
#include "ShippingPrintSupport.h"
#include "ShippingWindowFixture.h"

#include "order/shipping/PrintPackageBill.h"
#include "order/shipping/WaybillBuffer.h"

#include <QLineEdit>
#include <QTest>

using namespace shipping_test;
using namespace shippingprint_test;

namespace waybillprinttest_detail {

const QString Stage = QStringLiteral("收款发货");

class WaybillPrintTest : public ShippingWindowTest
{
protected:
    void SetUp() override
    {
        ShippingWindowTest::SetUp();
        // Needs the fixture's folder, so it follows the base SetUp.
        installTemplates(folder);
    }
    void TearDown() override
    {
        ShippingWindowTest::TearDown();
        // Global settings survive the test, so the preview setting is put back for the next one.
        BaseSettings.SkipPreView = false;
    }

    // The sender used when an order's shop has no address of its own to send from. Tests that
    // check sender fields call it before printing or opening the window.
    static void seller()
    {
        Db::insertRow(MainConnStr, "zt_UserInfo",
                      {{"name", "卖家"},
                       {"Phone", "138"},
                       {"Adr", "卖家址"},
                       {"Zip", "100001"},
                       {"City", "北京"},
                       {"Province", "北京"},
                       {"Area", "东城"}});
    }
};

// Covers three ticked orders with different outcomes: A is sent from its shop, B was printed
// before and is declined, C falls back to the seller because its shop has bSndAdr 0. D is not
// ticked and must stay untouched.
TEST_F(WaybillPrintTest, RunOverTickedOrdersBuffersCountsAndPrintsInListOrder)
{
    seller();
    rows::shop("自有店")
        .linkman("店长")
        .tel("0571")
        .address("店址")
        .set("Zip", "310000")
        .set("bSndAdr", 1)
        .add();
    rows::shop("关闭店").linkman("不用").set("bSndAdr", 0).add();
    rows::order("A").stage(Stage).customer("买家A").shop("自有店").zip("1234567").total(12.5).add();
    rows::order("B").stage(Stage).customer("买家B").set("PrintExpressCHK", 1).add();
    rows::order("C").stage(Stage).customer("买家C").shop("关闭店").zip("123456").add();
    rows::order("D").stage(Stage).add();
    // A leftover from an earlier run; the buffer must be emptied first, or this row would be
    // printed along with the new orders.
    Db::insertRow(LocalConnStr, "Express", {{"TradeNO", "上一批"}});
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"D", "C", "B", "A"}));
    for (int row : {1, 2, 3})
        window->ListView2->rows()->setTicked(row, true);
    ASSERT_TRUE(window->BitBtn4->isEnabled());

    // Answers the reprint question, which comes up only for B as its counter is already 1. No
    // skips that order and lets the run go on with the others.
    folder.dialogs().answer(UserDialogs::Answer::No);
    pickWaybillStyle("EMS");
    window->BitBtn4->click();

    EXPECT_EQ(folder.dialogs().texts(), QStringList{"客户买家B的订单已经打印，确定重新打印吗？"});
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 1);
    // The declined order keeps its old count and gets no log entry.
    EXPECT_EQ(counter("B", "PrintExpressCHK"), 1);
    EXPECT_EQ(counter("C", "PrintExpressCHK"), 1);
    EXPECT_EQ(counter("D", "PrintExpressCHK"), 0);
    EXPECT_EQ(logCount("打印货运单", "A"), 1);
    EXPECT_EQ(logCount("打印货运单", "B"), 0);
    EXPECT_EQ(logCount("打印货运单", "C"), 1);

    const Db::Rows buffer = Db::select(LocalConnStr, "SELECT * FROM Express ORDER BY RecID");
    ASSERT_EQ(buffer.size(), 2);
    // Appended from the bottom of the list up.
    const QSqlRecord a = buffer.at(0), c = buffer.at(1);
    EXPECT_EQ(a.value("TradeNO").toString(), "A");
    EXPECT_EQ(a.value("SndMan").toString(), "店长");
    // A six-digit postcode is split over six one-digit fields, so 310000 puts 3 in the first.
    EXPECT_EQ(a.value("SndZip1").toString(), "3");
    EXPECT_EQ(a.value("RcvZip").toString(), "1234567");
    // A postcode of seven digits does not fit the six boxes: it is kept whole in RcvZip and the
    // boxes stay empty.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(a.value(QString("RcvZip%1").arg(i)).toString(), "") << i;
    EXPECT_EQ(a.value("GoodsValue_Small").toString(), "12.5");
    // The amount is stored both as digits and in Chinese capital numerals: 12.5 is twelve yuan and
    // five jiao.
    EXPECT_EQ(a.value("GoodsValue").toString(), "壹拾贰圆伍角");
    EXPECT_EQ(c.value("SndMan").toString(), "卖家");
    EXPECT_EQ(c.value("SndTel").toString(), "138");
    EXPECT_EQ(c.value("RcvZip6").toString(), "6");

    ASSERT_EQ(folder.reports().shown().size(), 1);
    const Report::RenderedReport &report = folder.reports().shown().first().report;
    EXPECT_EQ(report.pages.size(), 2);
    // Pages follow the list from the top, C before A, although the buffer holds A first.
    EXPECT_EQ(pageValues(report, "订单号："), (QStringList{"C", "A"}));
}

// Counting, logging and filling the buffer do not depend on a report being shown.
TEST_F(WaybillPrintTest, PickerCancelledOrTemplateMissingStillCountsTheOrders)
{
    rows::order("A").stage(Stage).add();
    Db::insertRow(MainConnStr, "reportSource",
                  {{"ReportName", "货运单"}, {"Style", "无文件"}, {"File", "没有.xml"}});
    auto window = open();
    window->ListView2->rows()->setTicked(0, true);

    // A null style stands for closing the picker without a choice.
    pickWaybillStyle(QString());
    window->BitBtn4->click();
    EXPECT_TRUE(folder.reports().shown().isEmpty());
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 1);
    EXPECT_EQ(logCount("打印货运单"), 1);
    EXPECT_EQ(expressRows(), 1);

    // The first run raised the counter to 1, so the second one has a reprint question to answer
    // before it gets to the missing template.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    pickWaybillStyle("无文件");
    window->N23->trigger(); // 打印 > 打印货运单
    EXPECT_EQ(folder.dialogs().lastText(), "该模板不存在");
    EXPECT_TRUE(folder.reports().shown().isEmpty());
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 2);
}

// Replaces the buffer with one that lacks GoodsValue_Small, then checks that a print run can write
// to it once the column has been added.
TEST_F(WaybillPrintTest, AnOldBufferGetsGoodsValueSmallOnce)
{
    Db::exec(LocalConnStr, "DROP TABLE Express");
    Db::exec(LocalConnStr, "CREATE TABLE Express (RecID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "SndCountry TEXT, SndProvince TEXT, SndCity TEXT, SndArea TEXT, "
                           "SndAdr TEXT, SndZip TEXT, SndTel TEXT, SndMan TEXT, RcvProvince TEXT, "
                           "RcvCity TEXT, RcvArea TEXT, RcvAdr TEXT, RcvZip TEXT, RcvTel TEXT, "
                           "RcvMan TEXT, SndZip1 TEXT, SndZip2 TEXT, SndZip3 TEXT, SndZip4 TEXT, "
                           "SndZip5 TEXT, SndZip6 TEXT, RcvZip1 TEXT, RcvZip2 TEXT, RcvZip3 TEXT, "
                           "RcvZip4 TEXT, RcvZip5 TEXT, RcvZip6 TEXT, Goods TEXT, GoodsValue TEXT, "
                           "CustomerID TEXT, Remark TEXT, TradeNO TEXT, Shop TEXT, Reserved1 TEXT, "
                           "Reserved2 TEXT, sTradeNO TEXT, RcvID TEXT)");
    EnsureExpressGoodsValueSmall();
    // The second call must find the column and leave the table alone; adding a column that exists
    // is an error in SQLite.
    EnsureExpressGoodsValueSmall();
    EXPECT_EQ(Db::columnNames(LocalConnStr, "Express").count("GoodsValue_Small"), 1);

    rows::order("A").stage(Stage).total(88).add();
    auto window = open();
    window->ListView2->rows()->setTicked(0, true);
    pickWaybillStyle("默认");
    window->BitBtn4->click();
    EXPECT_EQ(Db::scalar(LocalConnStr, "SELECT GoodsValue_Small FROM Express").toString(), "88");
    EXPECT_EQ(folder.reports().shown().size(), 1);
}

TEST_F(WaybillPrintTest, TheSelectedOrderGoesToTheOverprintWindowAndIsCountedWhateverHappens)
{
    // Links the order's shipping style to a template name through Reserved; the overprint window
    // is expected to come up with that template chosen.
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "邮政"}, {"Reserved", "邮政包裹详情单"}});
    rows::order("A")
        .stage(Stage)
        .customer("买家")
        .customerName("张三")
        .receiver("李四")
        .zip("310000")
        .shop("小店")
        .total(88)
        .weight(1200)
        .shippingStyle("邮政")
        .platformNumbers("P9")
        .set("RcvID", "PAY1")
        .set("PrintExpressCHK", 1)
        .add();
    auto window = open();

    // Both texts appear although the answer is Cancel, so the notice about differing names does
    // not stop the operation; the reprint question does, and the counter stays at 1.
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    window->BitBtn4->click();
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"当前交易的收货人和成交客户姓名不同，请注意！",
                           "该订单的货运单可能已经打印，还要继续打印吗？"}));
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 1);

    QStringList shown;
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    whenModal<TForm_PrintPackageBill>([&shown](TForm_PrintPackageBill *bill) {
        // The boxes are read while the window is open and compared after it has closed. The first
        // holds the customer, not the customer name 张三.
        shown = QStringList{bill->suiEdit9->text(),
                            bill->Edit1->text(),
                            bill->Edit4->text(),
                            bill->Edit10->text(),
                            bill->suiEdit14->text(),
                            bill->suiEdit12->text(),
                            bill->suiEdit11->text(),
                            bill->suiEdit13->text(),
                            bill->suiEdit15->text(),
                            bill->suiEdit16->text(),
                            bill->suiComboBox1->currentText()};
        bill->BitBtn2->click();
    });
    window->BitBtn4->click();
    EXPECT_EQ(shown, (QStringList{"买家", "李四", "310000", "捌拾捌圆整", "88", "小店", "A", "1200",
                                  "P9", "PAY1", "邮政包裹详情单"}));
    EXPECT_TRUE(folder.reports().shown().isEmpty());
    // Closing the window without printing still raises the counter from 1 to 2 and writes the log
    // entry; the cancelled attempt before it wrote none.
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 2);
    EXPECT_EQ(logCount("打印货运单"), 1);
}

// Opened without an order, the window leaves the receiver empty and takes the sender from the
// seller's record.
TEST_F(WaybillPrintTest, OverprintFromTheMenuFillsTheSenderAndPrintsEachConfirm)
{
    seller();
    TForm_PrintPackageBill bill;
    bill.show();
    EXPECT_EQ(bill.Edit1->text(), "");
    EXPECT_EQ(bill.Edit3->text(), "");
    EXPECT_EQ(bill.Edit5->text(), "卖家");
    EXPECT_EQ(bill.Edit6->text(), "138");
    EXPECT_EQ(bill.suiEdit5->text(), "东城");
    EXPECT_EQ(bill.suiComboBox1->currentText(), "默认");
    EXPECT_EQ(bill.suiComboBox1->count(), 3);

    // Enter moves on from the boxes that have a next one.
    struct Move
    {
        QLineEdit *from;
        QWidget *to;
    };
    for (const Move &move : {Move{bill.Edit5, bill.suiEdit4}, Move{bill.Edit1, bill.suiEdit7},
                             Move{bill.Edit6, bill.Edit9}, Move{bill.suiEdit15, bill.BitBtn1},
                             Move{bill.suiEdit16, bill.BitBtn1}}) {
        // Qt reports a focus widget only for the active window, so the window is activated before
        // each key press.
        QApplication::setActiveWindow(&bill);
        move.from->setFocus();
        QTest::keyClick(move.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), move.to) << move.from->objectName().toStdString();
    }
    EXPECT_TRUE(bill.isVisible());
    // Enter in the last boxes only moves the focus to the print button; it must neither print nor
    // close the window.
    EXPECT_TRUE(folder.reports().shown().isEmpty());

    bill.Edit1->setText("收件人");
    bill.Edit4->setText("12345");
    bill.Edit8->setText("654321");
    bill.BitBtn1->click();
    bill.suiComboBox1->setEditText("EMS");
    bill.BitBtn1->click();
    EXPECT_TRUE(bill.isVisible());
    ASSERT_EQ(folder.reports().shown().size(), 2);
    // Two reports were shown but one row is left, so each confirm replaces the buffer instead of
    // adding to it.
    EXPECT_EQ(expressRows(), 1);
    const QSqlRecord row = Db::select(LocalConnStr, "SELECT * FROM Express").value(0);
    EXPECT_EQ(row.value("RcvMan").toString(), "收件人");
    // Five digits do not fill six boxes, so the receiver's stay empty, while the sender's 654321
    // is split.
    EXPECT_EQ(row.value("RcvZip1").toString(), "");
    EXPECT_EQ(row.value("SndZip1").toString(), "6");
    // Columns the window has no value for stay NULL rather than becoming empty strings.
    EXPECT_TRUE(row.value("SndCountry").isNull());
    EXPECT_TRUE(row.value("Reserved1").isNull());

    // The style box accepts typed text, so a name without a template can get this far; it is
    // refused with a message and the number of reports stays at 2.
    bill.suiComboBox1->setEditText("没有的样式");
    bill.BitBtn1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "该模板不存在");
    EXPECT_EQ(folder.reports().shown().size(), 2);
}

// A shop with bSndAdr set replaces the seller as sender; a name with no shop record falls back to
// the seller but is still shown in the shop box.
TEST_F(WaybillPrintTest, AShopWithItsOwnAddressIsTheSender)
{
    seller();
    rows::shop("店").linkman("店长").tel("0571").set("bSndAdr", 1).add();
    struct Case
    {
        const char *shop;
        const char *sender;
    };
    for (const Case &c : {Case{"店", "店长"}, Case{"别的店", "卖家"}}) {
        TForm_PrintPackageBill bill;
        // Set before show, because the sender boxes are filled according to the shop as the window
        // opens.
        bill.ShopName = QString::fromUtf8(c.shop);
        bill.show();
        EXPECT_EQ(bill.Edit5->text(), QString::fromUtf8(c.sender)) << c.shop;
        EXPECT_EQ(bill.suiEdit12->text(), QString::fromUtf8(c.shop));
    }
}

} // namespace waybillprinttest_detail
