#pragma once

#include <QtGlobal>

class RecordGrid;

// Finding and keeping a row of a grid whose rows carry their RecID.

// The row whose RecID is `recId`; -1 when there is none.
int RowOfRecID(const RecordGrid *grid, qint64 recId);

// Moves to the row whose RecID is `recId`; stays where it is when there is none.
void MoveToRecID(RecordGrid *grid, qint64 recId);

// Moves to `row`, or to the last row when there are fewer now: after a row was deleted, the
// one that took its place.
void MoveToRowOrLast(RecordGrid *grid, int row);
