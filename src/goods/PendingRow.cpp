/*
 * Remembers whether an entry dialog adds or edits a row and puts the saved row into the grid. A
 * caller starts with append() or edit() and ends with post() or cancel(). The grid is held by a
 * QPointer, which becomes null when the grid is destroyed, so edit() and post() test it first.
 */
#include "goods/PendingRow.h"

#include "ui/GridRows.h"
#include "ui/RecordGrid.h"

PendingRow::PendingRow(RecordGrid *grid)
    : m_grid(grid)
{}

void PendingRow::append()
{
    m_state = State::Insert;
    m_recId = 0;
    m_values = QSqlRecord();
}

bool PendingRow::edit()
{
    if (!m_grid || m_grid->currentRow() < 0) {
        m_state = State::Browse;
        return false;
    }
    m_state = State::Edit;
    m_values = m_grid->currentRecord();
    m_recId = m_values.value(QStringLiteral("RecID")).toLongLong();
    return true;
}

QSqlRecord PendingRow::values() const
{
    return m_values;
}

int PendingRow::rowOf(qint64 recId) const
{
    return RowOfRecID(m_grid, recId);
}

void PendingRow::post(const QSqlRecord &saved)
{
    // Kept before the reset, since the test below still has to tell an edit from an insert.
    const State state = m_state;
    m_state = State::Browse;
    m_values = saved;
    m_recId = saved.value(QStringLiteral("RecID")).toLongLong();
    if (!m_grid || saved.isEmpty())
        return;
    RecordTableModel *model = m_grid->records();
    const int row = rowOf(m_recId);
    if (state == State::Edit && row >= 0) {
        model->setRecord(row, saved);
        return;
    }
    // Loading the rows again forgets the sort; it is applied again so that the next title
    // click goes on from it.
    const QString sortText = model->sortText();
    Db::Rows rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->record(i));
    rows.append(saved);
    m_grid->setRows(rows);
    if (!sortText.isEmpty()) {
        // "Name DESC" gives the field Name and two sortByField calls, the second for the
        // descending order.
        const QString field = sortText.section(QLatin1Char(' '), 0, 0);
        model->sortByField(field);
        if (sortText.endsWith(QLatin1String("DESC")))
            model->sortByField(field);
    }
    // Looked up again, as the sort may have moved the row from the end.
    m_grid->moveTo(rowOf(m_recId));
}

void PendingRow::cancel()
{
    m_state = State::Browse;
}
