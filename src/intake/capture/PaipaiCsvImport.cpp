/*
 * Reads a table file of orders into staging and reports how many rows it passed and how many
 * orders it added or completed. It first checks the file and its columns, then groups the rows
 * into orders, and only then stages them one at a time, each in its own transaction. For each
 * order, all cells become plain values before the database is touched. A bad cell therefore ends
 * the run between two orders and leaves the earlier ones staged.
 */
#include "intake/capture/PaipaiCsvImport.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/ReportCells.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"

#include <QFileInfo>

#include <optional>

namespace paipaicsv_detail {

const QString Unknown = QStringLiteral("未知");

class FileRows : public ReportCells
{
public:
    using ReportCells::ReportCells;

    // Brackets are removed wherever they stand, so "[123]" gives "123" and a cell holding only
    // "[]" counts as having no number. The grouping of rows into orders relies on that emptiness.
    QString tradeNo(int row) const
    {
        QString number = trimmed(row, "订单号");
        return number.remove(u'[').remove(u']');
    }

    CapturedOrderLine line(int row, int recNo) const
    {
        CapturedOrderLine line;
        line.RecNO = recNo;
        line.Title = trimmed(row, "商品名称");
        line.Spec = CleanSpecText(trimmed(row, "库存属性"));
        line.Price = amount(row, "商品单价");
        line.GoodsCount = amount(row, "商品数量");
        const MoneyFigure gross =
            MoneyFigure::of(line.Price).times(MoneyFigure::of(line.GoodsCount));
        // The product only gives the discount, but one beyond the range gives none.
        if (gross.fault() == MoneyTextFault::BeyondRange)
            checkFigure(row, {"商品单价", "商品数量"}, QStringLiteral("金额"), gross);
        // Without a positive gross there is nothing to spread an adjustment over, so the
        // adjustment cell is not even read and the discount stays 1.
        const double adjustment = gross.tenThousandths() > 0 ? amount(row, "调价") : 0;
        line.Dis = PaipaiLineDiscount(line.Price, line.GoodsCount, adjustment);
        checkFigure(row, {"商品单价", "商品数量", "调价"}, QStringLiteral("金额"),
                    CapturedLineTotal(line));
        return line;
    }
};

// One order of the file: its first row and the continuation rows that follow it.
struct FileOrder
{
    // moreRows holds consecutive row numbers starting at firstRow + 1; the import's test for the
    // next continuation row counts on it.
    int firstRow = 0;
    QList<int> moreRows;
};

CapturedOrderDetail detailOf(const FileRows &rows, int row, const QString &tradeNo,
                             const QString &status)
{
    CapturedOrderDetail d;
    d.TradeNO = tradeNo;
    d.TradeStatus = status;
    d.CustomerID = rows.trimmed(row, "买家QQ");
    d.CustomerName = rows.trimmed(row, "收货人姓名");
    d.SndStyle = rows.trimmed(row, "买家选择运送方式");
    d.Province = rows.trimmed(row, "收货地址-省市");
    // Left untrimmed because the City and Town searches below use blanks as markers; only the copy
    // in Adr is trimmed.
    const QString street = rows.raw(row, "收货地址-街道地址");
    d.Adr = d.Province + u' ' + Text::trim(street);
    // Trimming the joined text drops the blank left over when either number is missing.
    d.Phone = Text::trim(rows.trimmed(row, "收货人电话") + u' ' + rows.trimmed(row, "收货人手机"))
                  .remove(u'\'');
    d.City = ExtractBetweenMarkers(0, street, QStringLiteral(" "), 0, QStringLiteral(" "));
    // Its opening marker contains City, so City must be set first.
    d.Town = ExtractBetweenMarkers(0, street, d.City + u' ', 0, QStringLiteral(" "));
    d.Zip = rows.raw(row, "邮编");
    d.Remark = rows.trimmed(row, "买家购买附言");
    d.TradeFlag = rows.trimmed(row, "卖家备忘内容").remove(u'\'');
    d.PayID = rows.trimmed(row, "财付通订单号");
    d.TotalPrice = rows.amount(row, "总金额");
    const QString postage = rows.trimmed(row, "运费");
    // These cells hold words in place of a figure, so the postage is set to 0 without reading an
    // amount.
    const bool buyerFree = postage == QStringLiteral("买家包邮") ||
                           postage.contains(QStringLiteral("承担运费"));
    d.PostFee = buyerFree ? 0 : rows.amount(row, "运费");
    rows.checkFigure(row, {"总金额", "运费"}, QStringLiteral("货款"), CapturedGoodsFee(d));
    d.PayTime = rows.raw(row, "财付通付款时间");
    // The parsed moment is discarded, since PayTime keeps the cell's own text; the call is there
    // for its check. A blank cell is let through, as for an order not yet paid.
    if (!Text::trim(d.PayTime).isEmpty())
        rows.moment(row, "财付通付款时间");
    return d;
}

} // namespace paipaicsv_detail

