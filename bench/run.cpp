#include "BareSqlite.h"
#include "ColdStart.h"
#include "QuietDialogs.h"
#include "ShopCopy.h"
#include "StatisticsLines.h"
#include "core/AppGlobals.h"
#include "core/TextIndexes.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace benchrun_detail {

constexpr double HighRatio = 2.0;
// A shop twice as large may cost at most this much more.
constexpr double GrowthMark = 2.2;

struct Tally
{
    int marked = 0;
    int met = 0;
    int windows = 0;      // window paths (rows with a first-rows mark)
    int windowsInTime = 0; // of them, first rows under the mark
};

// Pads to `width` columns as a terminal shows them (a Chinese character takes two).
QString padded(const QString &text, int width)
{
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() >= 0x2E80 ? 2 : 1;
    return text + QString(qMax(0, width - columns), u' ');
}

QString verdict(bool met)
{
    return met ? QStringLiteral(" ok") : QStringLiteral(" MISSED");
}

// Every mark of the row with its own verdict: "<=1.5x ok, <50ms MISSED".
QString marksOf(const BenchRow &row)
{
    QStringList marks;
    if (row.ratioMark > 0)
        marks << QStringLiteral("<=%1x").arg(row.ratioMark) +
                     (row.ratioLeaveMs > 0 ? QStringLiteral("|+%1ms").arg(row.ratioLeaveMs)
                                           : QString()) +
                     verdict(row.meetsRatioMark());
    if (row.msMark > 0)
        marks << QStringLiteral("<%1ms").arg(row.msMark) + verdict(row.meetsMsMark());
    if (row.wholeMsMark > 0)
        marks << QStringLiteral("<%1s").arg(row.wholeMsMark / 1000) + verdict(row.meetsWholeMsMark());
    return marks.join(QStringLiteral(", "));
}

// The bytes each cold run read from the disk, in MB: "12.1 11.9 12.0".
QString megabytes(const Timing::Samples &read)
{
    QStringList figures;
    for (const double bytes : read.values())
        figures << QString::number(bytes / 1e6, 'f', 1);
    return figures.join(u' ');
}

void printRow(const BenchRow &row, Tally &tally)
{
    const double function = row.function.median();
    const double ratio = row.ratio();
    QString flags;
    if (row.isWindowPath())
        flags += u'W';
    if (ratio > HighRatio)
        flags += u'R';
    if (row.hasMark()) {
        ++tally.marked;
        tally.met += row.meetsMark() ? 1 : 0;
    }
    if (row.isWindowPath()) {
        ++tally.windows;
        tally.windowsInTime += row.meetsMsMark() ? 1 : 0;
    }
    QString note = row.note;
    if (row.functionRead.count() > 0 || row.bareRead.count() > 0)
        note += QStringLiteral("; disk MB %1 / %2")
                    .arg(megabytes(row.functionRead), megabytes(row.bareRead));
    std::printf("%s %10.4f %10.4f %7.2f %-2s %-26s %s\n", qPrintable(padded(row.path, 44)),
                function, row.bare.median(), ratio, qPrintable(flags), qPrintable(marksOf(row)),
                qPrintable(note));
    std::fflush(stdout);
}

// The day after the shop's last order, so the numbers and bills of the run get a day of
// their own.
QDate dayAfterLastOrder()
{
    const QString last =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT max(substr(TradeTime, 1, 10)) FROM zt_Trade"))
            .toString();
    const QDate day = Clock::parseDate(last);
    return day.isValid() ? day.addDays(1) : QDate::currentDate();
}

