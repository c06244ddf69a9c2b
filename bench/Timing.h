#pragma once

#include "ColdStart.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// Plain timing loops: every operation is timed on its own and the median is reported, so a
// stall of the (shared, busy) machine moves the figures little.
namespace Timing {

// Numbers drawn from a fixed seed, the same on every run.
class Draws
{
public:
    explicit Draws(std::uint64_t seed)
        : m_state(seed)
    {}
    // A number from 0 to n - 1.
    std::uint64_t below(std::uint64_t n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (m_state >> 33) % n;
    }

private:
    std::uint64_t m_state;
};

class Samples
{
public:
    void add(double ms) { m_ms.push_back(ms); }
    // Multiplies every sample by `factor`: samples timed over runs of n operations, by 1/n, give
    // one operation's time.
    void scale(double factor)
    {
        for (double &ms : m_ms)
            ms *= factor;
    }
    size_t count() const { return m_ms.size(); }
    // The samples in the order taken.
    const std::vector<double> &values() const { return m_ms; }
    double median() const
    {
        if (m_ms.empty())
            return 0.0;
        std::vector<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        const size_t mid = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
    }
    double total() const
    {
        double sum = 0;
        for (const double ms : m_ms)
            sum += ms;
        return sum;
    }

private:
    std::vector<double> m_ms;
};

// What a window path may take on the default shop before its first rows show (BenchRow::msMark).
constexpr double FirstRowsMarkMs = 50.0;

// Milliseconds that `work` takes.
template <typename Work> double measure(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace Timing

// One line of the report: the project's function against the bare statement doing the same,
// with the marks it must meet where it has them.
struct BenchRow
{
    QString path;
    Timing::Samples function;
    Timing::Samples bare;
    QString note;
    double ratioMark = 0; // the ratio must not exceed this (0: no mark)
    // The function's median must stay under this many ms (0: no mark). A window path carries
    // it: its function is what the seller waits on before the window shows its first rows.
    double msMark = 0;
    // The function's median must stay under this many ms (0: no mark): a report's whole result.
    double wholeMsMark = 0;
    // The ratio mark is also met within this many ms of the bare side (0: no such leave): a
    // window set against a read alone pays for showing its result whatever the read costs.
    double ratioLeaveMs = 0;
    // On a cold run (BenchOptions::cold): the bytes each timed run of either side read from
    // the disk, in the order of the samples. Empty on a warm run.
    Timing::Samples functionRead;
    Timing::Samples bareRead;

    bool hasMark() const { return ratioMark > 0 || msMark > 0 || wholeMsMark > 0; }
    bool isWindowPath() const { return msMark > 0; }
    bool meetsRatioMark() const
    {
        return ratioMark <= 0 || ratio() <= ratioMark ||
               (ratioLeaveMs > 0 && function.median() <= bare.median() + ratioLeaveMs);
    }
    bool meetsMsMark() const { return msMark <= 0 || function.median() < msMark; }
    bool meetsWholeMsMark() const { return wholeMsMark <= 0 || function.median() < wholeMsMark; }
    // Met only when every mark the row carries is.
    bool meetsMark() const { return meetsRatioMark() && meetsMsMark() && meetsWholeMsMark(); }

    double ratio() const
    {
        const double b = bare.median();
        return b > 0 ? function.median() / b : 0.0;
    }
};

struct BenchOptions
{
    int repeats = 15;       // timed runs of each page fetch
    int operations = 10000; // numbers, shipped orders, stock-in lines, count rows, placeholders
    int backups = 5;        // timed copies of the whole file on each side
    // The statistics windows timed (statwindows): those whose name holds one of these texts;
    // empty: every one.
    QStringList windows;
    // Given each statistics line once it is timed: the growth run hands the turn to the shop
    // twice as large there, which reports its medians of the line.
    std::function<void(const BenchRow &)> lineTimed;
    // Called after each sample of a statistics line: the growth run hands the turn to the shop
    // twice as large for its sample of the same line, so that both shops take each sample
    // within a second of each other, never at once.
    std::function<void()> sampleTaken;
    // The statistics (statistics, statwindows) timed cold: before each timed run of either
    // side the caches are emptied as a fresh start of the program finds them
    // (ColdStart::emptyCaches), and the bytes the run read from the disk are kept.
    bool cold = false;
};

// Milliseconds that `work` takes. On a cold run it starts from empty caches, and the bytes it
// read from the disk are added to `read`.
template <typename Work>
double timedRun(const BenchOptions &options, Timing::Samples &read, Work &&work)
{
    if (!options.cold)
        return Timing::measure(work);
    ColdStart::emptyCaches();
    const qint64 before = ColdStart::processReadBytes();
    const double ms = Timing::measure(work);
    read.add(double(ColdStart::processReadBytes() - before));
    return ms;
}

// One sample of a statistics line: `function` timed, then `bare`, then the turn handed on.
template <typename Function, typename Bare>
void takeSample(const BenchOptions &options, BenchRow &row, Function &&function, Bare &&bare)
{
    row.function.add(timedRun(options, row.functionRead, function));
    row.bare.add(timedRun(options, row.bareRead, bare));
    if (options.sampleTaken)
        options.sampleTaken();
}

// The statistics line as timed, after options.lineTimed has seen it.
inline BenchRow timedLine(const BenchOptions &options, BenchRow row)
{
    if (options.lineTimed)
        options.lineTimed(row);
    return row;
}

// The hot paths, each on the open shop of MainConnStr. They change the shop (ship orders,
// issue numbers, post stock), so the runner works on a copy unless told otherwise.
QList<BenchRow> BenchPagedOrders(const BenchOptions &options);
QList<BenchRow> BenchPagedLists(const BenchOptions &options);
QList<BenchRow> BenchPagedBills(const BenchOptions &options);
QList<BenchRow> BenchSearches(const BenchOptions &options);
QList<BenchRow> BenchBackup(const BenchOptions &options);
// 退出 with the order search open on a page of half a million orders: what follows the backup.
QList<BenchRow> BenchExit(const BenchOptions &options);
QList<BenchRow> BenchDocumentNumbers(const BenchOptions &options);
QList<BenchRow> BenchShipping(const BenchOptions &options);
// One order through the shipping window's path: shipped, then finished.
QList<BenchRow> BenchShipOneOrder(const BenchOptions &options);
// Orders entered by hand with a platform number (RegisterOrder).
QList<BenchRow> BenchRegistration(const BenchOptions &options);
// The review and shipping windows opened, the customer file's and goods list's searches, the
// picking summary.
QList<BenchRow> BenchWindows(const BenchOptions &options);
QList<BenchRow> BenchStockIn(const BenchOptions &options);
// The companion's page parse on Chromium-written pages grown up to 50 MB.
QList<BenchRow> BenchPages(const BenchOptions &options);
// Captured platform orders staged as the web collector stages them, and the staging window's list.
QList<BenchRow> BenchCapture(const BenchOptions &options);
QList<BenchRow> BenchCountImport(const BenchOptions &options);
// Staged Excel orders listed as the import list shows them, then submitted as orders; then the
// goods and customer sheet imports (BenchSheetImports).
QList<BenchRow> BenchExcelImport(const BenchOptions &options);
// A goods sheet and a customer sheet of 2 × --operations rows imported whole.
QList<BenchRow> BenchSheetImports(const BenchOptions &options);
// Ready staged platform orders submitted as orders, two merged into each.
QList<BenchRow> BenchStagedSubmit(const BenchOptions &options);
QList<BenchRow> BenchCountSheet(const BenchOptions &options);
QList<BenchRow> BenchNotes(const BenchOptions &options);
// Unpaid placeholders of the Taobao download staged, then withdrawn as closed trades.
QList<BenchRow> BenchStaging(const BenchOptions &options);
QList<BenchRow> BenchStockOut(const BenchOptions &options);
QList<BenchRow> BenchReceivables(const BenchOptions &options);
QList<BenchRow> BenchReturns(const BenchOptions &options);
QList<BenchRow> BenchSettlements(const BenchOptions &options);
// The bill searches over the bills a settlement left: page 1, a waybill search, a bill's orders
// and whole deletes. BenchSettlements runs it after its settlements.
struct MoneyBillKind;
QList<BenchRow> BenchMoneyBills(const MoneyBillKind &kind, const BenchOptions &options);
QList<BenchRow> BenchStockView(const BenchOptions &options);
// The goods stock records window's three paged lists, and today's out-of-stock list.
QList<BenchRow> BenchStockRecords(const BenchOptions &options);
// The stock ledgers (a month, one goods, one class), the invalid-goods list, the goods sales
// detail and the stock detail save.
QList<BenchRow> BenchLedgers(const BenchOptions &options);
// Every statistics window's whole result over a month, a year and all time up to the shop's last
// shipping day (or once, for a report without a period), as its 确定 makes it without the
// window, against the best statements by hand for the same result.
QList<BenchRow> BenchStatistics(const BenchOptions &options);
// The business dashboard of the shop's last day by each date basis, against its statements
// prepared once and read by hand.
QList<BenchRow> BenchDashboard(const BenchOptions &options);
// The customer ranking (a whole run into sta_Customer) and the lost customers of 120 days.
QList<BenchRow> BenchStatisticsCustomers(const BenchOptions &options);
