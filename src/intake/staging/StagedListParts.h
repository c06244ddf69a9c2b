#pragma once

#include <QColor>
#include <QStringList>

class QLineEdit;
class RecordGrid;

// What the two staging windows share around their lists, whose rows carry the fields of
// StagedListRow.

// The background of a row: lime for a held order (sFlag 2), yellow while the row is ticked or
// selected (yellow wins), else invalid (the list's own).
QColor StagedRowBackground(const RecordGrid *list, int row);

// Sorts the rows by the texts column `column` shows, ascending or not, with the title's mark.
void SortStagedListByText(RecordGrid *list, int column, bool ascending);

// The first selected row of the list, or -1.
int FirstSelectedRow(const RecordGrid *list);

// The copy boxes of row `row` (交易编号, 网名, 客户备注, 地址, in that order) and its goods
// lines (StagedGoodsRows) in `lines`.
void ShowStagedRowDetails(const RecordGrid *list, int row, const QList<QLineEdit *> &copies,
                          RecordGrid *lines);
// Empties the copy boxes and the goods lines whenever the window's own command (a submission, a
// cancel) took rows out of `list` and left no row selected: they must not go on showing an
// order that left.
void LetGoOfLeftRows(RecordGrid *list, const QList<QLineEdit *> &copies, RecordGrid *lines);
