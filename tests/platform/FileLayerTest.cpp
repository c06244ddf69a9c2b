#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/RawDb.h"
#include "platform/db/WriteFailures.h"
#include "support/DiskFaults.h"
#include "support/OtherProgram.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sqlite3.h>

namespace filelayertest {

const QString Conn = QStringLiteral("layer");

// How the log stands when the write begins, and who else writes the file meanwhile.
enum class Shape {
    Appended,          // the write follows committed frames in the log
    Spilled,           // the write is larger than the page cache, which spills it into the log
    FreshLog,          // the write is the first of an empty log
    RestartedLog,      // the log was folded in, so the write begins it again over the old frames
    OtherConnection,   // another connection of this program writes once the disk is mended
    OtherProgram,      // the other program writes while this one's disk still fails
    TruncationRefused, // the disk cannot make the log shorter either
};

QString insertRows(const char *note, int rows)
{
    return QStringLiteral("INSERT INTO t (note, filler) SELECT '%1', zeroblob(3000) FROM "
                          "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %2) SELECT i FROM n)")
        .arg(QLatin1String(note))
        .arg(rows);
}

int attemptedRows(Shape shape)
{
    return shape == Shape::Spilled ? 200 : 3;
}

void makeFile(const QString &path)
{
    Db::RawDb made(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(
        made.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, note TEXT, filler BLOB);"
                                 "INSERT INTO t (note) VALUES ('kept');")));
}

// On the open connection Conn: the rows committed before, then, with every sync from the
// `nth` on failing with `error`, the write; whether it was told committed.
bool writeWhileSyncsFail(DiskFaults &faults, Shape shape, int error, int nth)
{
    if (shape != Shape::FreshLog)
        Db::exec(Conn, insertRows("kept", 3));
    if (shape == Shape::RestartedLog)
        Db::exec(Conn, QStringLiteral("PRAGMA wal_checkpoint"));
    if (shape == Shape::Spilled)
        Db::exec(Conn, QStringLiteral("PRAGMA cache_size = 10"));
    faults.refuseTruncation(shape == Shape::TruncationRefused);
    faults.failSyncsFrom(nth, error);
    try {
        Db::Transaction write(Conn);
        Db::exec(Conn, insertRows("attempt", attemptedRows(shape)));
        write.commit();
        return true;
    } catch (const Db::SqlError &e) {
        EXPECT_EQ(Db::troubleOf(Db::writeFailureOf(e)),
                  error == ENOSPC ? Db::WriteTrouble::DiskFull : Db::WriteTrouble::DiskError)
            << e.what();
        return false;
    }
}

