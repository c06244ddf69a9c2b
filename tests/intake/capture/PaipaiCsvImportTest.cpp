/*
 * Drives the import of order files exported as CSV, from the text helpers up to the download
 * window. Tests build rows as column-to-text maps, write them to a temporary file, import it for
 * one shop and read back the staged orders, their lines and the newest log entry. A row with an
 * order number starts an order and rows without one add goods lines to it, so the sequence of rows
 * in a file matters. Later tests press the window's download button, which picks the file dialog
 * or the collector by the shop's type and afterwards classes the shop's rows.
 */
#include "core/AppGlobals.h"
#include "intake/capture/Getorder.h"
#include "intake/capture/Inputpaipai.h"
#include "intake/capture/PaipaiCsvImport.h"
#include "intake/capture/Postorder.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace paipaicsvimport_test {

const QString Shop = QStringLiteral("拍拍小店");

// One row of an exported file: the cells named, every other column empty.
using FileRow = QHash<QString, QString>;

// The first row of an order, with amounts that agree: 10 × 3 for the goods plus 10 freight gives
// the total of 40. The seller's memo ends in an apostrophe on purpose, since staging is expected
// to drop it.
FileRow order(const QString &tradeNo, const QString &status, const QString &qq = "10001")
{
    return {{"订单号", tradeNo},
            {"订单状态", status},
            {"商品名称", "连衣裙"},
            {"库存属性", "颜色:红 尺码:M"},
            {"商品单价", "10"},
            {"商品数量", "3"},
            {"调价", "0"},
            {"订单创建时间", "2012-03-01 09:30:00"},
            {"财付通付款时间", "2012-03-01 10:00:00"},
            {"财付通订单号", "CFT" + tradeNo},
            {"买家QQ", qq},
            {"收货人姓名", "张三"},
            {"买家选择运送方式", "快递"},
            {"收货地址-省市", "浙江省"},
            {"收货地址-街道地址", "浙江 杭州市 西湖区 文一路1号"},
            {"收货人电话", "0571-1234"},
            {"收货人手机", "13900000000"},
            {"邮编", "310000"},
            {"买家购买附言", "尽快发货"},
            {"卖家备忘内容", "老客户'"},
            {"总金额", "40"},
            {"运费", "10"}};
}

// A follow-on row: it has no order number, so the import counts it as a further goods line of the
// order above it.
FileRow more(const QString &title, const QString &price = "5", const QString &count = "1")
{
    return {{"商品名称", title}, {"商品单价", price}, {"商品数量", count}};
}

// Takes the row by value, so the caller's row stays as it was and calls can be nested to change
// several columns. Inserting a column that is already there replaces its text.
FileRow with(FileRow row, const QString &column, const QString &value)
{
    row.insert(column, value);
    return row;
}

// Writes the header and the rows in the sequence PaipaiCsvColumns gives. A dropped column
// disappears from the header and from the rows alike, so the remaining cells still line up. Cells
// are put in quotes as they stand, which lets them hold commas; a double quote inside a value is
// not doubled. The file is closed when the QFile goes out of scope, so the returned path can be
// read at once.
QString writeFile(const QString &folder, const QString &name, const QList<FileRow> &rows,
                  const QString &dropColumn = QString(), bool gbk = false)
{
    QStringList columns = PaipaiCsvColumns();
    columns.removeAll(dropColumn);
    QString text = columns.join(u',') + "\r\n";
    for (const FileRow &row : rows) {
        QStringList cells;
        for (const QString &column : columns)
            cells << '"' + row.value(column) + '"';
        text += cells.join(u',') + "\r\n";
    }
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gbk ? Text::toGbk(text) : text.toUtf8());
    return path;
}

// The charge type set here is what an ordinary order is staged with; a cash-on-delivery order gets
// its own instead, as R3 shows further down.
CaptureTask shopTask()
{
    CaptureTask task;
    task.TaskShopName = Shop;
    task.ShopChargeType = "款到发货";
    return task;
}

// Expects exactly one row, so a duplicate fails as well as a missing order. With no row, value(0)
// yields a default StagedOrder, and the test goes on to report its other mismatches instead of
// crashing.
StagedOrder staged(const QString &tradeNo)
{
    const QList<StagedOrder> rows = StagedOrdersOfTradeNo(tradeNo);
    EXPECT_EQ(rows.size(), 1) << tradeNo.toStdString();
    return rows.value(0);
}

