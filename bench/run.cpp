#include "BareSqlite.h"
#include "QuietDialogs.h"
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
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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
        marks << QStringLiteral("<=%1x").arg(row.ratioMark) + verdict(row.meetsRatioMark());
    if (row.msMark > 0)
        marks << QStringLiteral("<%1ms").arg(row.msMark) + verdict(row.meetsMsMark());
    if (row.wholeMsMark > 0)
        marks << QStringLiteral("<%1s").arg(row.wholeMsMark / 1000) + verdict(row.meetsWholeMsMark());
    return marks.join(QStringLiteral(", "));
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
    std::printf("%s %10.4f %10.4f %7.2f %-2s %-26s %s\n", qPrintable(padded(row.path, 44)),
                function, row.bare.median(), ratio, qPrintable(flags), qPrintable(marksOf(row)),
                qPrintable(row.note));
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
        if (!scratch.isValid() || !QFile::copy(file, copy)) {
            std::fprintf(stderr, "run: cannot copy %s\n", qPrintable(file));
            return false;
        }
        file = copy;
    }
    Db::openConnection(MainConnStr, file);
    // The indexes the program makes at start for a file older than them.
    EnsureSchemaIndexes(MainConnStr);
    EnsureKeptTables(MainConnStr);
    // The windows timed read their layouts and remembered values from the other two files,
    // copied with the shop's file.
    for (const auto &[conn, name] : {std::pair{LocalConnStr, QStringLiteral("Local.db")},
                                     std::pair{InitConnStr, QStringLiteral("init.db")}}) {
        const QString source = QDir(folder).filePath(name);
        const QString copy = QDir(scratch.path()).filePath(name);
        if (QFile::exists(source) && (inPlace || QFile::copy(source, copy)))
            Db::openConnection(conn, inPlace ? source : copy);
    }
    LoadBaseSettings();
    Clock::pin(QDateTime(dayAfterLastOrder(), QTime(10, 0)));
    return true;
}

// The statistics of a shop twice as large set against this shop's: a line per path timed on
// both, its time there over its time here, with its mark.
void printGrowth(const QList<BenchRow> &here, const QList<BenchRow> &there, Tally &tally)
{
    for (const BenchRow &row : there) {
        const auto same = std::find_if(here.cbegin(), here.cend(),
                                       [&row](const BenchRow &r) { return r.path == row.path; });
        if (same == here.cend() || same->function.median() <= 0)
            continue;
        const double growth = row.function.median() / same->function.median();
        const bool met = growth <= GrowthMark;
        ++tally.marked;
        tally.met += met ? 1 : 0;
        std::printf("%s %10.4f %10.4f %7.2f    %-26s %s\n", qPrintable(padded(row.path, 44)),
                    row.function.median(), same->function.median(), growth,
                    qPrintable(QStringLiteral("<=%1x").arg(GrowthMark) + verdict(met)),
                    qPrintable(row.note));
    }
    std::fflush(stdout);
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
        QStringLiteral("Comma list of paging, lists, bills, ledgers, statistics, search, numbers, "
                       "shipping, windows, shiporder, registration, stockin, stockout, "
                       "receivables, returns, settlements, countimport, countsheet, notes, "
                       "staging, capture, excelimport, stagedsubmit, stockview, stockrecords, "
                       "backup, pages."),
        QStringLiteral("paths"),
        QStringLiteral("paging,lists,bills,ledgers,statistics,search,numbers,shipping,windows,"
                       "shiporder,registration,stockin,stockout,receivables,returns,settlements,"
                       "countimport,countsheet,notes,staging,capture,excelimport,stagedsubmit,stockview,"
                       "stockrecords,backup,pages"));
    const QCommandLineOption inPlace(QStringLiteral("in-place"),
                                     QStringLiteral("Work on the folder's file, not on a copy."));
    const QCommandLineOption growth(
        QStringLiteral("growth"),
        QStringLiteral("Program folder with a shop twice as large: the statistics are timed there "
                       "too, each against its time here."),
        QStringLiteral("folder"));
    parser.addOptions({repeats, operations, backups, only, inPlace, growth});
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Program folder with the shop."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    BenchOptions options;
    options.repeats = qMax(1, parser.value(repeats).toInt());
    options.operations = qMax(1, parser.value(operations).toInt());
    options.backups = qMax(1, parser.value(backups).toInt());
    const QStringList paths = parser.value(only).split(u',', Qt::SkipEmptyParts);

    const QString folder = parser.positionalArguments().first();
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral("bench-XXXXXX")));
    // The copy of the larger shop, made when it is opened, goes after the connections closed.
    std::unique_ptr<QTemporaryDir> largeScratch;
    installDialogs(std::make_unique<QuietDialogs>());
    CurrentOperator = QStringLiteral("管理员");
    try {
        if (!openShop(folder, parser.isSet(inPlace), scratch))
            return 2;
        const std::vector<std::pair<QString, std::function<QList<BenchRow>(const BenchOptions &)>>>
            benches = {{QStringLiteral("paging"), BenchPagedOrders},
                       {QStringLiteral("lists"), BenchPagedLists},
                       {QStringLiteral("bills"), BenchPagedBills},
                       {QStringLiteral("ledgers"), BenchLedgers},
                       {QStringLiteral("statistics"),
                        [](const BenchOptions &options) {
                            return BenchStatistics(options) + BenchDashboard(options) +
                                   BenchStatisticsCustomers(options);
                        }},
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
                       {QStringLiteral("pages"), BenchPages}};
        std::printf("%s %10s %10s %7s    %-26s (median ms; W: a window path, its function "
                    "time is the wait for its first rows; R: ratio above %.0f)\n",
                    qPrintable(padded(QStringLiteral("path"), 44)), "function", "bare", "ratio",
                    "mark", HighRatio);
        Tally tally;
        QList<BenchRow> statistics;
        for (const auto &[name, bench] : benches) {
            if (!paths.contains(name))
                continue;
            QElapsedTimer timer;
            timer.start();
            const QList<BenchRow> rows = bench(options);
            for (const BenchRow &row : rows)
                printRow(row, tally);
            if (name == QStringLiteral("statistics"))
                statistics = rows;
            std::printf("  (%s: %.1f s)\n", qPrintable(name), double(timer.elapsed()) / 1000.0);
        }
        if (parser.isSet(growth) && paths.contains(QStringLiteral("statistics"))) {
            Db::closeAllConnections();
            largeScratch = std::make_unique<QTemporaryDir>(
                QDir(parser.value(growth)).filePath(QStringLiteral("bench-XXXXXX")));
            if (!openShop(parser.value(growth), parser.isSet(inPlace), *largeScratch))
                return 2;
            std::printf("%s %10s %10s %7s    %-26s (the statistics on %s: median ms there and "
                        "here, and their ratio)\n",
                        qPrintable(padded(QStringLiteral("growth"), 44)), "there", "here",
                        "growth", "mark", qPrintable(parser.value(growth)));
            QElapsedTimer timer;
            timer.start();
            const auto &[name, bench] = *std::find_if(
                benches.cbegin(), benches.cend(),
                [](const auto &b) { return b.first == QStringLiteral("statistics"); });
            printGrowth(statistics, bench(options), tally);
            std::printf("  (growth: %.1f s)\n", double(timer.elapsed()) / 1000.0);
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
