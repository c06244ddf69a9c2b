/*
 * Checks how a shop's two CSV reports, one of orders and one of their lines, become staged orders.
 * The direct tests write both reports as GBK files into the collector's download folder, run the
 * import on a task and read the staged rows back by trade number. The collector tests put the same
 * bytes behind a local HTTP server, show pages to a fake browser and call the run's timer handlers
 * by hand, so no test waits for a timer to fire. Rows staged beforehand, settings and a pinned
 * clock have to be in place before the import is called.
 */
#include "core/AppGlobals.h"
#include "intake/capture/CollectorTestKit.h"
#include "intake/capture/CollectorFiles.h"
#include "intake/capture/CollectorRun.h"
#include "intake/capture/TaobaoReportImport.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/Settings.h"
#include "platform/text/TextUtil.h"
#include "support/HostileCells.h"
#include "support/LocalHttpServer.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace taobaoreport_test {

using collectortest::logEvents;

// Given both to the task and to the rows staged beforehand, so that the report meets orders of its
// own shop.
const QString Shop = QStringLiteral("淘宝小店");

using FileRow = QHash<QString, QString>;

// An order row of the order report: the cells named, every other column empty.
FileRow reportOrder(const QString &tradeNo, const QString &status)
{
    // Some keys end in a blank because the report's column names do. writeReport looks cells up by
    // the exact name, so a key without its blank would leave that cell empty. The buyer name is
    // built from the trade number, which gives each order a customer of its own: "T01" becomes
    // "buyerT01". The amount paid, 40, includes the postage of 10.
    return {{"订单编号", tradeNo},
            {"订单状态", status},
            {"宝贝标题 ", "连衣裙"},
            {"订单创建时间", "2012-03-01 09:30:00"},
            {"订单付款时间 ", "2012-03-01 10:00:00"},
            {"买家会员名", "buyer" + tradeNo},
            {"收货人姓名", "张三"},
            {"运送方式", "快递"},
            {"收货地址 ", "广东省 深圳市 南山区 科技路1号(518000)"},
            {"联系手机", "13900000000"},
            {"联系电话 ", "0755-1234"},
            {"买家留言", "尽快发货"},
            {"订单备注", "老客户'"},
            {"买家支付宝账号", "pay@example.com"},
            {"买家实际支付金额", "40"},
            {"买家应付邮费", "10"}};
}

// Without a code the goods can be found by title only. Price 15 and quantity 2 give the line total
// of 30 that the staging test expects.
FileRow reportLine(const QString &tradeNo, const QString &title, const QString &code = "")
{
    return {{"订单编号", tradeNo}, {"外部系统编号", code}, {"标题", title},
            {"商品属性", "颜色:红 尺码:M"}, {"套餐信息", ""}, {"价格", "15"},
            {"购买数量", "2"}, {"备注", "包好"}};
}

// The row is taken by value, so the caller's row stays as it was, and calls can be nested to
// change several cells. The column must be spelled as in the report, closing blank included;
// another spelling adds a key that writeReport does not look up.
FileRow with(FileRow row, const QString &column, const QString &value)
{
    row.insert(column, value);
    return row;
}

// The heading goes out bare and each cell in quotation marks. Quotation marks inside a value are
// not doubled, so test values must not contain them. A column missing from the row comes out as an
// empty cell.
void writeReport(const QString &path, const QStringList &columns, const QList<FileRow> &rows)
{
    QString text = columns.join(u',') + "\r\n";
    for (const FileRow &row : rows) {
        QStringList cells;
        for (const QString &column : columns)
            cells << '"' + row.value(column) + '"';
        text += cells.join(u',') + "\r\n";
    }
    // QFile creates no folders, so opening the file would fail if the folder were not made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here leaves only this helper; the calling test runs on and reports its own
    // failures too.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text::toGbk(text)); // the platform writes its reports in GBK
}

