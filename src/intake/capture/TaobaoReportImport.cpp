/*
 * Imports a pair of Taobao report files as staged orders. Both files are found and their columns
 * checked before anything is written; then the line rows are grouped by order number, and each
 * order row is turned into an order detail and handled in its own transaction. A row that fails
 * ends the run with the orders before it already committed, while the log rows and the history
 * copies still follow. The reason for a stop goes back in the result's error text, next to the
 * counts.
 */
#include "intake/capture/TaobaoReportImport.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/ReportCells.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace taobaoreport_detail {

const QString Unknown = QStringLiteral("未知");

// Reads one report file and checks its columns; the reason in *error when it cannot be used.
bool readReport(const QString &path, const QStringList &columns, Sheet::Table *table,
                QString *error)
{
    QString readError;
    if (!Sheet::readTable(path, QString(), table, &readError)) {
        *error = QStringLiteral("无法读取文件 %1：%2").arg(QFileInfo(path).fileName(), readError);
        return false;
    }
    for (const QString &column : columns) {
        // The name at the found index must also equal the wanted one exactly, so a header without
        // the trailing blank does not pass for "收货地址 ".
        if (!table->hasColumn(column) ||
            table->columns.at(table->columnIndex(column)) != column) {
            *error = QStringLiteral("文件 %1 中没有“%2”列，未导入任何订单。")
                         .arg(QFileInfo(path).fileName(), column);
            return false;
        }
    }
    return true;
}

QList<CapturedOrderLine> linesOf(const ReportCells &cells, const QList<int> &rows)
{
    QList<CapturedOrderLine> lines;
    for (const int row : rows) {
        CapturedOrderLine line;
        // Numbers the lines from 1 in the order of `rows`: the list is still empty for the first
        // line, which gives 0 + 1.
        line.RecNO = int(lines.size()) + 1;
        line.GoodsNO = cells.trimmed(row, "外部系统编号");
        line.Title = cells.trimmed(row, "标题");
        line.Spec = CleanSpecText(cells.trimmed(row, "商品属性"));
        line.OtherGoods = cells.trimmed(row, "套餐信息");
        line.Price = cells.amount(row, "价格");
        line.GoodsCount = cells.amount(row, "购买数量");
        // Set, like the price and the count, before CapturedLineTotal takes the line for the check
        // below.
        line.Dis = 1;
        cells.checkFigure(row, {"价格", "购买数量"}, QStringLiteral("金额"),
                          CapturedLineTotal(line));
        line.Remark = cells.trimmed(row, "备注");
        line.source = CapturedLineSource::OrderReport;
        lines.append(line);
    }
    return lines;
}

CapturedOrderDetail detailOf(const ReportCells &cells, int row, const QString &tradeNo,
                             const QString &status)
{
    CapturedOrderDetail d;
    d.TradeNO = tradeNo;
    d.TradeStatus = status;
    d.CustomerID = cells.trimmed(row, "买家会员名");
    d.CustomerName = cells.trimmed(row, "收货人姓名");
    const ReportAddress address = SplitReportAddress(cells.trimmed(row, "收货地址 "));
    d.Adr = address.adr;
    d.Province = address.province;
    d.City = address.city;
    d.Town = address.town;
    d.Zip = address.zip;
    // The trim drops the joining blank when one number is missing, and the apostrophes go last: an
    // empty first cell and "'123" give "123".
    d.Phone = Text::trim(cells.trimmed(row, "联系电话 ") + u' ' + cells.trimmed(row, "联系手机"))
                  .remove(u'\'');
    const QString account = cells.trimmed(row, "买家支付宝账号");
    // The account is kept as an email only when it contains "@"; otherwise the field stays empty.
    d.Email = account.contains(u'@') ? account : QString();
    d.TotalPrice = cells.amount(row, "买家实际支付金额");
    d.PostFee = cells.amount(row, "买家应付邮费");
    cells.checkFigure(row, {"买家实际支付金额", "买家应付邮费"}, QStringLiteral("货款"),
                      CapturedGoodsFee(d));
    d.Remark = cells.trimmed(row, "买家留言");
    d.SndStyle = cells.trimmed(row, "运送方式");
    d.TradeFlag = cells.trimmed(row, "订单备注").remove(u'\'');
    // The detail keeps the cell's raw text. The later call to moment discards its return value, so
    // it serves only to check the cell, and a cell of blanks alone becomes empty.
    d.PayTime = cells.raw(row, "订单付款时间 ");
    if (!Text::trim(d.PayTime).isEmpty())
        cells.moment(row, "订单付款时间 ");
    else
        d.PayTime.clear();
    return d;
}

