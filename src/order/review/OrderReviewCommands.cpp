/*
 * Ties the menu codes N33 and N163 to factories, each creating a new window when called.
 */
#include "order/review/OrderReviewCommands.h"

#include "order/review/Contact.h"
#include "order/review/Tradesearch.h"
#include "shell/Main.h"

void RegisterOrderReviewCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N33"), [] { return new TForm_contact; });
    main.bindWindow(QStringLiteral("N163"), [] { return new TForm_TradeSearch; });
}
