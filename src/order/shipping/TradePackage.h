#pragma once

#include "order/shipping/ShipStock.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The packing list of the ship-one-order dialog: the working table TradePackage of Local.db,
// emptied and filled each time the dialog opens, counted by barcode scans and edited in the
// dialog's grid. One dialog at a time uses it. Statements run on LocalConnStr (the list) and
// MainConnStr (orders, goods) with their values bound.

struct PackingRow
{
    qint64 recId = 0;
    QString goodsNo; // NO
    QString name;
    QString spec;
    QString unit;
    double count = 0.0;
    double checkedCount = 0.0; // ChkCount
    QString remark;
};

// Empties the list and fills it with the goods of order `tradeId` in line order: a plain line
// as it is, a bundle line as one row per part (line count times part count), each row with
// the line's remark and nothing counted.
void LoadTradePackage(const QString &tradeId);

// The rows of the list in their order.
QList<PackingRow> ReadTradePackage();

// The columns of the list the grid edits.
enum class PackingColumn { Name, Spec, Unit, Count, CheckedCount, Remark };
// Stores one edited cell; a quantity that is not a number is refused (false, nothing stored).
bool UpdatePackingCell(qint64 recId, PackingColumn column, const QString &text);

// A scanned barcode counted on the list.
enum class ScanResult {
    Empty,          // nothing scanned
    UnknownBarcode, // not exactly one goods has this barcode
    NotInOrder,     // the goods is not on the list
    Counted,        // the first row of the goods counts one more
};
struct ScanOutcome
{
    ScanResult result = ScanResult::Empty;
    qint64 recId = 0; // the counted row
};
ScanOutcome ScanPackingBarcode(const QString &scanned);

// The goods of the list as they stand, added up per goods number for the stock check.
QList<GoodsNeed> PackingNeeds();

// 发货通知 of an order not shipped yet: stores the typed postage, date, remark, courier and
// waybill number into it (an order shipped meanwhile is left alone).
void SaveShippingNotice(const QString &tradeId, double postage, const QString &shipDate,
                        const QString &remark, const QString &sndStyle, const QString &waybillNo);

// The e-mail address of the customer `customerId`; empty when there is no such customer.
QString CustomerMailAddress(const QString &customerId);

// The lists of the courier and package boxes, in table order.
QStringList ReadCourierNames();
QStringList ReadPackageNames();

// A number typed into a postage, weight or quantity field, each stored as currency: the empty
// text is 0; nullopt when the text is no amount a currency column holds (ParseMoneyText).
std::optional<double> ParseTypedNumber(const QString &text);