// Writes both reports into the collector's download folder under their own names.
void writeReports(const QList<FileRow> &orders, const QList<FileRow> &lines,
                  const QString &orderName = "OrderList.csv",
                  const QString &lineName = "OrderDetail.csv")
{
    // Writing again under the same names replaces the earlier pair, since opening for writing
    // empties a file. Other names add a second pair beside the first.
    const QDir downloads(CollectorDownloadFolder());
    writeReport(downloads.filePath(orderName), TaobaoOrderReportColumns(), orders);
    writeReport(downloads.filePath(lineName), TaobaoLineReportColumns(), lines);
}

CaptureTask shopTask()
{
    CaptureTask task;
    task.TaskShopName = Shop;
    task.ShopChargeType = "款到发货";
    return task;
}

// The task goes in by reference because the import writes its ImportTimestamp into it, which a
// test can read afterwards.
TaobaoReportResult import(CaptureTask &task)
{
    return ImportTaobaoReport(task, CollectorDownloadFolder(), CollectorHistoryFolder());
}

// Expects exactly one row, so an order staged twice fails as well as a missing one. With no row,
// value(0) gives a default StagedOrder, and the caller's checks fail instead of reading past the
// list.
StagedOrder staged(const QString &tradeNo)
{
    const QList<StagedOrder> rows = StagedOrdersOfTradeNo(tradeNo);
    EXPECT_EQ(rows.size(), 1) << tradeNo.toStdString();
    return rows.value(0);
}


// Several texts hold the words of more than one rule, so the order decides. "买家已确认，等待卖家发货"
// contains "等待卖家发货", which alone means paid, yet becomes "货到付款". "等待买家确认货到付款订单信息" names cash on
// delivery but counts as unpaid. A text that no rule knows comes back unchanged.
TEST(TaobaoReportImportTest, StatusRulesRunInTheirOrder)
{
    const QList<QPair<QString, QString>> cases = {
        {"卖家已发货，等待买家确认", "卖家已发货"},
        {"交易成功", "交易成功"},
        {"交易关闭", "交易关闭"},
        {"等待付款", "等待买家付款"},
        {"未创建支付宝交易", "等待买家付款"},
        {"等待买家确认货到付款订单信息", "等待买家付款"},
        // the cash-on-delivery rule runs first, and its word holds no paid text
        {"买家已确认，等待卖家发货", "货到付款"},
        {"等待卖家发货", "买家已付款"},
        {"买家已付款", "买家已付款"},
        {"其他状态", "其他状态"}};
    for (const auto &[text, word] : cases)
        EXPECT_EQ(MapTaobaoReportStatus(text), word) << text.toStdString();
}

TEST(TaobaoReportImportTest, AddressesSplitIntoTheirParts)
{
    struct Case
    {
        const char *address, *province, *city, *town, *zip, *adr;
    };
    // A six-character zip is moved out of the address, while province, city and town are copied
    // and also stay in adr. An address without these parts leaves the province empty but sets city
    // and town to "未知", so the two kinds of gap differ.
    const Case cases[] = {
        {"广东省 深圳市 南山区 科技路1号(518000)", "广东省", "深圳市", "南山区", "518000",
         "广东省 深圳市 南山区 科技路1号"},
        // a zip that is not six characters stays in the address
        {"广东省 深圳市 南山区 科技路1号(51800)", "广东省", "深圳市", "南山区", "",
         "广东省 深圳市 南山区 科技路1号(51800)"},
        {"科技路1号", "", "未知", "未知", "", "科技路1号"},
    };
    for (const Case &c : cases) {
        const ReportAddress parts = SplitReportAddress(QString::fromUtf8(c.address));
        SCOPED_TRACE(c.address);
        EXPECT_EQ(parts.province, QString::fromUtf8(c.province));
        EXPECT_EQ(parts.city, QString::fromUtf8(c.city));
        EXPECT_EQ(parts.town, QString::fromUtf8(c.town));
        EXPECT_EQ(parts.zip, QString::fromUtf8(c.zip));
        EXPECT_EQ(parts.adr, QString::fromUtf8(c.adr));
    }
}

