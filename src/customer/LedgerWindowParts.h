#pragma once

#include "customer/CustomerLedgers.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TForm_Customer;

// Pieces the customer ledger windows (预存款, 增减积分) share.

// The note under the entry boxes, "HintPanel".
QLabel *NewLedgerHint(const QString &text, QWidget *parent);

// The row above the ledger: `title` (when given) at the left, the export button
// "SpeedButton1" at the right end.
QToolButton *AddLedgerExportRow(QVBoxLayout *layout, QWidget *parent, const QString &title = {});

// The closing row under the ledger: "BitBtn4" (关闭[&C]) at the right end.
QPushButton *AddLedgerCloseRow(QVBoxLayout *layout, QWidget *parent);

// Runs a ledger window for the customer selected in the customer file: reads the customer's
// balances, hands the nickname and them to `run`, then reads the list row again, since every
// entry has written the stored values already. Without a selected customer nothing happens;
// without the row the failure is shown.
void RunSelectedCustomerLedger(
    TForm_Customer &window,
    const std::function<void(const QString &nickname, const CustomerBalances &customer)> &run);
