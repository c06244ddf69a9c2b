/*
 * Works out where Enter sends the focus in a dialog and which field an event belongs to. Once the
 * order is set and the fields are watched, the dialog's event filter can turn the watched object
 * into its field with fieldOf and pass that to moveFocusAfter.
 */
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

void EnterChain::addChain(const QList<QWidget *> &chain)
{
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        m_steps.insert(chain.at(i), chain.at(i + 1));
}

QWidget *EnterChain::next(QWidget *field) const
{
    if (QWidget *step = m_steps.value(field))
        return step;
    const qsizetype index = m_fields.indexOf(field);
    if (index < 0 || index + 1 >= m_fields.size())
        return nullptr;
    return m_fields.at(index + 1);
}

void EnterChain::watch(QWidget *field)
{
    field->installEventFilter(m_filter);
    m_watched.insert(field, field);
    // The line edit exists only while the box is editable, so make it editable before watching it.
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
    QWidget *target = next(field);
    if (target && target->isEnabled())
        target->setFocus();
}