QString lastLog()
{
    return Db::scalar(MainConnStr, "SELECT Event FROM Log ORDER BY rowid DESC LIMIT 1").toString();
}

TEST(PaipaiCsvImportTest, StatusTextsFallIntoTheirGroups)
{
    // Several texts hold words of more than one group, so precedence counts: a paid order under
    // refund is closed, and a cash-on-delivery order whose details the buyer has yet to confirm
    // still awaits payment. A text of no known group comes back unchanged.
    const QList<QPair<QString, QString>> cases = {
        {"等待买家确认收货", "卖家已发货"},
        {"等待买家收货", "卖家已发货"},
        {"交易成功", "交易成功"},
        {"交易关闭", "交易关闭"},
        {"交易取消", "交易关闭"},
        {"买家已付款，退款中", "交易关闭"},
        {"退款成功", "交易关闭"},
        {"等待买家确认货到付款订单信息", "等待买家付款"},
        {"等待付款", "等待买家付款"},
        {"等待卖家发货", "买家已付款"},
        {"货到付款", "货到付款"},
        {"其他", "其他"}};
    for (const auto &[text, word] : cases)
        EXPECT_EQ(NormalisePaipaiStatus(text), word) << text.toStdString();
}

TEST(PaipaiCsvImportTest, DiscountIsOnePlusTheCutQuotient)
{
    struct Case
    {
        double price, count, adjustment, dis;
    };
    // The quotient of adjustment and line amount is cut to four decimals before 1 is added: -5 /
    // 30 = -0.16666… becomes -0.1666 and gives 0.8334, where rounding the sum would give 0.8333.
    // Likewise 2 / 21 becomes 0.0952 and gives 1.0952. A price or count of zero gives 1, as there
    // is nothing to divide by.
    for (const Case &c : {Case{10, 3, -5, 0.8334}, Case{0, 3, -5, 1}, Case{10, 0, -5, 1},
                          Case{10, 3, 0, 1}, Case{7, 3, 2, 1.0952}})
        EXPECT_DOUBLE_EQ(PaipaiLineDiscount(c.price, c.count, c.adjustment), c.dis)
            << c.price << " " << c.count << " " << c.adjustment;
}

TEST(PaipaiCsvImportTest, AnOrderOfThreeRowsIsStagedWithItsLinesAndCompleted)
{
    TestProgramFolder folder;
    // The order number stands in brackets in the file and must be staged without them. The freight
    // cell holds words instead of a number, which has to count as no freight and not as a bad
    // amount.
    const QString path = writeFile(folder.path(), "orders.csv",
                                   {with(with(order("[P1]", "买家已付款"), "调价", "-5"), "运费",
                                         "买家包邮"),
                                    more("衬衫"), more("帽子", "8", "2")});
    const PaipaiCsvResult result = ImportPaipaiCsv(shopTask(), path);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const StagedOrder row = staged("P1");
    EXPECT_EQ(row.GetStatus, GetStatusCode::Complete);
    EXPECT_EQ(row.sFlag, FlagCode::Unclassed);
    EXPECT_EQ(row.ShopName, Shop);
    EXPECT_EQ(row.CustomerID, "10001");
    // City and town are the second and third blank-separated words of the street address, whose
    // first word is the province. The full address puts the province column in front of that text,
    // so the province appears twice.
    EXPECT_EQ(row.City, "杭州市");
    EXPECT_EQ(row.Town, "西湖区");
    EXPECT_EQ(row.Adr, "浙江省 浙江 杭州市 西湖区 文一路1号");
    EXPECT_EQ(row.Phone, "0571-1234 13900000000");
    EXPECT_EQ(row.TradeFlag, "老客户");
    EXPECT_EQ(row.PostFee, 0);
    // Goods are the total less the freight: 40 - 0, since the freight words were read as zero.
    EXPECT_EQ(row.GoodsFee, 40);
    EXPECT_EQ(row.ChargeType, "款到发货");
    EXPECT_EQ(row.TradeTime, "2012-03-01 09:30:00");
    EXPECT_EQ(row.PayTime, "2012-03-01 10:00:00");
    EXPECT_TRUE(row.OrderID.endsWith("P1"));
    const QList<StagedLine> lines = StagedLinesOf(row.OrderID);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).RecNO, 1);
    EXPECT_DOUBLE_EQ(lines.at(0).Dis, 0.8334);
    // The line total uses the cut discount: 10 × 3 × 0.8334 = 25.002, and not the 25 that
    // subtracting the adjustment of 5 would give.
    EXPECT_DOUBLE_EQ(lines.at(0).TotalPrice, 25.002);
    EXPECT_EQ(lines.at(1).RecNO, 2);
    EXPECT_EQ(lines.at(2).RecNO, 3);
    EXPECT_EQ(lines.at(2).GoodsCount, 2);
    // The first figure counts the rows of the file, follow-on rows included; the other two count
    // orders.
    EXPECT_EQ(lastLog(), "CSV导入：记录（3），新订单（1），完成订单（1）");

    // The same file again stages nothing new.
    ImportPaipaiCsv(shopTask(), path);
    EXPECT_EQ(lastLog(), "CSV导入：记录（3），新订单（0），完成订单（0）");
    EXPECT_EQ(StagedLinesOf(staged("P1").OrderID).size(), 3);
}

