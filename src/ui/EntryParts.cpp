/*
 * Builds the small widgets of the entry dialogs, each a child of the parent it is given, and
 * recognises the Enter keys.
 */
#include "ui/EntryParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

bool IsEnterKeyPress(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast holds only for key events, hence the type test first. Key_Enter is the keypad's
    // key.
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLineEdit *NewNamedLineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel *NewFieldCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *NewGreyNote(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: gray"));
    return label;
}
