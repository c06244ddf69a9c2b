#pragma once

class TForm_main;

// Binds the payments commands and installs their openers: the receipt settlement of an order
// under review (Openers::tradeReceipt) and the receivable write-off (Openers::tradeChargeAR).
void RegisterAccountsCommands(TForm_main &main);
