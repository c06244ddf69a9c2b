/*
 * Builds WHERE fragments as SQL text with ? placeholders, plus the values to bind in the same
 * order. The text searches are LIKE tests. Two of them put a text-index lookup in front when an
 * index fits, and otherwise fall back to the plain test. Several fragments are bare OR chains, so
 * they need brackets before being joined to another condition with AND.
 */
#include "core/SearchConditions.h"

#include "core/AppGlobals.h"
#include "core/TextIndexes.h"
#include "platform/db/Database.h"

namespace searchconditions_detail {

// The rows the text index finds for the MATCH text bound first.
QString candidates(const TextIndex &index)
{
    const QString name = Db::quoteName(index.name);
    return QStringLiteral("RecID IN (SELECT rowid FROM ") + name + QStringLiteral(" WHERE ") +
           name + QStringLiteral(" MATCH ?)");
}

// Rows where any of `columns` is LIKE `pattern` (already escaped).
BoundSql likeAnyCondition(const QStringList &columns, const QString &pattern)
{
    // Terms and values grow in step: two columns give two LIKE terms joined by OR, with the same
    // pattern bound twice.
    BoundSql condition;
    QStringList terms;
    for (const QString &column : columns) {
        // The unary + keeps SQLite from weighing an index for the pattern (one that starts
        // with % can use none), which would prepare the statement anew at every binding.
        terms.append(u'+' + Db::quoteName(column) + QStringLiteral(" LIKE ? ESCAPE '\\'"));
        condition.values.append(pattern);
    }
    condition.sql = terms.join(QStringLiteral(" OR "));
    return condition;
}

} // namespace searchconditions_detail

BoundSql ContainsAnyCondition(const QStringList &columns, const QString &text)
{
    if (text.isEmpty())
        return {};
    return searchconditions_detail::likeAnyCondition(columns, u'%' + Db::escapeLike(text) + u'%');
}

BoundSql ContainsWordsCondition(const QStringList &columns, const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList words = text.split(u' ');
    // Each word is escaped before the joining, since escaping afterwards would also turn the
    // joining % into plain characters. "wool scarf" becomes %wool%scarf%, so the words must occur
    // in that order.
    for (QString &word : words)
        word = Db::escapeLike(word);
    return searchconditions_detail::likeAnyCondition(columns, u'%' + words.join(u'%') + u'%');
}

BoundSql TextSearchCondition(const QString &table, const QStringList &columns, const QString &text)
{
    BoundSql condition = ContainsAnyCondition(columns, text);
    const TextIndex *index = FindTextIndex(table, columns);
    // The null test on the index has to come before its name is used. The table check goes last,
    // so it is reached only when the index could serve this text.
    if (condition.isEmpty() || !index || !TextIndexFinds(text) ||
        !Db::tableExists(MainConnStr, index->name))
        return condition;
    // AND binds tighter than OR, so without the brackets only the first column's test would be
    // tied to the candidates.
    condition.sql = searchconditions_detail::candidates(*index) + QStringLiteral(" AND (") +
                    condition.sql + u')';
    // The MATCH placeholder now stands first in the SQL, so its value must go ahead of the LIKE
    // patterns.
    condition.values.prepend(TextIndexMatch(*index, columns, text));
    return condition;
}

BoundSql OrderGoodsCondition(const QString &table, const QString &text)
{
    if (text.isEmpty())
        return {};
    const QString pattern = u'%' + Db::escapeLike(text) + u'%';
    const TextIndex *index = FindLinesTextIndex(table);
    if (!index || !TextIndexFinds(text) || !Db::tableExists(MainConnStr, index->name))
        return {QStringLiteral("ID IN (SELECT TradeID FROM zt_TradeGoods "
                               "WHERE GoodsName LIKE ? ESCAPE '\\')"),
                {pattern}};
    // The lines of each candidate only; the same rows as the IN test above.
    return {searchconditions_detail::candidates(*index) +
                QStringLiteral(" AND EXISTS (SELECT 1 FROM zt_TradeGoods "
                               "WHERE TradeID = ID AND GoodsName LIKE ? ESCAPE '\\')"),
            {TextIndexMatch(*index, {index->linesColumn}, text), pattern}};
}

BoundSql EqualsCondition(const QString &column, const QString &value)
{
    return {Db::quoteName(column) + QStringLiteral(" = ?"), {value}};
}

BoundSql ClassPathCondition(const QString &column, const QString &classPath)
{
    const QString name = Db::quoteName(column);
    // The separator is part of the pattern: for "A" this finds "A" and "A>>B" but not "AB". The
    // closing % is added after escaping so that it stays a wildcard.
    return {name + QStringLiteral(" = ? OR ") + name + QStringLiteral(" LIKE ? ESCAPE '\\'"),
            {classPath, Db::escapeLike(classPath + QStringLiteral(">>")) + u'%'}};
}

BoundSql NoClassCondition(const QString &column)
{
    // Both tests are needed because comparing NULL with '' is not true in SQL.
    const QString name = Db::quoteName(column);
    return {name + QStringLiteral(" = '' OR ") + name + QStringLiteral(" IS NULL"), {}};
}