TEST(PaipaiCsvImportTest, AnUnpaidOrderPaidInALaterFileIsRewrittenUnderANewKey)
{
    TestProgramFolder folder;
    ImportPaipaiCsv(shopTask(), writeFile(folder.path(), "unpaid.csv",
                                          {order("P2", "等待买家付款"), more("衬衫")}));
    StagedOrder row = staged("P2");
    EXPECT_EQ(row.GetStatus, GetStatusCode::Unpaid);
    // An unpaid order is listed without a key, so its goods lines have nothing to hang on until a
    // later file shows it as paid.
    EXPECT_TRUE(row.OrderID.isEmpty());
    EXPECT_EQ(lastLog(), "CSV导入：记录（2），新订单（1），完成订单（0）");

    ImportPaipaiCsv(shopTask(), writeFile(folder.path(), "paid.csv",
                                          {order("P2", "买家已付款"), more("衬衫")}));
    row = staged("P2");
    EXPECT_EQ(row.GetStatus, GetStatusCode::Complete);
    EXPECT_FALSE(row.OrderID.isEmpty());
    // Both lines come from the second file and hang on the key that completion gave the order. The
    // log then counts no new order but one completed.
    EXPECT_EQ(StagedLinesOf(row.OrderID).size(), 2);
    EXPECT_EQ(lastLog(), "CSV导入：记录（2），新订单（0），完成订单（1）");
}

TEST(PaipaiCsvImportTest, OrdersAreStagedByTheirStatus)
{
    TestProgramFolder folder;
    // Each order differs from a plain paid one in a single respect. R7 has an empty buyer and R8
    // the word for unknown, and both count as no buyer. The row after R7 and the one after the
    // overlong number check that follow-on rows are passed over with their order and do not attach
    // to an earlier one.
    const QString path = writeFile(
        folder.path(), "orders.csv",
        {order("R1", "退款中"), order("R2", "等待买家确认货到付款订单信息"),
         order("R3", "货到付款"), order("R4", "等待买家确认收货"),
         with(order("R5", "买家已付款"), "收货地址-街道地址", "文一路1号"),
         with(order("R6", "买家已付款"), "订单创建时间", ""),
         order("R7", "买家已付款", ""), more("跟随的行"), order("R8", "买家已付款", "未知"),
         // A number longer than any order's is no order: nothing of it is staged.
         order(QString(300, u'9'), "买家已付款"), more("它的跟随行")});
    const PaipaiCsvResult result = ImportPaipaiCsv(shopTask(), path);
    // R1 to R8 are new, while the 300-digit number is not counted. R1, R3, R4, R5 and R6 are
    // completed; R2 is unpaid, and R7 and R8 have no buyer.
    EXPECT_EQ(result.newOrders, 8);
    EXPECT_EQ(result.completedOrders, 5);

    const StagedOrder refunded = staged("R1");
    EXPECT_EQ(refunded.TradeStatus, "交易关闭");
    // A closed order is finished business: it is completed and goes straight to history, as the
    // shipped order R4 does.
    EXPECT_EQ(refunded.sFlag, FlagCode::History);
    EXPECT_EQ(refunded.GetStatus, GetStatusCode::Complete);

    const StagedOrder codUnconfirmed = staged("R2");
    EXPECT_EQ(codUnconfirmed.TradeStatus, "等待买家付款");
    EXPECT_EQ(codUnconfirmed.GetStatus, GetStatusCode::Unpaid);
    EXPECT_TRUE(codUnconfirmed.OrderID.isEmpty());

    EXPECT_EQ(staged("R3").ChargeType, "快递代收");
    EXPECT_EQ(staged("R4").TradeStatus, "卖家已发货");
    EXPECT_EQ(staged("R4").sFlag, FlagCode::History);

    // An address without blanks has no words to take a city and town from, so both get the word
    // for unknown and the order is still completed.
    const StagedOrder noBlanks = staged("R5");
    EXPECT_EQ(noBlanks.City, "未知");
    EXPECT_EQ(noBlanks.Town, "未知");

    // No creation time: the moment of the import.
    EXPECT_EQ(staged("R6").TradeTime, "2012-03-19 10:00:00");

    // No buyer: listed, but neither details nor lines nor a completion.
    for (const QString &number : {QStringLiteral("R7"), QStringLiteral("R8")}) {
        const StagedOrder noBuyer = staged(number);
        EXPECT_EQ(noBuyer.GetStatus, GetStatusCode::Listed) << number.toStdString();
        EXPECT_TRUE(noBuyer.OrderID.isEmpty());
    }
    // One line for each of the five completed orders; the two follow-on rows in the file have left
    // none.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM qv_OrderDetail").toInt(), 5);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM qv_TradeLog").toInt(), 8);
}