// Read as UTC, the pinned 08:00 would be 1330588800; less 8 × 3600 = 28800 seconds it is
// 1330560000.
TEST(TaobaoReportImportTest, TheRunStampIsTheWallClockLessEightHours)
{
    TestProgramFolder folder;
    Clock::pin(QDateTime(QDate(2012, 3, 1), QTime(8, 0)));
    EXPECT_EQ(CurrentUnixTime(), 1330560000); // 2012-03-01 00:00:00 UTC
    // The pin is shared state rather than a local object, so each pin in these tests is paired
    // with an unpin.
    Clock::unpin();
}

// One report with every path an order can take through the import.
TEST(TaobaoReportImportTest, EachOrderIsStagedAsItsStatusAndStagingSay)
{
    TestProgramFolder folder;
    // Three of the seven orders are known before the import: T02 unpaid and without lines, T03
    // paid with its line G9, T05 shipped without lines. The old stamp 7 on T05 makes it visible
    // that the import stamped the row anew.
    rows::stagedOrder("T02").shop(Shop).unpaid().add();
    rows::stagedOrder("T03").shop(Shop).key("T03-K").getStatus(3).status("买家已付款")
        .line("G9", 1).add();
    rows::stagedOrder("T05").shop(Shop).key("T05-K").status("卖家已发货").stamp(7).add();
    writeReports(
        {reportOrder("T07", "等待付款"), reportOrder("T01", "等待卖家发货"),
         reportOrder("T02", "买家已付款"), reportOrder("T03", "买家已付款"),
         reportOrder("T04", "交易关闭"), reportOrder("T05", "卖家已发货"),
         with(reportOrder("T06", "交易成功"), "买家支付宝账号", "13900000000")},
        {reportLine("T01", "连衣裙 红"), reportLine("T01", "短裤"), reportLine("T02", "衬衫"),
         reportLine("T03", "外套"), reportLine("T04", "帽子"), reportLine("T05", "围巾"),
         reportLine("T06", "袜子"), reportLine("T07", "手套")});
    CaptureTask task = shopTask();
    // One day after the stamp checked above: 1330560000 + 86400 = 1330646400, the value expected
    // in the task and in the rows.
    Clock::pin(QDateTime(QDate(2012, 3, 2), QTime(8, 0)));
    const TaobaoReportResult result = import(task);
    Clock::unpin();
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.rows, 7);
    EXPECT_EQ(result.newOrders, 4);    // T01 T04 T06 T07
    // Counts the orders whose lines came in with this run, not the new ones. T02 was known but
    // gets its lines now, while T07 is new but unpaid and so has none. T03 and T05 add to neither
    // count.
    EXPECT_EQ(result.stagedOrders, 4); // T01 T02 T04 T06
    EXPECT_EQ(task.ImportTimestamp, 1330646400);

    const StagedOrder paid = staged("T01");
    EXPECT_EQ(paid.TradeStatus, "买家已付款");
    EXPECT_EQ(paid.GetStatus, GetStatusCode::DetailsWritten);
    EXPECT_EQ(paid.CustomerID, "buyerT01");
    EXPECT_EQ(paid.Province, "广东省");
    EXPECT_EQ(paid.City, "深圳市");
    EXPECT_EQ(paid.Town, "南山区");
    EXPECT_EQ(paid.Zip, "518000");
    EXPECT_EQ(paid.Adr, "广东省 深圳市 南山区 科技路1号");
    // The landline and the mobile number come from two columns and are joined by a blank, landline
    // first.
    EXPECT_EQ(paid.Phone, "0755-1234 13900000000");
    EXPECT_EQ(paid.Email, "pay@example.com");
    // The cell reads "老客户'"; the closing apostrophe is dropped.
    EXPECT_EQ(paid.TradeFlag, "老客户");
    EXPECT_EQ(paid.TotalPrice, 40);
    EXPECT_EQ(paid.PostFee, 10);
    EXPECT_EQ(paid.dTimeStamp, 1330646400);
    // The key is generated and only its end, the trade number, is known here. The lines are
    // therefore looked up through the key read back from the order.
    EXPECT_TRUE(paid.OrderID.endsWith("T01"));
    const QList<StagedLine> lines = StagedLinesOf(paid.OrderID);
    ASSERT_EQ(lines.size(), 2);
    // The title "连衣裙 红" loses its inner blank.
    EXPECT_EQ(lines.at(0).TradeName, "连衣裙红");
    EXPECT_EQ(lines.at(0).Price, 15);
    EXPECT_EQ(lines.at(0).GoodsCount, 2);
    EXPECT_EQ(lines.at(0).TotalPrice, 30);
    EXPECT_EQ(lines.at(0).Remark, "包好");

    // staged unpaid before, paid now: its lines come
    EXPECT_EQ(StagedLinesOf(staged("T02").OrderID).size(), 1);
    // staged with its lines already: none again
    EXPECT_EQ(staged("T03").OrderID, "T03-K");
    // The one line is G9 from before; the report's "外套" must not be added to it.
    EXPECT_EQ(StagedLinesOf("T03-K").size(), 1);
    // closed and never staged: staged with its lines
    EXPECT_EQ(staged("T04").TradeStatus, "交易关闭");
    EXPECT_EQ(StagedLinesOf(staged("T04").OrderID).size(), 1);
    // shipped and staged: only stamped
    EXPECT_EQ(staged("T05").OrderID, "T05-K");
    EXPECT_EQ(staged("T05").dTimeStamp, 1330646400);
    EXPECT_TRUE(StagedLinesOf("T05-K").isEmpty());
    // finished stays finished; an account without "@" is no e-mail address
    EXPECT_EQ(staged("T06").TradeStatus, "交易成功");
    EXPECT_EQ(staged("T06").Email, "");
    // unpaid: listed only
    EXPECT_EQ(staged("T07").GetStatus, GetStatusCode::Unpaid);
    // An unpaid order gets no key, and its line "手套" in the report is not counted as staged.
    EXPECT_TRUE(staged("T07").OrderID.isEmpty());

    const QStringList events = logEvents();
    EXPECT_TRUE(events.contains("CSV导入：记录（7），新订单（4），完成订单（4）")) << events.join('\n').toStdString();
    EXPECT_EQ(events.last(), "CSV文件备份：OrderList.csv，OrderDetail.csv");
    // The copies carry a time in front of their own names. Sorted by name, and with equal
    // beginnings, OrderDetail comes before OrderList.
    const QStringList copies = QDir(CollectorHistoryFolder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_TRUE(copies.at(0).endsWith("OrderDetail.csv") && copies.at(0).startsWith("2012"));
    EXPECT_TRUE(copies.at(1).endsWith("OrderList.csv"));
}

