#pragma once

#include "stock/StockOutPosting.h"

// An assembly or dismantling: materials issued on one stock-out bill and products received
// on one stock-in bill, both for the reason "组装拆卸".

struct Assembly
{
    QList<StockEntryLine> materials; // issued from stock, in row order
    QList<StockEntryLine> products;  // received into stock, in row order
};

// The checks, in order: each material's name and quantity and then its stock (a number
// the catalogue lacks is short of stock), the materials of one goods counted together; each
// product's name and quantity and its amount at its unit cost; at least one line in either
// group.
StockBillCheck CheckAssembly(const Assembly &assembly);

struct AssemblyBills
{
    QString outBill; // the "CKD" number
    QString inBill;  // the "RKD" number
};

// Checks the assembly and, when it passes, posts it in one transaction: the out-bill with
// the materials at price 0, lowering their stock; the in-bill of Value 0 with the products
// at their own unit cost, raising the stock of known products (a zero cost leaves their
// average alone) and creating unknown ones with the quantity as stock. Answers both numbers,
// or empty ones with *check set when a check failed (nothing is written), an average cost no
// currency column keeps among them. A database failure
// throws and leaves nothing written and no number used.
AssemblyBills PostAssembly(const Assembly &assembly, StockBillCheck *check);