TEST(PaipaiCsvImportTest, TheSweepCompletesTheShopsRowsLeftHalfDone)
{
    TestProgramFolder folder;
    rows::stagedOrder("W1").shop(Shop).getStatus(GetStatusCode::DetailsWritten).add();
    rows::stagedOrder("W2").shop("别的店").getStatus(GetStatusCode::DetailsWritten).add();
    // The file has a header and no rows, so what happens to W1 comes from the sweep alone.
    ImportPaipaiCsv(shopTask(), writeFile(folder.path(), "orders.csv", {}));
    EXPECT_EQ(staged("W1").GetStatus, GetStatusCode::Complete);
    // Another shop's row in the same state is left for that shop's own import.
    EXPECT_EQ(staged("W2").GetStatus, GetStatusCode::DetailsWritten);
    // The completion of W1 does not show in the log, whose figures cover the orders of the file.
    EXPECT_EQ(lastLog(), "CSV导入：记录（0），新订单（0），完成订单（0）");
}

TEST(PaipaiCsvImportTest, BadFilesStopWithTheirReason)
{
    TestProgramFolder folder;
    // A missing column: named, and nothing imported.
    PaipaiCsvResult result = ImportPaipaiCsv(
        shopTask(), writeFile(folder.path(), "short.csv", {order("B1", "买家已付款")}, "邮编"));
    // The header is checked before any row is staged, so even the valid order in this file is not
    // imported.
    EXPECT_TRUE(result.error.contains("“邮编”")) << result.error.toStdString();
    EXPECT_TRUE(StagedOrdersOfTradeNo("B1").isEmpty());

    // A cell that is no amount: its row and column named; the orders before it are complete.
    result = ImportPaipaiCsv(shopTask(),
                             writeFile(folder.path(), "bad.csv",
                                       {order("B2", "买家已付款"), more("衬衫"),
                                        with(order("B3", "买家已付款"), "总金额", "abc"),
                                        order("B4", "买家已付款")}));
    // Rows are counted as in the file, header included: the header is row 1, B2 row 2, its second
    // line row 3 and B3 row 4.
    EXPECT_TRUE(result.error.contains("第4行")) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("“总金额”"));
    // B2 was finished before the bad row was reached and stays complete. B4 is valid but comes
    // after the stop, so it is not staged.
    EXPECT_EQ(staged("B2").GetStatus, GetStatusCode::Complete);
    EXPECT_TRUE(StagedOrdersOfTradeNo("B3").isEmpty());
    EXPECT_TRUE(StagedOrdersOfTradeNo("B4").isEmpty());
}

