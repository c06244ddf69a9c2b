#include "core/TextIndexes.h"

#include "core/KeptForm.h"
#include "core/MoneyText.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QHash>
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
QStringList findStatementsOf(const QString &table)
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

// The same, found once for every kept table; those of the exact form from their definition.
QStringList statementsOf(const QString &table)
{
    static const QHash<QString, QStringList> kept = [] {
        QHash<QString, QStringList> found;
        for (const QString &name : TriggerKeptTables()) {
            const QStringList defined = KeptTableStatements(name);
            found.insert(name, defined.isEmpty() ? findStatementsOf(name) : defined);
        }
        return found;
    }();
    const auto known = kept.constFind(table);
    return known != kept.cend() ? known.value() : findStatementsOf(table);
}

// The names of the objects of `kind` ("TRIGGER", "VIEW" or "INDEX") that `statements` make.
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

// A CREATE statement as SQLite keeps it in sqlite_master (the words before the name in capitals,
// no closing semicolon), every run of white space one blank: the same definition whatever the
// layout of its text.
QString definitionOf(const QString &statement)
{
    static const QRegularExpression head(
        QStringLiteral("^CREATE\\s+(VIRTUAL\\s+TABLE|TABLE|VIEW|TRIGGER|INDEX)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = statement.simplified();
    while (text.endsWith(u';'))
        text = text.chopped(1).simplified();
    const QRegularExpressionMatch match = head.match(text);
    if (match.hasMatch())
        text = QStringLiteral("CREATE ") + match.captured(1).toUpper().simplified() + u' ' +
               text.mid(match.capturedEnd());
    return text;
}

// True when the file holds every table, index, view and trigger that `statements` make, each as
// they define it.
bool isCurrent(const QString &connName, const QStringList &statements)
{
    static const QRegularExpression made(
        QStringLiteral("^CREATE\\s+(?:VIRTUAL\\s+)?(TABLE|VIEW|TRIGGER|INDEX)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = made.match(statement);
        if (!match.hasMatch())
            continue;
        const QVariant stored = Db::scalar(
            connName,
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ? "
                           "COLLATE NOCASE"),
            {match.captured(1).toLower(), match.captured(2)});
        if (stored.isNull() || definitionOf(stored.toString()) != definitionOf(statement))
            return false;
    }
    return true;
}

// The tables whose rows `table` is kept from: those its triggers are on, but its own views.
QStringList triggerTablesOf(const QString &table)
{
    static const QRegularExpression on(
        QStringLiteral("^CREATE\\s+TRIGGER\\s+\\w+\\s.*?\\bON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption |
            QRegularExpression::DotMatchesEverythingOption);
    const QStringList statements = statementsOf(table);
    const QStringList ownViews = madeNames(statements, QStringLiteral("VIEW"));
    QStringList tables;
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = on.match(statement);
        if (!match.hasMatch())
            continue;
        const QString source = match.captured(1);
        if (source.compare(table, Qt::CaseInsensitive) != 0 &&
            !ownViews.contains(source, Qt::CaseInsensitive) &&
            !tables.contains(source, Qt::CaseInsensitive))
            tables.append(source);
    }
    return tables;
}

// The other kept tables whose rows `table` is kept from.
QStringList sourcesOf(const QString &table)
{
    const QStringList kept = TriggerKeptTables();
    QStringList sources;
    for (const QString &source : triggerTablesOf(table)) {
        if (kept.contains(source, Qt::CaseInsensitive))
            sources.append(source);
    }
    return sources;
}

// Drops the kept table `table` with its views and triggers, and those of an older definition
// (named after it, as the schema names them, unless another kept table makes them); then the
// kept tables drawn from it, which are made again after it.
void dropKeptTable(const QString &connName, const QString &table)
{
    const QStringList statements = statementsOf(table);
    QStringList others;
    for (const QString &kept : TriggerKeptTables()) {
        if (kept.compare(table, Qt::CaseInsensitive) == 0)
            continue;
        const QStringList theirs = statementsOf(kept);
        others << madeNames(theirs, QStringLiteral("TRIGGER"))
               << madeNames(theirs, QStringLiteral("VIEW"));
    }
    for (const char *kind : {"trigger", "view"}) {
        QStringList names = madeNames(statements, QString::fromLatin1(kind).toUpper());
        const QString prefix = table + u'_';
        for (const QSqlRecord &row :
             Db::select(connName,
                        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? "
                                       "AND substr(name, 1, ?) = ? COLLATE NOCASE"),
                        {QString::fromLatin1(kind), prefix.size(), prefix})) {
            const QString name = row.value(0).toString();
            if (!others.contains(name, Qt::CaseInsensitive) &&
                !names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
        for (const QString &name : names)
            Db::exec(connName, QStringLiteral("DROP %1 IF EXISTS ").arg(QLatin1String(kind)) +
                                   Db::quoteName(name));
    }
    Db::exec(connName, QStringLiteral("DROP TABLE IF EXISTS ") + Db::quoteName(table));
    for (const QString &kept : TriggerKeptTables()) {
        if (sourcesOf(kept).contains(table, Qt::CaseInsensitive))
            dropKeptTable(connName, kept);
    }
}

// A stored amount's ten-thousandths by the money rule, for the fill of a kept table.
qint64 moneyRuleUnits(double value)
{
    return qint64(MoneyFigure::of(value).tenThousandths());
}

// Makes the kept table `table` again from the schema's statements, filled from the rows the file
// holds, in one transaction; the kept tables drawn from it are dropped, to be made after it.
void makeKeptTable(const QString &connName, const QString &table)
{
    // The fill sums its parts in a TEMP table first: in memory, it takes no room on a disk.
    Db::keepTempInMemory(connName);
    // It reads the amounts of an older file's lines by the money rule itself, lent for it.
    Db::lendCurrencyUnits(connName, moneyRuleUnits);
    const QStringList lent = KeptTableStatements(table, KeptFill::LentRule);
    Db::Transaction tx(connName);
    dropKeptTable(connName, table);
    for (const QString &statement : lent.isEmpty() ? statementsOf(table) : lent)
        Db::exec(connName, statement);
    tx.commit();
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
    // The order totals per date and day the reports of a period by order date read first, the
    // line sums last.
    QStringList exact = KeptFormTables();
    QStringList tables{exact.takeFirst()};
    for (const TextIndex &index : TextIndexes())
        tables.append(index.name);
    tables << QStringLiteral("zt_TradeGoods_open_numbers") << exact;
    return tables;
}

QList<SchemaUpgrade> PendingSchemaIndexes(const QString &connName)
{
    static const QRegularExpression retired(
        QStringLiteral("^DROP\\s+INDEX\\s+IF\\s+EXISTS\\s+(\\w+)\\s*;$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainIndex(
        QStringLiteral("^CREATE\\s+INDEX\\s+(\\w+)\\s+ON\\s+\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList all = textindexes_detail::schemaStatements();
    // A kept table's indexes go with it.
    static const QStringList keptIndexes = [] {
        QStringList names;
        for (const QString &table : TriggerKeptTables())
            names += textindexes_detail::madeNames(textindexes_detail::statementsOf(table),
                                                   QStringLiteral("INDEX"));
        return names;
    }();
    QList<SchemaUpgrade> pending;
    // The indexes the schema retires go first: another index serves their reads now, and each
    // would still be written at every change of its rows.
    for (const QString &statement : all) {
        const QRegularExpressionMatch match = retired.match(statement);
        if (match.hasMatch() &&
            Db::exists(connName,
                       QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' "
                                      "AND name = ? COLLATE NOCASE"),
                       {match.captured(1)}))
            pending.append({match.captured(1), SchemaUpgrade::Kind::RetiredIndex, {}, {},
                            [statement](const QString &conn) { Db::exec(conn, statement); }});
    }
    for (const QString &statement : all) {
        const QRegularExpressionMatch match = plainIndex.match(statement);
        if (!match.hasMatch() || keptIndexes.contains(match.captured(1), Qt::CaseInsensitive) ||
            !Db::tableExists(connName, match.captured(2)) ||
            Db::exists(connName,
                       QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' "
                                      "AND name = ? COLLATE NOCASE"),
                       {match.captured(1)}))
            continue;
        pending.append({match.captured(1), SchemaUpgrade::Kind::Index, {}, {match.captured(2)},
                        [statement](const QString &conn) { Db::exec(conn, statement); }});
    }
    return pending;
}

QList<SchemaUpgrade> PendingSchemaViews(const QString &connName)
{
    using namespace textindexes_detail;
    static const QRegularExpression view(QStringLiteral("^CREATE\\s+VIEW\\s+(\\w+)\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QStringList all = schemaStatements();
    // A kept table's views go with it.
    static const QStringList keptViews = [] {
        QStringList names;
        for (const QString &table : TriggerKeptTables())
            names += madeNames(statementsOf(table), QStringLiteral("VIEW"));
        return names;
    }();
    QList<SchemaUpgrade> pending;
    for (const QString &statement : all) {
        const QRegularExpressionMatch match = view.match(statement);
        if (!match.hasMatch() || keptViews.contains(match.captured(1), Qt::CaseInsensitive) ||
            isCurrent(connName, {statement}))
            continue;
        const QString name = match.captured(1);
        pending.append({name, SchemaUpgrade::Kind::View, {}, {},
                        [name, statement](const QString &conn) {
                            Db::Transaction tx(conn);
                            Db::exec(conn,
                                     QStringLiteral("DROP VIEW IF EXISTS ") + Db::quoteName(name));
                            Db::exec(conn, statement);
                            tx.commit();
                        }});
    }
    return pending;
}

QList<SchemaUpgrade> PendingKeptTables(const QString &connName)
{
    using namespace textindexes_detail;
    QList<SchemaUpgrade> pending;
    QStringList made;
    for (const QString &table : TriggerKeptTables()) {
        const QStringList statements = statementsOf(table);
        if (statements.isEmpty())
            continue;
        bool drawnFromMade = false;
        for (const QString &source : sourcesOf(table))
            drawnFromMade = drawnFromMade || made.contains(source, Qt::CaseInsensitive);
        if (!drawnFromMade && isCurrent(connName, statements))
            continue;
        made.append(table);
        pending.append({table, SchemaUpgrade::Kind::KeptTable, sourcesOf(table),
                        triggerTablesOf(table),
                        [table](const QString &conn) { makeKeptTable(conn, table); }});
    }
    return pending;
}

void EnsureKeptTables(const QString &connName)
{
    for (const SchemaUpgrade &step : PendingKeptTables(connName))
        step.make(connName);
}

void EnsureSchemaIndexes(const QString &connName)
{
    for (const SchemaUpgrade &step : PendingSchemaIndexes(connName))
        step.make(connName);
}