// Copies both files into the history folder; the names of the copies that failed.
QStringList keepCopies(const TaobaoReportFiles &files, const QString &historyFolder)
{
    QDir().mkpath(historyFolder);
    // Taken once, so both copies of an import carry the same prefix and can be matched in the
    // history folder.
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QStringList failed;
    for (const QString &path : {files.orderReport, files.lineReport}) {
        const QString copy = QDir(historyFolder).filePath(stamp + QFileInfo(path).fileName());
        if (QFile::exists(copy))
            QFile::remove(copy);
        // QFile::copy never overwrites, which is why an existing target is removed first. A failed
        // copy is noted and the loop goes on to the other file.
        if (!QFile::copy(path, copy))
            failed << QFileInfo(path).fileName();
    }
    return failed;
}

} // namespace taobaoreport_detail

// Runs the text through the rules from top to bottom; a status that matches no pattern comes back
// unchanged.
QString MapTaobaoReportStatus(const QString &status)
{
    struct Rule
    {
        QStringList patterns;
        QString word;
    };
    // The order matters: "买家已确认，等待卖家发货" also contains "等待卖家发货" from the last rule, so the longer
    // text has to be tested first.
    static const QList<Rule> rules = {
        {{"卖家已发货"}, StagedTradeStatus::SellerSent},
        {{"交易成功"}, StagedTradeStatus::Succeeded},
        {{"交易关闭"}, StagedTradeStatus::Closed},
        {{"等待付款", "未创建支付宝", "等待买家确认货到付款订单信息"},
         StagedTradeStatus::WaitBuyerPay},
        {{"买家已确认，等待卖家发货"}, StagedTradeStatus::CashOnDelivery},
        {{"买家已付款", "等待卖家发货"}, StagedTradeStatus::BuyerPaid}};
    QString text = status;
    for (const Rule &rule : rules) {
        for (const QString &pattern : rule.patterns) {
            if (text.contains(pattern)) {
                text = rule.word;
                // Leaves only the pattern loop. The remaining rules then test the replaced word,
                // so a new rule's patterns must be checked against the words of the rules above
                // it.
                break;
            }
        }
    }
    return text;
}

ReportAddress SplitReportAddress(const QString &address)
{
    const QString blank = QStringLiteral(" ");
    ReportAddress parts;
    const qsizetype firstBlank = address.indexOf(u' ');
    // Without a blank there is no province; "浙江省 杭州市 西湖区" gives "浙江省".
    parts.province = firstBlank < 0 ? QString() : Text::trim(address.left(firstBlank + 1));
    parts.city = ExtractBetweenMarkers(0, address, blank, 0, blank);
    // The search starts from the city just found plus its blank, so the city has to be extracted
    // first.
    parts.town = ExtractBetweenMarkers(0, address, parts.city + blank, 0, blank);
    const QString zip = ExtractBetweenMarkers(0, address + QStringLiteral("kk"),
                                              QStringLiteral("("), 0, QStringLiteral(")"));
    parts.adr = address;
    // Only a bracketed text of six characters counts as the zip and is cut out of the address with
    // its brackets: "(310000)" is removed, while "(2楼)" stays and leaves the zip empty.
    if (zip.size() == 6) {
        parts.zip = zip;
        parts.adr = ReplaceAllText(address, u'(' + zip + u')', QString());
    }
    return parts;
}

qint64 CurrentUnixTime()
{
    const QDateTime now = Clock::now();
    // Relabels the clock's date and time as UTC without converting them; subtracting 28800 seconds
    // (8 hours) then reads them as UTC+8 whatever the machine's zone. A clock at 1970-01-01
    // 08:00:00 gives 28800 - 28800 = 0.
    const QDateTime wallClock(now.date(), now.time(), Qt::UTC);
    const QDateTime origin(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    return origin.secsTo(wallClock) - 28800;
}

TaobaoReportFiles FindTaobaoReportFiles(const QString &folder)
{
    TaobaoReportFiles files;
    // Sorted by name, and a later match replaces an earlier one, so of "OrderList1.csv" and
    // "OrderList2.csv" the second is used. Subfolders are not searched.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().contains(QStringLiteral("OrderList")))
            files.orderReport = entry.filePath();
        if (entry.fileName().contains(QStringLiteral("OrderDetail")))
            files.lineReport = entry.filePath();
    }
    return files;
}

const QStringList &TaobaoOrderReportColumns()
{
    // The trailing blanks in some names belong to them: readReport compares exactly, and the cell
    // lookups repeat the same spelling.
    static const QStringList columns = {
        "订单编号", "订单状态", "宝贝标题 ", "订单创建时间", "订单付款时间 ", "买家会员名",
        "收货人姓名", "运送方式", "收货地址 ", "联系手机", "联系电话 ", "买家留言", "订单备注",
        "买家支付宝账号", "买家实际支付金额", "买家应付邮费"};
    return columns;
}

const QStringList &TaobaoLineReportColumns()
{
    static const QStringList columns = {"订单编号", "外部系统编号", "标题", "商品属性",
                                        "套餐信息", "价格", "购买数量", "备注"};
    return columns;
}

