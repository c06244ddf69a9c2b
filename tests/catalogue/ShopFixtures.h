#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/LocalHttpServer.h"

// Small helpers for the shop tests.
namespace shopfixtures {

// A shop row written directly, as the data upgrade or an earlier save left it.
inline qint64 addShop(const QString &name, const Db::Named &more = {})
{
    Db::Named columns{{QStringLiteral("Name"), name}};
    for (const auto &[column, value] : more.values)
        columns.add(column, value);
    return Db::insertRow(MainConnStr, QStringLiteral("zt_Shop"), columns);
}

inline int shopCount()
{
    return Db::scalar(MainConnStr, QStringLiteral("select count(*) from zt_Shop")).toInt();
}

// Points the platform hosts at a local server.
inline void usePeers(const LocalHttpServer &server)
{
    Settings::setValue(QString::fromLatin1(PeerSettings::PaipaiApiHostKey), server.baseUrl());
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoContainerHostKey), server.baseUrl());
    Settings::setValue(QString::fromLatin1(PeerSettings::TaobaoAuthorizeHostKey), server.baseUrl());
}

} // namespace shopfixtures
