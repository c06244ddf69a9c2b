#pragma once

#include "intake/staging/CapturedOrderStaging.h"

#include <QString>
#include <QStringList>

#include <functional>

// The import of the two Taobao order report files (the order report and its line report,
// CSV) that the collector downloads into its download folder, or the seller saves there by
// hand. Every listed order is staged for the task's shop through the capture writers.

// A report status as it is staged: shipped, finished, closed, unpaid, cash on delivery and
// paid texts become one word each, each rule working on what the ones before left.
QString MapTaobaoReportStatus(const QString &status);

// A report address ("广东省 深圳市 南山区 科技路1号(518000)") in its parts. A zip of exactly six
// characters in parentheses leaves the address with its parentheses; another stays in it.
struct ReportAddress
{
    QString province;
    QString city;
    QString town;
    QString zip;
    QString adr;
};
ReportAddress SplitReportAddress(const QString &address);

// The run stamp of an import: the seconds from 1970-01-01 00:00:00 to the local wall-clock
// time, less eight hours (the Unix time for a clock at UTC+8).
qint64 CurrentUnixTime();

// The report files of a folder: the order report is the file whose name holds "OrderList",
// the line report the one whose name holds "OrderDetail"; of several, the last in name order.
// Empty paths when there is none.
struct TaobaoReportFiles
{
    QString orderReport;
    QString lineReport;
};
TaobaoReportFiles FindTaobaoReportFiles(const QString &folder);

// The columns each report must hold, by their header texts as written (four order report
// names end in a blank).
const QStringList &TaobaoOrderReportColumns();
const QStringList &TaobaoLineReportColumns();

// What an import came to.
struct TaobaoReportResult
{
    bool filesFound = false;
    int rows = 0;         // order rows done
    int newOrders = 0;    // appended to the staging list
    int stagedOrders = 0; // whose lines were staged
    // Why the import stopped (empty when it read both files to the end): a file could not be
    // read or lacks a column (nothing imported), or a cell did not convert (the orders before
    // its row are staged).
    QString error;
};

// Stages the report files of `folder` for task.TaskShopName, in the order of their order
// numbers, with a new run stamp (task.ImportTimestamp) on every order the report lists. Each
// order's new row, details and lines are written in one transaction. Afterwards the log line
// "CSV导入：…" is written and both files are copied into `historyFolder` under names that
// begin with a time stamp. `progress` hears (rows done, rows in the report) before the first
// row and after each one.
TaobaoReportResult ImportTaobaoReport(CaptureTask &task, const QString &folder,
                                      const QString &historyFolder,
                                      const std::function<void(int done, int total)> &progress = {});