TaobaoReportResult ImportTaobaoReport(CaptureTask &task, const QString &folder,
                                      const QString &historyFolder,
                                      const std::function<void(int done, int total)> &progress)
{
    namespace d = taobaoreport_detail;
    TaobaoReportResult result;
    const TaobaoReportFiles files = FindTaobaoReportFiles(folder);
    if (files.orderReport.isEmpty() || files.lineReport.isEmpty())
        return result;
    result.filesFound = true;
    Sheet::Table orderTable;
    Sheet::Table lineTable;
    // Both files must pass before the first order is written; a failure here returns with the
    // error set and makes neither log rows nor copies.
    if (!d::readReport(files.orderReport, TaobaoOrderReportColumns(), &orderTable,
                       &result.error) ||
        !d::readReport(files.lineReport, TaobaoLineReportColumns(), &lineTable, &result.error))
        return result;
    const ReportCells orders(orderTable);
    const ReportCells lines(lineTable);

    QList<int> orderRows;
    for (int row = 0; row < orderTable.rowCount(); ++row)
        orderRows << row;
    // Compares the numbers as text, so "10" comes before "9". Being stable, the sort keeps rows
    // with the same number in file order.
    std::stable_sort(orderRows.begin(), orderRows.end(), [&](int a, int b) {
        return orders.trimmed(a, "订单编号") < orders.trimmed(b, "订单编号");
    });
    // Keyed by the trimmed number, as the orders look it up. Rows are appended in file order,
    // which linesOf turns into RecNO.
    QHash<QString, QList<int>> linesByTradeNo;
    for (int row = 0; row < lineTable.rowCount(); ++row)
        linesByTradeNo[lines.trimmed(row, "订单编号")].append(row);

    const int total = int(orderRows.size());
    if (progress)
        progress(0, total);
    // Set once before the loop, so the whole import shares one timestamp.
    task.ImportTimestamp = CurrentUnixTime();
    try {
        for (const int row : orderRows) {
            const QString tradeNo = orders.trimmed(row, "订单编号");
            const QString status = MapTaobaoReportStatus(orders.trimmed(row, "订单状态"));
            // Read before the transaction opens, so a bad order cell stops the import without
            // having begun a write for that order.
            const CapturedOrderDetail values = d::detailOf(orders, row, tradeNo, status);
            const std::optional<QDateTime> created = orders.moment(row, "订单创建时间");

            Db::Transaction tx(MainConnStr);
            // Looked up afresh for each row, inside the transaction, so a repeated order number is
            // checked against what the earlier row committed.
            const QString state = FindStagedByTradeNo(task, tradeNo);
            bool isNew = false;
            if (state.isEmpty() && IsUsableTradeNo(tradeNo)) {
                isNew = true;
                InsertListRow(task, {tradeNo, status, task.TaskShopName,
                                     orders.trimmed(row, "宝贝标题 "),
                                     created.value_or(Clock::now()), values.CustomerID,
                                     values.CustomerName});
            }
            // `state` still holds what was found before the insert, so it is empty for a new
            // order. An order already listed can have its details written here too, without
            // counting as new.
            const bool staged = DetailsWanted(status, state);
            if (staged) {
                CapturedOrderDetail detail = values;
                detail.OrderID = NewUniqueId() + tradeNo;
                // The line cells are read only now, so a bad one throws before commit is reached.
                // An order without line rows gets an empty list.
                WriteStagedOrderDetail(task, detail,
                                       d::linesOf(lines, linesByTradeNo.value(tradeNo)));
            }
            tx.commit();
            // The counters rise only after the commit, so an order that fails is missing from the
            // result and from the log row.
            result.newOrders += isNew ? 1 : 0;
            result.stagedOrders += staged ? 1 : 0;
            ++result.rows;
            if (progress)
                progress(result.rows, total);
        }
    } catch (const BadReportCell &bad) {
        result.error = bad.message() + QStringLiteral("，导入停在这一行；之前的订单已导入。");
    } catch (const std::exception &failure) {
        result.error = QString::fromStdString(failure.what()) +
                       QStringLiteral("，导入停在这一行；之前的订单已导入。");
    }
    WriteLogRow(QStringLiteral("CSV导入：记录（%1），新订单（%2），完成订单（%3）")
                    .arg(result.rows)
                    .arg(result.newOrders)
                    .arg(result.stagedOrders),
                task.TaskShopName);
    // Reached after a stopped import as well. A failed copy is only logged and leaves result.error
    // as it was.
    const QStringList failed = d::keepCopies(files, historyFolder);
    const QString names =
        QFileInfo(files.orderReport).fileName() + QStringLiteral("，") +
        QFileInfo(files.lineReport).fileName();
    WriteLogRow(failed.isEmpty() ? QStringLiteral("CSV文件备份：") + names
                                 : QStringLiteral("CSV文件备份失败：") + failed.join(u'，'),
                task.TaskShopName);
    return result;
}
