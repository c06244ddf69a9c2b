#pragma once

class TForm_main;

// Binds the payments commands and installs their openers: the receipt settlement of an order
// under review (Openers::tradeReceipt), the receivable write-off (Openers::tradeChargeAR), the
// return into stock (Openers::tradeReturnGoods), the refund booking (Openers::tradeReturnMoney),
// the cash-on-delivery collection (N35) and the monthly postage settlement (N99).
void RegisterAccountsCommands(TForm_main &main);
