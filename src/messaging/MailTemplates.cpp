/*
 * Reads and writes the mail templates in zt_MailTemplate and maps notice codes to template types.
 * Reading, checking and creating go by name or type, while saving and deleting go by the RecID
 * that MailTemplateNamed or CreateMailTemplate handed out. Nothing is cached here, so each call
 * sees the table as it is at that moment.
 */
#include "messaging/MailTemplates.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

const QStringList &MailTemplateTypes()
{
    static const QStringList types = {QStringLiteral("成交通知"), QStringLiteral("发货通知"),
                                      QStringLiteral("交易提醒"), QStringLiteral("收款通知"),
                                      QStringLiteral("客户管理")};
    return types;
}

// The comparison is exact, including letter case, so "cjtz" gives an empty string. No code leads
// to 客户管理.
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

// Should several rows match, the lowest RecID wins. The values are read by position, so the column
// list of the query and the member order of MailTemplate must stay in step.
std::optional<MailTemplate> MailTemplateNamed(const QString &name)
{
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT RecID, Name, \"Type\", Title, Content FROM zt_MailTemplate "
                       "WHERE Name = ? ORDER BY RecID LIMIT 1"),
        {name});
    if (!row)
        return std::nullopt;
    return MailTemplate{row->value(0).toLongLong(), row->value(1).toString(),
                        row->value(2).toString(), row->value(3).toString(),
                        row->value(4).toString()};
}

// Created means only that the name is free; nothing is inserted here. The empty name is refused
// before the database is asked.
NewTemplateOutcome CheckMailTemplateName(const QString &name)
{
    if (name.isEmpty())
        return NewTemplateOutcome::EmptyName;
    if (Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_MailTemplate WHERE Name = ?"),
                   {name}))
        return NewTemplateOutcome::DuplicateName;
    return NewTemplateOutcome::Created;
}

NewTemplateResult CreateMailTemplate(const QString &name, const QString &type)
{
    // The look-up and the new row in one step, so the other program cannot slip the same
    // name in between.
    Db::Transaction transaction(MainConnStr);
    // A refusal returns before commit and before anything was written, with RecID left at 0.
    if (const NewTemplateOutcome free = CheckMailTemplateName(name);
        free != NewTemplateOutcome::Created)
        return {free};
    // Only name and type are supplied; subject and body are left to SaveMailTemplate.
    const qint64 recId =
        Db::insertRow(MainConnStr, QStringLiteral("zt_MailTemplate"),
                      {{QStringLiteral("Name"), name}, {QStringLiteral("Type"), type}});
    transaction.commit();
    return {NewTemplateOutcome::Created, recId};
}

// The values are bound in the order of the question marks, key last. Name and type stay as they
// are, and a key without a row changes nothing.
void SaveMailTemplate(qint64 recId, const QString &title, const QString &content)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_MailTemplate SET Title = ?, Content = ? WHERE RecID = ?"),
             {title, content, recId});
}

void DeleteMailTemplate(qint64 recId)
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_MailTemplate WHERE RecID = ?"),
             {recId});
}
