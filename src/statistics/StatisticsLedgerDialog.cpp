/*
 * Wraps a ledger in a dialog whose layout makes it a child, so it is deleted with the dialog.
 */
#include "statistics/StatisticsLedgerDialog.h"

#include "statistics/StatisticsLedgerWindow.h"

#include <QVBoxLayout>

StatisticsLedgerDialog::StatisticsLedgerDialog(StatisticsLedgerWindow *ledger, Frame frame,
                                               QWidget *owner)
    : QDialog(owner)
    , m_ledger(ledger)
{
    setObjectName(ledger->objectName());
    setWindowTitle(ledger->windowTitle());
    // The size the ledger asked for, taken before the layout adopts it.
    resize(ledger->size());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ledger);
    if (frame == Frame::Fixed) {
        // These flags replace the default set, which leaves out the minimize and maximize boxes.
        // SetFixedSize then holds the dialog at its size hint, whatever resize asked for.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
}
