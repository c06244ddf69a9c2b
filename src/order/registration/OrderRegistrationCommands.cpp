#include "order/registration/OrderRegistrationCommands.h"

#include "shell/Main.h"

void RegisterOrderRegistrationCommands(TForm_main &main)
{
    Q_UNUSED(main);
}
