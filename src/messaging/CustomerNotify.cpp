/*
 * Fills mail templates with one customer's data in a window built on NoticeMailWindow. FormShow
 * loads the values into m_values, and fillTemplate, overriding the base window's, puts them into
 * the template text.
 */
#include "messaging/CustomerNotify.h"

#include "messaging/NoticeValues.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

TForm_CustomerNotify::TForm_CustomerNotify(QWidget *parent)
    : NoticeMailWindow(QStringLiteral("通知客户"), parent)
{
    setObjectName(QStringLiteral("Form_CustomerNotify"));
    // Every change of the box, picked from the list or typed.
    connect(suitempComboBox1, &QComboBox::currentTextChanged, this,
            Guarded(this, &TForm_CustomerNotify::suitempComboBox1Change));
}

void TForm_CustomerNotify::FormShow()
{
    suiEdit1->setText(MailTo);
    suiEdit2->clear();
    RichEdit1->clear();
    listTemplates(QStringLiteral("客户管理"));
    // The values must be loaded before the template is applied below, because
    // FillCustomerMailTemplate reads m_values and would otherwise work with an empty or earlier
    // set.
    LoadCustomerNoticeValues();
    applyNamedTemplate();
}

void TForm_CustomerNotify::LoadCustomerNoticeValues()
{
    const NoticeValueSet loaded = LoadCustomerMailValues(CustomerID);
    // The values are stored before the messages are shown, so they are in place while a message is
    // open.
    m_values = loaded.values;
    for (const QString &message : loaded.messages)
        dialogs().message(message);
}

QString TForm_CustomerNotify::FillCustomerMailTemplate(const QString &text) const
{
    return FillPlaceholderTable(text, CustomerNoticePlaceholders(), m_values);
}

void TForm_CustomerNotify::suitempComboBox1Change()
{
    applyNamedTemplate();
}

QString TForm_CustomerNotify::chatNickname() const
{
    return CustomerID;
}

QString TForm_CustomerNotify::fillTemplate(const QString &text) const
{
    return FillCustomerMailTemplate(text);
}
