#include "messaging/MailTemplates.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

QString MailTemplateTypeOfCode(const QString &code)
{
    static const struct
    {
        const char *code;
        const char *type;
    } kinds[] = {{"CJTZ", "成交通知"}, {"JYTX", "交易提醒"}, {"FHTZ", "发货通知"}, {"SKTZ", "收款通知"}};
    for (const auto &kind : kinds) {
        if (code == QLatin1String(kind.code))
            return QString::fromUtf8(kind.type);
    }
    return QString();
}

QStringList MailTemplateNames(const QString &type)
{
    QStringList names;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT Name FROM zt_MailTemplate WHERE \"Type\" = ? ORDER BY RecID"),
        {type});
    for (const QSqlRecord &row : rows)
        names << row.value(0).toString();
    return names;
}

std::optional<MailTemplateTexts> MailTemplateNamed(const QString &name)
{
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT Title, Content FROM zt_MailTemplate WHERE Name = ? "
                       "ORDER BY RecID LIMIT 1"),
        {name});
    if (!row)
        return std::nullopt;
    return MailTemplateTexts{row->value(0).toString(), row->value(1).toString()};
}
