#pragma once

#include <QPointer>
#include <QSqlRecord>

class RecordGrid;

// The row an entry dialog works on in a list: a new row appended for it (Insert), or the
// list's current row put into edit state (Edit). The dialog keeps the typed values itself;
// nothing reaches the list until it posts the saved row, which the list then shows at once.
// Cancelling drops the pending row and leaves the list as it was.
class PendingRow
{
public:
    enum class State { Browse, Insert, Edit };

    explicit PendingRow(RecordGrid *grid);

    State state() const { return m_state; }
    bool isPending() const { return m_state != State::Browse; }

    // A new row, shown in the list once posted.
    void append();
    // The list's current row; false (and nothing pending) when the list is empty.
    bool edit();
    // The stored values the dialog starts from: the edited row, or an empty record.
    QSqlRecord values() const;
    // RecID of the edited row; 0 for a new one.
    qint64 recId() const { return m_recId; }

    // Shows the saved row: an edited row is rewritten in place, a new one joins the list (in
    // the list's sort, when it is sorted) and becomes current. Back to Browse.
    void post(const QSqlRecord &saved);
    // Drops the pending row. Back to Browse.
    void cancel();

private:
    int rowOf(qint64 recId) const;

    QPointer<RecordGrid> m_grid;
    State m_state = State::Browse;
    qint64 m_recId = 0;
    QSqlRecord m_values;
};
