#include "ui/ListFigures.h"

#include "core/AppGlobals.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace listfigures_detail {

// A statement that needs more of SQLite's steps than this (about a millisecond of work, more
// when the steps read pages from disk) goes on in the background; small lists get their figures
// at once.
constexpr int StepsAtOnce = 20000;

QVariantList readHere(const BoundSql &query)
{
    const Db::Rows rows = Db::select(MainConnStr, query.sql, query.values);
    QVariantList values;
    if (rows.isEmpty())
        return values;
    for (int c = 0; c < rows.first().count(); ++c)
        values.append(rows.first().value(c));
    return values;
}

} // namespace listfigures_detail

ListFigures::ListFigures(QObject *parent)
    : QObject(parent)
{}

ListFigures::~ListFigures() = default;

void ListFigures::start(const BoundSql &query, const BoundSql &quickForm)
{
    using namespace listfigures_detail;
    stop();
    m_query = query;
    // A connection of its own would not see what this one has written but not committed.
    if (Db::inTransaction(MainConnStr)) {
        set(readHere(query));
        return;
    }
    const BoundSql &quick = quickForm.isEmpty() ? query : quickForm;
    if (const std::optional<QVariantList> values =
            Db::firstRowWithin(MainConnStr, quick.sql, quick.values, StepsAtOnce)) {
        set(*values);
        return;
    }
    const int round = m_round;
    m_running = std::make_unique<Db::BackgroundScalar>(
        Db::filePathOf(MainConnStr), query.sql, query.values, this, [this, round] {
            if (round == m_round && take(false))
                emit in();
        });
}

void ListFigures::set(const QVariantList &values)
{
    stop();
    m_values = values;
    m_in = true;
}

void ListFigures::stop()
{
    m_running.reset(); // the figures of an earlier start are of no use now
    ++m_round;
    m_in = false;
}

bool ListFigures::take(bool wait)
{
    if (m_in)
        return true;
    if (!m_running || (!wait && !m_running->isFinished()))
        return false;
    const std::optional<QVariantList> values = m_running->waitRow();
    m_running.reset();
    if (values) {
        m_values = *values;
        m_in = true;
        return true;
    }
    // The background connection failed (a lock held too long): read here, where a failure
    // reaches the user.
    if (!wait)
        return false;
    m_values = listfigures_detail::readHere(m_query);
    m_in = true;
    return true;
}

const QVariantList &ListFigures::values() const
{
    if (m_in)
        return m_values;
    auto *self = const_cast<ListFigures *>(this);
    if (!m_running) {
        self->m_values = listfigures_detail::readHere(m_query);
        self->m_in = true;
    } else {
        self->take(true);
    }
    emit self->in();
    return m_values;
}
