#pragma once

#include <QDialog>

class StatisticsLedgerWindow;

// A statistics ledger run as a modal window: the ledger fills the dialog, under its caption and
// at its size, and goes with it.
class StatisticsLedgerDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Frame { Sizable, Fixed };

    // Fixed: a single border the user cannot resize, and only the close box.
    StatisticsLedgerDialog(StatisticsLedgerWindow *ledger, Frame frame, QWidget *owner = nullptr);

    StatisticsLedgerWindow *ledger() const { return m_ledger; }

private:
    StatisticsLedgerWindow *m_ledger = nullptr;
};
