#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "stock/StockBills.h"
#include "ui/PartFill.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The stock ledgers: the goods lines of approved stock bills ("已审核"), one row per line,
// filtered by bill date, reason, goods number, goods class and (stock-in only) supplier. The
// stock-in ledger reads zt_StockIN with zt_StockIN_Detail, the stock-out ledger zt_StockOut
// with zt_StockOut_Detail.

struct StockLedgerProfile
{
    StockBillKind kind;
    QString caption;        // window caption
    QString reasonTick;     // caption of the reason tick box
    QString reasonMissing;  // the message of a ticked reason left empty
    QString emptyResult;    // the message of a query that finds nothing
    QString amountField;    // line amount: money, Total
    bool supplierFilter;    // stock-in only
    QStringList lineFields; // the line columns read, besides the header's
};

const StockLedgerProfile &StockLedgerProfileOf(StockBillKind kind);

// The filters of a ledger as the window holds them; each counts only when it is on. Texts are
// taken without blanks and control characters at either end.
struct StockLedgerFilter
{
    bool dateOn = true;
    QDate from;
    QDate to; // the last day included
    bool reasonOn = false;
    QString reason;
    bool goodsOn = false;
    QString goodsNo;
    bool classOn = false;
    QString classPath; // the whole class path; empty means goods without a class
    bool supplierOn = false;
    QString supplier;
};

// The first filter the query cannot take: its message and the objectName of the control that
// gets the focus.
struct StockLedgerProblem
{
    QString message;
    QString control;
};
// A start more than one day after the end is refused; a start exactly one day after it passes
// and finds nothing.
std::optional<StockLedgerProblem> CheckStockLedgerFilter(StockBillKind kind,
                                                         const StockLedgerFilter &filter);

// The ledger's statement for `filter`, every value bound: the bills' number, date, reason (and
// supplier), the lines' goods columns, read in parts in bill and line order (the keys
// BillRecID, LineRecID).
PartedQuery StockLedgerQuery(StockBillKind kind, const StockLedgerFilter &filter);

// The rows of StockLedgerQuery, fully read, in bill and line order.
Db::RowSet ReadStockLedger(StockBillKind kind, const StockLedgerFilter &filter);

// The reasons the ledger's reason box offers: the reason table's causes in the order read; the
// stock-out ledger adds "出售", "现款销售" and "换货增货" after them, also when the table is empty.
QStringList StockLedgerReasons(StockBillKind kind);
