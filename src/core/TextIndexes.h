#pragma once

#include <QString>
#include <QStringList>

// The trigram text indexes of the main data file and its other tables kept current by triggers
// (defined in data/schema/db23.sql): what each index covers, and bringing an older file up to
// date.
struct TextIndex
{
    QString name;        // the index table; its rowid is the RecID of the indexed row
    QStringList tables;  // the table and the views over it whose RecID is that row's
    QStringList columns; // the columns of those tables it holds, as named there
    QString linesColumn; // orders: the column holding the goods names of the order's lines
};

// Every text index the program knows.
const QList<TextIndex> &TextIndexes();

// The index that holds all of `columns` (letter case ignored) for `table`, or none.
const TextIndex *FindTextIndex(const QString &table, const QStringList &columns);

// The index of `table` that holds the goods names of its rows' lines, or none.
const TextIndex *FindLinesTextIndex(const QString &table);

// True when a text index can find `text`: it matches three characters or more, shorter texts
// are found by reading the rows. Here and in TextIndexMatch a NUL ends the text, as it ends
// a LIKE pattern (Text::beforeNul), so both find the same rows.
bool TextIndexFinds(const QString &text);

// The MATCH text that finds the rows whose `columns` (of the index) contain `text`, as a
// phrase of those columns.
QString TextIndexMatch(const TextIndex &index, const QStringList &columns, const QString &text);

// Every table the main schema keeps current by triggers: the text indexes, the goods numbers of
// the unfinished orders' lines (zt_TradeGoods_open_numbers), and the order and bill lines summed
// per goods number (and day) for the statistics (zt_TradeGoods_snd_days, zt_TradeGoods_shipped,
// zt_TradeGoods_over_days, zt_StockOut_Detail_days, zt_StockIN_Detail_days), and the orders'
// totals per date and day (zt_Trade_days).
QStringList TriggerKeptTables();

// Makes the trigger-kept tables the file `connName` lacks (with their views and triggers) and
// fills them, each in one transaction. A file made from the shipped schema has them all; an older
// one gets them at start-up. Throws on failure.
void EnsureKeptTables(const QString &connName);

// Makes the plain indexes of the shipped schema that the file `connName` lacks, so an older file
// finds its rows as fast as a new one, after DropRetiredSchemaIndexes.
void EnsureSchemaIndexes(const QString &connName);

// Drops the indexes of an older file that the shipped schema retires (its "DROP INDEX IF
// EXISTS" statements): another index serves their reads now, and each would still be written
// at every change of its rows.
void DropRetiredSchemaIndexes(const QString &connName);
