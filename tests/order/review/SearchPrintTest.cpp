/*
 * Runs the print commands of the order search window in a test program folder and checks what they
 * leave behind: dialogs, rendered reports, counters and log entries in the main database, and
 * waybill rows in the local one. A test seeds orders, opens the window, queues dialog answers and
 * any waybill style, and only then triggers the action, because the boxes come up while it runs.
 * AppendWaybillRow is also called directly, to check one row at a time. Settings and operator name
 * are process-wide, so a test that changes them needs them put back.
 */
#include "ReviewWindowFixture.h"

#include "catalogue/SelExpressModal.h"
#include "core/AppGlobals.h"
#include "order/registration/TradeCode.h"
#include "order/review/SearchPrinting.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "support/PrintSupport.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace searchprinttest_detail {

using namespace print_test;

// The shipped templates of the printed papers in the test's Report folder.
void installTemplates(const TestProgramFolder &folder)
{
    installReportTemplates(folder,
                           {"发货单.xml", "货运单.xml", "货运单-EMS.xml", "现款销售单.xml"});
}

class SearchPrintTest
    : public review_test::ReviewWindowTest<TForm_TradeSearch, testkit::Browser::Own>
{
protected:
    void SetUp() override
    {
        ReviewWindowTest::SetUp();
        installTemplates(folder);
    }
    void TearDown() override
    {
        ReviewWindowTest::TearDown();
        // These outlive the test object, so leftovers would reach the next test: SkipPreView would
        // print where a preview is expected, and an opener left installed would call a handler
        // whose captured locals are gone.
        Openers::packageBill().uninstall();
        BaseSettings.SkipPreView = false;
        BaseSettings.SndBillOrder.clear();
        CurrentOperator.clear();
    }
};

TEST_F(SearchPrintTest, DeliveryNotesOfTickedOrdersCountEachAndBecomeTheListQuery)
{
    rows::goods("G1").add();
    rows::order("A").customerName("张三").receiver("李四").line(rows::line("G1", 1)).add();
    // B starts at 1 and must end at 2, which tells an increment from a plain set to 1.
    rows::order("B").set("PrintSndBillCHK", 1).add();
    rows::order("C").add();
    rows::order("D").add();
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"D", "C", "B", "A"}));
    for (int row : {1, 2, 3})
        window->ListView2->rows()->setTicked(row, true);

    window->N10->trigger();

    // Ticked orders get neither the receiver warning nor the reprint question.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty())
        << folder.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(counter("A", "PrintSndBillCHK"), 1);
    EXPECT_EQ(counter("B", "PrintSndBillCHK"), 2);
    EXPECT_EQ(counter("C", "PrintSndBillCHK"), 1);
    EXPECT_EQ(counter("D", "PrintSndBillCHK"), 0);
    for (const char *id : {"A", "B", "C"})
        EXPECT_EQ(counter(id, "bPackage"), 1) << id;
    EXPECT_EQ(counter("D", "bPackage"), 0);
    EXPECT_EQ(logCount("打印发货单"), 3);

    ASSERT_EQ(folder.reports().shown().size(), 1);
    const auto &shown = folder.reports().shown().first();
    // With SkipPreView off the report is only previewed, yet the counters and the log have already
    // moved: they don't wait for paper.
    EXPECT_FALSE(shown.printed);
    // The pages follow the list from the top, C, B, A, while the refresh below gives A, B, C: the
    // list query the print leaves behind has an order of its own.
    EXPECT_EQ(pageValues(shown.report, "订单编号："), (QStringList{"C", "B", "A"}));
    EXPECT_TRUE(allTexts(shown.report).contains("G1品名"));

    // The refresh runs whatever query the list now holds. D is missing from the result because
    // printing replaced the opening query with one for the ticked orders.
    window->Label7->click(); // 刷新
    EXPECT_EQ(keys(*window), (QStringList{"A", "B", "C"}));
}

