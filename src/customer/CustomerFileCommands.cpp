/*
 * Keeps one handler per command in a program-wide table keyed by the command's integer value;
 * installing a command again replaces its handler, and a lookup without an entry yields an empty
 * function.
 */
#include "customer/CustomerFileCommands.h"

#include <QHash>

namespace customerfilecommands_detail {

QHash<int, CustomerFileHandler> &handlers()
{
    // Built on the first call, so the table exists whenever a command is installed.
    static QHash<int, CustomerFileHandler> installed;
    return installed;
}

} // namespace customerfilecommands_detail

void InstallCustomerFileCommand(CustomerFileCommand command, CustomerFileHandler handler)
{
    customerfilecommands_detail::handlers().insert(int(command), std::move(handler));
}

void UninstallCustomerFileCommand(CustomerFileCommand command)
{
    customerfilecommands_detail::handlers().remove(int(command));
}

CustomerFileHandler CustomerFileCommandHandler(CustomerFileCommand command)
{
    return customerfilecommands_detail::handlers().value(int(command));
}
