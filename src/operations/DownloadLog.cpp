#include "operations/DownloadLog.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

void WriteLogRow(const QString &event, const QString &shop, const std::optional<QString> &error)
{
    Db::Named columns = {{QStringLiteral("Time"), Clock::dateTimeOrDateText(Clock::now())},
                         {QStringLiteral("Shop"), shop},
                         {QStringLiteral("Event"), event}};
    // An error that is given is stored as text, also when it is empty.
    if (error)
        columns.add(QStringLiteral("Error"), error->isNull() ? QStringLiteral("") : *error);
    Db::insertRow(MainConnStr, QStringLiteral("Log"), columns);
}
