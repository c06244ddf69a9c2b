#include "core/TextIndexes.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace textindexes_detail {

// The statements of the shipped main schema, each without the comment lines before it.
QStringList schemaStatements()
{
    QStringList statements;
    QByteArray pending;
    for (const QByteArray &line : DataFiles::shippedSchema(QStringLiteral("db23")).split('\n')) {
        if (pending.isEmpty() && (line.trimmed().isEmpty() || line.trimmed().startsWith("--")))
            continue;
        pending += line;
        pending += '\n';
        if (sqlite3_complete(pending.constData())) {
            statements.append(QString::fromUtf8(pending).trimmed());
            pending.clear();
        }
    }
    return statements;
}

// The schema's statements that make the trigger-kept table `table`: the table, the INSERT that
// fills it and the views and triggers named after it, in the schema's order.
QStringList statementsOf(const QString &table)
{
    static const QStringList all = schemaStatements();
    const QString name = QRegularExpression::escape(table);
    const QRegularExpression own(
        QStringLiteral("^(CREATE\\s+(VIRTUAL\\s+)?TABLE\\s+%1\\s|INSERT\\s+INTO\\s+%1\\s"
                       "|CREATE\\s+(TRIGGER|VIEW)\\s+%1_\\w+\\s)")
            .arg(name),
        QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString &statement : all) {
        if (own.match(statement).hasMatch())
            statements.append(statement);
    }
    return statements;
}

// The names of the objects of `kind` ("TRIGGER" or "VIEW") that `statements` make.
QStringList madeNames(const QStringList &statements, const QString &kind)
{
    const QRegularExpression made(QStringLiteral("^CREATE\\s+%1\\s+(\\w+)\\s").arg(kind),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = made.match(statement);
        if (match.hasMatch())
            names.append(match.captured(1));
    }
    return names;
}

bool isComplete(const QString &connName, const QString &table, const QStringList &triggers,
                const QStringList &views)
{
    if (!Db::tableExists(connName, table))
        return false;
    const auto has = [&connName](const char *type, const QString &name) {
        return Db::exists(connName,
                          QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? "
                                         "AND name = ? COLLATE NOCASE"),
                          {QString::fromLatin1(type), name});
    };
    for (const QString &trigger : triggers) {
        if (!has("trigger", trigger))
            return false;
    }
    for (const QString &view : views) {
        if (!has("view", view))
            return false;
    }
    return true;
}

} // namespace textindexes_detail

const QList<TextIndex> &TextIndexes()
{
    static const QList<TextIndex> indexes = {
        {QStringLiteral("zt_Trade_search"),
         {QStringLiteral("zt_Trade"), QStringLiteral("V_Trade"), QStringLiteral("V_Tradef2")},
         {QStringLiteral("CustomerID"), QStringLiteral("CustomerName"), QStringLiteral("SndTo"),
          QStringLiteral("phone")},
         QStringLiteral("Goods")},
        {QStringLiteral("zt_Trade_platform_search"),
         {QStringLiteral("zt_Trade"), QStringLiteral("V_Trade"), QStringLiteral("V_Tradef2")},
         {QStringLiteral("sTradeNO")},
         QString()},
        {QStringLiteral("zt_Customer_search"),
         {QStringLiteral("zt_Customer")},
         {QStringLiteral("customerID"), QStringLiteral("Name"), QStringLiteral("py"),
          QStringLiteral("Tel"), QStringLiteral("cellphone"), QStringLiteral("eMail"),
          QStringLiteral("memberID"), QStringLiteral("QQ")},
         QString()},
        {QStringLiteral("zt_StockOut_Detail_search"),
         {QStringLiteral("zt_StockOut_Detail")},
         {QStringLiteral("GoodsNO")},
         QString()},
        {QStringLiteral("zt_StockIN_Detail_search"),
         {QStringLiteral("zt_StockIN_Detail")},
         {QStringLiteral("GoodsNO")},
         QString()},
    };
    return indexes;
}

const TextIndex *FindTextIndex(const QString &table, const QStringList &columns)
{
    if (columns.isEmpty())
        return nullptr;
    for (const TextIndex &index : TextIndexes()) {
        if (!index.tables.contains(table, Qt::CaseInsensitive))
            continue;
        bool holdsAll = true;
        for (const QString &column : columns)
            holdsAll = holdsAll && index.columns.contains(column, Qt::CaseInsensitive);
        if (holdsAll)
            return &index;
    }
    return nullptr;
}

