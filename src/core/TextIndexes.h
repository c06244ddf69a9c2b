#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The trigram text indexes of the main data file and its other tables kept current by triggers
// (defined in data/schema/db23.sql, and in core/KeptForm.h for the tables of the statistics):
// what each index covers, and bringing an older file up to date.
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
// per goods number (and day or month) for the statistics (zt_TradeGoods_snd_days,
// zt_TradeGoods_shipped, zt_TradeGoods_over_days, zt_StockOut_Detail_days,
// zt_StockIN_Detail_days; the first three day tables followed by their month tables), and the
// orders' totals per date and day (zt_Trade_days). A table kept from another one's rows (by
// triggers on it) comes after it.
QStringList TriggerKeptTables();

// One piece of work that brings a file up to the shipped main schema: a plain index it lacks, a
// view it lacks or holds in another definition, or a trigger-kept table it lacks or holds in
// another definition than the schema's (its table, views or triggers), which is made again,
// filled from the rows the file holds.
struct SchemaUpgrade
{
    enum class Kind {
        RetiredIndex, // an index the schema no longer has, dropped
        Index,        // a plain index the file lacks
        View,         // a view the file lacks or holds in another definition, made again
        KeptTable,    // a trigger-kept table made (again) and filled
    };

    QString name; // the index, the view or the kept table
    Kind kind = Kind::Index;
    // Kept tables: the other kept tables its rows are drawn from. When one of them is made in the
    // same upgrade and fails, this one cannot be made from it.
    QStringList drawnFrom;
    // The tables it reads to make its rows or index: what the room it needs is drawn from.
    QStringList reads;
    // Does it, in one transaction, on the file the connection `connName` is open on (a worker's
    // own connection of that name too). A kept table made again takes with it the kept tables
    // drawn from it, which come later in the list. Throws on failure.
    std::function<void(const QString &connName)> make;
};

// The indexes the shipped schema retires that the file `connName` still holds, to drop, then the
// plain indexes of the schema it lacks, in the schema's order.
QList<SchemaUpgrade> PendingSchemaIndexes(const QString &connName);
// The views of the schema (but those of the kept tables) that the file `connName` lacks or holds
// in another definition, to make again, in the schema's order.
QList<SchemaUpgrade> PendingSchemaViews(const QString &connName);
// The trigger-kept tables the file `connName` lacks or holds in another definition, and those
// drawn from them, in the order of TriggerKeptTables.
QList<SchemaUpgrade> PendingKeptTables(const QString &connName);

// Makes the pending kept tables (with their views and triggers) and fills them, each in one
// transaction. A file made from the shipped schema has them all; an older one gets them at
// start-up. Throws on failure.
void EnsureKeptTables(const QString &connName);

// Makes the plain indexes of the shipped schema that the file `connName` lacks, so an older file
// finds its rows as fast as a new one, and drops those it retires.
void EnsureSchemaIndexes(const QString &connName);