// Opens the shop of `folder` (a copy of its files in `scratch`, unless `inPlace`) on the
// program's connections, brings it to the program's schema as start-up does and pins the clock
// on the day after its last order. False, with the message shown, when the shop is missing.
bool openShop(const QString &folder, bool inPlace, const QTemporaryDir &scratch)
{
    QString file = QDir(folder).filePath(QStringLiteral("db23.db"));
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "run: %s does not exist\n", qPrintable(file));
        return false;
    }
    if (!inPlace) {
        const QString copy = QDir(scratch.path()).filePath(QStringLiteral("db23.db"));
        QString error;
        if (!scratch.isValid() || !CopyShopFile(file, copy, &error)) {
            std::fprintf(stderr, "run: cannot copy %s: %s\n", qPrintable(file), qPrintable(error));
            return false;
        }
        file = copy;
    }
    Db::openConnection(MainConnStr, file);
    // The indexes, views and kept tables the program makes at start for a file older than them,
    // each step timed as the program's first opening of such a file waits for it.
    QList<SchemaUpgrade> upgrades = PendingSchemaIndexes(MainConnStr);
    upgrades += PendingSchemaViews(MainConnStr);
    upgrades += PendingKeptTables(MainConnStr);
    QElapsedTimer upgrade;
    upgrade.start();
    for (const SchemaUpgrade &step : upgrades) {
        QElapsedTimer made;
        made.start();
        step.make(MainConnStr);
        std::printf("upgrade: %-40s %8.1f s\n", qPrintable(step.name), made.elapsed() / 1000.0);
    }
    if (!upgrades.isEmpty())
        std::printf("upgrade: %d steps in %.1f s\n", int(upgrades.size()),
                    upgrade.elapsed() / 1000.0);
    std::fflush(stdout);
    // The windows timed read their layouts and remembered values from the other two files,
    // copied with the shop's file.
    for (const auto &[conn, name] : {std::pair{LocalConnStr, QStringLiteral("Local.db")},
                                     std::pair{InitConnStr, QStringLiteral("init.db")}}) {
        const QString source = QDir(folder).filePath(name);
        const QString copy = QDir(scratch.path()).filePath(name);
        if (QFile::exists(source) && (inPlace || CopyShopFile(source, copy, nullptr)))
            Db::openConnection(conn, inPlace ? source : copy);
    }
    LoadBaseSettings();
    Clock::pin(QDateTime(dayAfterLastOrder(), QTime(10, 0)));
    return true;
}

// A line's medians on the shop twice as large: the program's and the bare statement's.
struct There
{
    double function = 0;
    double bare = 0;
};

// The statistics of a shop twice as large set against this shop's: a line per path timed on
// both, its time there over its time here, with its mark, and the same for its bare side (how
// much of the growth the data itself brings).
void printGrowth(const QList<BenchRow> &here, const QHash<QString, There> &there, Tally &tally)
{
    for (const BenchRow &row : here) {
        const auto same = there.constFind(row.path);
        if (same == there.cend() || row.function.median() <= 0)
            continue;
        const double growth = same->function / row.function.median();
        const double bareGrowth = row.bare.median() > 0 ? same->bare / row.bare.median() : 0.0;
        const bool met = growth <= GrowthMark;
        ++tally.marked;
        tally.met += met ? 1 : 0;
        std::printf("%s %10.4f %10.4f %7.2f    %-26s bare %.2f, %s\n",
                    qPrintable(padded(row.path, 44)), same->function, row.function.median(),
                    growth, qPrintable(QStringLiteral("<=%1x").arg(GrowthMark) + verdict(met)),
                    bareGrowth, qPrintable(row.note));
        std::fflush(stdout);
    }
}

// The growth run's second process, on the shop twice as large: it times the statistics sample
// by sample, each when this process has taken the same sample on its own shop, so that a
// machine whose speed drifts over seconds times both shops' samples within a second of each
// other. The two take turns and never run at once; at the end of a line the second process
// reports its medians.
class TurnTaker
{
public:
    // Starts the second process on `folder` and waits until its shop is open.
    TurnTaker(const QString &folder, const BenchOptions &options, bool inPlace)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--turns"), QStringLiteral("--only"),
                              QStringLiteral("statistics"), QStringLiteral("--repeats"),
                              QString::number(options.repeats)};
        if (inPlace)
            arguments << QStringLiteral("--in-place");
        if (options.cold)
            arguments << QStringLiteral("--cold");
        m_process.start(QCoreApplication::applicationFilePath(), arguments << folder);
        if (readLine() != QStringLiteral("ready"))
            throw std::runtime_error("the shop twice as large did not open");
    }

    ~TurnTaker()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
    }

    // The sample just taken here, taken there.
    void sample()
    {
        m_process.write("go\n");
        if (readLine() != QStringLiteral("sample"))
            throw std::runtime_error("the shop twice as large took no sample of the same line");
    }

    // The line just timed here, timed there: its medians there are kept by its path.
    void operator()(const BenchRow &row)
    {
        m_process.write("go\n");
        const QStringList record = readLine().split(u'\t');
        if (record.size() != 3 || record.first() != row.path)
            throw std::runtime_error("the shop twice as large timed another line: " +
                                     record.first().toStdString());
        m_there.insert(row.path, {record.at(1).toDouble(), record.at(2).toDouble()});
    }

    const QHash<QString, There> &there() const { return m_there; }

private:
    QString readLine()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(-1))
                throw std::runtime_error("the run on the shop twice as large ended");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QHash<QString, There> m_there;
};

// Every statistics line: the windows' reports, the dashboard and the customer statistics.
QList<BenchRow> BenchAllStatistics(const BenchOptions &options)
{
    return BenchStatistics(options) + BenchDashboard(options) + BenchStatisticsCustomers(options);
}

