/*
 * Opens the shared customer ledger window set to pre-deposit movements.
 */
#include "statistics/sta_customer_predeposit.h"

TForm_sta_customer_predeposit::TForm_sta_customer_predeposit(QWidget *parent)
    : CustomerLedgerWindow(CustomerLedgerKind::PreDeposit, parent)
{}
