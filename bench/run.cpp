#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "Timing.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace benchrun_detail {

constexpr double SlowPageMs = 50.0;
constexpr double HighRatio = 2.0;

void printRow(const BenchRow &row)
{
    const double function = row.function.median();
    const double ratio = row.ratio();
    const bool page = row.path.startsWith(QLatin1String("page"));
    QString marks;
    if (ratio > HighRatio)
        marks += u'R';
    if (page && function > SlowPageMs)
        marks += u'S';
    std::printf("%-40s %10.4f %10.4f %7.2f %-2s %s\n", qPrintable(row.path), function,
                row.bare.median(), ratio, qPrintable(marks), qPrintable(row.note));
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

} // namespace benchrun_detail

// run [options] <program folder>
// Times each hot path of the project against the bare SQLite statements that return or write
// the same rows, on a copy of the folder's db23.db (made by make_shop).
int main(int argc, char *argv[])
{
    using namespace benchrun_detail;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the hot paths on a generated shop."));
    parser.addHelpOption();
    const BenchOptions defaults;
    const QCommandLineOption repeats(QStringLiteral("repeats"),
                                     QStringLiteral("Timed runs of each page fetch."),
                                     QStringLiteral("n"), QString::number(defaults.repeats));
    const QCommandLineOption operations(
        QStringLiteral("operations"),
        QStringLiteral("Numbers, shipped orders and stock-in lines of each side."),
        QStringLiteral("n"), QString::number(defaults.operations));
    const QCommandLineOption only(
        QStringLiteral("only"), QStringLiteral("Comma list of paging, numbers, shipping, stockin."),
        QStringLiteral("paths"), QStringLiteral("paging,numbers,shipping,stockin"));
    const QCommandLineOption inPlace(QStringLiteral("in-place"),
                                     QStringLiteral("Work on the folder's file, not on a copy."));
    parser.addOptions({repeats, operations, only, inPlace});
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("Program folder with the shop."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    BenchOptions options;
    options.repeats = qMax(1, parser.value(repeats).toInt());
    options.operations = qMax(1, parser.value(operations).toInt());
    const QStringList paths = parser.value(only).split(u',', Qt::SkipEmptyParts);

    QString file = QDir(parser.positionalArguments().first()).filePath(QStringLiteral("db23.db"));
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "run: %s does not exist\n", qPrintable(file));
        return 2;
    }
    QTemporaryDir scratch(
        QDir(parser.positionalArguments().first()).filePath(QStringLiteral("bench-XXXXXX")));
    if (!parser.isSet(inPlace)) {
        const QString copy = QDir(scratch.path()).filePath(QStringLiteral("db23.db"));
        if (!scratch.isValid() || !QFile::copy(file, copy)) {
            std::fprintf(stderr, "run: cannot copy %s\n", qPrintable(file));
            return 1;
        }
        file = copy;
    }

    installDialogs(std::make_unique<ScriptedDialogs>());
    MainConnStr = QStringLiteral("db23");
    AuxConnStr = MainConnStr;
    CurrentOperator = QStringLiteral("管理员");
    try {
        Db::openConnection(MainConnStr, file);
        LoadBaseSettings();
        Clock::pin(QDateTime(dayAfterLastOrder(), QTime(10, 0)));

        const std::vector<std::pair<QString, std::function<QList<BenchRow>(const BenchOptions &)>>>
            benches = {{QStringLiteral("paging"), BenchPagedOrders},
                       {QStringLiteral("numbers"), BenchDocumentNumbers},
                       {QStringLiteral("shipping"), BenchShipping},
                       {QStringLiteral("stockin"), BenchStockIn}};
        std::printf(
            "%-40s %10s %10s %7s    (median ms; R: ratio above %.0f, S: page above %.0f ms)\n",
            "path", "function", "bare", "ratio", HighRatio, SlowPageMs);
        for (const auto &[name, bench] : benches) {
            if (!paths.contains(name))
                continue;
            QElapsedTimer timer;
            timer.start();
            for (const BenchRow &row : bench(options))
                printRow(row);
            std::printf("  (%s: %.1f s)\n", qPrintable(name), double(timer.elapsed()) / 1000.0);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "run: %s\n", e.what());
        Db::closeAllConnections();
        return 1;
    }
    Db::closeAllConnections();
    return 0;
}
