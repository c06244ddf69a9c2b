/*
 * Posts an assembly or disassembly as two bills in one transaction: materials leave on a stock-out
 * bill, products enter on a stock-in bill. PostAssembly repeats CheckAssembly itself before
 * writing, so callers need not have checked first. Failure is reported through the check argument
 * together with an empty result, and only the commit at the end keeps what was written.
 */
#include "stock/AssemblyPosting.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "operations/GoodsLookups.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace assemblyposting_detail {

const QString Reason = QStringLiteral("组装拆卸");

// The first line of the group at fault: its name, its quantity and, for materials, its
// stock, for products the amount they come in at, every check of a row before the next row.
StockBillCheck firstFault(const QList<StockEntryLine> &lines, bool issued)
{
    // Built from the whole group before the loop, so each material row is judged with the demand
    // of all rows at hand.
    const StockDemand demand = StockDemandOf(lines);
    for (const StockEntryLine &line : lines) {
        QString fault = StockLineNameOrCountFault(line);
        // The isEmpty tests let the first fault of a row stand; a later check cannot replace its
        // message.
        if (fault.isEmpty() && issued)
            fault = StockLineIssueFault(line, demand, false);
        if (fault.isEmpty() && !issued)
            fault = StockLineAmountFault(line, GetUnitCost(line.goodsNO));
        if (!fault.isEmpty())
            return {fault, StockBillCheck::Field::Lines, line.row};
    }
    return {};
}

double quantityOf(const StockEntryLine &line)
{
    double quantity = 0;
    // The parse result is not looked at, so call this only for lines that have passed
    // CheckAssembly.
    ParseMoneyText(line.count, &quantity); // checked before
    return quantity;
}

} // namespace assemblyposting_detail

StockBillCheck CheckAssembly(const Assembly &assembly)
{
    namespace detail = assemblyposting_detail;
    // Both groups are examined before the loop starts, but a fault in the materials is reported
    // ahead of one in the products.
    for (const StockBillCheck &check : {detail::firstFault(assembly.materials, true),
                                        detail::firstFault(assembly.products, false)})
        if (!check.passed())
            return check;
    // An empty group yields no fault above, so this case needs its own test. One empty group is
    // accepted as long as the other has a line.
    if (assembly.materials.isEmpty() && assembly.products.isEmpty())
        return {QStringLiteral("没有可组装拆卸的货品！"), StockBillCheck::Field::Lines, 0};
    return {};
}

AssemblyBills PostAssembly(const Assembly &assembly, StockBillCheck *check)
{
    namespace detail = assemblyposting_detail;
    // Opened before the check, so checking and posting belong to the same transaction. The check
    // pointer is written without a test and must not be null.
    Db::Transaction transaction(MainConnStr);
    *check = CheckAssembly(assembly);
    if (!check->passed())
        return {};

    AssemblyBills bills;
    bills.outBill = GetNextDocumentNo(QStringLiteral("CKD"), true);
    const QString today = Clock::dateText(Clock::today());
    const QString outKey =
        AddStockOutBill(bills.outBill, QString(), detail::Reason, QString(), today);
    // Materials are issued before any product comes in, so goods found in both groups have already
    // gone out when their unit cost is read below.
    for (const StockEntryLine &line : assembly.materials) {
        const double quantity = detail::quantityOf(line);
        AddStockOutLine(outKey, line.goodsNO, line.name, line.spec, line.unit, quantity, 0,
                        LookupStockPlace(line.goodsNO), line.remark);
        PostStockOut(line.goodsNO, line.spec, quantity);
    }

    bills.inBill = GetNextDocumentNo(QStringLiteral("RKD"), true);
    const QString inKey = AddStockInBill(bills.inBill, QString(), QString(), detail::Reason,
                                         QString(), 0, today, QString());
    for (const StockEntryLine &line : assembly.products) {
        const double quantity = detail::quantityOf(line);
        // Read anew for each row, after the rows before it were posted.
        const double cost = GetUnitCost(line.goodsNO);
        AddStockInLine(inKey, line.goodsNO, line.name, line.spec, line.unit, quantity, cost,
                       line.remark, LookupStockPlace(line.goodsNO));
        // A second row of a new number finds the goods the first one made.
        if (CheckGoodsStock(line.goodsNO, line.spec, 0) == 2)
            CreateGoodsRecord(line.goodsNO, line.name, line.spec, line.unit, QString(), QString(),
                              quantity, cost);
        else {
            // Only std::domain_error becomes a fault of the row; other exceptions leave the method
            // before the commit.
            try {
                PostStockIn(line.goodsNO, line.name, line.spec, quantity, cost, true);
            } catch (const std::domain_error &refused) {
                // An average cost no column keeps: everything goes back with the transaction.
                *check = {line.goodsNO + u':' + QString::fromStdString(refused.what()),
                          StockBillCheck::Field::Lines, line.row};
                // Returns a fresh empty result instead of bills, whose two numbers are already
                // set.
                return {};
            }
        }
    }
    transaction.commit();
    return bills;
}
