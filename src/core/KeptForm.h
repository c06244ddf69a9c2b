#pragma once

#include "platform/db/CurrencySum.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The tables the main file keeps by triggers from the orders and from the order and bill lines,
// so that the statistics of a period read a row per day (or month) rather than every order or
// line: the order totals per date and day (zt_Trade_days) and the lines summed per goods number
// and day (zt_TradeGoods_snd_days, zt_TradeGoods_over_days, zt_StockOut_Detail_days,
// zt_StockIN_Detail_days), per month (their "_months" twins) or for all time
// (zt_TradeGoods_shipped). Everything about them is made here: the build writes their statements
// into the shipped schema (the tool zorbin_keptschema), the start-up makes them again from here
// for a file that holds them otherwise, and the reads sum their figures by the terms below.
// Needs QtCore alone, so that the build can run it before the program exists.
//
// Every figure X of a kept row is held exactly, whatever the amounts and however many parts the
// row sums, in three whole numbers: X_hi * KeptUnit + X_lo units, where a unit is a
// ten-thousandth (of a yuan, or of a quantity) or, for the days from registration, a millisecond,
// and |X_lo| < KeptUnit; and X_out, the number of the row's parts that lie beyond the form. A part
// is a line's (or an order's) value of the figure: a stored amount or count (in ten-thousandths as
// the money rule reads a stored value, Db::CurrencyUnitsSql), the difference of two, or a
// product of two or three rounded half to even to the ten-thousandth. It lies beyond
// the form when a value it is made from is beyond the largest amount a currency column holds (an
// infinity among them), when a difference is, or when a product, worked out in floating point
// from its factors' ten-thousandths, is; a value that is NULL gives nothing. Such a part cancels
// exactly when its line goes, and a sum that holds one is beyond range, never another number.
// The parts of a row each carry at most the largest amount into X_hi, so no 64-bit sum of the
// kept columns comes near its limit before thousands of millions of parts.

// What one unit of X_hi is in units of X_lo: whole millions of yuan (or of a quantity).
constexpr qint64 KeptUnit = Db::UnitsPerMillion;

// The tables kept in the exact form, each after the tables it is drawn from.
QStringList KeptFormTables();

// How the fill of a kept table reads the stored amounts of its sources. InSql: by the money
// rule written in SQL (Db::CurrencyUnitsSql), as the views and triggers the file keeps read
// them, which any program opening the file can run. LentRule: through the function the program
// lends the connection that fills (Db::lendCurrencyUnits), the rule itself, which reads the
// millions of lines of an older file in a fraction of the time; the same ten-thousandths.
enum class KeptFill { InSql, LentRule };

// The statements that make the kept table `table` and fill it from the rows the file holds, in
// the order they run: the table, the view of what each row of its sources gives it ("_parts"),
// the view its parts are moved through ("_moves") with the trigger that adds a part to its row,
// the INSERT that fills it (reading as `fill` says), and the triggers that keep it. Each without
// a closing semicolon.
QStringList KeptTableStatements(const QString &table, KeptFill fill = KeptFill::InSql);

// Every kept table's statements as a part of the schema's SQL text.
QByteArray KeptSchemaText();

// The figures of a kept table, each kept in the columns KeptColumns names.
QStringList KeptFigureNames(const QString &table);
// X_hi, X_lo and X_out of the figure X.
QStringList KeptColumns(const QString &figure);
// True for the figures kept in milliseconds (the days from registration) rather than
// ten-thousandths.
bool KeptInMilliseconds(const QString &figure);

// How a read sums a kept figure. Whole: its three columns. Narrow: X_lo alone, which is the
// figure for rows none of which holds a figure beyond it (an X_hi or X_out not 0): as a rule
// none does, and the line tables keep those that do in an index of their own
// (KeptWideCondition), so that a read finds out at once which way it may sum. A read of the
// narrow kind sums a third of the columns.
enum class KeptRead { Whole, Narrow };

// The columns of `figure` a read of the kind `read` sums: KeptColumns, or X_lo alone.
QStringList KeptReadColumns(const QString &figure, KeptRead read);

// The sums of `figure`'s columns a read of the kind `read` takes over the rows read under
// `alias`, as terms of a select list named as the columns are (or after `as`): "sum(k.Total_hi)
// AS Total_hi, ...". Rows that hold such sums (a select of them under `alias`) are summed on by
// the same terms.
QString KeptSums(const QString &figure, const QString &alias = QStringLiteral("k"),
                 const QString &as = QString(), KeptRead read = KeptRead::Whole);

// The condition, over the columns of a row of the kept line table `table` (its day or month
// table, or the one of all time), that the row holds a figure beyond X_lo: the rows of its index
// "<table>_wide", which a statement finds by this very condition. Empty for the other tables.
QString KeptWideCondition(const QString &table);

// The ten-thousandths of the stored amount or quantity `value` (an SQL term, used more than
// once) as the kept form takes them: NULL for NULL, an infinity for a value beyond the largest
// amount.
QString KeptUnitsSql(const QString &value);
// The product of two such ten-thousandths `a` and `b` (SQL terms, each used many times: as a
// rule columns) as the kept form takes a part: rounded half to even to the ten-thousandth, 0
// when either is NULL, NULL when a factor or the product lies beyond the largest amount.
QString KeptProductSql(const QString &a, const QString &b);

// The figure in its own unit (a yuan, a quantity, a day) as an SQL REAL, from SQL expressions of
// its three sums, each used more than once: the nearest double while the sum fits in 64 bits,
// NULL when a part summed is beyond the form, 0 over no row. For a condition or an order by
// value; a figure shown is read whole (core/KeptFigures.h). For a narrow read (KeptRead), hiSum
// and outSum are empty.
QString KeptValueSql(const QString &figure, const QString &hiSum, const QString &loSum,
                     const QString &outSum);
