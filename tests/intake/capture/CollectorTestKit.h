#pragma once

#include "core/AppGlobals.h"
#include "intake/capture/CollectorFiles.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"

#include <QSqlRecord>
#include <QStringList>

// What the collector's tests share.
namespace collectortest {

// Every platform host of the collector set to `base`.
inline void setCollectorHosts(const QString &base)
{
    for (const char *key : {CollectorHosts::TaobaoLoginHostKey,
                            CollectorHosts::TaobaoSellerHostKey,
                            CollectorHosts::PaipaiSellerHostKey})
        Settings::setValue(key, base);
}

// The events of the download log, oldest first.
inline QStringList logEvents()
{
    QStringList events;
    for (const QSqlRecord &row : Db::select(MainConnStr, "SELECT Event FROM Log ORDER BY rowid"))
        events << row.value(0).toString();
    return events;
}

} // namespace collectortest
