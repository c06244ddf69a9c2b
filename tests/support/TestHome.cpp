/*
 * A temporary folder is made, each variable is pointed at a folder created under it, and the
 * process ends through qFatal if that home cannot be made or entered.
 */
#include "support/TestHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

void IsolateUserFolders()
{
    // Static, so the folder is removed at process exit and not on return. The XXXXXX is replaced
    // by random characters, which gives test programs running side by side separate homes.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zorbin-test-home-XXXXXX"));
    if (!home.isValid())
        qFatal("No temporary home folder for the tests: %s", qPrintable(home.errorString()));
    const auto point = [](const char *variable, const QString &path) {
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    };
    point("HOME", home.path());
    point("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")));
    point("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")));
    point("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")));
    point("XDG_STATE_HOME", home.filePath(QStringLiteral(".local/state")));
    if (!QDir::setCurrent(home.path()))
        qFatal("Cannot work in the temporary home folder %s", qPrintable(home.path()));
}
