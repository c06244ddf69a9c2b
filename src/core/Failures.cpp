#include "core/Failures.h"

#include "core/AppGlobals.h"
#include "core/TextIndexes.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace failures_detail {

// The tables, views and indexes of the shipped main schema, in lower case.
const QSet<QString> &shippedNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> found;
        const QByteArray schema = DataFiles::shippedSchema(QStringLiteral("db23"));
        QString error;
        const DataFiles::Shape shape = DataFiles::shapeOfSchema(schema, &error);
        for (auto it = shape.cbegin(); it != shape.cend(); ++it)
            found.insert(it.key().toLower());
        static const QRegularExpression index(
            QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &statement : DataFiles::schemaObjectStatements(schema, &error)) {
            const QRegularExpressionMatch match = index.match(statement);
            if (match.hasMatch())
                found.insert(match.captured(1).toLower());
        }
        return found;
    }();
    return names;
}

// The tables and views of the shipped main schema that the main file holds in an older
// definition (or lacks) and that `statement` names: what the upgrade would make again.
QStringList olderNamedIn(const QString &statement)
{
    QStringList names;
    try {
        const QList<SchemaUpgrade> pending =
            PendingSchemaViews(MainConnStr) + PendingKeptTables(MainConnStr);
        for (const SchemaUpgrade &upgrade : pending) {
            const QRegularExpression named(
                QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(upgrade.name)),
                QRegularExpression::CaseInsensitiveOption);
            if (named.match(statement).hasMatch())
                names.append(upgrade.name);
        }
    } catch (const std::exception &) {
        // A schema that cannot be read now names nothing.
    }
    return names;
}

// What a window that needs `names` is told: the upgrade is to be finished, which a file that can
// only be read keeps from being done.
QString notUpgradedText(const QStringList &names)
{
    const QString lacking =
        QStringLiteral("数据文件尚未升级完成（缺少：%1）").arg(names.join(QStringLiteral("、")));
    if (DataFileReadOnly())
        return lacking + QStringLiteral("：") + ReadOnlyDataFileReason() +
               QStringLiteral("，本次不能升级。请把它改为可写后重新启动本程序完成升级！");
    return lacking + QStringLiteral("，请重新启动本程序完成升级！");
}

} // namespace failures_detail

QString FailureText(const std::exception &failure)
{
    if (const auto *sqlError = dynamic_cast<const Db::SqlError *>(&failure)) {
        static const QRegularExpression missing(
            QStringLiteral("no such (table|index|column): (?:\\w+\\.)?(\\w+)"));
        const QRegularExpressionMatch match = missing.match(sqlError->driverMessage());
        if (match.hasMatch()) {
            if (match.captured(1) != QLatin1String("column") &&
                failures_detail::shippedNames().contains(match.captured(2).toLower()))
                return failures_detail::notUpgradedText({match.captured(2)});
            const QStringList older = failures_detail::olderNamedIn(sqlError->statement());
            if (!older.isEmpty())
                return failures_detail::notUpgradedText(older);
        }
        const Db::WriteFailure write = Db::writeFailureOf(*sqlError);
        // How much room the failed statement wanted is not known, so none is named.
        if (Db::troubleOf(write) != Db::WriteTrouble::None)
            return Db::sentence(Db::writeFailureReason(write, QStringLiteral("数据文件")));
    }
    return QString::fromUtf8(failure.what());
}

bool DataFileReadOnly()
{
    try {
        return Db::isReadOnly(MainConnStr);
    } catch (const Db::SqlError &) {
        return false; // no data file open: nothing to tell
    }
}

QString ReadOnlyDataFileReason()
{
    const Db::WriteFailure failure{MainDbPath, SQLITE_READONLY, 0, false, QString()};
    return Db::writeFailureReason(failure, QStringLiteral("数据文件"));
}
