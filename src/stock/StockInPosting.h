#pragma once

#include "core/MoneyText.h"
#include "stock/StockBillCheck.h"

#include <QList>
#include <QString>

// A stock-in bill ("RKD") as the stock-in window holds it, its check and its posting.

// One line of the entry grid: its cells as typed.
struct StockInLine
{
    int row = 0; // grid row, for the messages
    QString goodsNO;
    QString name;
    QString classPath;
    QString spec;
    QString unit;
    QString count;
    QString price;
    QString amount;
    QString remark;
    QString place;
};

struct StockInBill
{
    QString date; // "yyyy-MM-dd"
    QString reason;
    QString provider;
    QString otherFees;        // added to the bill amount; "" and "-" count 0
    QList<StockInLine> lines; // the grid rows with a goods number, in row order
};

// Sum of the lines' quantities; a text that is no number counts 0.
double StockInQuantityTotal(const StockInBill &bill);
// Sum of the lines' amounts plus the other fees, each text that is no amount counting 0:
// the bill's Value, exact.
MoneyFigure StockInAmountTotal(const StockInBill &bill);

// The checks of posting, in order: a reason; a "yyyy-MM-dd" date; for each line a name, a
// quantity, a price and an amount kept as typed ("第2行:单价超出了可记的范围（…）！"),
// quantity × price kept as the line's amount, and a goods number that is no bundle's alone; at
// least one line; other fees and a bill amount that a currency column keeps.
StockBillCheck CheckStockInBill(const StockInBill &bill);

// Checks the bill and, when it passes, posts it in one transaction: a new "RKD" number, the
// bill, its lines, and for each line the stock and moving-average cost of catalogue goods (a
// zero price counts) or a new catalogue row for a number the catalogue lacks. Answers the
// bill number, or the empty text with *check set when a check failed (nothing is written), an
// average cost no currency column keeps among them. A database failure throws and leaves
// nothing written and no number used.
QString PostStockInBill(const StockInBill &bill, StockBillCheck *check);