// The second process's side of TurnTaker: the shop is open; tell so, and take each sample when
// told to, then each line's path and medians on standard output. It stops when the first
// process stops telling (standard input closed): at the end of the run, or when the run failed
// there.
void takeTurns(BenchOptions options)
{
    struct Stopped
    {};
    const auto wait = [] {
        std::string told;
        if (!std::getline(std::cin, told))
            throw Stopped{};
    };
    std::printf("ready\n");
    std::fflush(stdout);
    options.sampleTaken = [wait] {
        std::printf("sample\n");
        std::fflush(stdout);
        wait();
    };
    options.lineTimed = [wait](const BenchRow &row) {
        std::printf("%s\t%.6f\t%.6f\n", qPrintable(row.path), row.function.median(),
                    row.bare.median());
        std::fflush(stdout);
        wait();
    };
    try {
        wait();
        BenchAllStatistics(options);
    } catch (const Stopped &) {
    }
}

} // namespace benchrun_detail

// run [options] <program folder>
// Times each hot path of the project against the bare SQLite statements that return or write
// the same rows, on a copy of the folder's db23.db (made by make_shop).
int main(int argc, char *argv[])
{
    using namespace benchrun_detail;
    // The windows timed are made without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the programs do.
    Db::KeepFreedMemoryForReads();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the hot paths on a generated shop."));
    parser.addHelpOption();
    const BenchOptions defaults;
    const QCommandLineOption repeats(QStringLiteral("repeats"),
                                     QStringLiteral("Timed runs of each page fetch."),
                                     QStringLiteral("n"), QString::number(defaults.repeats));
    const QCommandLineOption operations(
        QStringLiteral("operations"),
        QStringLiteral("Numbers, shipped orders, stock-in lines, count rows, placeholders and "
                       "captured orders of each side."),
        QStringLiteral("n"), QString::number(defaults.operations));
    const QCommandLineOption backups(QStringLiteral("backups"),
                                     QStringLiteral("Timed copies of the whole file, each side."),
                                     QStringLiteral("n"), QString::number(defaults.backups));
    const QCommandLineOption only(
        QStringLiteral("only"),
        QStringLiteral("Comma list of paging, lists, bills, ledgers, statistics, statwindows, "
                       "search, numbers, shipping, windows, shiporder, registration, stockin, "
                       "stockout, receivables, returns, settlements, countimport, countsheet, notes, "
                       "staging, capture, excelimport, stagedsubmit, stockview, stockrecords, "
                       "backup, exit, pages."),
        QStringLiteral("paths"),
        QStringLiteral("paging,lists,bills,ledgers,statistics,statwindows,search,numbers,shipping,"
                       "windows,shiporder,registration,stockin,stockout,receivables,returns,"
                       "settlements,countimport,countsheet,notes,staging,capture,excelimport,"
                       "stagedsubmit,stockview,stockrecords,backup,exit,pages"));
    const QCommandLineOption inPlace(QStringLiteral("in-place"),
                                     QStringLiteral("Work on the folder's file, not on a copy."));
    const QCommandLineOption growth(
        QStringLiteral("growth"),
        QStringLiteral("Program folder with a shop twice as large: each statistics line is timed "
                       "there too, by a second process taking turns with this one, against its "
                       "time here."),
        QStringLiteral("folder"));
    const QCommandLineOption windows(
        QStringLiteral("windows"),
        QStringLiteral("Comma list of texts: statwindows times only the windows whose name holds "
                       "one of them."),
        QStringLiteral("texts"));
    const QCommandLineOption cold(
        QStringLiteral("cold"),
        QStringLiteral("statistics and statwindows from a cold start: before each timed run the "
                       "kept reading connections are closed, every connection's page cache "
                       "emptied and the data files with their -wal synced and dropped from the "
                       "system's file cache; each run's bytes read from the disk are printed."));
    QCommandLineOption turns(QStringLiteral("turns"),
                             QStringLiteral("The statistics line by line as a growth run tells."));
    turns.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({repeats, operations, backups, only, inPlace, growth, windows, cold, turns});
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Program folder with the shop."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    BenchOptions options;
    options.repeats = qMax(1, parser.value(repeats).toInt());
    options.operations = qMax(1, parser.value(operations).toInt());
    options.backups = qMax(1, parser.value(backups).toInt());
    options.windows = parser.value(windows).split(u',', Qt::SkipEmptyParts);
    options.cold = parser.isSet(cold);
    const QStringList paths = parser.value(only).split(u',', Qt::SkipEmptyParts);

    const QString folder = parser.positionalArguments().first();
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral("bench-XXXXXX")));
    installDialogs(std::make_unique<QuietDialogs>());
    CurrentOperator = QStringLiteral("管理员");
    try {
        if (!openShop(folder, parser.isSet(inPlace), scratch))
            return 2;
        if (parser.isSet(turns)) {
            takeTurns(options);
            Db::closeAllConnections();
            return 0;
        }
        // The shop twice as large, opened in a process of its own before anything is timed.
        std::unique_ptr<TurnTaker> turnTaker;
        if (parser.isSet(growth) && paths.contains(QStringLiteral("statistics")))
            turnTaker = std::make_unique<TurnTaker>(parser.value(growth), options,
                                                    parser.isSet(inPlace));
        const std::vector<std::pair<QString, std::function<QList<BenchRow>(const BenchOptions &)>>>
            benches = {{QStringLiteral("paging"), BenchPagedOrders},
                       {QStringLiteral("lists"), BenchPagedLists},
                       {QStringLiteral("bills"), BenchPagedBills},
                       {QStringLiteral("ledgers"), BenchLedgers},
                       {QStringLiteral("statistics"), BenchAllStatistics},
                       {QStringLiteral("statwindows"), BenchStatisticsWindows},
                       {QStringLiteral("search"), BenchSearches},
                       {QStringLiteral("numbers"), BenchDocumentNumbers},
                       {QStringLiteral("shipping"), BenchShipping},
                       {QStringLiteral("windows"), BenchWindows},
                       {QStringLiteral("shiporder"), BenchShipOneOrder},
                       {QStringLiteral("registration"), BenchRegistration},
                       {QStringLiteral("stockin"), BenchStockIn},
                       {QStringLiteral("countimport"), BenchCountImport},
                       {QStringLiteral("countsheet"), BenchCountSheet},
                       {QStringLiteral("stockview"), BenchStockView},
                       {QStringLiteral("stockrecords"), BenchStockRecords},
                       {QStringLiteral("notes"), BenchNotes},
                       {QStringLiteral("staging"), BenchStaging},
                       {QStringLiteral("capture"), BenchCapture},
                       {QStringLiteral("excelimport"), BenchExcelImport},
                       {QStringLiteral("stagedsubmit"), BenchStagedSubmit},
                       {QStringLiteral("stockout"), BenchStockOut},
                       {QStringLiteral("receivables"), BenchReceivables},
                       {QStringLiteral("returns"), BenchReturns},
                       {QStringLiteral("settlements"), BenchSettlements},
                       {QStringLiteral("backup"), BenchBackup},
                       {QStringLiteral("exit"), BenchExit},
                       {QStringLiteral("pages"), BenchPages}};
        std::printf("%s %10s %10s %7s    %-26s (median ms; W: a window path, its function "
                    "time is the wait for its first rows; R: ratio above %.0f)\n",
                    qPrintable(padded(QStringLiteral("path"), 44)), "function", "bare", "ratio",
                    "mark", HighRatio);
        if (options.cold)
            std::printf("cold: before each timed run of the statistics (statistics, statwindows), "
                        "either side, the kept reading connections are closed, the page cache of "
                        "every connection emptied (sqlite3_db_release_memory) and %s synced "
                        "(fsync) and dropped from the system's file cache (posix_fadvise "
                        "DONTNEED), as a fresh start after a restart finds them; \"disk MB\": "
                        "the bytes each run read from the disk (read_bytes of /proc/self/io), "
                        "function runs / bare runs\n",
                        qPrintable(ColdStart::emptyCaches().join(QStringLiteral(", "))));
        Tally tally;
        QList<BenchRow> statistics;
        for (const auto &[name, bench] : benches) {
            if (!paths.contains(name))
                continue;
            QElapsedTimer timer;
            timer.start();
            BenchOptions timed = options;
            if (name == QStringLiteral("statistics") && turnTaker) {
                timed.lineTimed = std::ref(*turnTaker);
                timed.sampleTaken = [&turnTaker] { turnTaker->sample(); };
            }
            const QList<BenchRow> rows = bench(timed);
            for (const BenchRow &row : rows)
                printRow(row, tally);
            if (name == QStringLiteral("statistics"))
                statistics = rows;
            std::printf("  (%s: %.1f s)\n", qPrintable(name), double(timer.elapsed()) / 1000.0);
        }
        if (turnTaker) {
            std::printf("%s %10s %10s %7s    %-26s (the statistics on %s, each line timed there "
                        "after here: median ms there and here, and their ratio)\n",
                        qPrintable(padded(QStringLiteral("growth"), 44)), "there", "here",
                        "growth", "mark", qPrintable(parser.value(growth)));
            printGrowth(statistics, turnTaker->there(), tally);
            turnTaker.reset();
        }
        std::printf("marks met: %d of %d (a row with two marks counts as met when both are)\n",
                    tally.met, tally.marked);
        std::printf("window paths with their first rows in time: %d of %d\n",
                    tally.windowsInTime, tally.windows);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "run: %s\n", e.what());
        Db::closeAllConnections();
        return 1;
    }
    Db::closeAllConnections();
    return 0;
}