const TextIndex *FindLinesTextIndex(const QString &table)
{
    for (const TextIndex &index : TextIndexes()) {
        if (!index.linesColumn.isEmpty() && index.tables.contains(table, Qt::CaseInsensitive))
            return &index;
    }
    return nullptr;
}

bool TextIndexFinds(const QString &text)
{
    // Three characters, not three UTF-16 units: the index counts characters.
    return Text::beforeNul(text).toUcs4().size() >= 3;
}

QString TextIndexMatch(const TextIndex &index, const QStringList &columns, const QString &text)
{
    QStringList names;
    for (const QString &column : columns) {
        if (column.compare(index.linesColumn, Qt::CaseInsensitive) == 0) {
            names.append(index.linesColumn);
            continue;
        }
        for (const QString &own : index.columns) {
            if (own.compare(column, Qt::CaseInsensitive) == 0)
                names.append(own);
        }
    }
    QString phrase = Text::beforeNul(text);
    phrase.replace(u'"', QStringLiteral("\"\""));
    return u'{' + names.join(u' ') + QStringLiteral("} : \"") + phrase + u'"';
}

QStringList TriggerKeptTables()
{
    QStringList tables;
    // The order totals per date and day the reports of a period by order date read.
    tables << QStringLiteral("zt_Trade_days");
    for (const TextIndex &index : TextIndexes())
        tables.append(index.name);
    tables << QStringLiteral("zt_TradeGoods_open_numbers")
           << QStringLiteral("zt_TradeGoods_snd_days") << QStringLiteral("zt_TradeGoods_shipped")
           << QStringLiteral("zt_TradeGoods_over_days")
           << QStringLiteral("zt_StockOut_Detail_days") << QStringLiteral("zt_StockIN_Detail_days");
    return tables;
}

void EnsureKeptTables(const QString &connName)
{
    using namespace textindexes_detail;
    for (const QString &table : TriggerKeptTables()) {
        const QStringList statements = statementsOf(table);
        const QStringList triggers = madeNames(statements, QStringLiteral("TRIGGER"));
        const QStringList views = madeNames(statements, QStringLiteral("VIEW"));
        if (statements.isEmpty() || isComplete(connName, table, triggers, views))
            continue;
        // Whatever part of it is there goes, and the whole is made again.
        Db::Transaction tx(connName);
        for (const QString &trigger : triggers)
            Db::exec(connName, QStringLiteral("DROP TRIGGER IF EXISTS ") + Db::quoteName(trigger));
        for (const QString &view : views)
            Db::exec(connName, QStringLiteral("DROP VIEW IF EXISTS ") + Db::quoteName(view));
        Db::exec(connName, QStringLiteral("DROP TABLE IF EXISTS ") + Db::quoteName(table));
        for (const QString &statement : statements)
            Db::exec(connName, statement);
        tx.commit();
    }
}

void DropRetiredSchemaIndexes(const QString &connName)
{
    static const QRegularExpression retired(
        QStringLiteral("^DROP\\s+INDEX\\s+IF\\s+EXISTS\\s+(\\w+)\\s*;$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList all = textindexes_detail::schemaStatements();
    for (const QString &statement : all) {
        const QRegularExpressionMatch match = retired.match(statement);
        if (match.hasMatch() &&
            Db::exists(connName,
                       QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' "
                                      "AND name = ? COLLATE NOCASE"),
                       {match.captured(1)}))
            Db::exec(connName, statement);
    }
}

void EnsureSchemaIndexes(const QString &connName)
{
    DropRetiredSchemaIndexes(connName);
    static const QRegularExpression plainIndex(
        QStringLiteral("^CREATE\\s+INDEX\\s+(\\w+)\\s+ON\\s+\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList all = textindexes_detail::schemaStatements();
    for (const QString &statement : all) {
        const QRegularExpressionMatch match = plainIndex.match(statement);
        if (!match.hasMatch() || !Db::tableExists(connName, match.captured(2)) ||
            Db::exists(connName,
                       QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' "
                                      "AND name = ? COLLATE NOCASE"),
                       {match.captured(1)}))
            continue;
        Db::exec(connName, statement);
    }
}
