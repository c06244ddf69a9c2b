/*
 * Times issuing a document number through GetNextDocumentNo against the same step done by hand in
 * its own transaction. Both sides draw numbers of one type in turn, and afterwards zt_NO is
 * queried to prove that no number was given out twice.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "platform/datetime/Clock.h"
#include "Timing.h"

#include <QSet>

#include <stdexcept>

QList<BenchRow> BenchDocumentNumbers(const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const QString type = QStringLiteral("JY");
    const std::string dayText = Clock::dateText(Clock::today()).toStdString();

    // The same work by hand, in one immediate transaction.
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    BareNumbers numbers(db, "JY", dayText, Clock::yymmdd(Clock::today()).toStdString());
    const auto bareNumber = [&] {
        begin.run();
        numbers.next();
        commit.run();
    };

    BenchRow row;
    row.path = QStringLiteral("document number JY, each");
    QSet<QString> issued;
    // Each round issues two numbers, one per side, so both meet a table of nearly the same size.
    for (int i = 0; i < options.operations; ++i) {
        QString number;
        row.function.add(Timing::measure([&] { number = GetNextDocumentNo(type, true); }));
        issued.insert(number);
        row.bare.add(Timing::measure(bareNumber));
    }
    Bare::Statement check(db, "SELECT count(*), count(DISTINCT OperationNO) FROM zt_NO "
                              "WHERE NOType = 'JY' AND \"Date\" = ?");
    check.bind(1, dayText);
    check.step();
    const std::int64_t rows = check.integer(0);
    const std::int64_t distinct = check.integer(1);
    check.reset();
    // A repeated number leaves the set smaller than the number of calls. With 100 operations at
    // least 200 rows must exist; more are accepted, since the day may already have had numbers.
    if (issued.size() != options.operations || rows != distinct || rows < 2 * options.operations)
        throw std::runtime_error("document numbers were issued twice");
    row.note = QStringLiteral("%1 numbers on one day, both sides alternating").arg(rows);
    return {row};
}
