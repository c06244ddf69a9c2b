/*
 * Fills the local table Express with waybill rows and prints them through a courier template. A
 * print run empties the table, adds one row per order and then prints; the overprint window
 * replaces everything with a single row instead. Both ways write GoodsValue_Small, so
 * EnsureExpressGoodsValueSmall must have run on an older database before either of them.
 */
#include "order/shipping/WaybillBuffer.h"

#include "core/AppGlobals.h"
#include "order/review/OrderListModel.h"
#include "order/review/SearchPrinting.h"
#include "platform/db/Database.h"
#include "shell/ReportFiles.h"

void EnsureExpressGoodsValueSmall()
{
    // SQLite treats column names without regard to case, so the check does too; otherwise a column
    // spelled in another case would be missed and ALTER TABLE would fail on the duplicate.
    if (Db::columnNames(LocalConnStr, QStringLiteral("Express"))
            .contains(QStringLiteral("GoodsValue_Small"), Qt::CaseInsensitive))
        return;
    Db::exec(LocalConnStr, QStringLiteral("ALTER TABLE Express ADD COLUMN GoodsValue_Small "
                                          "TEXT COLLATE NOCASE DEFAULT ''"));
}

// The result tells a declined reprint from everything else: 0 only for a refusal, 1 both for a
// written row and for an order that was not found.
int AddOrderToWaybillBatch(const QString &tradeId)
{
    const QSqlRecord order = ReadWaybillOrder(tradeId);
    if (order.isEmpty())
        return 1;
    // Asked before anything is written, so declining leaves neither a buffer row nor a raised
    // print count.
    if (!ConfirmWaybillReprint(order))
        return 0;
    Db::Named values = WaybillRowValues(order);
    // This value is added on top of those from WaybillRowValues and comes from the order's Total.
    values.add(QStringLiteral("GoodsValue_Small"),
               OrderFieldText(order.value(QStringLiteral("Total"))));
    Db::insertRow(LocalConnStr, QStringLiteral("Express"), values);
    // Counted after the insert, so an insert that fails with an exception does not raise the print
    // count.
    CountWaybillPrint(tradeId);
    return 1;
}

void WriteOverprintRow(const OverprintRow &row)
{
    Db::Named values{{QStringLiteral("SndMan"), row.SndMan},
                     {QStringLiteral("SndTel"), row.SndTel},
                     {QStringLiteral("SndProvince"), row.SndProvince},
                     {QStringLiteral("SndCity"), row.SndCity},
                     {QStringLiteral("SndArea"), row.SndArea},
                     {QStringLiteral("SndAdr"), row.SndAdr},
                     {QStringLiteral("SndZip"), row.SndZip},
                     {QStringLiteral("RcvMan"), row.RcvMan},
                     {QStringLiteral("RcvTel"), row.RcvTel},
                     {QStringLiteral("RcvProvince"), row.RcvProvince},
                     {QStringLiteral("RcvCity"), row.RcvCity},
                     {QStringLiteral("RcvArea"), row.RcvArea},
                     {QStringLiteral("RcvAdr"), row.RcvAdr},
                     {QStringLiteral("RcvZip"), row.RcvZip},
                     {QStringLiteral("Goods"), row.Goods},
                     {QStringLiteral("GoodsValue"), row.GoodsValue},
                     {QStringLiteral("GoodsValue_Small"), row.GoodsValue_Small},
                     {QStringLiteral("CustomerID"), row.CustomerID},
                     {QStringLiteral("Remark"), row.Remark},
                     {QStringLiteral("TradeNO"), row.TradeNO},
                     {QStringLiteral("Shop"), row.Shop},
                     {QStringLiteral("Reserved2"), row.Reserved2},
                     {QStringLiteral("sTradeNO"), row.sTradeNO},
                     {QStringLiteral("RcvID"), row.RcvID}};
    // Both lists must hold at least six entries, since at() below does not accept an index past
    // the end. A postcode 100080 puts 1 into SndZip1, 8 into SndZip5 and 0 into SndZip6.
    const QStringList snd = PostcodeDigits(row.SndZip);
    const QStringList rcv = PostcodeDigits(row.RcvZip);
    for (int i = 0; i < 6; ++i) {
        values.add(QStringLiteral("SndZip%1").arg(i + 1), snd.at(i));
        values.add(QStringLiteral("RcvZip%1").arg(i + 1), rcv.at(i));
    }
    // Clearing and inserting commit together, so the old rows do not disappear without the new one
    // taking their place.
    Db::Transaction transaction(LocalConnStr);
    ClearWaybillRows();
    Db::insertRow(LocalConnStr, QStringLiteral("Express"), values);
    transaction.commit();
}

QString PrintWaybillBuffer(QWidget *owner, const QString &style, bool newestFirst)
{
    // An empty style would fall back to the chosen one; it names no template.
    if (style.isEmpty() || !ReportTemplateExists(WaybillReport, style))
        return MissingTemplateText;
    QString error;
    // An empty result means success, so a failed print without a message of its own has to be
    // given the missing-template text; otherwise the caller would take it for printed.
    if (PrintReport(WaybillReport, WaybillData(newestFirst), owner, style, &error))
        return QString();
    return error.isEmpty() ? MissingTemplateText : error;
}
