/*
 * Passes both closing paths, reject() and the close event, through the entry state first.
 */
#include "ui/EntryDialog.h"

#include <QCloseEvent>

EntryDialog::EntryDialog(QWidget *owner)
    : QDialog(owner)
{}

void EntryDialog::reject()
{
    m_entry.close();
    QDialog::reject();
}

void EntryDialog::closeEvent(QCloseEvent *event)
{
    m_entry.close();
    QDialog::closeEvent(event);
}