// An amount of the file is staged as written, or stops the file at its row saying why.
TEST(PaipaiCsvImportTest, AmountsAreStagedAsWrittenOrStopTheFile)
{
    TestProgramFolder folder;
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::textAmounts()) {
        SCOPED_TRACE(c.describe().toStdString());
        // A trade number of its own for each amount, because the cases share one program folder
        // and a known number would no longer be imported as new.
        const QString tradeNo = QStringLiteral("H%1").arg(++n);
        const PaipaiCsvResult result = ImportPaipaiCsv(
            shopTask(),
            writeFile(folder.path(), tradeNo + ".csv",
                      {with(with(order(tradeNo, "买家已付款"), "总金额", c.cell.toString()), "运费",
                            "0")}));
        // An empty `kept` marks an amount that must be refused; the message then names row 2, the
        // first after the header, and quotes the cell as written.
        if (c.kept.isEmpty()) {
            const QString fault = c.faultWords("不是有效的金额");
            EXPECT_EQ(result.error, QStringLiteral("第2行“总金额”列的“%1”%2，导入停在这一行；"
                                                   "之前的订单已导入。")
                                        .arg(c.cell.toString(), fault));
            EXPECT_TRUE(StagedOrdersOfTradeNo(tradeNo).isEmpty());
            continue;
        }
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(staged(tradeNo).TotalPrice, c.kept.toDouble());
        // Freight is 0 in these files, so the goods amount must equal the total exactly, with no
        // rounding in between.
        EXPECT_EQ(staged(tradeNo).GoodsFee, c.kept.toDouble());
    }
}

// A figure worked out from the cells of a row that no currency column keeps stops the file at
// that row, naming the row and the cells it comes from; the orders before it stay staged.
TEST(PaipaiCsvImportTest, FiguresNoColumnKeepsStopTheFileAtTheirRow)
{
    const QString range = "超出了可记的范围（-922337203685477到922337203685477）";
    // The cells are valid on their own and only the result fails. 922337203685477 × 3 =
    // 2767011611056431 is out of range. 400000000000000 × 2 still fits, but adding the adjustment
    // gives 1200000000000000. The last result, -922337203685476.76, is within the range, but
    // doubles of that size are 0.125 apart, so .75 is exact and .76 is not.
    const struct
    {
        const char *what;
        FileRow row;
        QString error;
    } cases[] = {
        {"单价 × 数量 beyond the range",
         with(order("F2", "买家已付款"), "商品单价", "922337203685477"),
         "由第3行“商品单价”和“商品数量”算出的金额（2767011611056431）" + range},
        {"the adjustment takes the line beyond the range",
         with(with(with(order("F2", "买家已付款"), "商品单价", "400000000000000"), "商品数量", "2"),
              "调价", "400000000000000"),
         "由第3行“商品单价”、“商品数量”和“调价”算出的金额（1200000000000000）" + range},
        {"总金额 less 运费 with digits no stored value keeps",
         with(with(order("F2", "买家已付款"), "总金额", "-922337203685476.75"), "运费", "0.01"),
         "由第3行“总金额”和“运费”算出的货款（-922337203685476.76）位数太多，无法准确记下"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop so that F1 and F2 are unknown again at the start of each case.
        TestProgramFolder folder;
        const PaipaiCsvResult result = ImportPaipaiCsv(
            shopTask(), writeFile(folder.path(), "f.csv", {order("F1", "买家已付款"), c.row}));
        EXPECT_EQ(result.error, c.error + "，导入停在这一行；之前的订单已导入。");
        EXPECT_EQ(staged("F1").GetStatus, GetStatusCode::Complete);
        EXPECT_TRUE(StagedOrdersOfTradeNo("F2").isEmpty());
    }
}

TEST(PaipaiCsvImportTest, FileNamesWithBlanksAndGbkFilesImport)
{
    TestProgramFolder folder;
    // The last argument writes the file as GBK. Nothing tells the import which encoding was used,
    // so reading the name back correctly shows that it worked this out from the content.
    const QString path = writeFile(folder.path(), "拍拍 订单 (1).csv",
                                   {order("G1", "买家已付款")}, QString(), true);
    const PaipaiCsvResult result = ImportPaipaiCsv(shopTask(), path);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(staged("G1").CustomerName, "张三");
    EXPECT_EQ(staged("G1").GetStatus, GetStatusCode::Complete);
}

using PaipaiDownloadTest = testkit::WindowTest<TForm_PostOrder, testkit::Browser::Fake>;

TEST_F(PaipaiDownloadTest, WithoutAShopTheButtonAsksForOne)
{
    auto window = open();
    // Clears the selection, so the click finds no shop even if the window had preselected one.
    window->ComboBox2->setCurrentIndex(-1);
    window->BitBtn2Click();
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().text,
              "           请选择要下载的店铺再下载！\r\n如果没有店铺可选,请先到“店铺目录”菜单下正确"
              "建立类型为“淘宝网”或者“拍拍网”的店铺！");
}