// An amount of the report is staged as written, or stops the import at its row saying why.
TEST(TaobaoReportImportTest, AmountsAreStagedAsWrittenOrStopTheImport)
{
    TestProgramFolder folder;
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::textAmounts()) {
        SCOPED_TRACE(c.describe().toStdString());
        // All cases share one program folder, so each needs its own trade number; otherwise
        // staged() would meet the rows of an earlier case.
        const QString tradeNo = QStringLiteral("H%1").arg(++n);
        writeReports({with(reportOrder(tradeNo, "买家已付款"), "买家应付邮费", c.cell.toString())},
                     {reportLine(tradeNo, "连衣裙")});
        CaptureTask task = shopTask();
        const TaobaoReportResult result = import(task);
        // An empty kept value marks an amount that must be refused, and any other is the value
        // expected in the row.
        if (c.kept.isEmpty()) {
            const QString fault = c.faultWords("不是有效的金额");
            // The heading is row 1, so the only order stands in row 2. Both texts go into one arg
            // call, which fills the two places at once, so a percent sign inside the cell is not
            // taken for a place.
            EXPECT_TRUE(result.error.startsWith(
                QStringLiteral("第2行“买家应付邮费”列的“%1”%2").arg(c.cell.toString(), fault)))
                << result.error.toStdString();
            EXPECT_TRUE(StagedOrdersOfTradeNo(tradeNo).isEmpty());
            continue;
        }
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(staged(tradeNo).PostFee, c.kept.toDouble());
    }
}

