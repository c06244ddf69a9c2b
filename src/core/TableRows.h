#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlRecord;

namespace Db {
struct Named;
}

// Small reads and writes of whole rows on the main database (MainConnStr). Table names and
// statements come from the program, never from user input.

// The first column of `rows` as texts, in their order.
QStringList FirstColumnTexts(const QList<QSqlRecord> &rows);

// The non-empty values of the first column of `sql`, in the order read.
QStringList NonEmptyFirstColumn(const QString &sql);

// Writes `columns` (bound by name) into the row `recId` of `table`; answers how many rows
// changed, 0 when the row is gone.
int UpdateRowByRecID(const QString &table, const Db::Named &columns, qint64 recId);
