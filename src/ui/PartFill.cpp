/*
 * Reads a long SQL list by key rather than by offset: after the first part, KeyedReader selects
 * the rows beyond the key of the last row read and keeps the new key for its next call. PartFiller
 * calls that reader, or one it is given, from a zero-interval timer and hands each part to the
 * sink. A part as long as its limit means more may follow; a shorter one ends the fill. The
 * m_round count outdates a timeout left from before a stop() or finish().
 */
#include "ui/PartFill.h"

#include "ui/Guarded.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace partfill_detail {

// Every key takes the same direction, which lets one comparison sign serve the whole row value:
// descending keys a and b give a DESC, b DESC.
QString orderBy(const PartedQuery &query)
{
    QStringList keys;
    for (const QString &key : query.keys)
        keys << Db::quoteName(key) + (query.descending ? QStringLiteral(" DESC") : QString());
    return keys.join(QStringLiteral(", "));
}

// The comparison of the rows after a key in the order, or with `orSame` of those at it too.
QString comparison(bool descending, bool orSame)
{
    if (descending)
        return orSame ? QStringLiteral("<=") : QStringLiteral("<");
    return orSame ? QStringLiteral(">=") : QStringLiteral(">");
}

QString rowValue(const QStringList &items)
{
    return items.size() == 1 ? items.first() : u'(' + items.join(QStringLiteral(", ")) + u')';
}

// The rows after `last` in the order of the keys, written out key by key, for a last row with
// a missing value: a row value holding NULL compares as unknown, yet NULL sorts first. (A
// descending order keys on values never missing: a missing value would come last.)
QString afterNulls(const PartedQuery &query, const QVariantList &last, QVariantList &values)
{
    QString condition;
    // Built from the last key outwards, so each turn wraps the finer condition. Ascending keys a
    // and b after (NULL, 5) give b > ?, then (a IS NOT NULL OR (a IS ? AND b > ?)), with the
    // values NULL, 5.
    for (qsizetype i = query.keys.size() - 1; i >= 0; --i) {
        const QString key = Db::quoteName(query.keys.at(i));
        QString after;
        // Ascending, everything not NULL follows a NULL; descending, nothing does, so the constant
        // 0 makes this branch false.
        if (last.at(i).isNull())
            after = query.descending ? QStringLiteral("0") : key + QStringLiteral(" IS NOT NULL");
        else
            after =
                key + QLatin1Char(' ') + comparison(query.descending, false) + QStringLiteral(" ?");
        condition = condition.isEmpty()
                        ? after
                        : u'(' + after + QStringLiteral(" OR (") + key +
                              QStringLiteral(" IS ? AND ") + condition + QStringLiteral("))");
    }
    // The marks run key by key: each key's "after" value, then its "same" value.
    for (qsizetype i = 0; i < query.keys.size(); ++i) {
        if (!last.at(i).isNull())
            values << last.at(i);
        if (i + 1 < query.keys.size())
            values << last.at(i);
    }
    return condition;
}

// A PartedQuery's rows from the key of the last row read on.
class KeyedReader
{
public:
    KeyedReader(const QString &connName, const PartedQuery &query)
        : m_conn(connName)
        , m_query(query)
    {}

    Db::RowSet operator()(int limit)
    {
        const Db::RowSet part = readAfter(limit);
        take(part);
        return part;
    }

    // `part` is read: the next part starts after its last row.
    void take(const Db::RowSet &part)
    {
        // An empty part keeps the old key, so a further call asks from the same place rather than
        // from the start again.
        if (!part.isEmpty())
            m_lastKey = keyOf(part, part.rowCount() - 1);
    }

private:
    QVariantList keyOf(const Db::RowSet &rows, int row) const
    {
        QVariantList key;
        for (const QString &column : m_query.keys)
            key << rows.value(row, column);
        return key;
    }
    Db::RowSet readAfter(int limit) const;

    QString m_conn;
    PartedQuery m_query;
    QVariantList m_lastKey;
};

Db::RowSet KeyedReader::readAfter(int limit) const
{
    QVariantList values = m_query.statement.values;
    QString after;
    const bool lastHoldsNull = std::any_of(m_lastKey.cbegin(), m_lastKey.cend(),
                                           [](const QVariant &v) { return v.isNull(); });
    if (lastHoldsNull) {
        after = afterNulls(m_query, m_lastKey, values);
    } else if (!m_lastKey.isEmpty()) {
        QStringList keys;
        QStringList marks;
        for (const QString &key : m_query.keys) {
            keys << Db::quoteName(key);
            marks << QStringLiteral("?");
        }
        // The sign must include equality here: rows with the same first key and a greater second
        // one still belong to the next part. After (3, 7) this gives a >= 3 AND (a, b) > (3, 7),
        // so the first value is bound twice.
        if (m_query.boundFirstKey && keys.size() > 1) {
            after = keys.first() + QLatin1Char(' ') + comparison(m_query.descending, true) +
                    QStringLiteral(" ? AND ");
            values << m_lastKey.first();
        }
        after += rowValue(keys) + QLatin1Char(' ') + comparison(m_query.descending, false) +
                 QLatin1Char(' ') + rowValue(marks);
        values += m_lastKey;
    }
    QString sql;
    if (m_query.groupedByKeys) {
        sql = m_query.statement.sql;
        if (!after.isEmpty())
            sql += QStringLiteral(" AND ") + after;
        sql += QStringLiteral(" GROUP BY ") + orderBy(m_query);
    } else {
        // The statement stays whole inside; SQLite carries the key condition and the order into
        // it, so a part is read from its first row by the key's index, not counted off from the
        // start.
        sql = QStringLiteral("SELECT * FROM (") + m_query.statement.sql +
              QStringLiteral(") AS parted");
        if (!after.isEmpty())
            sql += QStringLiteral(" WHERE ") + after;
    }
    sql += QStringLiteral(" ORDER BY ") + orderBy(m_query) + QStringLiteral(" LIMIT ?");
    // Marks are bound by position: the statement's own values, then the key's, then the limit, as
    // they stand in the text.
    values << limit;
    return Db::selectRows(m_conn, sql, values);
}

} // namespace partfill_detail