// The import refuses a file lacking any of these, so a column newly read by the code above belongs
// here too.
const QStringList &PaipaiCsvColumns()
{
    static const QStringList columns = {
        "订单号",         "订单状态",       "商品名称",          "库存属性",
        "商品单价",       "商品数量",       "调价",              "订单创建时间",
        "财付通付款时间", "财付通订单号",   "买家QQ",            "收货人姓名",
        "买家选择运送方式", "收货地址-省市", "收货地址-街道地址", "收货人电话",
        "收货人手机",     "邮编",           "买家购买附言",      "卖家备忘内容",
        "总金额",         "运费"};
    return columns;
}

QString NormalisePaipaiStatus(const QString &status)
{
    struct Group
    {
        QStringList patterns;
        QString word;
    };
    static const QList<Group> groups = {
        {{"等待买家收货", "等待买家确认收货"}, StagedTradeStatus::SellerSent},
        {{"交易成功"}, StagedTradeStatus::Succeeded},
        {{"交易关闭", "交易取消", "退款"}, StagedTradeStatus::Closed},
        {{"等待付款", "未创建支付宝", "等待买家付款", "等待买家确认货到付款订单信息"},
         StagedTradeStatus::WaitBuyerPay},
        {{"买家已付款", "等待卖家发货"}, StagedTradeStatus::BuyerPaid}};
    QString text = status;
    // The inner break leaves only the pattern loop, so later groups test the replaced word and not
    // the original status. Group order therefore matters when a status fits several groups. A
    // status that fits none is returned unchanged.
    for (const Group &group : groups) {
        for (const QString &pattern : group.patterns) {
            if (text.contains(pattern)) {
                text = group.word;
                break;
            }
        }
    }
    return text;
}

// The result is a factor on the gross: price 50, quantity 2 and adjustment -10 give 1 + (-10 /
// 100) = 0.9. A gross of zero or less gives 1, which also avoids dividing by zero.
double PaipaiLineDiscount(double price, double quantity, double adjustment)
{
    const MoneyFigure gross = MoneyFigure::of(price).times(MoneyFigure::of(quantity));
    if (gross.tenThousandths() <= 0)
        return 1;
    return (MoneyFigure::ofWhole(1) + MoneyFigure::of(adjustment).dividedBy(gross)).value();
}

