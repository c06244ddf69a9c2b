/*
 * Opens the shared customer ledger window set to points movements.
 */
#include "statistics/sta_customer_Score.h"

TForm_sta_customer_Score::TForm_sta_customer_Score(QWidget *parent)
    : CustomerLedgerWindow(CustomerLedgerKind::Score, parent)
{}
