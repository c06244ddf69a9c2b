/*
 * Resolves a name to a path, trying the exact spelling first and listing the directory only when
 * that fails.
 */
#include "core/FolderEntries.h"

QString EntryIgnoringCase(const QDir &dir, const QString &name, QDir::Filters filters)
{
    // The filters play no part in this test.
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}
