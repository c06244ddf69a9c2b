#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "platform/report/ReportData.h"
#include "ui/Openers.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

// The printed papers of an order: the delivery note "发货单", the waybill "货运单" rows of the
// print table Express, and their counters on the order. The order search prints them; the
// shipping window's runs use the same pieces.
//
// Each count of a print (its counter, a flag and its trade-log event) is one transaction on
// MainConnStr; the Express rows of a run are written on LocalConnStr. Nothing here shows a
// message but the reprint question of AppendWaybillRow.

// The report names and the message of a missing template.
inline const QString DeliveryNoteReport = QStringLiteral("发货单");
inline const QString WaybillReport = QStringLiteral("货运单");
inline const QString CashSaleReport = QStringLiteral("现款销售单");
inline const QString MissingTemplateText = QStringLiteral("该模板不存在");

// Whether the chosen style of `reportName` (or `style` when given) has its template file.
bool ReportTemplateExists(const QString &reportName, const QString &style = QString());

// --- Delivery notes

// The order as a delivery note counts it; nothing unless exactly one order has the key.
struct DeliveryNoteOrder
{
    qint64 recId = 0;
    QString customerName;
    QString receiver; // SndTo
    int printed = 0;  // PrintSndBillCHK
};
std::optional<DeliveryNoteOrder> ReadDeliveryNoteOrder(const QString &tradeId);

// One more delivery note of the order: PrintSndBillCHK + 1, bPackage set (picked), the log
// event "打印发货单".
void CountDeliveryNote(const QString &tradeId);

// The orders of a delivery-note print (by RecID) as the order list's query, in table order:
// after the print 刷新 lists them. With no order it lists nothing.
BoundSql DeliveryNoteSelection(const QList<qint64> &recIds, const QString &fieldList);

// The data of the delivery note: D1 the orders of V_TradeCustomer, the highest RecID first;
// D2 the lines of each order, read by `lines` for the order key.
Report::ReportData DeliveryNoteData(const QList<qint64> &recIds,
                                    std::function<Db::Rows(const QString &tradeId)> lines);

// --- Waybills

// The order a waybill row is made of; an empty record unless exactly one order has the key.
QSqlRecord ReadWaybillOrder(const QString &tradeId);

// The reprint question "客户<nick>的订单已经打印，确定重新打印吗？" (Yes/No, "请确认") when the
// order's waybill was printed before. True to go on.
bool ConfirmWaybillReprint(const QSqlRecord &order);

// The values of the order's Express row (every column but SndCountry, GoodsValue_Small and
// RecID): the receiver and the order's numbers, the sender (the shop's own sender address, else
// the first zt_UserInfo row, else empty), both postcodes digit by digit when they have six
// characters, the goods amount in capital words, the goods text, the weight in Reserved2 and
// the operator in Reserved1. `order` is a record of ReadWaybillOrder.
Db::Named WaybillRowValues(const QSqlRecord &order);

// The sender of a waybill: the shop's own sender address (zt_Shop with bSndAdr), else the
// seller's own data (the first zt_UserInfo row), else nobody.
struct WaybillSender
{
    QString man, tel, province, city, area, adr, zip;
};
WaybillSender ReadWaybillSender(const QString &shop);

// The six characters of a postcode one per digit cell, or six empty texts unless it has
// exactly six.
QStringList PostcodeDigits(const QString &zip);

// The overprint window's members for the order's waybill, as the single-order prints set them:
// every member but GoodsValueSmall. `order` is a record of ReadWaybillOrder.
Openers::PackageBillRequest WaybillRequest(const QSqlRecord &order);

// Appends the order's row to Express (LocalConnStr, inside the caller's transaction if any).
void WriteWaybillRow(const QSqlRecord &order);

// One more waybill of the order: PrintExpressCHK + 1 and the log event "打印货运单".
void CountWaybillPrint(const QString &tradeId);

// The whole step for one order of a run that asks as it goes: reads the order (not found:
// nothing written, 1), asks the reprint question (declined: nothing written, 0), writes its
// Express row and counts it (1). The caller empties Express before the first order.
int AppendWaybillRow(const QString &tradeId);

// Empties the print table Express.
void ClearWaybillRows();

// The rows of Express, the newest first (else in table order): the waybill templates read
// them as D3.
Report::ReportData WaybillData(bool newestFirst = true);