// The current order's delivery note: its warning, its reprint question, and the mends for a
// missing template or a vanished order.
TEST(SearchPrintCurrentOrderTest, DeliveryNoteOfTheCurrentOrder)
{
    const QString differ = "当前交易的收货人和成交客户姓名不同，请注意！";
    const QString again = "该订单的货运单可能已经打印，还要继续打印吗？";
    // One run with a single current order whose customer is 张三. An answer is queued only where the
    // reprint question is due; countAfter is -1 where the order is gone and has no counter to
    // read.
    struct Case
    {
        const char *name;
        QString receiver;
        int printedBefore;
        std::optional<UserDialogs::Answer> answer;
        bool removeTemplate;
        bool removeOrder;
        QStringList shown;
        int countAfter;
        bool prints;
    };
    // With receiver 别人 and a count of 2, the warning comes first, then the question, and Ok takes
    // the count to 3. The missing-template case also has a differing receiver but shows just the
    // template message, so the template is checked before the warning.
    const QList<Case> cases = {
        {"receiver differs", "别人", 0, std::nullopt, false, false, {differ}, 1, true},
        {"reprint cancelled",
         "张三",
         1,
         UserDialogs::Answer::Cancel,
         false,
         false,
         {again},
         1,
         false},
        {"reprint confirmed",
         "别人",
         2,
         UserDialogs::Answer::Ok,
         false,
         false,
         {differ, again},
         3,
         true},
        {"template missing", "别人", 0, std::nullopt, true, false, {"该模板不存在"}, 0, false},
        {"order vanished", "张三", 0, std::nullopt, false, true, {"订单不存在!"}, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestProgramFolder folder;
        installTemplates(folder);
        rows::order("A")
            .customerName("张三")
            .receiver(c.receiver)
            .set("PrintSndBillCHK", c.printedBefore)
            .add();
        TForm_TradeSearch window;
        window.show();
        ASSERT_EQ(window.ListView2->currentKey(), "A");
        const BoundSql listQuery = window.ListView2->PageSql();
        // The template or the order is removed only after the window has loaded, so the list still
        // has A as its current key when the print looks for it.
        if (c.removeTemplate)
            ASSERT_TRUE(QFile::remove(folder.filePath("Report/发货单.xml")));
        if (c.removeOrder)
            Db::exec(MainConnStr, "DELETE FROM zt_Trade WHERE ID='A'");
        if (c.answer)
            folder.dialogs().answer(*c.answer);

        window.N10->trigger();

        EXPECT_EQ(folder.dialogs().texts(), c.shown);
        EXPECT_EQ(folder.reports().shown().size(), c.prints ? 1 : 0);
        if (c.countAfter >= 0) {
            EXPECT_EQ(counter("A", "PrintSndBillCHK"), c.countAfter);
            EXPECT_EQ(counter("A", "bPackage"), c.prints ? 1 : 0);
        }
        EXPECT_EQ(logCount("打印发货单"), c.prints ? 1 : 0);
        if (!c.prints)
            EXPECT_EQ(window.ListView2->PageSql().sql, listQuery.sql);
    }
}

TEST(SearchPrintLinesTest, DeliveryNoteLinesFollowTheSettingAndSkipPreviewPrints)
{
    // The same three lines are printed under different settings: 货品仓位 gives G2, G1, G3 and 货品编号
    // gives G1, G2, G3.
    const QList<PickingOrderCase> cases = {
        {"货品仓位", false, {"G2", "G1", "G3"}},
        {"货品编号", true, {"G1", "G2", "G3"}},
        {"", true, {"G3", "G1", "G2"}},
    };
    for (const PickingOrderCase &c : cases) {
        SCOPED_TRACE(c.setting);
        TestProgramFolder folder;
        installTemplates(folder);
        orderWithPlacedLines("A").add();
        expectPickingOrder(folder, c, [] {
            TForm_TradeSearch window;
            window.show();
            window.N10->trigger();
        });
    }
    // This test has no fixture to clean up after it, so the two globals are reset by hand.
    BaseSettings.SndBillOrder.clear();
    BaseSettings.SkipPreView = false;
}

// Follows an order into its Express row: the sender comes from the shop when its bSndAdr is 1,
// otherwise from the first zt_UserInfo row, and a postcode is split over the six digit columns
// only when it has exactly six characters.
TEST_F(SearchPrintTest, WaybillRowsTakeTheOrderTheSenderAndTheCapitalAmount)
{
    CurrentOperator = "老王";
    rows::shop("自有地址店")
        .linkman("店长")
        .tel("0571-1")
        .address("店址")
        .set("Zip", "310000")
        .set("Province", "浙江")
        .set("bSndAdr", 1)
        .add();
    rows::shop("无地址店").linkman("不用").set("Zip", "999999").add();
    Db::insertRow(MainConnStr, "zt_UserInfo",
                  {{"name", "卖家"},
                   {"Phone", "138"},
                   {"Adr", "卖家址"},
                   {"Zip", "1000001"},
                   {"City", "北京"},
                   {"Province", "北京"},
                   {"Area", "东城"}});
    Db::insertRow(MainConnStr, "zt_UserInfo", {{"name", "第二行"}});
    struct Case
    {
        const char *id;
        const char *shop;
        const char *zip;
        QStringList rcvDigits;
        QString sndMan;
        QStringList sndDigits;
    };
    const QStringList none(6, QString());
    // Z6 has six digits and its shop's 310000, so both sides split. 12345 and 1234567 miss the
    // length by one either way, and the seller's 1000001 has seven, so those sides stay blank.
    const QList<Case> cases = {
        {"Z6",
         "自有地址店",
         "123456",
         {"1", "2", "3", "4", "5", "6"},
         "店长",
         {"3", "1", "0", "0", "0", "0"}},
        {"Z5", "无地址店", "12345", none, "卖家", none},
        {"Z7", "", "1234567", none, "卖家", none},
    };
    for (const Case &c : cases)
        rows::order(c.id)
            .shop(c.shop)
            .zip(c.zip)
            .receiver("收件人")
            .phone("139")
            .total(1005.3)
            .weight(750)
            .remark("轻放")
            .platformNumbers("P1")
            .add();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // The result isn't a count of rows: it's 1 here and also for the unknown order further
        // down, which writes nothing, and 0 when the reprint is declined.
        EXPECT_EQ(AppendWaybillRow(c.id), 1);
        const QSqlRecord row = Db::select(LocalConnStr, "SELECT * FROM Express WHERE TradeNO=?",
                                          {QString::fromUtf8(c.id)})
                                   .value(0);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value("RcvZip").toString(), c.zip);
        QStringList rcv, snd;
        for (int i = 1; i <= 6; ++i) {
            rcv << row.value(QString("RcvZip%1").arg(i)).toString();
            snd << row.value(QString("SndZip%1").arg(i)).toString();
        }
        EXPECT_EQ(rcv, c.rcvDigits);
        EXPECT_EQ(snd, c.sndDigits);
        EXPECT_EQ(row.value("SndMan").toString(), c.sndMan);
        // 1005.3 in capitals: 壹仟, one 零 for the empty hundreds and tens, 伍圆, then 叁角.
        EXPECT_EQ(row.value("GoodsValue").toString(), "壹仟零伍圆叁角");
        EXPECT_EQ(row.value("Reserved1").toString(), "老王");
        EXPECT_EQ(row.value("Reserved2").toString(), "750");
        EXPECT_EQ(row.value("RcvMan").toString(), "收件人");
        EXPECT_EQ(row.value("Remark").toString(), "轻放");
        EXPECT_EQ(row.value("sTradeNO").toString(), "P1");
        EXPECT_TRUE(row.value("SndCountry").isNull());
        EXPECT_EQ(counter(c.id, "PrintExpressCHK"), 1);
    }
    const QSqlRecord seller =
        Db::select(LocalConnStr, "SELECT * FROM Express WHERE TradeNO='Z7'").value(0);
    EXPECT_EQ(seller.value("SndTel").toString(), "138");
    EXPECT_EQ(seller.value("SndCity").toString(), "北京");
    EXPECT_EQ(seller.value("SndZip").toString(), "1000001");
    EXPECT_EQ(logCount("打印货运单"), 3);

    // Printed before: the question; No writes nothing. An unknown order is passed over.
    folder.dialogs().answer(UserDialogs::Answer::No);
    EXPECT_EQ(AppendWaybillRow("Z6"), 0);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"客户的订单已经打印，确定重新打印吗？"});
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(AppendWaybillRow("无此单"), 1);
    EXPECT_EQ(expressRows(), 3);
    EXPECT_EQ(counter("Z6", "PrintExpressCHK"), 1);
    // Yes adds a second row for the same order instead of replacing the first, so three rows
    // become four.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    EXPECT_EQ(AppendWaybillRow("Z6"), 1);
    EXPECT_EQ(counter("Z6", "PrintExpressCHK"), 2);
    EXPECT_EQ(expressRows(), 4);
}