// A figure worked out from the cells of a row that no currency column keeps stops the import
// at that row, naming the row and the cells it comes from: a line's 价格 × 购买数量 of the line
// report, an order's 买家实际支付金额 less 买家应付邮费 of the order report.
TEST(TaobaoReportImportTest, FiguresNoColumnKeepsStopTheImportAtTheirRow)
{
    const QString range = "超出了可记的范围（-922337203685477到922337203685477）";
    // The first case is 922337203685477 × 3 = 2767011611056431, beyond the range although both
    // cells are within it. The second is -922337203685476.75 - 0.01 = -922337203685476.76. At this
    // size a double moves in steps of 0.125, so it holds .75 exactly but not .76.
    const struct
    {
        const char *what;
        FileRow order;
        FileRow line;
        QString error;
    } cases[] = {
        {"价格 × 购买数量 beyond the range", reportOrder("R2", "买家已付款"),
         with(with(reportLine("R2", "连衣裙"), "价格", "922337203685477"), "购买数量", "3"),
         "由第3行“价格”和“购买数量”算出的金额（2767011611056431）" + range},
        {"a goods fee with digits no stored value keeps",
         with(with(reportOrder("R2", "买家已付款"), "买家实际支付金额", "-922337203685476.75"),
              "买家应付邮费", "0.01"),
         reportLine("R2", "连衣裙"),
         "由第3行“买家实际支付金额”和“买家应付邮费”算出的货款（-922337203685476.76）位数太多，"
         "无法准确记下"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // R1 and R2 return in each case, so each starts from an empty program folder. R2 stands in
        // row 3 of both reports, after the heading and R1.
        TestProgramFolder folder;
        writeReports({reportOrder("R1", "买家已付款"), c.order},
                     {reportLine("R1", "连衣裙"), c.line});
        CaptureTask task = shopTask();
        const TaobaoReportResult result = import(task);
        EXPECT_EQ(result.error, c.error + "，导入停在这一行；之前的订单已导入。");
        EXPECT_EQ(staged("R1").GetStatus, GetStatusCode::DetailsWritten);
        // R2 leaves no order row behind, even when the figure at fault belongs to its line.
        EXPECT_TRUE(StagedOrdersOfTradeNo("R2").isEmpty());
    }
}

TEST(TaobaoReportImportTest, SellerCodesFollowTheSettings)
{
    struct Case
    {
        bool skipCodes;
        bool codeIsBarcode;
        const char *goodsNo;
        const char *spec;
    };
    const Case cases[] = {
        {false, false, "G1", "红M"},
        {true, false, "", "红M"},      // the code is not read at all
        {false, true, "G2", "蓝L"},    // the code is a barcode: its goods and spec
        {true, true, "", "红M"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.skipCodes << c.codeIsBarcode);
        TestProgramFolder folder;
        rows::goods("G1").add();
        // The code "G1" is both the number of one goods and the barcode of another, so the result
        // shows which way it was read.
        rows::goods("G2").spec("蓝L").barcode("G1").add();
        BaseSettings.bSkipTaobaoCode = c.skipCodes;
        BaseSettings.TaobaoCode2GoodsSpec = c.codeIsBarcode;
        BaseSettings.bAutoSpecDel = true;
        // No goods has this title, so a goods number can come only from the code. The spec "红M"
        // comes from the line's attributes, with their labels cut off, unless a barcode supplies
        // its own.
        writeReports({reportOrder("T1", "买家已付款")}, {reportLine("T1", "无此名", "G1")});
        CaptureTask task = shopTask();
        import(task);
        const QList<StagedLine> lines = StagedLinesOf(staged("T1").OrderID);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.at(0).GoodsNO, QString::fromUtf8(c.goodsNo));
        EXPECT_EQ(lines.at(0).Spec, QString::fromUtf8(c.spec));
    }
}

