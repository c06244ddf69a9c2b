#include "ui/EnterChain.h"

#include <QComboBox>
#include <QLineEdit>

EnterChain::EnterChain(QObject *filter)
    : m_filter(filter)
{}

void EnterChain::setFields(const QList<QWidget *> &fields)
{
    m_fields = fields;
}

void EnterChain::append(QWidget *field)
{
    m_fields.append(field);
}

void EnterChain::watch(QWidget *field)
{
    field->installEventFilter(m_filter);
    m_watched.insert(field, field);
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(m_filter);
        m_watched.insert(combo->lineEdit(), field);
    }
}

QWidget *EnterChain::fieldOf(const QObject *watched) const
{
    return m_watched.value(watched);
}

void EnterChain::moveFocusAfter(QWidget *field) const
{
    const int index = m_fields.indexOf(field);
    if (index < 0 || index + 1 >= m_fields.size())
        return;
    QWidget *next = m_fields.at(index + 1);
    if (next->isEnabled())
        next->setFocus();
}
