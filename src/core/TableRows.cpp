/*
 * Runs small reads and writes through Db on MainConnStr, turning the first column of a result into
 * texts and building a one-row UPDATE from named columns.
 */
#include "core/TableRows.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

QStringList FirstColumnTexts(const QList<QSqlRecord> &rows)
{
    QStringList texts;
    // A NULL becomes an empty text and keeps its place, so entry i belongs to row i.
    for (const QSqlRecord &row : rows)
        texts.append(row.value(0).toString());
    return texts;
}

QStringList NonEmptyFirstColumn(const QString &sql)
{
    QStringList values;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql)) {
        const QString value = row.value(0).toString();
        // Drops NULL as well as '', since both read as empty text; duplicates stay.
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

int UpdateRowByRecID(const QString &table, const Db::Named &columns, qint64 recId)
{
    QStringList assignments;
    Db::Named values;
    for (const auto &[column, value] : columns.values) {
        // A column Tel gives its quoted name, then " = :Tel". The placeholder is unquoted, so the
        // name must also be valid there.
        assignments.append(Db::quoteName(column) + QStringLiteral(" = :") + column);
        values.add(column, value);
    }
    // A name no column has, so that a written RecID column keeps its own value.
    values.add(QStringLiteral("RecIDKey"), recId);
    // `columns` needs at least one entry, as SET with no assignment is not valid SQL.
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE RecID = :RecIDKey"),
                    values);
}