TEST(TaobaoReportImportTest, OfSeveralFilesTheLastMetIsRead)
{
    TestProgramFolder folder;
    writeReports({reportOrder("A1", "买家已付款")}, {reportLine("A1", "甲")},
                 "a_OrderList.csv", "a_OrderDetail.csv");
    writeReports({reportOrder("B1", "买家已付款")}, {reportLine("B1", "乙")},
                 "b_OrderList.csv", "b_OrderDetail.csv");
    CaptureTask task = shopTask();
    // One row, not two: the pairs are not joined, and A1 is left out altogether.
    EXPECT_EQ(import(task).rows, 1);
    EXPECT_TRUE(StagedOrdersOfTradeNo("A1").isEmpty());
    EXPECT_EQ(StagedLinesOf(staged("B1").OrderID).size(), 1);
}

TEST(TaobaoReportImportTest, UnusableFilesStageNothingAndSaySo)
{
    TestProgramFolder folder;
    CaptureTask task = shopTask();
    // no files at all
    EXPECT_FALSE(import(task).filesFound);

    // a column name written without its closing blank is not the column
    QStringList columns = TaobaoOrderReportColumns();
    // Replacing the name in place keeps the number and order of the columns, so the missing blank
    // is the only difference.
    columns.replace(columns.indexOf("宝贝标题 "), "宝贝标题");
    writeReport(QDir(CollectorDownloadFolder()).filePath("OrderList.csv"), columns,
                {reportOrder("T1", "买家已付款")});
    writeReport(QDir(CollectorDownloadFolder()).filePath("OrderDetail.csv"),
                TaobaoLineReportColumns(), {reportLine("T1", "甲")});
    TaobaoReportResult result = import(task);
    EXPECT_TRUE(result.filesFound);
    EXPECT_TRUE(result.error.contains("宝贝标题 ")) << result.error.toStdString();
    EXPECT_TRUE(StagedOrdersOfTradeNo("T1").isEmpty());

    // a cell that is no amount ends the import at its row; the orders before stay staged
    writeReports({reportOrder("T1", "买家已付款"),
                  with(reportOrder("T2", "买家已付款"), "买家实际支付金额", "四十")},
                 {reportLine("T1", "甲"), reportLine("T2", "乙")});
    result = import(task);
    // Counts the orders finished before the stop: T1 is in, and T2 with its unreadable amount is
    // not counted.
    EXPECT_EQ(result.rows, 1);
    EXPECT_TRUE(result.error.contains("四十")) << result.error.toStdString();
    EXPECT_EQ(staged("T1").GetStatus, GetStatusCode::DetailsWritten);
    EXPECT_TRUE(StagedOrdersOfTradeNo("T2").isEmpty());
}

TEST(TaobaoReportImportTest, TheBackupIsLoggedOnlyWhenBothCopiesAreMade)
{
    TestProgramFolder folder;
    writeReports({reportOrder("T1", "买家已付款")}, {reportLine("T1", "甲")});
    // a file where the history folder should be: no copy can be made
    QFile blocker(CollectorHistoryFolder());
    // The file has to exist before the import runs, as the backup is made at the import's end.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CaptureTask task = shopTask();
    import(task);
    const QStringList events = logEvents();
    EXPECT_FALSE(events.join('\n').contains("CSV文件备份："));
    EXPECT_EQ(events.last(), "CSV文件备份失败：OrderList.csv，OrderDetail.csv");
}

