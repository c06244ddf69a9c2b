#include "ui/RowCount.h"

#include "core/AppGlobals.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/db/Database.h"

namespace rowcount_detail {

// A count that needs more of SQLite's steps than this (about a millisecond of work, more when
// the steps read pages from disk) goes on in the background; small lists are counted at once.
constexpr int CountStepsAtOnce = 20000;

} // namespace rowcount_detail

RowCount::RowCount(QObject *parent)
    : QObject(parent)
{}

RowCount::~RowCount() = default;

void RowCount::start(const QString &table, const BoundSql &condition, std::optional<int> known)
{
    m_counting.reset(); // the count of an earlier condition is of no use now
    ++m_round;
    m_table = table;
    m_condition = condition;
    m_counted = false;
    if (known) {
        set(*known);
        return;
    }
    const BoundSql sql = CountRowsSql(table, condition);
    // A connection of its own would not see what this one has written but not committed.
    if (Db::inTransaction(MainConnStr)) {
        set(Db::scalar(MainConnStr, sql.sql, sql.values).toInt());
        return;
    }
    if (const std::optional<QVariant> rows = Db::scalarWithin(
            MainConnStr, sql.sql, sql.values, rowcount_detail::CountStepsAtOnce)) {
        set(rows->toInt());
        return;
    }
    const int round = m_round;
    m_counting = std::make_unique<Db::BackgroundScalar>(
        Db::filePathOf(MainConnStr), sql.sql, sql.values, this, [this, round] {
            if (round == m_round && take(false))
                emit counted();
        });
}

void RowCount::set(int rows)
{
    m_rows = rows;
    m_counted = true;
}

bool RowCount::take(bool wait)
{
    if (m_counted)
        return true;
    if (!m_counting || (!wait && !m_counting->isFinished()))
        return false;
    const std::optional<QVariant> rows = m_counting->wait();
    m_counting.reset();
    if (rows) {
        set(rows->toInt());
        return true;
    }
    // The background connection failed (a lock held too long): count here, where a failure
    // reaches the user.
    if (!wait)
        return false;
    set(CountRows(m_table, m_condition));
    return true;
}

int RowCount::rows() const
{
    if (m_counted)
        return m_rows;
    auto *self = const_cast<RowCount *>(this);
    if (!m_counting)
        self->set(CountRows(m_table, m_condition));
    else
        self->take(true);
    emit self->counted();
    return m_rows;
}
