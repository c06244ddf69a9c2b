#pragma once

#include "core/DataHelpers.h"

#include <QString>
#include <QStringList>

// Conditions the lists and look-ups filter by. Column names come from the program; the user's
// text is bound, and LIKE patterns escape its % and _.

// Rows where any of `columns` contains `text`; empty (all rows) for an empty text.
BoundSql ContainsAnyCondition(const QStringList &columns, const QString &text);
// The same, with each blank of `text` standing for any run of characters: "wool scarf" finds
// "wool red scarf". Only blanks are wildcards; % and _ stay plain characters.
BoundSql ContainsWordsCondition(const QStringList &columns, const QString &text);
// The same rows of `table`, found through its text index (core/TextIndexes.h) when one holds
// all of `columns` and the text has three characters or more: the index gives the candidates
// and the LIKE test of ContainsAnyCondition keeps its rows, so rows, order and counts are
// those of ContainsAnyCondition. `table` has the key column RecID.
BoundSql TextSearchCondition(const QString &table, const QStringList &columns, const QString &text);
// Orders (of zt_Trade or a view of it) with a line whose goods name contains `text`: the rows of
// "ID IN (SELECT TradeID FROM zt_TradeGoods WHERE GoodsName LIKE '%text%')", through the text
// index as above. Empty for an empty text.
BoundSql OrderGoodsCondition(const QString &table, const QString &text);
// Rows whose `column` equals `value`.
BoundSql EqualsCondition(const QString &column, const QString &value);
// Rows of the class path `classPath` and of its sub-classes (paths joined by ">>"), but not of
// a sibling whose name merely begins the same way.
BoundSql ClassPathCondition(const QString &column, const QString &classPath);
// Rows without a class: the empty text or none at all.
BoundSql NoClassCondition(const QString &column);
