/*
 * Creates or empties the target first, so that a path that cannot be written is reported with its
 * file error, then lets the backup copy fill it.
 */
#include "ShopCopy.h"

#include "platform/db/WriteFailures.h"
#include "shell/BackupFiles.h"

#include <QFile>

bool CopyShopFile(const QString &source, const QString &target, QString *error)
{
    Db::WriteFailure failure;
    QFile made(target);
    if (!made.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = made.errorString();
        return false;
    }
    made.close();
    if (BackupFiles::copyDatabase(source, target, &failure))
        return true;
    if (error)
        *error = Db::writeFailureReason(failure, QStringLiteral("数据文件"));
    return false;
}