// What the next opening of `path` finds: the write whole when it was told committed, else
// none of it, and every row committed around it.
void expectAtNextOpening(const QString &path, Shape shape, bool told)
{
    Db::openConnection(Conn, path);
    const auto rows = [](const char *note) {
        return Db::scalar(Conn, QStringLiteral("SELECT count(*) FROM t WHERE note = ?"),
                          {QString::fromLatin1(note)})
            .toInt();
    };
    EXPECT_EQ(rows("attempt"), told ? attemptedRows(shape) : 0);
    EXPECT_EQ(rows("kept"), shape == Shape::FreshLog ? 1 : 4);
    const bool otherWrote = shape == Shape::OtherConnection || shape == Shape::OtherProgram;
    EXPECT_EQ(rows("other"), otherWrote ? 1 : 0);
    EXPECT_EQ(Db::scalar(Conn, QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    Db::closeConnection(Conn);
}

// The other program adds a row while this one still has the file open.
const OtherProgramDeed addOtherRow("file-layer-add-row", [](const QStringList &) {
    Db::exec(MainConnStr, QStringLiteral("INSERT INTO t (note) VALUES ('other')"));
});

// The program writes while its syncs fail, notes what it was told beside the file, and is
// killed: its connection never closes, so the next opening rebuilds the log's index from what
// the log holds.
const OtherProgramDeed writeAndDie("file-layer-write-and-die", [](const QStringList &args) {
    const QString path = MainDbPath;
    DiskFaults faults;
    Db::openConnection(Conn, path);
    const bool told = writeWhileSyncsFail(faults, Shape(args.at(0).toInt()), args.at(1).toInt(),
                                          args.at(2).toInt());
    QFile note(path + QStringLiteral(".told"));
    if (note.open(QIODevice::WriteOnly))
        note.write(told ? "1" : "0");
    note.close();
    std::_Exit(0);
});

// What the program was told of the write when it wrote while its syncs failed and was killed.
bool toldBeforeTheKill(const QString &path, Shape shape, int error, int nth)
{
    EXPECT_EQ(RunOtherProgram(
                  path, QStringLiteral("file-layer-write-and-die"),
                  {QString::number(int(shape)), QString::number(error), QString::number(nth)}),
              "");
    QFile note(path + QStringLiteral(".told"));
    return note.open(QIODevice::ReadOnly) && note.readAll() == "1";
}

// The same when the program goes on after the failure, another connection of it or the other
// program writing meanwhile, and closes the file itself, its closing checkpoint failing too.
bool toldBeforeTheClosing(const QString &path, Shape shape, int error, int nth)
{
    DiskFaults faults;
    Db::openConnection(Conn, path);
    std::unique_ptr<Db::RawDb> other;
    if (shape == Shape::OtherConnection)
        other = std::make_unique<Db::RawDb>(path, SQLITE_OPEN_READWRITE);
    const bool told = writeWhileSyncsFail(faults, shape, error, nth);
    if (shape == Shape::OtherProgram)
        EXPECT_EQ(RunOtherProgram(path, QStringLiteral("file-layer-add-row")), "");
    if (other) {
        faults.failSyncsFrom(0, 0);
        EXPECT_TRUE(other->exec(QStringLiteral("INSERT INTO t (note) VALUES ('other')")));
        faults.failSyncsFrom(nth, error);
        other.reset();
    }
    Db::closeConnection(Conn);
    return told;
}

// A commit whose syncs fail is, at the next opening of the file, there exactly when the program
// was told it committed, whole, and so is every frame committed before it or after it by
// another writer: whether the program was killed after the failure or went on and closed the
// file. From the first sync of the write (the log's header, when the write begins a log) on,
// with a full disk and with a failing one.
TEST(FileLayerTest, ACommitToldFailedIsNotFoundAtTheNextOpening)
{
    const struct
    {
        const char *what;
        Shape shape;
        bool killed;
    } cases[] = {
        {"appended to committed frames, killed", Shape::Appended, true},
        {"spilled before its commit, killed", Shape::Spilled, true},
        {"the first of an empty log, killed", Shape::FreshLog, true},
        {"beginning the log again, killed", Shape::RestartedLog, true},
        {"a disk that cannot shorten the log, killed", Shape::TruncationRefused, true},
        {"appended to committed frames, closed", Shape::Appended, false},
        {"spilled before its commit, closed", Shape::Spilled, false},
        {"another connection writing after it", Shape::OtherConnection, false},
        {"the other program writing after it", Shape::OtherProgram, false},
        {"a disk that cannot shorten the log, closed", Shape::TruncationRefused, false},
    };
    for (const auto &c : cases) {
        for (const int error : {ENOSPC, EIO}) {
            for (int nth = 1; nth <= 3; ++nth) {
                SCOPED_TRACE(QStringLiteral("%1, errno %2, syncs failing from the %3th")
                                 .arg(c.what)
                                 .arg(error)
                                 .arg(nth)
                                 .toStdString());
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("data.db"));
                makeFile(path);
                const bool told = c.killed ? toldBeforeTheKill(path, c.shape, error, nth)
                                           : toldBeforeTheClosing(path, c.shape, error, nth);
                expectAtNextOpening(path, c.shape, told);
            }
        }
    }
}

} // namespace filelayertest
