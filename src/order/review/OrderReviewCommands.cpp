#include "order/review/OrderReviewCommands.h"

#include "shell/Main.h"

void RegisterOrderReviewCommands(TForm_main &main)
{
    Q_UNUSED(main);
}