// The collector's export: the report page is watched, its links taken only after it said
// "耐心等待", the files fetched from the seller site through the browser and imported.
class ReportCollectorTest : public collectortest::RunTest<>
{
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // The handler looks into files when a request arrives, so a test can fill it after SetUp.
        // An unknown path is answered with an empty body.
        server.setHandler([this](const LocalHttpServer::Request &request) {
            LocalHttpServer::Reply reply;
            reply.contentType = "text/csv";
            reply.body = files.value(QString::fromUtf8(request.path()));
            return reply;
        });
        // Makes the local server count as the seller site; links to its address are fetched, those
        // to another host are refused.
        collectortest::setCollectorHosts(server.baseUrl());
        makeRun(Shop);
        exportPage->downloadFolder = CollectorDownloadFolder();
        QDir().mkpath(exportPage->downloadFolder);
        // Plays the browser's download with a real request. A failed response stops the chain
        // before a file is created. An empty body still counts as success here, 0 bytes written of
        // 0, so the run itself has to notice an empty file.
        exportPage->onDownload = [](const QUrl &url, const QString &path) {
            Http::Client client;
            const Http::Response response = client.get(url);
            QFile file(path);
            return response.ok() && file.open(QIODevice::WriteOnly) &&
                   file.write(response.body) == response.body.size();
        };
        // The watch is on from the start, so a test can tell from Timer2 whether a page ended it.
        run->Timer2->start();
    }

    // Shows one state of the export page and runs one tick of the watch directly, without the
    // event loop.
    void showExportPage(const QString &body)
    {
        exportPage->address = server.baseUrl() + "/export";
        exportPage->body = body;
        run->Timer2Timer();
    }

    QString linksPage(const QString &base) const
    {
        return "<div><a title='下载订单报表' href='" + base +
               "/r/OrderList.csv'>下载订单报表</a> <a title='下载宝贝报表' href='" + base +
               "/r/OrderDetail.csv'>下载宝贝报表</a></div>";
    }

    // The two report files the server hands out.
    void serveReports(const QList<FileRow> &orders, const QList<FileRow> &lines)
    {
        // Kept apart from the download folder, so the import can find the reports only if they
        // were really fetched.
        const QString orderPath = folder.path() + "/served/o.csv";
        const QString linePath = folder.path() + "/served/l.csv";
        writeReport(orderPath, TaobaoOrderReportColumns(), orders);
        writeReport(linePath, TaobaoLineReportColumns(), lines);
        QFile orderFile(orderPath), lineFile(linePath);
        orderFile.open(QIODevice::ReadOnly);
        lineFile.open(QIODevice::ReadOnly);
        // These paths must match the links built by linksPage, or the server answers with an empty
        // body.
        files["/r/OrderList.csv"] = orderFile.readAll();
        files["/r/OrderDetail.csv"] = lineFile.readAll();
    }

    LocalHttpServer server;
    QHash<QString, QByteArray> files;
};

TEST_F(ReportCollectorTest, LinksAreTakenOnlyAfterThePageSaidToWait)
{
    serveReports({reportOrder("T1", "买家已付款")}, {reportLine("T1", "甲")});
    // Links seen before the waiting text may belong to an earlier export, so they are left alone
    // and the watch goes on.
    showExportPage(linksPage(server.baseUrl()));
    EXPECT_TRUE(exportPage->downloads.isEmpty());
    EXPECT_TRUE(run->Timer2->isActive());

    showExportPage("<p>报表生成中，请耐心等待</p>");
    EXPECT_TRUE(run->ReportWaitSeen);
    showExportPage(linksPage(server.baseUrl()));
    EXPECT_FALSE(run->Timer2->isActive());
    ASSERT_EQ(exportPage->downloads.size(), 2);
    EXPECT_EQ(exportPage->downloads.at(0).path(), "/r/OrderList.csv");
    // imported, then the detail pass found the order at 3 and opened its page
    EXPECT_EQ(staged("T1").GetStatus, GetStatusCode::DetailsWritten);
    EXPECT_EQ(run->CurrentTradeNo, "T1");
    EXPECT_EQ(run->TaskStep, CollectorRun::DetailPage);
    const QList<QUrl> visited = browser->visited;
    ASSERT_FALSE(visited.isEmpty());
    EXPECT_EQ(visited.last().query(), "biz_order_id=T1&his=false");
}

