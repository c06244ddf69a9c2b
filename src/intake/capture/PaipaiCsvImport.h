#pragma once

#include "intake/staging/CapturedOrderStaging.h"

#include <QString>
#include <QStringList>

#include <functional>

// The import of the order files the seller exports from the Paipai seller site (CSV, GBK or
// UTF-8, one goods row a line; further goods of an order follow in rows without order number
// and status). Orders are staged for the task's shop through the capture writers.

// The columns a Paipai order file must hold, by their header texts.
const QStringList &PaipaiCsvColumns();

// A Paipai status text as it is staged: shipped, finished, closed (also any refund), unpaid
// (also cash on delivery still to be confirmed) and paid texts become one word each, tested
// in that order; other texts pass unchanged.
QString NormalisePaipaiStatus(const QString &status);

// The discount of a goods row: 1 + adjustment ÷ (price × quantity) in currency arithmetic
// (the product rounded, the quotient cut at four decimals); 1 when price × quantity is not
// above 0. The product is within the range: the import refuses a row whose product is not.
double PaipaiLineDiscount(double price, double quantity, double adjustment);

// What the import of one file came to.
struct PaipaiCsvResult
{
    int rowsRead = 0;
    int newOrders = 0;
    int completedOrders = 0;
    // Why the file stopped (empty when it was read to the end): the file could not be read or
    // lacks a column (nothing imported), or a cell did not convert (the orders before its row
    // are staged and completed).
    QString error;
};

// Stages the orders of one file for task.TaskShopName. Each order (its first row and its
// continuation rows) is written in one transaction: a number not yet staged is appended; its
// details and goods lines are written when the file shows it paid, cash on delivery or closed
// (also when it was staged unpaid before) or, for a new order, in any status but unpaid; a
// buyer QQ that is empty or "未知" gets no details. Rows without order number that continue no
// written order are skipped. Afterwards the shop's rows at GetStatus 3 are completed (4) and
// the log line "CSV导入：…" is written. `progress` hears (rows done, rows in the file).
PaipaiCsvResult ImportPaipaiCsv(const CaptureTask &task, const QString &path,
                                const std::function<void(int done, int total)> &progress = {});

