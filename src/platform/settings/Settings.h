#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The program's own key in the user's configuration: an INI file under the organisation
// "Tessaly软件" and the application "Zorbin(个人版)2.3". Outside hosts, application keys and
// device paths are kept here too.
namespace Settings {

inline constexpr const char *Organisation = "Tessaly软件";
inline constexpr const char *Application = "Zorbin(个人版)2.3";

// A settings object on the program's key; use it briefly and let it go out of scope.
std::unique_ptr<QSettings> open();

// The key of another application of the same maker ("Zorbin(个人版)2.1"), read only: nullptr
// when that application never wrote one, and nothing is ever created for it.
std::unique_ptr<const QSettings> openApplication(const QString &application);

QVariant value(const QString &key, const QVariant &fallback = QVariant());
// Writes a value; false when the settings file cannot be written (callers may ignore it).
bool setValue(const QString &key, const QVariant &value);

// Folder that holds the settings files (tests point it at a temporary folder).
QString folder();
void setFolder(const QString &folder);

} // namespace Settings
