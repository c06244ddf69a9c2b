#include "order/registration/LocalMemory.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace LocalMemory {

std::optional<QString> read(const QString &key)
{
    const Db::Rows rows = Db::select(
        AuxConnStr,
        QStringLiteral("SELECT \"Value\" FROM LocalMemory WHERE Name = ? ORDER BY rowid LIMIT 1"),
        {key});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

void write(const QString &key, const QString &value)
{
    // Replacing every row of the key keeps it at one row even in a file where an older
    // program left two.
    Db::Transaction transaction(AuxConnStr);
    Db::exec(AuxConnStr, QStringLiteral("DELETE FROM LocalMemory WHERE Name = ?"), {key});
    Db::insertRow(AuxConnStr, QStringLiteral("LocalMemory"), {{"Name", key}, {"Value", value}});
    transaction.commit();
}

void remove(const QString &key)
{
    Db::exec(AuxConnStr, QStringLiteral("DELETE FROM LocalMemory WHERE Name = ?"), {key});
}

} // namespace LocalMemory
