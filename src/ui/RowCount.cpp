#include "ui/RowCount.h"

#include "platform/db/Database.h"
#include "ui/ListFigures.h"

RowCount::RowCount(QObject *parent)
    : QObject(parent)
    , m_figures(new ListFigures(this))
{
    connect(m_figures, &ListFigures::in, this, &RowCount::counted);
}

RowCount::~RowCount() = default;

void RowCount::start(const QString &table, const BoundSql &condition, std::optional<int> known)
{
    if (known) {
        m_figures->set({*known});
        return;
    }
    // count(*) of a whole table is one step of SQLite's that no budget stops; count(1) steps
    // row by row, so that a large table is counted in the background.
    const BoundSql quick =
        condition.isEmpty()
            ? BoundSql{QStringLiteral("SELECT count(1) FROM ") + Db::quoteName(table), {}}
            : BoundSql{};
    m_figures->start(CountRowsSql(table, condition), quick);
}

void RowCount::stop()
{
    m_figures->stop();
}

bool RowCount::isCounted() const
{
    return m_figures->isIn();
}

int RowCount::rows() const
{
    return m_figures->values().value(0).toInt();
}
