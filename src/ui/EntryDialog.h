#pragma once

#include "ui/EntryEditState.h"

#include <QDialog>

// An entry dialog that takes several records in one run, its state in m_entry: closing it
// (its close button, the title bar or Escape) while a record is pending drops that record.
class EntryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EntryDialog(QWidget *owner = nullptr);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

    EntryEditState m_entry;
};