PartFiller::PartFiller(QObject *parent)
    : QObject(parent)
    , m_next(new QTimer(this))
{
    m_next->setSingleShot(true);
    m_next->setInterval(0);
    connect(m_next, &QTimer::timeout, this,
            [this] { RunGuarded([this] { readNext(m_nextRound); }); });
}

Db::RowSet PartFiller::start(const QString &connName, const PartedQuery &query, int firstPart,
                             int nextPart, Sink more)
{
    stop();
    m_read = partfill_detail::KeyedReader(connName, query);
    m_nextPart = nextPart;
    m_more = std::move(more);
    // The first part goes back to the caller, not to the sink; later ones wait for the event loop,
    // so the caller can show it before them.
    const Db::RowSet first = m_read(firstPart);
    take(first, firstPart);
    return first;
}

void PartFiller::follow(Reader rest, int nextPart, Sink more)
{
    stop();
    m_read = std::move(rest);
    m_nextPart = nextPart;
    m_more = std::move(more);
    // Nothing has been read here yet, so the first timed read finds out whether rows are left; an
    // empty rest still ends in filled().
    m_filling = true;
    scheduleNext();
}

void PartFiller::take(const Db::RowSet &part, int limit)
{
    // A list of exactly 40 rows read with a limit of 40 counts as unfinished; the next read gives
    // none, and the sink gets an empty part before filled().
    m_filling = part.rowCount() == limit;
    if (m_filling)
        scheduleNext();
}

void PartFiller::scheduleNext()
{
    m_nextRound = m_round;
    m_next->start();
}

void PartFiller::readNext(int round)
{
    // Neither stop() nor finish() stops the timer, so a timeout from an outdated round can still
    // come and must read nothing.
    if (round != m_round || !m_filling)
        return;
    const Db::RowSet part = m_read(m_nextPart);
    take(part, m_nextPart);
    if (m_more)
        m_more(part);
    if (!m_filling)
        emit filled();
}

void PartFiller::finish()
{
    if (!m_filling)
        return;
    ++m_round; // a part still queued has nothing left to do
    // Cleared before the sink runs, so a finish() called from within it returns at once.
    m_filling = false;
    const Db::RowSet rest = m_read(std::numeric_limits<int>::max());
    if (m_more)
        m_more(rest);
    emit filled();
}

void PartFiller::stop()
{
    ++m_round;
    m_filling = false;
}

PartFiller::Reader RowsAfter(const QString &connName, const PartedQuery &query,
                             const Db::RowSet &read)
{
    partfill_detail::KeyedReader reader(connName, query);
    reader.take(read);
    return reader;
}

BoundSql OrderedPartedQuery(const PartedQuery &query)
{
    if (query.groupedByKeys)
        return {query.statement.sql + QStringLiteral(" GROUP BY ") +
                    partfill_detail::orderBy(query) + QStringLiteral(" ORDER BY ") +
                    partfill_detail::orderBy(query),
                query.statement.values};
    return {QStringLiteral("SELECT * FROM (") + query.statement.sql +
                QStringLiteral(") AS parted ORDER BY ") + partfill_detail::orderBy(query),
            query.statement.values};
}

std::optional<PartedQuery> PartedByKey(const BoundSql &statement, const QString &key)
{
    static const QRegularExpression limit(QStringLiteral("\\blimit\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression order(QStringLiteral("\\border\\s+by\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The word anywhere refuses the statement, even within a subquery or a quoted text: the check
    // reads words, not SQL.
    if (limit.match(statement.sql).hasMatch())
        return std::nullopt;
    // Only the bare key at the very end counts: for key id, "from t order by id desc" leaves "from
    // t" and descending, while "order by name, id" does not match and is refused below.
    const QRegularExpression trailing(QStringLiteral("\\s+order\\s+by\\s+") +
                                          QRegularExpression::escape(key) +
                                          QStringLiteral("(\\s+(asc|desc))?\\s*$"),
                                      QRegularExpression::CaseInsensitiveOption);
    PartedQuery parted{statement, {key}, false};
    const QRegularExpressionMatch match = trailing.match(statement.sql);
    if (match.hasMatch()) {
        parted.statement.sql = statement.sql.left(match.capturedStart());
        parted.descending =
            match.captured(2).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
    }
    if (order.match(parted.statement.sql).hasMatch())
        return std::nullopt;
    return parted;
}