PaipaiCsvResult ImportPaipaiCsv(const CaptureTask &task, const QString &path,
                                const std::function<void(int done, int total)> &progress)
{
    namespace d = paipaicsv_detail;
    PaipaiCsvResult result;
    Sheet::Table table;
    QString readError;
    if (!Sheet::readTable(path, QString(), &table, &readError)) {
        result.error = QStringLiteral("无法读取文件 %1：%2")
                           .arg(QFileInfo(path).fileName(), readError);
        return result;
    }
    for (const QString &column : PaipaiCsvColumns()) {
        if (!table.hasColumn(column)) {
            result.error = QStringLiteral("文件 %1 中没有“%2”列，未导入任何订单。")
                               .arg(QFileInfo(path).fileName(), column);
            return result;
        }
    }
    const d::FileRows rows(table);
    const int total = table.rowCount();

    // The orders of the file, each with its continuation rows.
    QList<d::FileOrder> orders;
    for (int row = 0; row < total; ++row) {
        if (!rows.tradeNo(row).isEmpty()) {
            // A continuation row must directly follow its order's rows: with firstRow 4 and one
            // row already added, only row 6 fits (1 + 4 + 1). After a gap nothing more joins that
            // order, and rows before the first order number are skipped.
            orders.append(d::FileOrder{row, {}});
        } else if (!orders.isEmpty() && rows.trimmed(row, "订单状态").isEmpty() &&
                   !rows.trimmed(row, "商品名称").isEmpty() &&
                   orders.last().moreRows.size() + orders.last().firstRow + 1 == row) {
            orders.last().moreRows.append(row);
        }
    }

    int done = 0;
    // A row index equals the number of rows before it, so rowsRead stays at the failing order's
    // first row when a cell stops the import. Progress is reported only when the row moves
    // forward.
    const auto reach = [&](int row) {
        result.rowsRead = row;
        if (progress && row > done)
            progress(row, total);
        done = row;
    };
    try {
        for (const d::FileOrder &order : orders) {
            reach(order.firstRow);
            const int row = order.firstRow;
            const QString tradeNo = rows.tradeNo(row);
            // A number longer than any platform's is no order of the file, as in the other
            // imports.
            if (!IsUsableTradeNo(tradeNo))
                continue;
            const QString status = NormalisePaipaiStatus(rows.trimmed(row, "订单状态"));
            // Every cell of the order is read before anything is written.
            QList<CapturedOrderLine> lines{rows.line(row, 1)};
            for (const int more : order.moreRows)
                lines.append(rows.line(more, int(lines.size()) + 1));
            const std::optional<QDateTime> created = rows.moment(row, "订单创建时间");
            const CapturedOrderDetail values = d::detailOf(rows, row, tradeNo, status);

            Db::Transaction tx(MainConnStr);
            // An empty state means the order is not staged yet. It is not read again after the
            // insert, so DetailsWanted judges a new order by the empty state.
            const QString state = FindStagedByTradeNo(task, tradeNo);
            bool isNew = false;
            if (state.isEmpty()) {
                isNew = true;
                InsertListRow(task, {tradeNo, status, task.TaskShopName, lines.first().Title,
                                     created.value_or(Clock::now()), values.CustomerID,
                                     values.CustomerName});
            }
            bool completed = false;
            // An order whose buyer is blank or "未知" keeps its list row but gets no detail from
            // this run.
            if (DetailsWanted(status, state) && values.CustomerID != d::Unknown &&
                !values.CustomerID.isEmpty()) {
                CapturedOrderDetail detail = values;
                detail.OrderID = NewUniqueId() + tradeNo;
                completed = WriteStagedOrderDetail(task, detail, lines) == DetailWrite::Written;
            }
            tx.commit();
            // Counted after the commit, so the totals cover committed orders only.
            result.newOrders += isNew ? 1 : 0;
            result.completedOrders += completed ? 1 : 0;
        }
        reach(total);
    } catch (const BadReportCell &bad) {
        result.error = bad.message() + QStringLiteral("，导入停在这一行；之前的订单已导入。");
    }
    // This and the log row also follow an import stopped by a bad cell, because earlier orders are
    // already staged; an unreadable file or a missing column returns before reaching them.
    CompleteShopDetailRows(task.TaskShopName);
    WriteLogRow(QStringLiteral("CSV导入：记录（%1），新订单（%2），完成订单（%3）")
                    .arg(result.rowsRead)
                    .arg(result.newOrders)
                    .arg(result.completedOrders),
                task.TaskShopName);
    return result;
}
