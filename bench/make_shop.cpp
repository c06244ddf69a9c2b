/*
 * Command-line front end that turns options into a ShopSizes and hands it to MakeShop with the
 * schema folder and the target folder. Control runs one way: parse, check every value, delete old
 * data files if asked, generate, print the summary. Nothing in the folder is touched until the
 * checks have passed. Exit code 2 means bad arguments, 1 an exception during generation, 0 a
 * finished shop.
 */
#include "ShopGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <stdexcept>

// make_shop [options] <program folder>
// Makes the data files of the folder from the shipped schema and fills db23.db with a large
// generated shop. The same options always give the same shop.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The option defaults below are read from this untouched ShopSizes, so the help text and a run
    // without options follow the struct's own values.
    const ShopSizes defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a program folder with a reproducible large shop."));
    parser.addHelpOption();
    const QCommandLineOption goods(QStringLiteral("goods"),
                                   QStringLiteral("Goods numbers, bundles included."),
                                   QStringLiteral("n"), QString::number(defaults.goods));
    const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Customers."),
                                       QStringLiteral("n"), QString::number(defaults.customers));
    const QCommandLineOption orders(QStringLiteral("orders"), QStringLiteral("Orders."),
                                    QStringLiteral("n"), QString::number(defaults.orders));
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Order lines in all."),
                                   QStringLiteral("n"), QString::number(defaults.lines));
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years of business."),
                                   QStringLiteral("n"), QString::number(defaults.years));
    const QCommandLineOption lastDay(QStringLiteral("last-day"),
                                     QStringLiteral("Last day with orders (yyyy-MM-dd)."),
                                     QStringLiteral("day"), defaults.lastDay.toString(Qt::ISODate));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the random draws."), QStringLiteral("n"),
                                  QString::number(defaults.seed));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("The shipped data folder (schema and rows)."),
                                  QStringLiteral("folder"), QStringLiteral(ZORBIN_SOURCE_DATA_DIR));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("Delete the folder's data files first."));
    parser.addOptions({goods, customers, orders, lines, years, lastDay, seed, data, replace});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The program folder."));
    parser.process(app);
    // showHelp ends the process with code 2, so first() further down has an element to return.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    ShopSizes sizes;
    bool ok = true;
    // Each call folds its result into `ok`, which never turns true again: `--goods 12x` yields 0
    // and leaves `ok` false even if the later numbers parse. One check after the last call
    // therefore covers all of them.
    const auto number = [&](const QCommandLineOption &option) {
        bool good = false;
        const qlonglong value = parser.value(option).toLongLong(&good);
        ok = ok && good;
        return value;
    };
    sizes.goods = int(number(goods));
    sizes.customers = int(number(customers));
    sizes.orders = int(number(orders));
    sizes.lines = std::int64_t(number(lines));
    sizes.years = int(number(years));
    sizes.seed = std::uint64_t(number(seed));
    sizes.lastDay = QDate::fromString(parser.value(lastDay), Qt::ISODate);
    // Has to stay ahead of the deletion below, so that a mistyped size or day costs no existing
    // data file.
    if (!ok || !sizes.lastDay.isValid()) {
        std::fprintf(stderr, "make_shop: the sizes must be whole numbers and the day a date\n");
        return 2;
    }

    const QString folder = parser.positionalArguments().first();
    if (parser.isSet(replace)) {
        // SQLite keeps a write-ahead log and its shared-memory index beside a database, so these
        // go with it; a log left behind could be taken for part of the new file. A file that does
        // not exist is passed over.
        for (const char *name : {"db23", "Local", "init"}) {
            for (const char *suffix : {".db", ".db-wal", ".db-shm"})
                QFile::remove(QDir(folder).filePath(QLatin1String(name) + QLatin1String(suffix)));
        }
    }

    QElapsedTimer timer;
    timer.start();
    try {
        // MakeShop calls the lambda with its progress texts; at 12345 ms elapsed the line starts
        // with "12.3 s".
        const ShopSummary summary =
            MakeShop(parser.value(data), folder, sizes, [&timer](const QString &text) {
                std::printf("%7.1f s  %s\n", double(timer.elapsed()) / 1000.0, qPrintable(text));
                // Output to a pipe or file is block buffered, so without the flush progress would
                // show up late.
                std::fflush(stdout);
            });
        for (const auto &[table, count] : summary)
            std::printf("  %-20s %10lld\n", qPrintable(table), static_cast<long long>(count));
        std::printf("done in %.1f s\n", double(timer.elapsed()) / 1000.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_shop: %s\n", e.what());
        return 1;
    }
    return 0;
}
