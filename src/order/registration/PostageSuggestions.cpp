/*
 * Keeps the recently used postage texts as rows of zt_cache, where a higher RecID means more
 * recent use. remember() replaces a text's rows through forget(), and newest() lists from the top.
 */
#include "order/registration/PostageSuggestions.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace PostageSuggestions {

QStringList newest()
{
    QStringList texts;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral(
            "SELECT \"Value\" FROM zt_cache WHERE \"Type\" = ? ORDER BY RecID DESC LIMIT ?"),
        {CacheType, ListedCount});
    for (const QSqlRecord &row : rows)
        texts.append(row.value(0).toString());
    return texts;
}

void remember(const QString &postage)
{
    if (postage == QLatin1String("0"))
        return;
    // Deleting and inserting share one transaction, committed only after both. The new row moves a
    // repeated text to the front: remembering 5, 8 and 5 again lists 5, 8.
    Db::Transaction transaction(MainConnStr);
    forget(postage);
    Db::insertRow(MainConnStr, QStringLiteral("zt_cache"),
                  {{"Type", CacheType}, {"Value", postage}});
    transaction.commit();
}

void forget(const QString &postage)
{
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM zt_cache WHERE \"Value\" = ? AND \"Type\" = ?"),
             {postage, CacheType});
}

} // namespace PostageSuggestions
