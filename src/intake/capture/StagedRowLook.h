#pragma once

#include <QColor>

class RecordGrid;

// The background of a row of the staging lists, whose rows carry the class sFlag: lime for a
// held order, yellow while the row is ticked or selected (yellow wins), else invalid (the
// list's own).
QColor StagedRowBackground(const RecordGrid *list, int row);
