#pragma once

#include "stock/StockBillCheck.h"

#include <QHash>
#include <QList>
#include <QString>

// A stock-out bill ("CKD") of no order as the stock-out window holds it, its check and its
// posting; and the checks that the assembly shares with it.

// One line of an entry grid that issues or receives goods by number: its cells as typed.
// The assembly's lines have no price.
struct StockEntryLine
{
    int row = 0; // grid row
    QString goodsNO;
    QString name;
    QString spec;
    QString unit;
    QString count;
    QString price;
    QString remark;
};

struct StockOutBill
{
    QString reason;
    QString remark;
    QString date;                // as the date box holds it; the bill is dated the day it is posted
    QList<StockEntryLine> lines; // the grid rows with a goods number, in row order
};

// The goods number followed by the fault of the line's name or quantity; empty when both
// are sound (any number is a quantity, zero and negative ones included).
QString StockLineNameOrCountFault(const StockEntryLine &line);

// The goods number followed by the refusal of the line's amount, quantity × `price`, when no
// currency column keeps it as it is ("由数量和单价算出的金额（…）位数太多，无法准确记下！");
// empty when it is kept. The quantity is a number (StockLineNameOrCountFault passed).
QString StockLineAmountFault(const StockEntryLine &line, double price);

// What the lines ask of each goods number, their quantities added up (a quantity that is no
// number counts 0; the check refuses it anyway). The catalogue matches numbers without
// regard to case.
using StockDemand = QHash<QString, double>;
StockDemand StockDemandOf(const QList<StockEntryLine> &lines);

// The goods number followed by why the line's goods cannot be issued: what all lines ask of
// it together is more than its stock on hand (unless negative stock is allowed), or the
// catalogue lacks it, which gets the short-stock message as well unless `ownMissingMessage`.
// Empty when it can be issued.
QString StockLineIssueFault(const StockEntryLine &line, const StockDemand &demand,
                            bool ownMissingMessage);

// The checks of the lines, in order: each line's name, quantity, unit price and amount; at
// least one line; then the stock of every line's goods.
StockBillCheck CheckStockOutLines(const QList<StockEntryLine> &lines);
// A reason, then the lines.
StockBillCheck CheckStockOutBill(const StockOutBill &bill);

// Checks the bill and, when it passes, posts it in one transaction: a new "CKD" number, the
// bill, its lines with their goods' shelf places, and the lower stock of every line's goods.
// Answers the bill number, or the empty text with *check set when a check failed (nothing is
// written). A database failure throws and leaves nothing written and no number used.
QString PostStockOutBill(const StockOutBill &bill, StockBillCheck *check);
