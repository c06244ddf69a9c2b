#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

// A statement whose rows a list shows in parts, in the order of a key its rows carry.
struct PartedQuery
{
    // A select without an ordering or a limit of its own; its rows carry the key columns.
    BoundSql statement;
    // Result columns that tell the rows apart together and give their order (where rows share
    // a key, a further key of their own breaks the tie). In an ascending order a key may be
    // missing (NULL, which sorts first); a descending one keeps them all.
    QStringList keys;
    bool descending = false;
    // Later parts also bound the first key on its own (what the comparison of the whole key
    // implies), so that SQLite can start reading a part at it where the statement walks the
    // first key's index (a rowid) in order.
    bool boundFirstKey = false;
    // The statement is grouped by the keys: it ends in its own WHERE clause, and the part's key
    // condition, the grouping by the keys and their order are added to it rather than around it
    // (SQLite reads a grouped select used as a table whole before it orders or limits it).
    bool groupedByKeys = false;
};

// Reads a list in parts: the first part at once, the next ones one by one while the window is
// idle. A PartedQuery is read from the key of the last row read on (a part deep in a long list
// costs no more than the first); other lists give a reader of their own (a page of a paged
// list). The parts go to the sink in order; a new start or stop() drops whatever an earlier
// start had still to read.
class PartFiller : public QObject
{
    Q_OBJECT

public:
    using Sink = std::function<void(const Db::RowSet &part)>;
    // The next rows of a list, at most `limit` of them: fewer at its end, and none past it.
    using Reader = std::function<Db::RowSet(int limit)>;

    // The first part a list shows at once: a screenful.
    static constexpr int FirstPart = 40;

    explicit PartFiller(QObject *parent = nullptr);

    // Reads the first part of `query` on `connName` (at most `firstPart` rows) and answers it;
    // when it is full, later parts of `nextPart` rows follow to `more`.
    Db::RowSet start(const QString &connName, const PartedQuery &query, int firstPart, int nextPart,
                     Sink more);
    // After rows the list read itself: the rest, read by `rest`, follows to `more` in parts of
    // `nextPart` rows.
    void follow(Reader rest, int nextPart, Sink more);
    // Reads at once what is left, into the sink.
    void finish();
    // Drops what is left.
    void stop();
    bool isFilling() const { return m_filling; }

signals:
    // The last part went to the sink (after a start whose first part held every row, none).
    void filled();

private:
    void readNext(int round);
    void take(const Db::RowSet &part, int limit);
    void scheduleNext();

    Reader m_read;
    int m_nextPart = 0;
    Sink m_more;
    bool m_filling = false;
    int m_round = 0;
    // The next part is read on a timer, not a queued call: posted events, the paint of the rows
    // read so far among them, all come before a timer.
    QTimer *m_next;
    int m_nextRound = 0;
};

// The rows of `query` after `read`, its first rows in the order of its keys that a list read
// itself: each call reads the next ones, at most `limit`, from the key of the last row read on,
// so rows added or taken out meanwhile before that key move nothing (for PartFiller::follow).
PartFiller::Reader RowsAfter(const QString &connName, const PartedQuery &query,
                             const Db::RowSet &read);

// The whole statement of `query` in the order of its key, for a reader that takes every row.
BoundSql OrderedPartedQuery(const PartedQuery &query);

// A statement that ends in "order by <key> [asc|desc]" (letter case ignored) as a PartedQuery
// on that key; none when it orders otherwise or limits its rows. A statement without an
// ordering of its own is taken in the order of `key`, ascending.
std::optional<PartedQuery> PartedByKey(const BoundSql &statement, const QString &key);
