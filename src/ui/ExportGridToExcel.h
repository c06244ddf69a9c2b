#pragma once

#include <Qt>

class QAbstractItemModel;
class QTableView;

// Header-data role under which a model can give the field name behind a column, for models
// that are not SQL query models (those give their record's field names themselves).
inline constexpr int GridFieldNameRole = Qt::UserRole + 0x464E;

// Exports the rows of `dataSet` in the column layout of `grid` (its column order, titles and
// hidden columns) to a new .xlsx workbook with the sheet "导出资料", after asking whether to
// go ahead and where to save; the saved file is then opened with the desktop's program for
// it. `dataSet` may be null for the grid's own model. Goods numbers and waybill numbers are
// written as text, so leading zeros stay. Failures are shown to the user; nothing is thrown.
void ExportGridToExcel(QAbstractItemModel *dataSet, QTableView *grid);