TEST_F(SearchPrintTest, WaybillBatchPrintsTheTickedOrdersInListOrderAfterTheStyle)
{
    for (const char *id : {"A", "B", "C", "D"})
        rows::order(id).customer(QString("买家") + id).add();
    Db::exec(MainConnStr, "UPDATE zt_Trade SET PrintExpressCHK=1 WHERE ID IN ('B', 'C')");
    // A row left from an earlier batch tells whether a run clears the table: it survives a cancel
    // or a missing template, and is gone once a batch is really written.
    Db::insertRow(LocalConnStr, "Express", {{"TradeNO", "上一批"}});
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"D", "C", "B", "A"}));
    for (int row : {0, 1, 2, 3})
        window->ListView2->rows()->setTicked(row, true);

    // Cancelling the picker leaves everything as it was, after the questions.
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    // Orders are gone through from the bottom of the list, so the answers go to B, then C; A and D
    // have a count of 0 and raise no question.
    folder.dialogs().answer(UserDialogs::Answer::No);
    pickWaybillStyle(QString());
    window->N12->trigger();
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"客户买家B的订单已经打印，确定重新打印吗？",
                                                     "客户买家C的订单已经打印，确定重新打印吗？"}));
    EXPECT_EQ(expressRows(), 1);
    EXPECT_EQ(logCount("打印货运单"), 0);
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 0);
    EXPECT_TRUE(folder.reports().shown().isEmpty());

    // A style whose template file is missing: the message, and again nothing written.
    Db::insertRow(MainConnStr, "reportSource",
                  {{"ReportName", "货运单"}, {"Style", "无文件"}, {"File", "没有.xml"}});
    folder.dialogs().clear();
    pickWaybillStyle("无文件");
    window->N12->trigger(); // no reprint answers queued: both declined
    EXPECT_EQ(folder.dialogs().lastText(), "该模板不存在");
    EXPECT_EQ(expressRows(), 1);
    EXPECT_EQ(logCount("打印货运单"), 0);

    // B declined, C printed again: rows for A, C and D, printed from the top of the list.
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::No);
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    pickWaybillStyle("EMS");
    window->N12->trigger();
    EXPECT_EQ(folder.dialogs().shown().size(), 2);
    EXPECT_EQ(Db::select(LocalConnStr, "SELECT TradeNO FROM Express ORDER BY RecID DESC").size(),
              3);
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 1);
    EXPECT_EQ(counter("B", "PrintExpressCHK"), 1);
    EXPECT_EQ(counter("C", "PrintExpressCHK"), 2);
    EXPECT_EQ(counter("D", "PrintExpressCHK"), 1);
    EXPECT_EQ(logCount("打印货运单"), 3);
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const Report::RenderedReport &report = folder.reports().shown().first().report;
    EXPECT_EQ(report.pages.size(), 3);
    // Rows appended from the bottom up and read newest first: the list's order from the top.
    EXPECT_EQ(pageValues(report, "订单号："), (QStringList{"D", "C", "A"}));
}

