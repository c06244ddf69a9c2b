/*
 * Keeps settings in INI files under one folder, opening a new QSettings for each call, so a folder
 * given to setFolder applies from the next call on without any reset.
 */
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

namespace {

QString fileOf(const QString &application)
{
    return QDir(folder()).filePath(QString::fromUtf8(Organisation) + u'/' + application
                                   + QStringLiteral(".ini"));
}

} // namespace

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(fileOf(QString::fromUtf8(Application)),
                                       QSettings::IniFormat);
}

std::unique_ptr<const QSettings> openApplication(const QString &application)
{
    const QString file = fileOf(application);
    // QSettings accepts a missing file and simply reads as empty, so only this check tells an
    // absent application from one without values.
    if (!QFileInfo(file).isFile())
        return nullptr;
    return std::make_unique<const QSettings>(file, QSettings::IniFormat);
}

QVariant value(const QString &key, const QVariant &fallback)
{
    return open()->value(key, fallback);
}

bool setValue(const QString &key, const QVariant &value)
{
    auto settings = open();
    settings->setValue(key, value);
    // The setter only changes the object in memory; write errors show in the status after the
    // sync.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace Settings
