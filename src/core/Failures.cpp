#include "core/Failures.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"

#include <QRegularExpression>
#include <QSet>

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

} // namespace failures_detail

QString FailureText(const std::exception &failure)
{
    if (const auto *sqlError = dynamic_cast<const Db::SqlError *>(&failure)) {
        static const QRegularExpression missing(
            QStringLiteral("no such (?:table|index): (?:\\w+\\.)?(\\w+)"));
        const QRegularExpressionMatch match = missing.match(sqlError->driverMessage());
        if (match.hasMatch() &&
            failures_detail::shippedNames().contains(match.captured(1).toLower()))
            return QStringLiteral("数据文件尚未升级完成（缺少：%1），请重新启动本程序完成升级！")
                .arg(match.captured(1));
        const Db::WriteFailure write = Db::writeFailureOf(*sqlError);
        // How much room the failed statement wanted is not known, so none is named.
        if (Db::troubleOf(write) != Db::WriteTrouble::None)
            return Db::sentence(Db::writeFailureReason(write, QStringLiteral("数据文件")));
    }
    return QString::fromUtf8(failure.what());
}
