/*
 * Times reading, searching and saving notes through NoteList against plain SQLite statements that
 * do the same work by hand. A run first fills zt_Notes, then checks for each read that both sides
 * return the same keys before it takes any sample, then times saves of a single note, and last
 * deletes by key what it added. A mismatch throws, so unequal work never yields a result.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "messaging/NoteList.h"
#include "messaging/NoteRecords.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <stdexcept>

namespace benchnotes_detail {

// A notepad kept for years: a note or two a day.
constexpr int NoteCount = 5000;
const QString Keyword = QStringLiteral("补货50%");

// Adds the notes; answers the key of the first one. Every 40th note holds the keyword.
std::int64_t addNotes(sqlite3 *db)
{
    // One transaction holds all the inserts; otherwise SQLite would commit each of the 5000 on its
    // own.
    Bare::exec(db, "BEGIN IMMEDIATE");
    Bare::Statement insert(db, "INSERT INTO zt_Notes (title, content, \"Date\", \"Time\") "
                               "VALUES (?, ?, ?, ?)");
    const QDateTime start(QDate(2009, 1, 1), QTime(9, 0));
    std::int64_t first = 0;
    for (int i = 0; i < NoteCount; ++i) {
        // Notes lie 15 hours apart: note 0 at 09:00 on 1 January, note 1 at 00:00 on 2 January, so
        // eight notes cover five days.
        const QDateTime at = start.addSecs(qint64(i) * 15 * 3600);
        QString content = QStringLiteral("客户来电，约定发货时间。\n第二行：核对地址和电话。\n");
        // Notes 0, 40, 80 and so on up to 4960 match, which gives the search 125 hits.
        if (i % 40 == 0)
            content += Keyword + QStringLiteral(" 的货品本周到。");
        insert.run(QStringLiteral("记事 %1").arg(i), content, Clock::dateText(at.date()),
                   Clock::dateTimeText(at));
        // Must be read right after the first insert, because each later insert replaces the value.
        if (i == 0)
            first = sqlite3_last_insert_rowid(db);
    }
    Bare::exec(db, "COMMIT");
    return first;
}

// The bare read: every column of every row, newest first, kept as text.
std::vector<std::int64_t> bareRead(sqlite3 *db, const QString &pattern)
{
    Bare::Statement select(db, pattern.isEmpty()
                                   ? "SELECT * FROM zt_Notes ORDER BY RecID DESC"
                                   : "SELECT * FROM zt_Notes WHERE content LIKE ? ESCAPE '\\' "
                                     "ORDER BY RecID DESC");
    // Only the LIKE statement has a placeholder; an empty pattern selects the one without.
    if (!pattern.isEmpty())
        select.bind(1, pattern);
    std::vector<std::int64_t> keys;
    std::vector<std::string> texts;
    while (select.step()) {
        // Column 0 is taken as the key, so RecID has to stay the table's first column.
        keys.push_back(select.integer(0));
        for (int c = 1; c < select.columnCount(); ++c)
            texts.emplace_back(select.text(c));
    }
    return keys;
}

void checkSame(const NoteList &notes, const std::vector<std::int64_t> &bare, const QString &what)
{
    // Comparing the sizes first keeps the index into bare in range; the order of the keys must
    // match too.
    bool same = notes.count() == int(bare.size());
    for (int i = 0; same && i < notes.count(); ++i)
        same = notes.at(i).RecID == bare[size_t(i)];
    if (!same)
        throw std::runtime_error("the two sides return different notes: " + what.toStdString());
}

} // namespace benchnotes_detail

QList<BenchRow> BenchNotes(const BenchOptions &options)
{
    using namespace benchnotes_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const std::int64_t first = addNotes(db);
    QList<BenchRow> rows;
    NoteList notes;

    // What the notepad reads when it opens, and when it searches.
    const QList<QPair<QString, QString>> reads = {
        {QString(), QStringLiteral("open, notepad (%1 notes)").arg(NoteCount)},
        {Keyword, QStringLiteral("open, notepad search %1").arg(Keyword)}};
    for (const auto &[keyword, path] : reads) {
        // The keyword itself contains a %, so it is escaped before the two wildcards go around it.
        const QString pattern =
            keyword.isEmpty() ? QString() : u'%' + Db::escapeLike(keyword) + u'%';
        BenchRow row;
        row.path = path;
        row.msMark = Timing::FirstRowsMarkMs;
        notes.load(ReadNotes(keyword));
        checkSame(notes, bareRead(db, pattern), path);
        row.note = QStringLiteral("%1 notes").arg(notes.count());
        for (int r = 0; r < options.repeats; ++r) {
            row.function.add(Timing::measure([&] { notes.load(ReadNotes(keyword)); }));
            row.bare.add(Timing::measure([&] { bareRead(db, pattern); }));
        }
        rows << row;
    }

    // Closing after one edit: the pending change written in its transaction.
    notes.load(ReadNotes());
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement update(db, "UPDATE zt_Notes SET title = ?, content = ? WHERE RecID = ?");
    BenchRow save;
    save.path = QStringLiteral("save, notepad, one edited note");
    save.ratioMark = 2.0;
    const QDateTime now = Clock::now();
    for (int r = 0; r < options.repeats; ++r) {
        const int at = r % notes.count();
        // The edit is made before the clock starts, so only the writing is timed.
        notes.setContent(at, QStringLiteral("改过的记事 %1").arg(r));
        save.function.add(Timing::measure([&] { notes.writeAll(now); }));
        // The bare side updates the next note, wrapping from the last index to 0, so the two sides
        // write different rows in a round.
        const NoteRecord &note = notes.at((at + 1) % notes.count());
        save.bare.add(Timing::measure([&] {
            begin.run();
            update.run(note.title, QStringLiteral("改过的记事 %1").arg(r),
                       std::int64_t(note.RecID));
            commit.run();
        }));
    }
    rows << save;

    // Removes every note from the first added key upwards; notes with lower keys stay.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Notes WHERE RecID >= ?"), {qint64(first)});
    return rows;
}