TEST_F(SearchPrintTest, TheCurrentOrdersWaybillGoesToTheOverprintWindowAndIsCounted)
{
    // The order carries the style 邮政, but the request further down must carry this row's Reserved
    // text, 邮政包裹详情单.
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "邮政"}, {"Reserved", "邮政包裹详情单"}});
    rows::order("A")
        .customer("买家")
        .customerName("张三")
        .receiver("李四")
        .address("某路1号")
        .zip("310000")
        .phone("139")
        .city("杭州")
        .area("西湖")
        .province("浙江")
        .shop("小店")
        .remark("易碎")
        .weight(1200)
        .total(88)
        .shippingStyle("邮政")
        .platformNumbers("P9")
        .set("RcvID", "PAY1")
        .set("PrintExpressCHK", 1)
        .add();
    auto window = open();

    // Without the overprint window nothing happens.
    window->N12->trigger();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 1);

    QList<Openers::PackageBillRequest> opened;
    // The handler appends to a local list by reference, so it must not stay installed past the
    // test; TearDown removes it. It returns at once, as a window closed without printing would.
    Openers::packageBill().install(
        [&](QWidget *, const Openers::PackageBillRequest &request) { opened << request; });
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    window->N12->trigger();
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"当前交易的收货人和成交客户姓名不同，请注意！",
                           "该订单的货运单可能已经打印，还要继续打印吗？"}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 1);

    // The window closes without printing: counted and logged all the same.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window->N12->trigger();
    ASSERT_EQ(opened.size(), 1);
    const Openers::PackageBillRequest &r = opened.first();
    // Gathering the fields into one list lets a single comparison cover them. The customer name 张三
    // appears nowhere: the nick is 买家 and the name is the receiver 李四. 88 becomes 捌拾捌圆整, and
    // GoodsValueSmall is left blank.
    const QStringList got{
        r.ReceiverNick,  r.ReceiverName, r.Address,         r.Zip,       r.Phone,          r.City,
        r.Area,          r.Province,     r.Remark,          r.ShopName,  r.TradeNO,        r.Weight,
        r.ShippingStyle, r.GoodsValue,   r.PlatformOrderNo, r.PaymentNo, r.GoodsValueSmall};
    EXPECT_EQ(got, (QStringList{"买家", "李四", "某路1号", "310000", "139", "杭州", "西湖", "浙江",
                                "易碎", "小店", "A", "1200", "邮政包裹详情单", "捌拾捌圆整", "P9",
                                "PAY1", ""}));
    EXPECT_EQ(counter("A", "PrintExpressCHK"), 2);
    EXPECT_EQ(logCount("打印货运单"), 1);
    EXPECT_EQ(expressRows(), 0);
}

