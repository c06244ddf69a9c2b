/*
 * Registers the writers of order intake for the exact amount check. They come in pairs: one
 * function feeds amounts, given as decimal texts, through the real import code and reads the
 * stored figures back, the other works out the same figures, or the expected refusal, with exact::
 * arithmetic. Both functions of a pair must read the amounts in the same order and list the
 * figures in the same order, because the results are compared by position. The table at the end
 * ties the pairs together with their fixed cases and hands them over during static initialisation.
 */
#include "ExactAmountWriters.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "intake/api/PaipaiDeals.h"
#include "intake/api/TaobaoTradeDetail.h"
#include "intake/capture/InputtradeStaging.h"
#include "intake/capture/InputtradeSubmission.h"
#include "intake/capture/PaipaiCsvImport.h"
#include "intake/capture/TaobaoReportImport.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "support/ExactDecimals.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlRecord>

// The writers of intake: the orders of an Excel sheet as staged and as submitted, the staged
// orders of a Paipai order file and of a Taobao report, and the paid trades of the two
// platforms' interfaces.
namespace exactwriters {
namespace {

// Turns a stored double into the text form of the money rule, so that it can be compared with the
// decimal texts of the exact side.
QString kept(double value)
{
    return MoneyFigure::of(value).text();
}

// Whether a currency column keeps the figure as it stands.
bool keeps(const QString &figure)
{
    // Asks for two things: the figure lies within the range, and the reader of typed money accepts
    // it as written. The expected side uses this to decide between stored figures and a refusal.
    return exact::withinRange(figure) && ReadTypedMoney(figure).ok();
}

// Serves both sides. For a write the text is the message shown; for an expectation it is the part
// that this message must contain. wroteNothing stays false until a caller has looked into the
// tables.
Written refusal(const QString &text)
{
    Written written;
    written.refusal = text;
    return written;
}

// The order of the figures is the contract between a writer and its expectation.
Written stored(const QStringList &figures)
{
    Written written;
    written.stored = figures;
    return written;
}

// The values are bound to the question marks of the statement in their order.
qint64 count(const QString &connection, const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(connection, sql, values).toLongLong();
}

// ---- the Excel order import

Written submitExcelOrder(const QStringList &prices, int round)
{
    // The rounds share one program folder, so the round number goes into the key to keep the
    // orders apart.
    const QString key = QStringLiteral("X%1").arg(round);
    Db::insertRow(LocalConnStr, QStringLiteral("InputTrade_Excel"),
                  {{QStringLiteral("TradeID"), key},
                   {QStringLiteral("CustomerID"), QStringLiteral("buyer%1").arg(round)},
                   {QStringLiteral("bInput"), 0}});
    // With a count of 1 and a Dis of 1 each line amounts to its own price, so the order total is a
    // plain sum and the line figures are the prices themselves.
    for (const QString &price : prices)
        Db::insertRow(LocalConnStr, QStringLiteral("InputTradeDetail_Excel"),
                      {{QStringLiteral("TradeID"), key},
                       {QStringLiteral("GoodsName"), QStringLiteral("围巾")},
                       {QStringLiteral("Price"), price.toDouble()},
                       {QStringLiteral("Count"), 1},
                       {QStringLiteral("Dis"), 1}});
    const ExcelOrderSubmission result = ImportExcelOrder(key);
    if (result.kind != ExcelOrderSubmission::Kind::Created) {
        Written written = refusal(result.message);
        // The pattern is open at the front and fixed at the end: it finds ids that end in the key,
        // and "%X1" does not match one ending in X11. Order and lines are both looked for, so a
        // half-written order counts as written.
        written.wroteNothing =
            count(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Trade WHERE ID LIKE ?"),
                  {u'%' + key}) == 0 &&
            count(MainConnStr,
                  QStringLiteral("SELECT count(*) FROM zt_TradeGoods WHERE TradeID "
                                 "LIKE ?"),
                  {u'%' + key}) == 0;
        return written;
    }
    const QSqlRecord order = *Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT Total, TradeValue FROM zt_Trade WHERE ID = ?"),
        {result.tradeId});
    // The two totals of the order come first, then the line totals by RecID, the sequence in which
    // expectedExcelOrder lists the prices.
    QStringList figures{kept(order.value(0).toDouble()), kept(order.value(1).toDouble())};
    for (const QSqlRecord &line :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT Total FROM zt_TradeGoods WHERE TradeID = ? ORDER BY "
                                   "RecID"),
                    {result.tradeId}))
        figures << kept(line.value(0).toDouble());
    return stored(figures);
}

