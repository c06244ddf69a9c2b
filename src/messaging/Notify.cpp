/*
 * Drives the order notice window: on showing, it fills the mail fields, loads the order's texts
 * into m_values and applies a template. Placeholder filling and the chat nickname both read
 * m_values, so they reflect the order loaded last.
 */
#include "messaging/Notify.h"

#include "messaging/MailTemplates.h"
#include "messaging/NoticeValues.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

TForm_notify::TForm_notify(QWidget *parent) : NoticeMailWindow(QStringLiteral("通知"), parent)
{
    setObjectName(QStringLiteral("Form_notify"));
    // The activated signal comes only from a choice by the user, so filling the list from code
    // does not apply a template through it.
    connect(suitempComboBox1, &QComboBox::activated, this,
            Guarded(this, &TForm_notify::suitempComboBox1Change));
}

void TForm_notify::FormShow()
{
    suiEdit1->setText(MailTo);
    suiEdit2->setText(MailSubject);
    RichEdit1->clear();
    const QString type = MailTemplateTypeOfCode(TemplateCode);
    if (!type.isEmpty())
        listTemplates(type);
    // Must precede applyNamedTemplate, because fillTemplate takes its texts from m_values.
    LoadTradeValues(TradeID);
    applyNamedTemplate();
}

void TForm_notify::LoadTradeValues(const QString &tradeKey)
{
    const NoticeValueSet loaded = LoadTradeNoticeValues(tradeKey);
    m_values = loaded.values;
    for (const QString &message : loaded.messages)
        dialogs().message(message);
}

QString TForm_notify::FillPlaceholders(const QString &text) const
{
    return FillPlaceholderTable(text, OrderNoticePlaceholders(), m_values);
}

void TForm_notify::suitempComboBox1Change()
{
    applyNamedTemplate();
}

QString TForm_notify::chatNickname() const
{
    return m_values.value(QStringLiteral("trade.CustomerID"));
}

QString TForm_notify::fillTemplate(const QString &text) const
{
    return FillPlaceholders(text);
}