TEST_F(SearchPrintTest, CashSaleReceiptIsOfferedForCashSalesAndPrintsLinesInTableOrder)
{
    rows::customer("顾客").name("王五").add();
    // The lines are inserted as G9 with number 2, then G8 with number 1, so printing in table
    // order gives G9, G8 and printing by line number would give the reverse.
    rows::order("CASH")
        .customer("顾客")
        .set("TradeStyle", "现款销售")
        .stage("交易完成")
        .line(rows::line("G9", 1).recNo(2))
        .line(rows::line("G8", 1).recNo(1))
        .add();
    rows::order("MAIL").stage("交易完成").add();
    Db::insertRow(MainConnStr, "zt_TradeLog",
                  {{"TradeID", "CASH"}, {"Time", "2012-03-19 09:00:00"}, {"Event", "登记"}});
    auto window = open();
    ASSERT_EQ(keys(*window), (QStringList{"MAIL", "CASH"}));
    // The menu handler sets whether N37 is available for the current order, so it's called again
    // after the selection changes. MAIL isn't a cash sale and keeps it disabled.
    window->PopupMenu1Popup();
    EXPECT_FALSE(window->N37->isEnabled());
    select(*window, 1);
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    window->PopupMenu1Popup();
    ASSERT_TRUE(window->N37->isEnabled());

    window->N37->trigger();
    ASSERT_EQ(folder.reports().shown().size(), 1);
    EXPECT_EQ(textsAmong(folder.reports().shown().first().report, {"G9", "G8"}),
              (QStringList{"G9", "G8"}));
    EXPECT_EQ(logCount("打印现款销售单"), 1);
    EXPECT_EQ(counter("CASH", "PrintSndBillCHK"), 0);
    // The log tab still lists log rows.
    EXPECT_EQ(window->DBGrid4->records()->text(0, "Event"), "登记");

    // Missing template, vanished order: a message, nothing printed or logged.
    ASSERT_TRUE(QFile::remove(folder.filePath("Report/现款销售单.xml")));
    window->N37->trigger();
    // The templates go back first; otherwise the second attempt would stop at the missing file and
    // never reach the deleted order.
    installTemplates(folder);
    Db::exec(MainConnStr, "DELETE FROM zt_Trade WHERE ID='CASH'");
    window->N37->trigger();
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"该模板不存在", "订单不存在!"}));
    EXPECT_EQ(folder.reports().shown().size(), 1);
    EXPECT_EQ(logCount("打印现款销售单"), 1);
}

TEST_F(SearchPrintTest, SkipPreviewPrintsTheReceiptAndTheWaybillBatch)
{
    BaseSettings.SkipPreView = true;
    rows::order("CASH").set("TradeStyle", "现款销售").line(rows::line("G1", 1)).add();
    auto window = open();
    window->N37->trigger();
    // The receipt prints for the current order, while the waybill batch needs a tick; without one
    // N12 would take the overprint route.
    window->ListView2->rows()->setTicked(0, true);
    pickWaybillStyle("默认");
    window->N12->trigger();
    ASSERT_EQ(folder.reports().shown().size(), 2);
    for (const auto &shown : folder.reports().shown())
        EXPECT_TRUE(shown.printed);
}

TEST_F(SearchPrintTest, OrderTextOpensForTheCurrentOrder)
{
    rows::order("A").add();
    rows::order("B").add();
    auto window = open();
    select(*window, 1);
    QString shownFor;
    // trigger() below doesn't return while the modal dialog is open, so the closing step is queued
    // first and runs in the dialog's own event loop. If another window or none is active then,
    // shownFor stays empty and the last check fails.
    QTimer::singleShot(0, [&shownFor] {
        if (auto *code = qobject_cast<TForm_tradeCode *>(QApplication::activeModalWidget())) {
            shownFor = code->TradeID;
            code->reject();
        }
    });
    ASSERT_TRUE(window->N21->isEnabled());
    window->N21->trigger();
    EXPECT_EQ(shownFor, "A");
}

} // namespace searchprinttest_detail