Written expectedExcelOrder(const QStringList &prices)
{
    // Adds in decimal, without a double in between. The three fixed lines give 98618577451.1223 +
    // 310228573556.6566 + 62613875904.1757 = 471461026911.9546, a figure that other cases use as
    // their paid total.
    const QString total = exact::sum(prices);
    if (!keeps(total))
        return refusal(QStringLiteral("算出的货款合计"));
    // Total and TradeValue must both hold the sum, followed by one figure per line.
    return stored(QStringList{total, total} + prices);
}

Written stageExcelRow(const QStringList &amounts, int)
{
    // The round number is not used here, so the tables are emptied instead. The count over the
    // whole table and the read without a key below both depend on finding nothing but this row.
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM InputTradeDetail_Excel"));
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM InputTrade_Excel"));
    Sheet::Table sheet;
    sheet.columns = {QStringLiteral("网名"), QStringLiteral("单价"), QStringLiteral("数量")};
    sheet.rows =
        Sheet::Rows(QList<QStringList>{{QStringLiteral("buyer"), amounts.at(0), amounts.at(1)}});
    // Ties the fields to the sheet's column captions, so the names here must match those in
    // sheet.columns.
    ExcelOrderMapping mapping;
    mapping.set(ExcelField::CustomerID, QStringLiteral("网名"));
    mapping.set(ExcelField::Price, QStringLiteral("单价"));
    mapping.set(ExcelField::Count, QStringLiteral("数量"));
    const ExcelStagingRun run = StageExcelSheet(sheet, mapping, 0);
    if (run.refusal) {
        Written written = refusal(*run.refusal);
        written.wroteNothing =
            count(LocalConnStr, QStringLiteral("SELECT count(*) FROM InputTrade_Excel")) == 0;
        return written;
    }
    const QSqlRecord line = *Db::selectFirst(
        LocalConnStr, QStringLiteral("SELECT Price, \"Count\", Total FROM InputTradeDetail_Excel"));
    return stored({kept(line.value(0).toDouble()), kept(line.value(1).toDouble()),
                   kept(line.value(2).toDouble())});
}

Written expectedExcelRow(const QStringList &amounts)
{
    // For 249822260190.8144 × 3 the total is 749466780572.4432. If the product cannot be kept, the
    // refusal has to name the first record, the single one in the sheet.
    const QString total = exact::amountProduct(amounts.at(0), amounts.at(1));
    if (!keeps(total))
        return refusal(QStringLiteral("由第1条记录的单价和数量算出的金额"));
    return stored({amounts.at(0), amounts.at(1), total});
}

// ---- the order files of the web collector

using FileRow = QHash<QString, QString>;