TEST_F(PaipaiDownloadTest, APaipaiShopImportsTheChosenFileThenFlagsAndReloads)
{
    rows::shop(Shop).type("拍拍网").add();
    const QString path =
        writeFile(folder.path(), "orders.csv", {order("D1", "买家已付款"), more("衬衫")});
    // D0 is staged beforehand and unclassed, to show that the classing step covers rows the file
    // does not contain.
    rows::stagedOrder("D0").shop(Shop).status("买家已付款").flag(FlagCode::Unclassed).add();
    auto window = open();
    window->ComboBox2->setCurrentIndex(window->ComboBox2->findText(Shop));

    // Cancelled: nothing imported, yet the shop's rows are classed and the list reloaded.
    testkit::whenShown<TForm_InputPaiPai>([](TForm_InputPaiPai *dialog) {
        // The dialog has a second file field that stays hidden here; the import needs only the
        // first.
        EXPECT_FALSE(dialog->Edit2->isVisibleTo(dialog));
        EXPECT_TRUE(dialog->Edit1->isVisibleTo(dialog));
    });
    window->BitBtn2Click();
    EXPECT_TRUE(StagedOrdersOfTradeNo("D1").isEmpty());
    // Classing follows the dialog whatever its outcome, so D0 becomes ready although the import
    // was cancelled.
    EXPECT_EQ(staged("D0").sFlag, FlagCode::Ready);

    // Registered before the click because BitBtn2Click does not return until the dialog closes.
    // whenUp is used where the callback itself finishes the dialog, here by pressing the button.
    testkit::whenUp<TForm_InputPaiPai>([path](TForm_InputPaiPai *dialog) {
        testkit::typeText(dialog->Edit1, path);
        dialog->Button1->click();
    });
    window->BitBtn2Click();
    const StagedOrder row = staged("D1");
    EXPECT_EQ(row.GetStatus, GetStatusCode::Complete);
    // The import by itself leaves a paid order unclassed, as P1 shows above; the ready flag comes
    // from the classing step that the window runs after it.
    EXPECT_EQ(row.sFlag, FlagCode::Ready);
    EXPECT_NE(window->ListView2->records()->rowCount(), 0);
}

TEST_F(PaipaiDownloadTest, TheDialogStaysOpenUntilAFileExists)
{
    // The dialog is never run with exec; its handlers are called directly. A fresh QDialog has the
    // result Rejected, so that value below means the handler has not accepted.
    TForm_InputPaiPai dialog;
    dialog.Button1Click();
    EXPECT_EQ(folder.dialogs().shown().last().text, "请选择从拍拍下载的CSV文件！");
    testkit::typeText(dialog.Edit1, QDir(folder.path()).filePath("nothing.csv"));
    dialog.Button1Click();
    EXPECT_EQ(folder.dialogs().shown().last().text, "您要导入的数据不存在！");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.PaidOrdersFile.isEmpty());

    const QString path = writeFile(folder.path(), "orders.csv", {});
    // The answer to the file chooser has to be queued before SpeedButton1Click, which asks for it.
    folder.dialogs().answerText(path);
    dialog.SpeedButton1Click();
    EXPECT_EQ(dialog.Edit1->text(), path);
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.PaidOrdersFile, path);
    EXPECT_TRUE(dialog.UnpaidOrdersFile.isEmpty());
}

TEST_F(PaipaiDownloadTest, ATaobaoShopOpensTheCollector)
{
    rows::shop("淘宝店").type("淘宝网").add();
    auto window = open();
    window->ComboBox2->setCurrentIndex(window->ComboBox2->findText("淘宝店"));
    QString shop;
    // The collector is modal, so `shop` is filled by the time BitBtn2Click returns. The name must
    // already be in the capture task when the collector is shown.
    testkit::whenShown<TForm_GetOrder>(
        [&shop](TForm_GetOrder *collector) { shop = collector->captureTask().TaskShopName; });
    window->BitBtn2Click();
    EXPECT_EQ(shop, "淘宝店");
}

} // namespace paipaicsvimport_test
