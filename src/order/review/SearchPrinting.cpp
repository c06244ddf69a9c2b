/*
 * Prepares delivery notes and waybills for printing: it reads the order, asks the user about
 * doubtful or repeated prints, shapes the data and records the print. Delivery notes are read
 * straight from the main database as orders with detail lines. Waybills take a detour: an order is
 * read from the main database, flattened into one row of the local Express table, and the report
 * reads that table. A batch therefore clears the table, appends its orders and then asks for the
 * data. The print counters and log entries stay in the main database.
 */
#include "order/review/SearchPrinting.h"

#include "catalogue/SelExpressModal.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/OrderRow.h"
#include "operations/Prices.h"
#include "operations/TradeLog.h"
#include "order/review/OrderListModel.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/ReportFiles.h"

#include <QFileInfo>

namespace searchprinting_detail {

QString text(const QSqlRecord &record, const char *field)
{
    return OrderFieldText(record.value(QLatin1String(field)));
}

// "?, ?, ?" for `count` values.
QString placeholders(qsizetype count)
{
    // A count of 0 gives an empty text, so callers deal with an empty id list before they build
    // the IN clause.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QVariantList values(const QList<qint64> &recIds)
{
    // One value per id in list order, to match the question marks one for one.
    QVariantList bound;
    for (qint64 recId : recIds)
        bound << recId;
    return bound;
}

} // namespace searchprinting_detail

// Prefers the sender address of the shop itself, provided its bSndAdr flag is set, and falls back
// on the first row of zt_UserInfo. If neither exists, the sender stays empty and the waybill is
// filled with blanks.
WaybillSender ReadWaybillSender(const QString &shop)
{
    WaybillSender sender;
    const Db::Rows shops = Db::select(
        MainConnStr,
        QStringLiteral("SELECT Linkman, Tel, Province, City, Area, Adr, Zip FROM zt_Shop "
                       "WHERE Name = ? AND bSndAdr <> 0 ORDER BY rowid LIMIT 1"),
        {shop});
    Db::Rows rows = shops;
    if (rows.isEmpty())
        rows = Db::select(MainConnStr,
                          QStringLiteral("SELECT name, Phone, Province, City, Area, Adr, Zip "
                                         "FROM zt_UserInfo ORDER BY rowid LIMIT 1"));
    if (rows.isEmpty())
        return sender;
    // Values are read by position because the two queries name their first columns differently.
    // Both must keep the same column order, or phone and address parts would land in the wrong
    // fields.
    const QSqlRecord &row = rows.first();
    sender.man = row.value(0).toString();
    sender.tel = row.value(1).toString();
    sender.province = row.value(2).toString();
    sender.city = row.value(3).toString();
    sender.area = row.value(4).toString();
    sender.adr = row.value(5).toString();
    sender.zip = row.value(6).toString();
    return sender;
}

// The answer has six entries whatever comes in, so callers may index 0 to 5 without a check.
// "310000" gives 3, 1, 0, 0, 0, 0, while "31000" gives six empty texts. Only the length is tested,
// not whether the characters are digits.
QStringList PostcodeDigits(const QString &zip)
{
    QStringList digits;
    for (int i = 0; i < 6; ++i)
        digits << (zip.size() == 6 ? QString(zip.at(i)) : QString());
    return digits;
}

bool ReportTemplateExists(const QString &reportName, const QString &style)
{
    // An empty style means the one currently set for the report, so the check looks at the same
    // file a print without an explicit style would use.
    const QString chosen = style.isEmpty() ? GetReportStyle(reportName) : style;
    const QString path = ReportFilePath(GetReportFile(reportName, chosen));
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The name mismatch is only a notice and does not stop the print. The question follows only when
// the counter is above 0, and there anything but OK means no.
bool ConfirmSingleOrderPrint(const QString &customerName, const QString &receiver, int printed)
{
    if (customerName != receiver)
        dialogs().message(QStringLiteral("当前交易的收货人和成交客户姓名不同，请注意！"));
    return printed <= 0 ||
           dialogs().ask(QStringLiteral("该订单的货运单可能已经打印，还要继续打印吗？"),
                         QStringLiteral("请确认"),
                         UserDialogs::Buttons::OkCancel) == UserDialogs::Answer::Ok;
}

// Gives nothing when ReadSoleOrder finds no order, so callers can tell a missing order from one
// with empty fields.
std::optional<DeliveryNoteOrder> ReadDeliveryNoteOrder(const QString &tradeId)
{
    const std::optional<QSqlRecord> found =
        ReadSoleOrder(tradeId, {QStringLiteral("RecID"), QStringLiteral("CustomerName"),
                                QStringLiteral("SndTo"), QStringLiteral("PrintSndBillCHK"),
                                QStringLiteral("bEditSort"), QStringLiteral("bPackage")});
    if (!found)
        return std::nullopt;
    const QSqlRecord &row = *found;
    DeliveryNoteOrder order;
    order.recId = row.value(QStringLiteral("RecID")).toLongLong();
    order.customerName = row.value(QStringLiteral("CustomerName")).toString();
    order.receiver = row.value(QStringLiteral("SndTo")).toString();
    order.printed = row.value(QStringLiteral("PrintSndBillCHK")).toInt();
    return order;
}

void CountDeliveryNote(const QString &tradeId)
{
    // Counter and log entry share one transaction, so that an order is not counted without its log
    // line or logged without being counted.
    Db::Transaction transaction(MainConnStr);
    CountOrderPrint(tradeId, OrderPrint::DeliveryNote);
    AddTradeLog(tradeId, QStringLiteral("打印发货单"));
    transaction.commit();
}

// Builds the statement without running it. The ids are bound, but fieldList is pasted in as it
// stands and must be a valid column list of V_TradeCustomer.
BoundSql DeliveryNoteSelection(const QList<qint64> &recIds, const QString &fieldList)
{
    using namespace searchprinting_detail;
    // An empty list still needs a statement with the same columns, so it asks for RecID -1 and
    // does not build an IN clause without values.
    if (recIds.isEmpty())
        return {QStringLiteral("SELECT ") + fieldList +
                    QStringLiteral(" FROM V_TradeCustomer WHERE RecID = -1"),
                {}};
    return {QStringLiteral("SELECT ") + fieldList +
                QStringLiteral(" FROM V_TradeCustomer WHERE RecID IN (") +
                placeholders(recIds.size()) + QStringLiteral(") ORDER BY RecID"),
            values(recIds)};
}

// D1 holds the orders, highest RecID first, unlike DeliveryNoteSelection, which sorts upwards.
// Without ids no query runs and D1 is empty.
Report::ReportData DeliveryNoteData(const QList<qint64> &recIds,
                                    std::function<Db::Rows(const QString &tradeId)> lines)
{
    using namespace searchprinting_detail;
    Report::ReportData data;
    Db::Rows orders;
    if (!recIds.isEmpty())
        orders =
            Db::select(MainConnStr,
                       QStringLiteral("SELECT * FROM V_TradeCustomer WHERE RecID IN (") +
                           placeholders(recIds.size()) + QStringLiteral(") ORDER BY RecID DESC"),
                       values(recIds));
    data.setRows(QStringLiteral("D1"), orders);
    // The report calls this with an order row to get that order's D2 lines. The function is
    // captured by value because the report data outlives this call.
    data.setDetail(QStringLiteral("D2"), [lines](const QSqlRecord &order) {
        return lines(order.value(QStringLiteral("ID")).toString());
    });
    return data;
}

// The column list must cover each field the waybill helpers below read: a name missing here would
// give an empty value there, not an error. An order that is not found gives an empty record, which
// callers test with isEmpty().
QSqlRecord ReadWaybillOrder(const QString &tradeId)
{
    static const QStringList columns =
        QStringLiteral("RecID,ID,Zip,Shop,Province,City,weight,Area,Adr,phone,SndTo,CustomerID,"
                       "CustomerName,Total,Remark,TradeNO,PrintExpressCHK,sTradeNO,RcvID,sndStyle")
            .split(u',');
    return ReadSoleOrder(tradeId, columns).value_or(QSqlRecord());
}

bool ConfirmSingleWaybillPrint(const QSqlRecord &order)
{
    using searchprinting_detail::text;
    return ConfirmSingleOrderPrint(text(order, "CustomerName"), text(order, "SndTo"),
                                   order.value(QStringLiteral("PrintExpressCHK")).toInt());
}

QString PickWaybillStyle(QWidget *owner)
{
    // The result of exec() is not looked at; the answer is whatever SelTemplateStyle holds once
    // the dialog has closed.
    TForm_selExpressModal picker(owner);
    picker.exec();
    return picker.SelTemplateStyle;
}

// Unlike ConfirmSingleWaybillPrint, this does not compare the names and puts the customer in the
// question, which helps when several orders are appended in turn. A counter of 0 passes without
// asking.
bool ConfirmWaybillReprint(const QSqlRecord &order)
{
    if (order.value(QStringLiteral("PrintExpressCHK")).toInt() <= 0)
        return true;
    return dialogs().confirmYesNo(QStringLiteral("客户") +
                                  order.value(QStringLiteral("CustomerID")).toString() +
                                  QStringLiteral("的订单已经打印，确定重新打印吗？"));
}

// Maps one order to the columns of the Express table. The names added here are the column names of
// the insert, so they must match that table.
Db::Named WaybillRowValues(const QSqlRecord &order)
{
    using namespace searchprinting_detail;
    const WaybillSender sender = ReadWaybillSender(order.value(QStringLiteral("Shop")).toString());
    const QString rcvZip = text(order, "Zip");
    const QStringList rcvDigits = PostcodeDigits(rcvZip);
    const QStringList sndDigits = PostcodeDigits(sender.zip);
    Db::Named row{{QStringLiteral("SndMan"), sender.man},
                  {QStringLiteral("SndTel"), sender.tel},
                  {QStringLiteral("SndProvince"), sender.province},
                  {QStringLiteral("SndCity"), sender.city},
                  {QStringLiteral("SndArea"), sender.area},
                  {QStringLiteral("SndAdr"), sender.adr},
                  {QStringLiteral("SndZip"), sender.zip}};
    // The columns count from 1 and the list from 0: SndZip1 takes entry 0 and SndZip6 takes entry
    // 5.
    for (int i = 0; i < 6; ++i)
        row.add(QStringLiteral("SndZip%1").arg(i + 1), sndDigits.at(i));
    row.add(QStringLiteral("RcvMan"), text(order, "SndTo"));
    row.add(QStringLiteral("RcvTel"), text(order, "phone"));
    row.add(QStringLiteral("RcvProvince"), text(order, "Province"));
    row.add(QStringLiteral("RcvCity"), text(order, "City"));
    row.add(QStringLiteral("RcvArea"), text(order, "Area"));
    row.add(QStringLiteral("RcvAdr"), text(order, "Adr"));
    row.add(QStringLiteral("RcvZip"), rcvZip);
    for (int i = 0; i < 6; ++i)
        row.add(QStringLiteral("RcvZip%1").arg(i + 1), rcvDigits.at(i));
    row.add(QStringLiteral("GoodsValue"), AmountToChineseCapital(text(order, "Total")));
    row.add(QStringLiteral("Goods"),
            BuildGoodsDescText(order.value(QStringLiteral("ID")).toString()));
    // These columns have the same name in the order and in the Express table, so one loop copies
    // them.
    for (const char *column : {"CustomerID", "Remark", "TradeNO", "Shop", "sTradeNO", "RcvID"})
        row.add(QLatin1String(column), text(order, column));
    // The spare columns have fixed uses: Reserved2 carries the weight and Reserved1 the current
    // operator.
    row.add(QStringLiteral("Reserved2"), text(order, "weight"));
    row.add(QStringLiteral("Reserved1"), CurrentOperator);
    return row;
}

// Carries much the same order values as WaybillRowValues, but as a request object and without
// sender fields, so no shop lookup is needed. The order's shipping style is translated to a
// waybill template on the way.
Openers::PackageBillRequest WaybillRequest(const QSqlRecord &order)
{
    using searchprinting_detail::text;
    Openers::PackageBillRequest request;
    request.ReceiverNick = text(order, "CustomerID");
    request.ReceiverName = text(order, "SndTo");
    request.Address = text(order, "Adr");
    request.Zip = text(order, "Zip");
    request.Phone = text(order, "phone");
    request.City = text(order, "City");
    request.GoodsText = BuildGoodsDescText(order.value(QStringLiteral("ID")).toString());
    request.Area = text(order, "Area");
    request.Province = text(order, "Province");
    request.Remark = text(order, "Remark");
    request.ShopName = text(order, "Shop");
    request.TradeNO = text(order, "TradeNO");
    request.Weight = text(order, "weight");
    request.ShippingStyle = GetWaybillTemplate(text(order, "sndStyle"));
    request.GoodsValue = AmountToChineseCapital(text(order, "Total"));
    request.PlatformOrderNo = text(order, "sTradeNO");
    request.PaymentNo = text(order, "RcvID");
    return request;
}

// Adds a row and replaces none: writing the same order twice puts it into the report twice until
// ClearWaybillRows is called.
void WriteWaybillRow(const QSqlRecord &order)
{
    Db::insertRow(LocalConnStr, QStringLiteral("Express"), WaybillRowValues(order));
}

void CountWaybillPrint(const QString &tradeId)
{
    Db::Transaction transaction(MainConnStr);
    CountOrderPrint(tradeId, OrderPrint::Waybill);
    AddTradeLog(tradeId, QStringLiteral("打印货运单"));
    transaction.commit();
}

// Answers 0 only when the user declines a reprint. An order that is not found also gives 1, with
// nothing written or counted, so 1 does not prove that a row was added.
int AppendWaybillRow(const QString &tradeId)
{
    const QSqlRecord order = ReadWaybillOrder(tradeId);
    if (order.isEmpty())
        return 1;
    if (!ConfirmWaybillReprint(order))
        return 0;
    // The row goes to the local database and the count to the main one, so no single transaction
    // covers both. Writing first means that a write that throws leaves the order uncounted.
    WriteWaybillRow(order);
    CountWaybillPrint(tradeId);
    return 1;
}

// Empties the whole table, including rows left from an earlier batch, so it belongs before the
// first append.
void ClearWaybillRows()
{
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM Express"));
}

Report::ReportData WaybillData(bool newestFirst)
{
    Report::ReportData data;
    // Only newestFirst fixes the order, by falling RecID. Otherwise the statement has no ORDER BY
    // and the sequence is left to the database.
    data.setRows(QStringLiteral("D3"),
                 Db::select(LocalConnStr, newestFirst
                                              ? QStringLiteral("SELECT * FROM Express ORDER BY "
                                                               "RecID DESC")
                                              : QStringLiteral("SELECT * FROM Express")));
    return data;
}