// The column list gives both the header and the order of the cells, so a row may name its values
// in any order. A column the row does not name becomes an empty quoted cell. The folder is created
// when needed, and the file is closed on return, before an importer reads it.
void writeCsv(const QString &path, const QStringList &columns, const QList<FileRow> &rows)
{
    QString text = columns.join(u',') + QStringLiteral("\r\n");
    for (const FileRow &row : rows) {
        QStringList cells;
        for (const QString &column : columns)
            cells << u'"' + row.value(column) + u'"';
        text += cells.join(u',') + QStringLiteral("\r\n");
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

// The shop settings shared by both file imports; no expected amount depends on them.
CaptureTask shopTask()
{
    CaptureTask task;
    task.TaskShopName = QStringLiteral("小店");
    task.ShopChargeType = QStringLiteral("款到发货");
    return task;
}

// What a staged order and its one line hold: TotalPrice, PostFee, GoodsFee of the order, then
// Price, GoodsCount, TotalPrice of the line.
Written stagedFigures(const QString &tradeNo, const QString &error)
{
    // Looked up before the error is examined, because a refusal also has to show that no order was
    // staged under this number.
    const QList<StagedOrder> orders = StagedOrdersOfTradeNo(tradeNo);
    if (!error.isEmpty()) {
        Written written = refusal(error);
        written.wroteNothing = orders.isEmpty();
        return written;
    }
    // An import that reports no error yet leaves no order gets a text of its own, so it cannot
    // pass for an expected refusal.
    if (orders.isEmpty())
        return refusal(QStringLiteral("nothing staged"));
    const StagedOrder &order = orders.first();
    QStringList figures{kept(order.TotalPrice), kept(order.PostFee), kept(order.GoodsFee)};
    for (const StagedLine &line : StagedLinesOf(order.OrderID))
        figures << kept(line.Price) << kept(line.GoodsCount) << kept(line.TotalPrice);
    return stored(figures);
}

// 单价, 数量, 总金额, 运费.
Written importPaipaiFile(const QStringList &amounts, int round)
{
    // Number and file name both carry the round, as earlier rounds have left their orders and
    // files in the shared folder.
    const QString tradeNo = QStringLiteral("P%1").arg(round);
    const QString path = QDir(AppDir).filePath(QStringLiteral("paipai%1.csv").arg(round));
    // The amounts go in as the texts they are, so the importer does the reading. An adjustment of
    // 0 keeps the discount at 1.
    writeCsv(path, PaipaiCsvColumns(),
             {{{QStringLiteral("订单号"), tradeNo},
               {QStringLiteral("订单状态"), QStringLiteral("买家已付款")},
               {QStringLiteral("商品名称"), QStringLiteral("连衣裙")},
               {QStringLiteral("商品单价"), amounts.at(0)},
               {QStringLiteral("商品数量"), amounts.at(1)},
               {QStringLiteral("调价"), QStringLiteral("0")},
               {QStringLiteral("买家QQ"), QStringLiteral("10001")},
               {QStringLiteral("收货人姓名"), QStringLiteral("张三")},
               {QStringLiteral("总金额"), amounts.at(2)},
               {QStringLiteral("运费"), amounts.at(3)}}});
    // The import is an argument of this call, so it has finished before stagedFigures looks for
    // its order.
    return stagedFigures(tradeNo, ImportPaipaiCsv(shopTask(), path).error);
}

Written expectedPaipaiFile(const QStringList &amounts)
{
    const QString &price = amounts.at(0);
    const QString &quantity = amounts.at(1);
    // The order of the checks decides which refusal is expected when several figures fail. The
    // gross amount comes first and is checked for range alone, as it is not among the stored
    // figures; for 922337203685477 × 3 it is 2767011611056431.
    const QString gross = exact::amountProduct(price, quantity);
    if (!exact::withinRange(gross))
        return refusal(QStringLiteral("由第2行“商品单价”和“商品数量”算出的金额"));
    // The discount is 1 without an adjustment: the line total is 1 × 数量 × 单价.
    const QString total =
        exact::amountProduct(exact::amountProduct(QStringLiteral("1"), quantity), price);
    if (!keeps(total))
        return refusal(QStringLiteral("由第2行“商品单价”、“商品数量”和“调价”算出的金额"));
    // The goods fee is the total less the postage, 471461026911.9546 - 62613875904.1757 =
    // 408847151007.7789 in the first case. The third case aims at this check: its product is small
    // enough, but -922337203685477 - 1 goes below the smallest currency amount.
    const QString goodsFee = exact::difference(amounts.at(2), amounts.at(3));
    if (!keeps(goodsFee))
        return refusal(QStringLiteral("由第2行“总金额”和“运费”算出的货款"));
    return stored({amounts.at(2), amounts.at(3), goodsFee, price, quantity, total});
}

// 价格, 购买数量, 买家实际支付金额, 买家应付邮费.
Written importTaobaoReport(const QStringList &amounts, int round)
{
    const QString tradeNo = QStringLiteral("T%1").arg(round);
    // The import is given a folder, not a file, so each round gets one of its own and does not
    // meet the reports of another.
    const QDir folder(QDir(AppDir).filePath(QStringLiteral("reports%1").arg(round)));
    writeCsv(folder.filePath(QStringLiteral("OrderList.csv")), TaobaoOrderReportColumns(),
             {{{QStringLiteral("订单编号"), tradeNo},
               {QStringLiteral("订单状态"), QStringLiteral("买家已付款")},
               {QStringLiteral("买家会员名"), QStringLiteral("buyer")},
               {QStringLiteral("收货人姓名"), QStringLiteral("张三")},
               {QStringLiteral("买家实际支付金额"), amounts.at(2)},
               {QStringLiteral("买家应付邮费"), amounts.at(3)}}});
    // The line is joined to its order by the same 订单编号 in both files.
    writeCsv(folder.filePath(QStringLiteral("OrderDetail.csv")), TaobaoLineReportColumns(),
             {{{QStringLiteral("订单编号"), tradeNo},
               {QStringLiteral("标题"), QStringLiteral("连衣裙")},
               {QStringLiteral("价格"), amounts.at(0)},
               {QStringLiteral("购买数量"), amounts.at(1)}}});
    CaptureTask task = shopTask();
    const TaobaoReportResult result =
        ImportTaobaoReport(task, folder.path(), QDir(AppDir).filePath(QStringLiteral("HisCSV")));
    return stagedFigures(tradeNo, result.error);
}

Written expectedTaobaoReport(const QStringList &amounts)
{
    // Here the goods fee is checked before the line total, the reverse of the Paipai file. The
    // second case passes it with 40 - 10 = 30 and so reaches the check of 922337203685477 × 3.
    const QString goodsFee = exact::difference(amounts.at(2), amounts.at(3));
    if (!keeps(goodsFee))
        return refusal(QStringLiteral("由第2行“买家实际支付金额”和“买家应付邮费”算出的货款"));
    const QString total = exact::amountProduct(
        exact::amountProduct(QStringLiteral("1"), amounts.at(1)), amounts.at(0));
    if (!keeps(total))
        return refusal(QStringLiteral("由第2行“价格”和“购买数量”算出的金额"));
    return stored({amounts.at(2), amounts.at(3), goodsFee, amounts.at(0), amounts.at(1), total});
}

// ---- the platforms' interfaces

// TotalPrice, PostFee and GoodsFee of the staged trade, or why it was not staged.
Written paidTradeFigures(const PaidTradeRows &rows, const QString &orderId)
{
    // The rows were refused while being built, so WritePaidTrade is not called at all; the lookup
    // then confirms that neither the order nor a line of it exists.
    if (rows.problem != PaidTradeRows::Problem::None) {
        Written written = refusal(rows.detail);
        written.wroteNothing = !FindStagedOrder(orderId) && StagedLinesOf(orderId).isEmpty();
        return written;
    }
    WritePaidTrade(rows, false);
    const std::optional<StagedOrder> order = FindStagedOrder(orderId);
    if (!order)
        return refusal(QStringLiteral("nothing staged"));
    // Just the three figures of the order are compared; the lines, which have fixed prices in the
    // Taobao trade and in the Paipai deal, are left out.
    return stored({kept(order->TotalPrice), kept(order->PostFee), kept(order->GoodsFee)});
}

// payment, post_fee, and the total_fee of a refunded line.
Written stageTaobaoTrade(const QStringList &amounts, int round)
{
    TaobaoTradeDetail trade;
    trade.buyerNick = QStringLiteral("buyer");
    trade.payTime = QStringLiteral("2012-03-01 10:00:00");
    trade.payment = amounts.at(0);
    trade.postFee = amounts.at(1);
    TaobaoOrderLine line;
    line.status = QStringLiteral("WAIT_SELLER_SEND_GOODS");
    line.refundStatus = QStringLiteral("NO_REFUND");
    line.hasRefundStatus = true;
    line.title = QStringLiteral("连衣裙");
    line.num = QStringLiteral("1");
    line.price = QStringLiteral("10");
    line.totalFee = QStringLiteral("10");
    // Copied after the first line is complete, so the two differ in position, refund state and fee
    // alone. Its fee is the amount that has to come off the payment.
    TaobaoOrderLine refunded = line;
    refunded.position = 1;
    refunded.refundStatus = QStringLiteral("SUCCESS");
    refunded.totalFee = amounts.at(2);
    trade.lines = {line, refunded};
    PaidTradeContext context;
    context.tid = QStringLiteral("T%1").arg(round);
    context.orderId = QStringLiteral("O%1").arg(round);
    context.shopName = QStringLiteral("小店");
    return paidTradeFigures(BuildPaidTradeRows(trade, context), context.orderId);
}

Written expectedTaobaoTrade(const QStringList &amounts)
{
    // In the first case the refunded fee comes off first, 471461026911.9546 - 310228573556.6566 =
    // 161232453355.298, and then the postage, which leaves a goods fee of 98618577451.1223.
    const QString paid = exact::difference(amounts.at(0), amounts.at(2));
    const QString goodsFee = exact::difference(paid, amounts.at(1));
    // The goods fee is checked before the paid total, though it is worked out from it. In the
    // second case the total fits, but a postage of -1 raises the fee to 922337203685478, so the
    // refusal must name GoodsFee.
    if (!keeps(goodsFee))
        return refusal(QStringLiteral("算出的GoodsFee"));
    if (!keeps(paid))
        return refusal(QStringLiteral("算出的TotalPrice"));
    return stored({paid, amounts.at(1), goodsFee});
}

// totalCash and freight, in yuan: the deal gives them in fen.
Written stagePaipaiDeal(const QStringList &amounts, int round)
{
    PaipaiDeal deal;
    deal.dealCode = QStringLiteral("D%1").arg(round);
    deal.buyerUin = QStringLiteral("10001");
    deal.payTime = QStringLiteral("2012-03-01 10:00:00");
    // The change to fen is done on the decimal text, so no digit is lost before the code under
    // test sees the amount: 62613875904.1757 yuan become 6261387590417.57 fen.
    deal.totalCash = exact::product(amounts.at(0), QStringLiteral("100"));
    deal.freight = exact::product(amounts.at(1), QStringLiteral("100"));
    // One fixed item completes the deal; the amounts under test are those of the deal itself.
    PaipaiItem item;
    item.itemName = QStringLiteral("连衣裙");
    item.itemDealState = PaipaiDealState::WaitSellerDelivery;
    item.itemDealPrice = QStringLiteral("1000");
    item.itemDealCount = QStringLiteral("1");
    item.itemAdjustPrice = QStringLiteral("0");
    deal.items = {item};
    PaipaiDealContext context;
    context.orderId = QStringLiteral("Q%1").arg(round);
    context.shopName = QStringLiteral("拍拍小店");
    context.mailDomain = QStringLiteral("qq.com");
    return paidTradeFigures(BuildPaipaiDealRows(deal, context), context.orderId);
}

Written expectedPaipaiDeal(const QStringList &amounts)
{
    // Worked out in yuan, so the staged figures must have been changed back from fen. A freight of
    // -1 on 922337203685477 gives 922337203685478, the case meant for the refusal.
    const QString goodsFee = exact::difference(amounts.at(0), amounts.at(1));
    if (!keeps(goodsFee))
        return refusal(QStringLiteral("算出的GoodsFee"));
    return stored({amounts.at(0), amounts.at(1), goodsFee});
}

// The three lines the sum of doubles took one ten-thousandth too far, and the products the
// sweep found.
const QStringList ThreeLines{QStringLiteral("98618577451.1223"),
                             QStringLiteral("310228573556.6566"),
                             QStringLiteral("62613875904.1757")};

// Constructing this object is what registers the writers; nothing else refers to it. ThreeLines
// stands above it because objects of one source file are initialised in the order they are
// defined. The values of a row go by position: name, number of amounts, write, expected, cases,
// negatives. The number must match the highest index its two functions read, and each fixed case
// must hold that many texts. oneFolder keeps its default of true, which is why the functions use
// round or empty their tables.
const AddAmountWriters intakeWriters({
    {QStringLiteral("Excel订单递交: 货款合计, 应收 and the lines' 金额"),
     3,
     submitExcelOrder,
     expectedExcelOrder,
     {ThreeLines,
      {QStringLiteral("922337203685477"), QStringLiteral("0.0001"), QStringLiteral("0")},
      {QStringLiteral("-922337203685477"), QStringLiteral("922337203685477"),
       QStringLiteral("922337203685476.75")}},
     true},
    {QStringLiteral("Excel订单导入: 单价 × 数量"),
     2,
     stageExcelRow,
     expectedExcelRow,
     {{QStringLiteral("123456789012.3457"), QStringLiteral("1.5")},
      {QStringLiteral("249822260190.8144"), QStringLiteral("3")},
      {QStringLiteral("3606131897838.2749"), QStringLiteral("0.3")}},
     true},
    {QStringLiteral("拍拍订单文件: 金额 and 货款"),
     4,
     importPaipaiFile,
     expectedPaipaiFile,
     {{QStringLiteral("123456789012.3457"), QStringLiteral("1.5"),
       QStringLiteral("471461026911.9546"), QStringLiteral("62613875904.1757")},
      {QStringLiteral("922337203685477"), QStringLiteral("3"), QStringLiteral("40"),
       QStringLiteral("10")},
      {QStringLiteral("249822260190.8144"), QStringLiteral("3"), QStringLiteral("-922337203685477"),
       QStringLiteral("1")}},
     true},
    {QStringLiteral("淘宝订单报表: 金额 and 货款"),
     4,
     importTaobaoReport,
     expectedTaobaoReport,
     {{QStringLiteral("3606131897838.2749"), QStringLiteral("0.3"),
       QStringLiteral("471461026911.9546"), QStringLiteral("62613875904.1757")},
      {QStringLiteral("922337203685477"), QStringLiteral("3"), QStringLiteral("40"),
       QStringLiteral("10")}},
     true},
    {QStringLiteral("淘宝订单明细: TotalPrice, PostFee and GoodsFee"),
     3,
     stageTaobaoTrade,
     expectedTaobaoTrade,
     {{QStringLiteral("471461026911.9546"), QStringLiteral("62613875904.1757"),
       QStringLiteral("310228573556.6566")},
      {QStringLiteral("922337203685477"), QStringLiteral("-1"), QStringLiteral("0")}},
     true},
    {QStringLiteral("拍拍订单接口: TotalPrice, PostFee and GoodsFee"),
     2,
     stagePaipaiDeal,
     expectedPaipaiDeal,
     {{QStringLiteral("471461026911.9546"), QStringLiteral("62613875904.1757")},
      {QStringLiteral("922337203685477"), QStringLiteral("-1")}},
     true},
});

} // namespace
} // namespace exactwriters
