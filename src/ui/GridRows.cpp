/*
 * Finds a row by scanning the grid's records for a RecID and moves the grid by row number.
 */
#include "ui/GridRows.h"

#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

int RowOfRecID(const RecordGrid *grid, qint64 recId)
{
    const RecordTableModel *model = grid->records();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->value(row, QStringLiteral("RecID")).toLongLong() == recId)
            return row;
    }
    return -1;
}

void MoveToRecID(RecordGrid *grid, qint64 recId)
{
    const int row = RowOfRecID(grid, recId);
    if (row >= 0)
        grid->moveTo(row);
}

void MoveToRowOrLast(RecordGrid *grid, int row)
{
    // With 5 rows, a request for row 7 goes to row 4; in an empty grid the number passed is -1.
    grid->moveTo(qMin(row, grid->records()->rowCount() - 1));
}
