#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The mail templates of zt_MailTemplate as the mail windows offer them.

// The template type of a notice kind: "CJTZ" 成交通知, "JYTX" 交易提醒, "FHTZ" 发货通知,
// "SKTZ" 收款通知; empty for any other code.
QString MailTemplateTypeOfCode(const QString &code);

// The names of the templates of `type`, in the order stored.
QStringList MailTemplateNames(const QString &type);

struct MailTemplateTexts
{
    QString Title;
    QString Content;
};
// The first template named `name`, whatever its type; none when there is none.
std::optional<MailTemplateTexts> MailTemplateNamed(const QString &name);
