#pragma once

#include <QHash>
#include <QList>

class QObject;
class QWidget;

// The fields of an entry dialog in the order Enter walks them, and the objects the dialog's
// event filter watches for them: a field itself and, for an editable combo box, its line edit.
// A form whose Enter order branches and joins adds it as several chains.
class EnterChain
{
public:
    explicit EnterChain(QObject *filter);

    void setFields(const QList<QWidget *> &fields);
    void append(QWidget *field);
    const QList<QWidget *> &fields() const { return m_fields; }
    // Enter in each field of `chain` but its last moves to the field after it; the last keeps
    // the focus unless another chain goes on from it. These steps come before the fields' order.
    void addChain(const QList<QWidget *> &chain);
    // Where Enter in `field` moves the focus: its step, else the field after it in fields();
    // null at the end of a chain and for a field of none.
    QWidget *next(QWidget *field) const;

    // The filter watches the events of `field` and of its line edit.
    void watch(QWidget *field);
    // The field whose events `watched` carries; null when it is none of the watched.
    QWidget *fieldOf(const QObject *watched) const;
    // Sends the focus to the field after `field`. A disabled one (a read-only state) cannot
    // take it, so the focus stays where it is.
    void moveFocusAfter(QWidget *field) const;

private:
    QObject *m_filter;
    QList<QWidget *> m_fields;
    QHash<const QObject *, QWidget *> m_watched;
    QHash<const QWidget *, QWidget *> m_steps;
};