TEST_F(ReportCollectorTest, TheExportStartsOnceTheListHasReloaded)
{
    // SetUp started this timer; it is stopped so that finding it active later proves that
    // Timer3Timer started it.
    run->Timer2->stop();
    testkit::FakeBrowser *list = browser.get();
    list->address = server.baseUrl() + "/sold";
    run->DocumentDone = false;
    run->Timer3->start();
    run->Timer3Timer();
    EXPECT_TRUE(list->scripts.isEmpty());
    EXPECT_TRUE(run->Timer3->isActive());

    // Stands for the flag left by an earlier export. It must be cleared when a new one starts, or
    // old links would be taken at once.
    run->ReportWaitSeen = true;
    run->DocumentDone = true;
    run->Timer3Timer();
    EXPECT_EQ(list->scripts, QStringList{"applyExport()"});
    EXPECT_FALSE(run->Timer3->isActive());
    EXPECT_TRUE(run->Timer2->isActive());
    EXPECT_FALSE(run->ReportWaitSeen);
    EXPECT_TRUE(reportPanel);
    EXPECT_TRUE(hintShown);
}

TEST_F(ReportCollectorTest, AnExportTooLargeOrRefusedEndsTheWatch)
{
    showExportPage("<p>数据超过5000条</p>");
    EXPECT_FALSE(run->Timer2->isActive());
    EXPECT_EQ(folder.dialogs().shown().last().text, "数据量过大，设置为“订单分段下载”看看！");
    EXPECT_TRUE(importOffered);

    // The first refusal ended the watch, so it is started again for the second. That one also
    // stops the whole task, while the first offers the manual import.
    run->Timer2->start();
    showExportPage("<p>需要控制在三个月内</p>");
    EXPECT_FALSE(run->Timer2->isActive());
    EXPECT_EQ(run->TaskStep, CollectorRun::Stopped);
    EXPECT_EQ(logEvents().last(), "退出任务");
}

TEST_F(ReportCollectorTest, ALinkOffTheSellerSiteIsNotFetched)
{
    serveReports({reportOrder("T1", "买家已付款")}, {reportLine("T1", "甲")});
    showExportPage("<p>耐心等待</p>");
    showExportPage(linksPage("http://elsewhere.invalid"));
    // The link is refused before the browser is asked, so not even an attempt is recorded.
    EXPECT_TRUE(exportPage->downloads.isEmpty());
    EXPECT_TRUE(StagedOrdersOfTradeNo("T1").isEmpty());
    EXPECT_TRUE(logEvents().last().startsWith("文件下载失败：http://elsewhere.invalid/r/OrderList.csv，"))
        << logEvents().last().toStdString();
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(folder.dialogs().shown().last().text, "自动下载失败，请手动保存csv文件！");
    EXPECT_TRUE(importOffered);
}

TEST_F(ReportCollectorTest, AnEmptyDownloadIsAFailure)
{
    // One file is empty and the other has a single byte: both are fetched, and the empty one is
    // enough to fail the download.
    files["/r/OrderList.csv"] = "";
    files["/r/OrderDetail.csv"] = "x";
    showExportPage("<p>耐心等待</p>");
    showExportPage(linksPage(server.baseUrl()));
    EXPECT_EQ(exportPage->downloads.size(), 2);
    EXPECT_TRUE(logEvents().last().startsWith("文件下载失败：")) << logEvents().last().toStdString();
    EXPECT_EQ(folder.dialogs().shown().last().text, "自动下载失败，请手动保存csv文件！");
}

TEST_F(ReportCollectorTest, TheImportButtonWithoutFilesSaysSoAndStillRunsThePass)
{
    // Gives the detail pass exactly one order to open, which the bar's maximum of 1 confirms.
    rows::stagedOrder("W1").shop(Shop).getStatus(3).add();
    run->ImportSavedReports();
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(folder.dialogs().shown().first().text, "下载文件没有找到，导入失败！");
    EXPECT_EQ(run->CurrentTradeNo, "W1");
    EXPECT_EQ(run->barMaximum(3), 1);
}

} // namespace taobaoreport_test
