#include "platform/db/ThreadConnections.h"

#include "platform/db/Database.h"
#include "platform/db/Statements.h"

#include <QSqlDatabase>

namespace Db {

QList<ConnectionFile> openConnectionFiles()
{
    QList<ConnectionFile> files;
    if (const detail::OwnConnections *own = detail::threadOwnConnections()) {
        for (auto it = own->files.cbegin(); it != own->files.cend(); ++it)
            files.append({it.key(), it.value()});
        return files;
    }
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            files.append({name, db.databaseName()});
    }
    return files;
}

ThreadOwnConnections::ThreadOwnConnections(const QList<ConnectionFile> &files,
                                           const std::atomic<bool> *stop)
    : m_own(std::make_unique<detail::OwnConnections>())
{
    if (detail::threadOwnConnections())
        throw SqlError(QString(), QStringLiteral("this thread already has connections of its own"));
    for (const ConnectionFile &file : files)
        m_own->files.insert(file.name, file.filePath);
    m_own->stop = stop;
    detail::threadOwnConnections() = m_own.get();
}

ThreadOwnConnections::~ThreadOwnConnections()
{
    detail::threadOwnConnections() = nullptr;
}

} // namespace Db
