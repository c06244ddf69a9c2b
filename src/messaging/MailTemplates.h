#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The mail templates of zt_MailTemplate: what the mail windows offer and what the template
// editor keeps. A template is found by its name, which is unique over all types and compared
// without letter case, as the data compares text.

// The five template types in the order the editor shows them: "成交通知", "发货通知",
// "交易提醒", "收款通知", "客户管理". A row of any other type is shown nowhere.
const QStringList &MailTemplateTypes();

// The template type of a notice kind: "CJTZ" 成交通知, "JYTX" 交易提醒, "FHTZ" 发货通知,
// "SKTZ" 收款通知; empty for any other code.
QString MailTemplateTypeOfCode(const QString &code);

// The names of the templates of `type`, in the order stored.
QStringList MailTemplateNames(const QString &type);

struct MailTemplate
{
    qint64 RecID = 0;
    QString Name;
    QString Type;
    QString Title;
    QString Content;
};
// The first template named `name`, whatever its type; none when there is none.
std::optional<MailTemplate> MailTemplateNamed(const QString &name);

// What creating a template came to.
enum class NewTemplateOutcome { Created, EmptyName, DuplicateName };
struct NewTemplateResult
{
    NewTemplateOutcome outcome;
    qint64 RecID = 0;
};
// Whether `name` may be given to a new template: Created when it may.
NewTemplateOutcome CheckMailTemplateName(const QString &name);
// Creates an empty template `name` (taken as typed) of `type`: refused for an empty name and
// for a name that a template of any type has already.
NewTemplateResult CreateMailTemplate(const QString &name, const QString &type);

// Writes subject and body of the template with key `recId`, that row only.
void SaveMailTemplate(qint64 recId, const QString &title, const QString &content);

// Deletes the template with key `recId`.
void DeleteMailTemplate(qint64 recId);
