#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Settings {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void setFolder(const QString &path)
{
    folderOverride() = path;
}

std::unique_ptr<QSettings> open()
{
    const QString file = QDir(folder()).filePath(QString::fromUtf8(Organisation) + u'/'
                                                 + QString::fromUtf8(Application)
                                                 + QStringLiteral(".ini"));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QVariant value(const QString &key, const QVariant &fallback)
{
    return open()->value(key, fallback);
}

bool setValue(const QString &key, const QVariant &value)
{
    auto settings = open();
    settings->setValue(key, value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace Settings
